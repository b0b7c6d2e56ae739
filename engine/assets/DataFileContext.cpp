/*
 * Keeps the JSON path as a stack of segments and joins it into the message when a problem is
 * reported. References and templates are turned down with an error at the current path.
 */
#include "engine/assets/DataFileContext.h"

namespace kv {

void DataFileContext::error(std::string_view message) {
  std::string where;
  for (const std::string& segment : path_) {
    // Index segments attach without a dot: "parts", "[2]", "size" become parts[2].size. An empty
    // stack is shown as (top).
    if (!where.empty() && segment.front() != '[') where += '.';
    where += segment;
  }
  errors_.add(file_ + ": " + (where.empty() ? "(top)" : where) + ": " + std::string(message));
  ++problems_;
}

void DataFileContext::deferReference(RefBase& slot, std::string, Entity* (*)(SceneObject&),
                                     std::string_view expected) {
  // Leaves the slot empty rather than holding an earlier target.
  slot.reset();
  error("a " + std::string(expected) + " cannot be named in this file");
}

SceneObject* DataFileContext::loadTemplate(std::string_view resourcePath) {
  error("template \"" + std::string(resourcePath) + "\" cannot be named in this file");
  return nullptr;
}

void DataFileContext::pushPath(std::string_view segment) {
  path_.emplace_back(segment);
}

void DataFileContext::pushIndex(std::size_t index) {
  std::string segment = "[";
  segment += std::to_string(index);
  segment += ']';
  path_.push_back(std::move(segment));
}

void DataFileContext::popPath() {
  if (!path_.empty()) path_.pop_back();
}

}  // namespace kv
