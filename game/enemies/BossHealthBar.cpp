/*
 * Scales and shifts a fill object each frame from the health of the enemy found among the bar's
 * parents. start() records the scale, position and width at full health, and lateUpdate() works
 * from those records, so no error adds up over the frames.
 */
#include "game/enemies/BossHealthBar.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Screen.h"
#include "game/enemies/Enemy.h"

namespace game {

float BossHealthBar::healthLeft(const Enemy& enemy) {
  // The negated test also catches NaN, so neither that nor a maximum of zero reaches the division.
  if (!(enemy.enemyHealth > 0.0f)) return 0.0f;
  return glm::clamp(enemy.enemyHealthRemain / enemy.enemyHealth, 0.0f, 1.0f);
}

void BossHealthBar::start() {
  enemy_ = kv::Ref<Enemy>(object().getComponentInParent<Enemy>());
  restPosition_ = transform().localPosition();
  const kv::SceneObject* bar = fill.get();
  if (!bar) return;
  fullScale_ = bar->transform().localScale();
  fullPosition_ = bar->transform().localPosition();
  const auto* shape = bar->getComponent<kv::MeshFilter>();
  if (shape && shape->mesh()) fullWidth_ = shape->mesh()->bounds().size().x * fullScale_.x;
}

void BossHealthBar::keepBelowTopBand() {
  kv::Transform& bar = transform();
  // Each frame begins from the resting place, so the bar rises again once the boss comes lower.
  bar.setLocalPosition(restPosition_);
  const kv::Camera* camera = kv::Camera::main();
  if (!camera) return;
  const kv::Vec3 onScreen = camera->worldToScreenPoint(bar.position());
  if (onScreen.z <= 0.0f) return;
  // Screen y counts upwards: on a screen 1000 high the limit is 840.
  const float highest = static_cast<float>(kv::Screen::height()) * (1.0f - kTopBand);
  if (onScreen.y <= highest) return;
  bar.setPosition(camera->screenToWorldPoint({onScreen.x, highest, onScreen.z}));
}

void BossHealthBar::lateUpdate() {
  keepBelowTopBand();
  const Enemy* boss = enemy_.get();
  kv::SceneObject* bar = fill.get();
  if (!boss || !bar) return;
  // Before the boss's first frame its remaining health is not set yet: it is whole.
  const float left = boss->enemyHealthRemain > 0.0f ? healthLeft(*boss) : 1.0f;
  bar->transform().setLocalScale({fullScale_.x * left, fullScale_.y, fullScale_.z});
  // Scaling works about the centre, so the bar also moves left by half the width it lost: at width
  // 2 and half health that is 0.5, which holds the left end still.
  bar->transform().setLocalPosition(fullPosition_ -
                                    kv::Vec3(fullWidth_ * (1.0f - left) * 0.5f, 0.0f, 0.0f));
}

}  // namespace game
