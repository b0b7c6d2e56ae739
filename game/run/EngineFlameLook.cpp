/*
 * Swaps a flame's rate, start speed and colours for the blazing ones and back, with one flag
 * telling whether the saved values are current.
 */
#include "game/run/EngineFlameLook.h"

#include "engine/render/ParticleSystem.h"

namespace game {

void EngineFlameLook::describe(kv::FieldList& fields) {
  fields.KV_FIELD(blazingRate).KV_FIELD(blazingStartSpeed).KV_FIELD(blazingColorOverLifetime);
}

void EngineFlameLook::blaze(kv::ParticleSystem& flame) {
  // Saved on the first call only: a repeated blaze would store the blazing values as the flame's
  // own.
  if (!blazing_) {
    blazing_ = true;
    ownRate_ = flame.rate;
    ownStartSpeed_ = flame.startSpeed;
    ownColours_.assign(flame.colorOverLifetime.begin(), flame.colorOverLifetime.end());
  }
  flame.rate = blazingRate;
  flame.startSpeed = blazingStartSpeed;
  flame.colorOverLifetime.assign(blazingColorOverLifetime.begin(), blazingColorOverLifetime.end());
}

void EngineFlameLook::settle(kv::ParticleSystem& flame) {
  if (!blazing_) return;
  blazing_ = false;
  flame.rate = ownRate_;
  flame.startSpeed = ownStartSpeed_;
  flame.colorOverLifetime.assign(ownColours_.begin(), ownColours_.end());
}

}  // namespace game
