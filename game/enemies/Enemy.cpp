/*
 * Takes an enemy through damage, death and reuse. AddDamage() lowers the health and either flashes
 * the enemy red or ends it with a blast, a score and perhaps a perk, then deactivates it. That
 * leads into onDisable(), which reports and destroys a boss, or refills the health and strips what
 * one use had added. prepare() does its work once and supplies the pools, full health and original
 * colours, so start(), AddDamage() and PaintInFamily() each call it first.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/common/FindComponent.h"
#include "game/common/RestartParticles.h"
#include "game/common/Tags.h"
#include "game/effects/BounceSquish.h"
#include "game/enemies/EnemyBaby.h"
#include "game/enemies/GenericObjectPooler.h"
#include "game/guide/DemoMode.h"
#include "game/run/HitCauseHighlight.h"
#include "game/run/PlayerController.h"

namespace game {
namespace {

const kv::Name kExplosionPool{"ExplosionPool"};
const kv::Name kSmallExplosionPool{"SmallExplosionPool"};
const kv::Name kScoreTextPool{"ScoreTextPool"};
const kv::Name kDecals{"decals_group_component"};
const kv::Name kHitState{"hit"};
// Behaviours of other parts of the game that a spawner adds to an enemy for one use.
const kv::Name kFormationMember{"EnemyFormationItem"};
const kv::Name kEnemyGun{"EnemyShoot"};

constexpr float kDecalHeight = 0.5f;
constexpr float kScoreTextScale = 0.1f;
constexpr float kScoreTextRise = 2.0f;
const kv::Vec3 kFacingCamera{45.0f, 90.0f, 0.0f};
const kv::Vec3 kBossScoreTextPosition{10.0f, 4.0f, 3.0f};
constexpr float kBossScoreTextScale = 0.5f;
constexpr float kBossScale = 2.5f;

// The worth of a kill as a plain decimal number: 100 reads "100", never "1e+02".
void writeScore(float worth, kv::TextMesh& text) {
  // The largest float takes 39 digits in fixed form, so the buffer holds any whole score.
  char digits[48];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, worth, std::chars_format::fixed);
  // to_chars writes no terminating zero, so the length comes from its end pointer.
  text.setText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace

void Enemy::describe(kv::FieldList& fields) {
  fields.KV_FIELD(enemyHealth)
      .KV_FIELD(enemyScore)
      .KV_FIELD(isTargetable)
      .KV_FIELD(isCurrentlyTargeted)
      .KV_FIELD(bossMode)
      .KV_FIELD(preBossScale)
      .KV_METHOD(RestoreMaterial);
}

void Enemy::start() {
  prepare();
}

void Enemy::prepare() {
  if (prepared_) return;
  prepared_ = true;
  ExplosionPool = GenericObjectPooler::Named(kExplosionPool);
  SmallExplosionPool = GenericObjectPooler::Named(kSmallExplosionPool);
  ScoreTextPool = GenericObjectPooler::Named(kScoreTextPool);
  // Full health is read here, so enemyHealth must be set before the first call; a later change
  // counts only from the next refill.
  enemyHealthRemain = enemyHealth;
  originalMaterials.clear();
  originalColors.clear();
  if (auto* renderer = getComponent<kv::Renderer>()) {
    originalMaterials = renderer->materials();
    for (std::size_t i = 0; i < originalMaterials.size(); ++i) {
      originalColors.push_back(renderer->color(static_cast<int>(i)));
    }
  }
  lowProbabilityPerk = {"Powerups/SpeedPowerup", "Powerups/ShieldPowerup"};
  medProbabilityPerk = {"Powerups/WeaponPowerup"};
  highProbabilityPerk = {"Powerups/WeaponSpeedPowerup"};
}

bool Enemy::isBaby() const {
  return keptComponent<EnemyBaby>(object()) != nullptr;
}

void Enemy::AddDamage(float damageAmount, bool giveBoost) {
  // A dead or pooled enemy is out of play: several colliders of one shot's box, or two shots
  // in one frame, must not kill it twice.
  if (!object().activeInHierarchy()) return;
  // The enemy that destroyed the ship stays in sight, whatever is still flying at it.
  if (getComponent<HitCauseHighlight>()) return;
  // Damage can arrive before start() has run; the health must be filled before anything is taken
  // from it.
  prepare();
  enemyHealthRemain -= damageAmount;
  const bool baby = isBaby();
  if (enemyHealthRemain > 0.0f && !baby) {
    if (auto* animator = getComponent<kv::Animator>()) animator->play(kHitState);
    startRoutine(EnemyFlash());
    return;
  }
  // Baby enemies die from any damage; exactly 0 health left is death too.
  isCurrentlyTargeted = false;
  explode();
  enemyHealthRemain = enemyHealth;
  // Deactivation may cut a running flash short, so the colours are put back here or the enemy
  // could come back red.
  RestoreMaterial();
  if (!DemoMode::DemoModeOn) EnemyScore();
  if (giveBoost) PlayerController::boostTank += kBoostPerKill;
  RandomPerkDrop();
  // This comes last because onDisable() ends boss mode and destroys a boss, while the blast, score
  // and perk steps above still read the mode and the position.
  object().setActive(false);
}

void Enemy::explode() {
  if (bossMode) return;  // a boss's end is shown by the run itself
  const bool baby = isBaby();
  GenericObjectPooler* pool = baby ? SmallExplosionPool.get() : ExplosionPool.get();
  kv::SceneObject* explosion = pool ? pool->Gimme() : nullptr;
  // An exhausted or absent pool costs only the blast; the death goes on.
  if (!explosion) return;
  explosion->transform().setPositionAndRotation(transform().position(), transform().rotation());
  restartParticles(*explosion);
  if (baby) return;
  // The scorch marks lie on the ground wherever the enemy was flying.
  if (kv::Transform* decals = explosion->transform().find(kDecals.view())) {
    kv::Vec3 at = decals->position();
    at.y = kDecalHeight;
    decals->setPosition(at);
  }
}

kv::Routine Enemy::EnemyFlash() {
  if (auto* renderer = getComponent<kv::Renderer>()) {
    for (std::size_t i = 0; i < originalMaterials.size(); ++i) {
      renderer->setColor(static_cast<int>(i), kv::colors::red);
    }
  }
  co_await kv::WaitSeconds{kFlashSeconds};
  RestoreMaterial();
}

void Enemy::RestoreMaterial() {
  auto* renderer = getComponent<kv::Renderer>();
  if (!renderer) return;
  for (std::size_t i = 0; i < originalMaterials.size() && i < originalColors.size(); ++i) {
    renderer->setColor(static_cast<int>(i), originalColors[i]);
  }
}

// Tints the enemy in one family colour while keeping its light and dark parts apart. Shades are
// worked out from the original colours, not the current ones, so painting twice doesn't darken it.
void Enemy::PaintInFamily(const kv::Color& family) {
  prepare();
  auto* renderer = getComponent<kv::Renderer>();
  if (!renderer) return;
  for (std::size_t i = 0; i < originalColors.size(); ++i) {
    const kv::Color& own = originalColors[i];
    const float lightness = 0.3f * own.r + 0.59f * own.g + 0.11f * own.b;
    // A lightness of 0.2 gives a shade of 0.67; from about 0.41 upwards the shade is capped at 1,
    // the full family colour.
    const float shade = std::clamp(0.35f + 1.6f * lightness, 0.3f, 1.0f);
    renderer->setColor(static_cast<int>(i),
                       kv::Color(family.r * shade, family.g * shade, family.b * shade, own.a));
  }
}

void Enemy::EnemyScore() {
  const float worth = isBaby() ? kBabyScore : enemyScore;
  GenericObjectPooler* pool = ScoreTextPool.get();
  kv::SceneObject* label = pool ? pool->Gimme() : nullptr;
  if (!label) return;  // no text, no score: the kill goes uncounted
  kv::Transform& placed = label->transform();
  // The scale is set at each use, since a pooled label may still carry the larger one from a
  // boss's score.
  placed.setLocalScale(kv::Vec3(kScoreTextScale));
  placed.setPositionAndRotation(transform().position() + kv::Vec3(0.0f, kScoreTextRise, 0.0f),
                                kv::eulerToQuat(kFacingCamera));
  if (auto* text = label->getComponentInChildren<kv::TextMesh>()) writeScore(worth, *text);
  PlayerController::totalScore += worth;
  PlayerController::totalKills += 1;
  // A boss's text leaves the place above its enemy for a fixed spot, at five times the usual
  // scale.
  if (bossMode) {
    placed.setPosition(kBossScoreTextPosition);
    placed.setLocalScale(kv::Vec3(kBossScoreTextScale));
  }
}

// Each tier gets a fresh roll, and only if the one before it failed. The chances are therefore
// 10%, then 0.9 × 5% = 4.5%, then 0.9 × 0.95 × 1%, about 0.86%; in the other 85% or so nothing
// drops.
void Enemy::RandomPerkDrop() {
  if (world().find(names::GuideScreen) || bossMode || isBaby()) return;
  const kv::Name* chosen = nullptr;
  std::size_t count = 0;
  if (kv::Random::value() > 0.9f) {
    chosen = highProbabilityPerk.data();
    count = highProbabilityPerk.size();
  } else if (kv::Random::value() > 0.95f) {
    chosen = medProbabilityPerk.data();
    count = medProbabilityPerk.size();
  } else if (kv::Random::value() > 0.99f) {
    chosen = lowProbabilityPerk.data();
    count = lowProbabilityPerk.size();
  } else {
    return;
  }
  const kv::Name path =
      chosen[static_cast<std::size_t>(kv::Random::range(0, static_cast<int>(count)))];
  if (const kv::SceneObject* powerup = kv::Resources::current().loadTemplate(path.view())) {
    world().instantiate(*powerup, transform().position(), kv::eulerToQuat(kFacingCamera));
  }
}

// Runs at any deactivation, not just a death, so a boss that is merely switched off is reported
// and destroyed as well.
void Enemy::onDisable() {
  if (bossMode) {
    // Boss mode ends before the handler and the destruction, so a further onDisable() that they
    // cause skips this branch.
    unsetBossMode();
    // Reported once: the callback is dropped as it is called.
    kv::InlineFunction<void()> report = std::move(onBossDeath);
    onBossDeath = nullptr;
    if (report) report();
    world().destroy(&object());
  }
  // An enemy that left play wounded but alive is refilled here, so its next use starts whole.
  enemyHealthRemain = enemyHealth;
  stripPerUseBehaviours();
}

// Without this a pooled enemy would carry one use's behaviours into the next. The gun is removed
// only from objects tagged as enemies; on others it stays.
void Enemy::stripPerUseBehaviours() {
  kv::SceneObject& self = object();
  const bool guarded = self.compareTag(tags::Enemy);
  for (std::size_t i = 0; i < self.componentCount(); ++i) {
    kv::Component* component = self.componentAt(i);
    // Comparing type names finds the formation and gun behaviours without including their headers.
    const kv::Name type = component->type().name;
    if (type == kFormationMember || dynamic_cast<BounceSquish*>(component) ||
        (guarded && type == kEnemyGun)) {
      world().destroy(component);
    }
  }
}

void Enemy::setBossMode(bool boss) {
  bossMode = boss;
  // The scale is saved before it is overwritten, so call this once per use: a second call would
  // save 2.5 as the scale to go back to.
  preBossScale = transform().localScale();
  transform().setLocalScale(kv::Vec3(kBossScale));
}

void Enemy::unsetBossMode() {
  bossMode = false;
  transform().setLocalScale(preBossScale);
}

// Ramming is the ship's affair: it is told of the hit, and the enemy takes no damage here.
void Enemy::onCollisionEnter(const kv::Collision& collision) {
  kv::SceneObject* other = collision.object;
  if (!other || !other->compareTag(tags::Player)) return;
  if (auto* ship = other->getComponent<PlayerController>()) ship->EnemyHit();
}

}  // namespace game
