#include "game/run/HitCauseHighlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/ReturnToPoolAfterTime.h"
#include "game/stage/GenericObstacleMove.h"

namespace game {
namespace {

// The pulse swings between these: red-hot, then white; the glow they add reads on any stage.
const kv::Color kHotColour{1.0f, 0.16f, 0.08f, 1.0f};
const kv::Color kWhiteColour{1.0f, 1.0f, 1.0f, 1.0f};
const kv::Vec4 kHotGlow{1.3f, 0.12f, 0.04f, 0.0f};
const kv::Vec4 kWhiteGlow{1.1f, 0.95f, 0.85f, 0.0f};
// How far the tint covers the cause's own colours.
constexpr float kTintStrength = 0.85f;

bool drawsAnything(const kv::SceneObject& object) {
  return object.getComponentInChildren<kv::Renderer>() != nullptr;
}

}  // namespace

HitCauseHighlight* HitCauseHighlight::mark(kv::SceneObject& cause) {
  kv::Transform* drawn = &cause.transform();
  while (drawn && !drawsAnything(drawn->object())) drawn = drawn->parent();
  if (!drawn) return nullptr;
  kv::SceneObject& shown = drawn->object();
  if (auto* already = shown.getComponent<HitCauseHighlight>()) return already;
  return shown.addComponent<HitCauseHighlight>();
}

void HitCauseHighlight::awake() {
  startedAt_ = kv::Time::unscaledTime();
  std::vector<kv::Renderer*> renderers;
  object().getComponentsInChildren(renderers);
  lit_.reserve(renderers.size());
  for (kv::Renderer* renderer : renderers) {
    lit_.push_back({kv::Ref<kv::Renderer>(renderer), renderer->materials()});
  }
  // Its pool would take it back from under the highlight: the returns wait until it ends, and
  // then start their count again.
  for (kv::Transform* t = &transform(); t; t = t->parent()) {
    std::vector<ReturnToPoolAfterTime*> returns;
    t->object().getComponents(returns);
    for (ReturnToPoolAfterTime* pending : returns) {
      if (!pending->enabled()) continue;
      pending->setEnabled(false);
      heldReturns_.emplace_back(pending);
    }
  }
  // The stage's things move as a whole (a wall segment, a pole with its posts): that whole is
  // held. Anything else is held by itself.
  kv::SceneObject* carried = &object();
  for (kv::Transform* t = &transform(); t; t = t->parent()) {
    if (t->object().getComponent<GenericObstacleMove>()) {
      carried = &t->object();
      break;
    }
  }
  heldInPlace_ = kv::Ref<kv::SceneObject>(carried);
  heldAt_ = carried->transform().position();
  if (auto* body = object().getComponentInParent<kv::Rigidbody>(); body && !body->isKinematic) {
    heldBody_ = kv::Ref<kv::Rigidbody>(body);
    body->setVelocity(kv::Vec3(0.0f));
  }
  showPulse(1.0f);
}

void HitCauseHighlight::update() {
  if (released_) return;
  // Real time: it pulses through the moment the hit stops the game's time.
  const double since = kv::Time::unscaledTime() - startedAt_;
  const auto phase = static_cast<float>(since * kPulsesPerSecond * 2.0 * std::numbers::pi);
  showPulse(0.5f + 0.5f * std::cos(phase));
  if (kv::Rigidbody* body = heldBody_.get()) body->setVelocity(kv::Vec3(0.0f));
}

void HitCauseHighlight::lateUpdate() {
  if (released_) return;
  kv::SceneObject* carried = heldInPlace_.get();
  if (!carried) return;
  // A body set here is teleported back before the next physics step.
  carried->transform().setPosition(heldAt_);
}

void HitCauseHighlight::showPulse(float heat) {
  const kv::Color tint = kv::lerp(kWhiteColour, kHotColour, heat);
  const kv::Vec4 glow = kv::lerp(kWhiteGlow, kHotGlow, heat);
  for (Lit& lit : lit_) {
    kv::Renderer* renderer = lit.renderer.get();
    if (!renderer) continue;
    kv::render::MaterialList& shown = renderer->materials();
    for (std::size_t k = 0; k < shown.size() && k < lit.materials.size(); ++k) {
      const kv::render::Material& own = lit.materials[k];
      kv::Color colour = kv::lerp(own.colour, tint, kTintStrength);
      colour.a = own.colour.a;
      shown[k].colour = colour;
      shown[k].emission = glow;
    }
  }
}

void HitCauseHighlight::release() {
  if (released_) return;
  released_ = true;
  for (Lit& lit : lit_) {
    if (kv::Renderer* renderer = lit.renderer.get()) renderer->setMaterials(lit.materials);
  }
  lit_.clear();
  for (const kv::Ref<ReturnToPoolAfterTime>& held : heldReturns_) {
    if (ReturnToPoolAfterTime* pending = held.get()) pending->setEnabled(true);
  }
  heldReturns_.clear();
  heldBody_ = {};
  heldInPlace_ = {};
  world().destroy(this);
}

void HitCauseHighlight::onDisable() {
  release();
}

}  // namespace game
