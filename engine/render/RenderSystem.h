#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/FrameContributor.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderBackend.h"

namespace kv {

class Camera;
class ParticleSystem;
class Renderer;
class SceneObject;

// The component side of drawing: live renderers, cameras and particle systems register here,
// and once a frame the engine runs
//   updateVisibility(dt)  particles move on scaled time; every renderer's world matrix and
//                         bounds are cached and tested against every enabled camera (its
//                         culling mask against the object's layer, then its view volume);
//                         became-visible / became-invisible go to the objects' behaviours
//   draw()                the frame is filled from the visible renderers, contributors add
//                         theirs (the interface), and it goes to the backend
// with any backend: window, offscreen or null (visibility and its events do not depend on
// the backend). Events go out after the pass, on transitions only, in an order fixed by the
// sequence in which renderers registered and left; a hook may change anything, the lists
// included (what it causes is seen by the next pass).
//
// Components register when they go live, so the system must exist before objects become live
// (the Engine creates it first). Steady play allocates nothing here.
class RenderSystem {
 public:
  explicit RenderSystem(std::unique_ptr<render::RenderBackend> backend);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem& current();
  static bool hasCurrent();

  render::RenderBackend& backend() { return *backend_; }
  glm::ivec2 screenSize() const { return backend_->drawableSize(); }
  const render::Font* font() const { return backend_->font(); }
  const render::RenderStats& stats() const { return backend_->stats(); }
  render::DirectionalLight& light() { return light_; }

  void updateVisibility(float deltaTime);
  // Frames per second the game aims for (0 or below: none); the renderer keeps its drawing
  // within that frame's time.
  void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  void draw();
  // A PNG of the last drawn frame; false (logged) when the backend keeps no pixels.
  bool screenshot(const std::string& pngPath);
  // Hands the next frame drawn to `done`, as it is drawn (a window's is gone once shown): its
  // pixels, or null when the backend keeps none (the null backend of a headless run).
  using CaptureDone = std::function<void(const render::Image*)>;
  void captureNextFrame(CaptureDone done);

  void addContributor(FrameContributor& contributor);
  void removeContributor(FrameContributor& contributor);

  // Enabled cameras, in the order they became enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  std::size_t rendererCount() const { return renderers_.size(); }
  // Renderers drawn in the last frame (seen by some camera).
  std::size_t visibleCount() const { return visibleCount_; }
  const MaterialTable& materialTable() const { return builder_.materialTable(); }

  // Registration by the components themselves, as they go live and dormant.
  void add(Renderer& renderer);
  void remove(Renderer& renderer);
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(ParticleSystem& system);
  void remove(ParticleSystem& system);

 private:
  void deliverCaptures();

  struct Transition {
    Ref<SceneObject> object;
    bool visible;
  };

  std::unique_ptr<render::RenderBackend> backend_;
  render::DirectionalLight light_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<FrameContributor*> contributors_;
  std::vector<CaptureDone> captures_;
  std::vector<render::CameraView> views_;
  std::vector<render::Frustum> frustums_;
  std::vector<Transition> transitions_;
  std::vector<Transition> dispatching_;
  FrameBuilder builder_;
  std::size_t visibleCount_ = 0;
  int targetFrameRate_ = 0;
};

}  // namespace kv
