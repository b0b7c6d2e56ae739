/*
 * Fills the shared type registry with the runtime's component types and then adds the render
 * assets' data file checks. The types span animation, sound, interface, physics and rendering, and
 * each is given as a template argument, so its full header is included here. No component is
 * created by this code; it only makes the types known to the registry.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ChestAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectModelAnchor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SwipeSelector.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace kv {

void registerEngineComponents() {
  TypeRegistry& registry = TypeRegistry::instance();
  // A new built-in component type needs its own line in this list as well as its include; defining
  // the class does not add it here.
  registry.add<AudioSource>();
  registry.add<Animator>();
  registry.add<ChestAnimation>();
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<Image>();
  registry.add<Text>();
  registry.add<Button>();
  registry.add<Toggle>();
  registry.add<SwipeSelector>();
  registry.add<RectModelAnchor>();
  registry.add<BoxCollider>();
  registry.add<SphereCollider>();
  registry.add<CapsuleCollider>();
  registry.add<MeshCollider>();
  registry.add<Rigidbody>();
  registry.add<Camera>();
  registry.add<GlowEffect>();
  registry.add<MeshFilter>();
  registry.add<MeshRenderer>();
  registry.add<SkinnedMeshRenderer>();
  registry.add<SpriteRenderer>();
  registry.add<LineRenderer>();
  registry.add<ParticleSystem>();
  registry.add<ParticleSystemRenderer>();
  registry.add<TextMesh>();
  // Not a component type: these checks are registered in the same call so that start-up has a
  // single step to make before loading data.
  RenderAssets::registerDataFileChecks();
}

}  // namespace kv
