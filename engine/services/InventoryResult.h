#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "engine/services/InventoryError.h"

namespace kv {

// The outcome of an inventory operation: its value, or why it failed. [[nodiscard]] because the
// failures are part of the contract and must be looked at.
template <class T = void>
class [[nodiscard]] InventoryResult {
 public:
  InventoryResult(T value) : outcome_(std::move(value)) {}
  InventoryResult(InventoryFailure failure) : outcome_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return ok(); }

  // Only for a result that is ok(); asking a failure for its value is a programming error.
  const T& value() const {
    if (const T* held = std::get_if<T>(&outcome_)) return *held;
    throw std::logic_error("Inventory result holds no value: " + failure().message);
  }
  T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

  // Only for a result that is not ok().
  const InventoryFailure& failure() const { return std::get<InventoryFailure>(outcome_); }
  InventoryError error() const { return failure().error; }
  const std::string& message() const { return failure().message; }

 private:
  std::variant<T, InventoryFailure> outcome_;
};

template <>
class [[nodiscard]] InventoryResult<void> {
 public:
  InventoryResult() = default;
  InventoryResult(InventoryFailure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }

  // Only for a result that is not ok().
  const InventoryFailure& failure() const { return failure_.value(); }
  InventoryError error() const { return failure().error; }
  const std::string& message() const { return failure().message; }

 private:
  std::optional<InventoryFailure> failure_;
};

}  // namespace kv
