/*
 * Translates between keys and their names through one constant table that both directions share.
 * Going from key to name is an array lookup by the enumerator's value. Going from name to key
 * walks the same table until an entry matches and casts the position found back to the enumerator.
 * Since no two entries are equal, the two functions are inverses: a key's name leads back to the
 * same key. Nothing here needs setup or changes at run time.
 */
#include "engine/input/Key.h"

#include <array>

namespace kv {
namespace {

// Indexed by the enumerator's value, so the order must follow the enum.
constexpr std::array<std::string_view, kKeyCount> kNames = {"a",
                                                            "b",
                                                            "c",
                                                            "d",
                                                            "e",
                                                            "f",
                                                            "g",
                                                            "h",
                                                            "i",
                                                            "j",
                                                            "k",
                                                            "l",
                                                            "m",
                                                            "n",
                                                            "o",
                                                            "p",
                                                            "q",
                                                            "r",
                                                            "s",
                                                            "t",
                                                            "u",
                                                            "v",
                                                            "w",
                                                            "x",
                                                            "y",
                                                            "z",
                                                            "0",
                                                            "1",
                                                            "2",
                                                            "3",
                                                            "4",
                                                            "5",
                                                            "6",
                                                            "7",
                                                            "8",
                                                            "9",
                                                            "f1",
                                                            "f2",
                                                            "f3",
                                                            "f4",
                                                            "f5",
                                                            "f6",
                                                            "f7",
                                                            "f8",
                                                            "f9",
                                                            "f10",
                                                            "f11",
                                                            "f12",
                                                            "space",
                                                            "return",
                                                            "escape",
                                                            "tab",
                                                            "backspace",
                                                            "delete",
                                                            "up",
                                                            "down",
                                                            "left",
                                                            "right",
                                                            "left shift",
                                                            "right shift",
                                                            "left ctrl",
                                                            "right ctrl",
                                                            "left alt",
                                                            "right alt",
                                                            "pad a",
                                                            "pad b",
                                                            "pad x",
                                                            "pad y",
                                                            "pad back",
                                                            "pad start",
                                                            "pad up",
                                                            "pad down",
                                                            "pad left",
                                                            "pad right",
                                                            "pad left shoulder",
                                                            "pad right shoulder",
                                                            "pad trigger",
                                                            "pad stick up",
                                                            "pad stick down",
                                                            "pad stick left",
                                                            "pad stick right"};

}  // namespace

// The key must be a real one: Key::Count equals the table's size and would read one past its end,
// since operator[] does not promise a check. The view points at a string literal, so it stays
// valid for the whole run and a caller may keep it without copying. For example, Key::Space has
// the value 48, because 26 letters, 10 digits and 12 function keys come before it, and entry 48 is
// "space".
std::string_view keyName(Key key) {
  return kNames[static_cast<std::size_t>(key)];
}

// A linear search, so a name near the end of the enum costs more comparisons than a letter, and an
// unknown name costs the full 81. The whole name has to match, case included: "up" gives Key::Up
// and not Key::PadUp, whose name is "pad up", while "Space" gives nothing.
std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The cast is right only while names and enumerators line up. A key inserted in the middle of
    // the enum without its name shifts the meaning of each later entry. It would also leave the
    // last entry empty, because std::array fills missing elements with empty views, and the
    // compiler accepts that; only too many names fail to compile.
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  // An empty name ends up here as well, since each entry has text.
  return std::nullopt;
}

}  // namespace kv
