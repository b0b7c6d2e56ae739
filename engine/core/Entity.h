#pragma once

#include <cstdint>

namespace kv {

// Anything a weak handle can point at: scene objects and components. Each live entity owns
// one slot of the process-wide entity table; the slot's generation changes when the entity
// dies, so every handle that was taken to it reads as null from then on.
class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
};

// The slot table behind weak handles.
namespace entity_table {
Entity* lookup(std::uint32_t slot, std::uint32_t generation);
// Number of live entities (for leak checks in tests and benchmarks).
std::uint32_t liveCount();
}  // namespace entity_table

}  // namespace kv
