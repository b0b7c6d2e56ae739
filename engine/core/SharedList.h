#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

namespace kv {

// A list read from data that never changes afterwards (an animator's states), shared by a
// component and all its copies instead of copied into each: copying a template with one costs
// no allocation and no memory per copy. Reading the field makes a new list.
template <class T>
class SharedList {
 public:
  SharedList() = default;
  explicit SharedList(std::vector<T> items)
      : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

  std::size_t size() const { return items_ ? items_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }
  const T* begin() const { return items_ ? items_->data() : nullptr; }
  const T* end() const { return begin() + size(); }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

// References would need remapping in each copy, which a shared list cannot do.
template <class T>
struct FieldCodec<SharedList<T>> {
  static_assert(!holdsReferences<T>, "a shared list cannot hold references into its tree");
  static constexpr const char* kTypeName = FieldCodec<std::vector<T>>::kTypeName;
  static void read(SharedList<T>& value, const nlohmann::json& json, LoadContext& context) {
    std::vector<T> items;
    FieldCodec<std::vector<T>>::read(items, json, context);
    value = SharedList<T>(std::move(items));
  }
};

}  // namespace kv
