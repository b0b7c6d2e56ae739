/*
 * Stores each problem line, logging it first while logging is on.
 */
#include "engine/assets/AssetErrors.h"

#include "engine/core/Log.h"

namespace kv {

void AssetErrors::add(std::string line) {
  // Has to come before the move below, which gives the text away.
  if (logging_) log::error(line);
  lines_.push_back(std::move(line));
}

}  // namespace kv
