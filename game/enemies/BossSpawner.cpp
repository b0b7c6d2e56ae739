#include "game/enemies/BossSpawner.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/RestartParticles.h"
#include "game/common/Tags.h"
#include "game/effects/BounceSquish.h"
#include "game/effects/BounceSquishHelper.h"
#include "game/enemies/BossShoot.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/run/CameraShake.h"
#include "game/run/LevelRuntime.h"
#include "game/stage/StageColours.h"
#include "game/stage/TempSourceMover.h"

namespace game {
namespace {

const kv::Name kBlastPool{"RocketExplosionPool"};
// The blasts of a boss's end: scattered over its outline, as many as the pool can spare.
constexpr int kDeathBlasts = 7;
constexpr float kBlastSpread = 3.0f;
constexpr float kShakeSeconds = 0.9f;
constexpr float kShakeAmount = 0.45f;
// Accents drawn before giving up on one that is not black (a palette holds about one).
constexpr int kAccentTries = 4;

bool isBlack(const kv::Color& colour) {
  return colour.r + colour.g + colour.b < 0.05f;
}

// The parts a template leaves grey and unlit-free are the boss's body: they take the accent
// as a tint (a light grey becomes the accent, a dark one a dark shade of it). Glowing and
// coloured parts keep their own colours.
bool takesAccent(const kv::render::Material& material) {
  const glm::vec4& c = material.colour;
  return material.lit && material.emission == glm::vec4(0.0f) && c.r == c.g && c.g == c.b;
}

}  // namespace

void BossSpawner::describe(kv::FieldList& fields) {
  fields.KV_FIELD(bosses);
}

Enemy* BossSpawner::boss() const {
  return boss_.get();
}

void BossSpawner::CreateBoss(kv::InlineFunction<void()> onBossDeath) {
  if (bosses.empty()) return;
  const kv::TemplateRef& chosen =
      bosses[static_cast<std::size_t>(kv::Random::range(0, static_cast<int>(bosses.size())))];
  const kv::SceneObject* original = chosen.get();
  if (!original) return;  // reported when the scene was loaded
  kv::SceneObject* made = world().instantiate(*original);
  auto* enemy = made->getComponent<Enemy>();
  if (!enemy) {
    world().destroy(made);
    return;
  }
  paint(*made);
  const int sector = LevelRuntime::currentSector;
  enemy->enemyHealth = static_cast<float>(sector * static_cast<int>(kHealthPerSector));
  enemy->enemyScore = static_cast<float>(sector * static_cast<int>(kScorePerSector));
  onBossDeath_ = std::move(onBossDeath);
  kv::Ref<BossSpawner> self(this);
  enemy->setOnBossDeath([self] {
    if (BossSpawner* spawner = self.get()) spawner->bossGone();
  });
  enemy->setBossMode(true);
  boss_ = kv::Ref<Enemy>(enemy);

  made->transform().setPosition({kArrivalX, kArrivalHeight, transform().position().z});
  kv::TweenSystem::current()
      .moveY(*made, kHoverHeight, kGlideSeconds)
      .ease(kv::Ease::OutCirc)
      .onComplete([self] {
        if (BossSpawner* spawner = self.get()) spawner->landed();
      });
}

void BossSpawner::landed() {
  Enemy* enemy = boss_.get();
  if (!enemy) return;
  kv::SceneObject& made = enemy->object();
  if (made.getComponent<BounceSquishHelper>()) {
    made.addComponent<BounceSquish>(BounceSquish::EffectMode::Hover);
  }
  auto* sweep = made.addComponent<TempSourceMover>();
  sweep->lBound = -kSweepBound;
  sweep->uBound = kSweepBound;
  auto* gun = made.addComponent<BossShoot>();
  gun->shot = kv::Ref<kv::SceneObject>(kv::Resources::current().loadTemplate(kShotTemplate));
  gun->shotSpeed = kShotSpeed;
  gun->reloadTime = kReloadTime;
}

void BossSpawner::bossGone() {
  if (Enemy* enemy = boss_.get()) {
    blastsAround(enemy->object());
    shakeCamera();
  }
  boss_ = {};
  // Reported once: the run's handler is dropped as it is called.
  kv::InlineFunction<void()> report = std::move(onBossDeath_);
  onBossDeath_ = nullptr;
  if (report) report();
}

void BossSpawner::paint(kv::SceneObject& boss) const {
  const StageColours* colours = StageColours::OfStage();
  if (!colours) return;
  kv::Color accent = colours->GetComplimentary();
  for (int tries = 1; tries < kAccentTries && isBlack(accent); ++tries) {
    accent = colours->GetComplimentary();
  }
  if (isBlack(accent)) return;  // the template's own colours serve
  std::vector<kv::Renderer*> renderers;
  boss.getComponentsInChildren(renderers, true);
  for (kv::Renderer* renderer : renderers) {
    kv::render::MaterialList& materials = renderer->materials();
    for (std::size_t i = 0; i < materials.size(); ++i) {
      if (!takesAccent(materials[i])) continue;
      const float grey = materials[i].colour.r;
      renderer->setColor(static_cast<int>(i), {accent.r * grey, accent.g * grey, accent.b * grey,
                                               materials[i].colour.a});
    }
  }
}

void BossSpawner::blastsAround(const kv::SceneObject& boss) {
  GenericObjectPooler* pool = GenericObjectPooler::Named(kBlastPool);
  if (!pool) return;
  const kv::Vec3 centre = boss.transform().position();
  for (int i = 0; i < kDeathBlasts; ++i) {
    kv::SceneObject* blast = pool->Gimme();
    if (!blast) return;
    kv::Vec3 offset = kv::Random::insideUnitSphere() * kBlastSpread;
    offset.y = glm::abs(offset.y);
    blast->transform().setPositionAndRotation(centre + offset, kv::kIdentityRotation);
    restartParticles(*blast);
  }
}

void BossSpawner::shakeCamera() {
  CameraShake::jolt(world(), kShakeAmount, kShakeSeconds);
}

}  // namespace game
