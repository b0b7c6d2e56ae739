#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/FramePoolAllocator.h"
#include "engine/render/SystemSlot.h"

namespace kv {

// One particle. Its colour is its own colour times the system's colour over lifetime at
// age / lifetime; it moves by its velocity and dies when its age reaches its lifetime.
struct ParticlePoint {
  Vec3 position{0.0f};  // world space, or the system's own space when it is not worldSpace
  Vec3 velocity{0.0f};
  float size = 1.0f;  // edge of the camera-facing square, world units
  Color color = colors::white;
  float rotation = 0.0f;  // degrees about the view direction
  float lifetime = INFINITY;
  float age = 0.0f;
};

// Where new particles start and which way they go: inside a sphere of `radius`, outwards; or
// from a disc of `radius` across the object's forward axis, within `angle` degrees of it.
enum class ParticleShape { Sphere, Cone };

template <>
struct EnumNames<ParticleShape> {
  static constexpr std::array<std::string_view, 2> names{"Sphere", "Cone"};
};

// Emits, moves and retires particles on scaled time, every frame while live; the
// ParticleSystemRenderer on the same object draws them. Sizes and lifetimes of new particles
// are uniform in [min, max]. While playing and `emitting`, `rate` particles a second come out
// (for `duration` seconds unless it loops); play() also emits `burst` at once. The game can
// instead place particles itself (a star field) with setParticles.
//
// isPlaying() is true from play() until stop(), clear(), or - for a system that does not loop -
// until its duration has passed and its last particle died. stop() only ends emission: live
// particles finish their lives. Particles are kept in a buffer of maxParticles made once, from
// the frame pool, so that systems coming and going in play (missile trails) reuse buffers and
// steady play allocates nothing.
class ParticleSystem : public Component {
  KV_COMPONENT(ParticleSystem)
 public:
  bool emitting = true;
  float rate = 10.0f;
  int maxParticles = 1000;
  float minSize = 0.1f, maxSize = 0.2f;
  float minLifetime = 1.0f, maxLifetime = 2.0f;
  float startSpeed = 1.0f;
  Color startColor = colors::white;
  // Evenly spaced over a particle's life; empty is white.
  FramePoolVector<Color> colorOverLifetime;
  ParticleShape shape = ParticleShape::Sphere;
  float radius = 0.5f;
  float angle = 25.0f;
  int burst = 0;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.0f;
  bool worldSpace = true;

  ParticleSystem();
  ~ParticleSystem() override;
  static void describe(FieldList& fields);
  // Each system draws its particles from a generator seeded from a process-wide sequence; the
  // engine starts that sequence over, so that a second game in one process (a test, a replay)
  // sees the particles, their bounds and so their visibility events, of the first.
  static void restartSeeds();

  void play();
  void stop();
  void clear();
  void restart();
  bool isPlaying() const { return playing_; }
  // Emits `count` particles now (playing or not), as many as maxParticles leaves room for.
  void emit(int count);

  // Replaces every particle with the game's own (the buffer grows if it must).
  void setParticles(std::span<const ParticlePoint> particles);
  std::span<const ParticlePoint> particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // The colour over lifetime at `t` in [0, 1].
  Color lifetimeColor(float t) const;

  // Moves the system on by `seconds`: ages and moves particles, retires the dead, emits.
  void simulate(float seconds);

 private:
  friend class RenderSystem;
  void onLive() override;
  void onDormant() override;
  void emitOne();
  // The buffer takes maxParticles at once, not by doubling as particles come.
  void reserveBuffer();

  // Each system draws from a generator of its own, so particles never disturb the game's
  // random sequence; a copy gets a fresh seed so copies do not emit in step.
  struct Generator {
    std::uint64_t state;
    Generator();
    Generator(const Generator&) : Generator() {}
    Generator& operator=(const Generator&) { return *this; }
    float next01();
  };

  FramePoolVector<ParticlePoint> particles_;
  bool playing_ = false;
  bool stoppedBeforeLive_ = false;
  float elapsed_ = 0.0f;
  float emissionDebt_ = 0.0f;
  Generator random_;
  SystemSlot slot_;
};

}  // namespace kv
