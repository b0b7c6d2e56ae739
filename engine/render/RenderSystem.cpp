/*
 * Keeps non-owning lists of the live components and turns them into one submitted frame per draw.
 * The visibility pass has to run first: it leaves a visible flag on each renderer, which the draw
 * step trusts without testing cameras again. Renderers and particle systems remember their index,
 * so removing one is constant time but reorders its list; cameras are searched for and keep their
 * order. Visibility changes from the pass and from removals gather in one queue, sent out at the
 * end of the pass.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/HookDispatch.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewMath.h"

namespace kv {
namespace {
RenderSystem* gCurrentRenderSystem = nullptr;

// Swap-and-pop removal from a list whose members know their index.
template <class T, class IndexOf>
void removeAt(std::vector<T*>& list, T& member, IndexOf&& indexOf) {
  // Removing A from [A, B, C] moves C into slot 0, sets C's index to 0, shortens the list to [C,
  // B] and gives A the index -1.
  int& index = indexOf(member);
  // A second removal, or an index that points at some other member, changes nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || list[index] != &member) return;
  list[index] = list.back();
  indexOf(*list[index]) = index;
  list.pop_back();
  // This has to come last: when the member is itself the final element, the lines above have just
  // written its old index back.
  index = -1;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<render::RenderBackend> backend)
    : backend_(std::move(backend)) {
  gCurrentRenderSystem = this;
}

RenderSystem::~RenderSystem() {
  // Components that are still live forget this system, so they never reach for it again.
  for (Renderer* renderer : renderers_) {
    builder_.release(*renderer);
    renderer->systemIndex_ = -1;
    renderer->visible_ = false;
  }
  for (Camera* camera : cameras_) camera->slot_.index = -1;
  for (ParticleSystem* system : particleSystems_) system->slot_.index = -1;
  // A system created later has taken over the pointer and must keep it.
  if (gCurrentRenderSystem == this) gCurrentRenderSystem = nullptr;
}

RenderSystem& RenderSystem::current() {
  // Needs an existing system, as the pointer is not checked; callers ask hasCurrent() first.
  return *gCurrentRenderSystem;
}

bool RenderSystem::hasCurrent() {
  return gCurrentRenderSystem != nullptr;
}

void RenderSystem::add(Renderer& renderer) {
  if (renderer.systemIndex_ >= 0) return;
  renderer.systemIndex_ = static_cast<int>(renderers_.size());
  // Starting from false makes the next pass report the renderer if a camera sees it. One removed
  // while visible and added again before that pass gives its object both events, invisible then
  // visible.
  renderer.visible_ = false;
  renderers_.push_back(&renderer);
}

void RenderSystem::remove(Renderer& renderer) {
  const int index = renderer.systemIndex_;
  if (index < 0 || static_cast<std::size_t>(index) >= renderers_.size() ||
      renderers_[index] != &renderer) {
    return;
  }
  // The next pass no longer finds this renderer to compare, so its change to invisible is queued
  // here.
  if (renderer.visible_) transitions_.push_back({Ref<SceneObject>(&renderer.object()), false});
  renderer.visible_ = false;
  builder_.release(renderer);
  removeAt(renderers_, renderer, [](Renderer& r) -> int& { return r.systemIndex_; });
}

void RenderSystem::add(Camera& camera) {
  if (camera.slot_.index >= 0) return;
  camera.slot_.index = 0;  // registered; the order of the list is what counts
  cameras_.push_back(&camera);
}

void RenderSystem::remove(Camera& camera) {
  const auto found = std::find(cameras_.begin(), cameras_.end(), &camera);
  if (found == cameras_.end()) return;
  // Erasing instead of swapping keeps the remaining cameras in order, which is also the order
  // draw() adds them to the frame.
  cameras_.erase(found);
  camera.slot_.index = -1;
}

void RenderSystem::add(ParticleSystem& system) {
  if (system.slot_.index >= 0) return;
  system.slot_.index = static_cast<int>(particleSystems_.size());
  particleSystems_.push_back(&system);
}

void RenderSystem::remove(ParticleSystem& system) {
  removeAt(particleSystems_, system, [](ParticleSystem& s) -> int& { return s.slot_.index; });
}

void RenderSystem::addContributor(FrameContributor& contributor) {
  if (std::find(contributors_.begin(), contributors_.end(), &contributor) == contributors_.end()) {
    contributors_.push_back(&contributor);
  }
}

void RenderSystem::removeContributor(FrameContributor& contributor) {
  contributors_.erase(std::remove(contributors_.begin(), contributors_.end(), &contributor),
                      contributors_.end());
}

void RenderSystem::updateVisibility(float deltaTime) {
  backend_->beginFrame();  // a resized window changes every camera's aspect
  for (ParticleSystem* system : particleSystems_) system->simulate(deltaTime);

  const glm::ivec2 size = screenSize();
  // Both lists are refilled together, so the same index names a camera's view and its frustum.
  views_.clear();
  frustums_.clear();
  for (const Camera* camera : cameras_) {
    views_.push_back(camera->view());
    frustums_.push_back(render::Frustum::ofCamera(
        views_.back(), render::view::viewportAspect(views_.back(), size.x, size.y)));
  }

  for (Renderer* renderer : renderers_) {
    renderer->model_ = renderer->transform().localToWorld();
    renderer->hasBounds_ = renderer->computeBounds(renderer->model_, renderer->worldBounds_);
    bool seen = false;
    if (renderer->hasBounds_) {
      const auto layer = static_cast<std::uint32_t>(renderer->object().layer());
      for (std::size_t c = 0; c < views_.size() && !seen; ++c) {
        seen = views_[c].seesLayer(layer) && frustums_[c].intersects(renderer->worldBounds_);
      }
    }
    if (seen != renderer->visible_) {
      renderer->visible_ = seen;
      transitions_.push_back({Ref<SceneObject>(&renderer->object()), seen});
    }
  }

  // Hooks may register, remove or move anything; what they cause waits for the next pass.
  dispatching_.swap(transitions_);
  // Hooks append to transitions_, never to the list walked here, so the loop stays valid. An
  // object that is gone by now is skipped.
  for (const Transition& transition : dispatching_) {
    if (SceneObject* object = transition.object.get()) {
      HookDispatch::visibility(*object, transition.visible);
    }
  }
  dispatching_.clear();
}

void RenderSystem::draw() {
  builder_.setFont(font());
  render::RenderFrame& frame = builder_.frame();
  frame.clear();
  frame.light = light_;
  // A target of 50 gives 1000 / 50 = 20 ms; 0 stands for no budget, and RenderScale ignores such
  // frames.
  frame.frameBudgetMs =
      targetFrameRate_ > 0 ? 1000.0f / static_cast<float>(targetFrameRate_) : 0.0f;
  for (const Camera* camera : cameras_) frame.addCamera(camera->view());
  visibleCount_ = 0;
  for (Renderer* renderer : renderers_) {
    if (!renderer->visible_ || !renderer->hasBounds_) continue;
    // Read again because a hook may have moved the object since the pass; whether it is drawn
    // still rests on the pass.
    renderer->model_ = renderer->transform().localToWorld();
    renderer->draw(builder_);
    ++visibleCount_;
  }
  const glm::ivec2 size = screenSize();
  // Indexing with the size read each time lets a contributor register another during the loop,
  // which then adds to this same frame.
  for (std::size_t i = 0; i < contributors_.size(); ++i) {
    contributors_[i]->contributeToFrame(frame, size);
  }
  backend_->submit(frame);
  if (!captures_.empty()) deliverCaptures();
  backend_->present();
}

void RenderSystem::captureNextFrame(CaptureDone done) {
  if (done) captures_.push_back(std::move(done));
}

void RenderSystem::deliverCaptures() {
  render::Image image;
  const bool kept = backend_->capture(image);
  std::vector<CaptureDone> waiting;
  // The list is emptied before any callback runs, so one that asks for another capture gets the
  // next frame. All share one local image, valid only during the call.
  waiting.swap(captures_);
  for (CaptureDone& done : waiting) done(kept ? &image : nullptr);
}

bool RenderSystem::screenshot(const std::string& pngPath) {
  return backend_->screenshot(pngPath);
}

}  // namespace kv
