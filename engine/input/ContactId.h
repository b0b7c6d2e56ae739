#pragma once

#include <cstdint>

namespace kv {

// Where a contact comes from, so that a finger of one source never moves a contact of another.
enum class ContactSource : std::uint8_t { Mouse, Finger, Script };

// Identifies one contact (a finger, a mouse button, a scripted finger) for as long as it is
// down. The value is the source's own number: a mouse button slot, the platform's finger id,
// the script's finger number.
struct ContactId {
  ContactSource source = ContactSource::Script;
  std::int64_t value = 0;

  friend bool operator==(const ContactId&, const ContactId&) = default;
};

}  // namespace kv
