#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace kv {
namespace {
AnimatorSystem* gCurrentAnimators = nullptr;
}  // namespace

AnimatorSystem::AnimatorSystem() {
  // More live animators than this at once would be unusual; until then none grows the list.
  live_.reserve(256);
  gCurrentAnimators = this;
}

AnimatorSystem::~AnimatorSystem() {
  if (gCurrentAnimators == this) gCurrentAnimators = nullptr;
}

AnimatorSystem& AnimatorSystem::current() {
  return *gCurrentAnimators;
}

bool AnimatorSystem::hasCurrent() {
  return gCurrentAnimators != nullptr;
}

void AnimatorSystem::update(float scaledDelta) {
  // Stepping only writes poses and colours and runs no game code, so the list cannot change
  // while it is walked.
  for (Animator* animator : live_) animator->advance(scaledDelta);
}

void AnimatorSystem::add(Animator& animator) {
  animator.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&animator);
}

void AnimatorSystem::remove(Animator& animator) {
  const int index = animator.liveIndex_;
  if (index < 0) return;
  Animator* last = live_.back();
  live_[static_cast<std::size_t>(index)] = last;
  last->liveIndex_ = index;
  live_.pop_back();
  animator.liveIndex_ = -1;
}

void AnimatorSystem::reportOnce(std::string line) {
  if (std::find(reported_.begin(), reported_.end(), line) != reported_.end()) return;
  log::error(line);
  reported_.push_back(std::move(line));
}

}  // namespace kv
