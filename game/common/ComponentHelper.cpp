#include "game/common/ComponentHelper.h"

#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {
namespace {

using Behaviours = std::unordered_map<kv::Name, const kv::ComponentType*>;

std::optional<Behaviours>& behaviours() {
  static std::optional<Behaviours> byName;
  return byName;
}

// Lookups build the map when the launch scene's Init has not (a session started straight in
// another scene), so a powerup never finds nothing only because of where the game started.
const Behaviours& built() {
  ComponentHelper::Init();
  return *behaviours();
}

}  // namespace

void ComponentHelper::Init() {
  std::optional<Behaviours>& byName = behaviours();
  if (byName) return;
  byName.emplace();
  for (const kv::ComponentType* type : kv::TypeRegistry::instance().types()) {
    if (type->isBehaviour && type->create) byName->try_emplace(type->name, type);
  }
}

const kv::ComponentType* ComponentHelper::GetComponentTypeByName(kv::Name name) {
  if (name.empty()) return nullptr;
  const Behaviours& byName = built();
  const auto found = byName.find(name);
  return found == byName.end() ? nullptr : found->second;
}

void ComponentHelper::resetStatics() {
  behaviours().reset();
}

kv::Component* ComponentHelper::AddComponent(kv::SceneObject* go, kv::Name name) {
  if (!go) throw std::invalid_argument("go");
  const kv::ComponentType* type = GetComponentTypeByName(name);
  return type ? go->addComponent(type->name) : nullptr;
}

}  // namespace game
