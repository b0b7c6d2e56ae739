#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// An interned string: object names, tags, scene names and other keys the game compares often.
// Equal texts share one id, so comparisons on hot paths are integer compares while the game
// keeps exact string semantics. Interned texts live for the whole process.
class Name {
 public:
  Name() = default;
  Name(std::string_view text);  // NOLINT(google-explicit-constructor): names read like strings
  Name(const char* text) : Name(std::string_view(text)) {}         // NOLINT
  Name(const std::string& text) : Name(std::string_view(text)) {}  // NOLINT

  const std::string& str() const;
  std::string_view view() const { return str(); }
  bool empty() const { return id_ == 0; }
  std::uint32_t id() const { return id_; }

  friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }

 private:
  std::uint32_t id_ = 0;  // 0 is the empty text
};

}  // namespace kv

template <>
struct std::hash<kv::Name> {
  std::size_t operator()(kv::Name name) const noexcept { return name.id(); }
};
