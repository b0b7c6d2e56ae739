/*
 * Gives each entity a slot in one shared table and checks weak handles against it. Freed slots
 * form a list linked by index, with 0 as its end, and the last one freed is reused first.
 */
#include "engine/core/Entity.h"

#include <vector>

namespace kv {
namespace {

struct Slot {
  Entity* entity = nullptr;
  std::uint32_t generation = 1;
  std::uint32_t nextFree = 0;
};

// Slot 0 is never handed out, so a default handle {0, 0} is null.
struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);
  std::uint32_t firstFree = 0;
  std::uint32_t live = 0;

  std::uint32_t acquire(Entity* entity) {
    std::uint32_t index = firstFree;
    if (index != 0) {
      firstFree = slots[index].nextFree;
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].entity = entity;
    ++live;
    return index;
  }

  void release(std::uint32_t index) {
    Slot& slot = slots[index];
    slot.entity = nullptr;
    // Makes old handles fail: one taken as {5, 1} no longer matches once slot 5 reaches generation
    // 2, even after the slot is reused.
    ++slot.generation;
    slot.nextFree = firstFree;
    firstFree = index;
    --live;
  }
};

Table& table() {
  static Table instance;
  return instance;
}

}  // namespace

// Relies on slot_ being declared before generation_, since the second initialiser reads the slot
// the first one acquired.
Entity::Entity() : slot_(table().acquire(this)), generation_(table().slots[slot_].generation) {}

Entity::~Entity() {
  table().release(slot_);
}

namespace entity_table {

Entity* lookup(std::uint32_t slot, std::uint32_t generation) {
  const Table& t = table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.entity : nullptr;
}

std::uint32_t liveCount() {
  return table().live;
}

}  // namespace entity_table
}  // namespace kv
