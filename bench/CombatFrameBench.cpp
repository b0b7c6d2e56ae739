/*
 * Measures engine frames in a scene crowded with enemies and lasers. Fight writes two templates to
 * a scratch folder, loads them through a real engine and places copies in its world.
 * measureFrames() then gets the warm-up count and a callback that plays one frame at a time.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/StepMeter.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/effects/BounceSquish.h"
#include "game/enemies/Enemy.h"

namespace kv {
namespace {

constexpr int kWarmUpFrames = 180;

// The health is far above the damage of 1 that frame() gives with each hit.
constexpr const char* kEnemy = R"({"name": "Enemy", "tag": "Enemy", "components": [
  {"type": "MeshFilter", "mesh": {"parts": [{"shape": "sphere", "radius": 0.5}, {"shape": "box", "material": 1}]}},
  {"type": "MeshRenderer", "materials": [{"color": "#ff4040"}, {"color": "#404040"}]},
  {"type": "BoxCollider", "size": [1, 1, 1]},
  {"type": "Enemy", "enemyHealth": 1e9}]})";

// A laser that stays where it is: every frame it looks through its box, as shots do.
constexpr const char* kLaser = R"({"name": "Laser", "tag": "Projectile", "components": [
  {"type": "WeaponLaser", "enemyDamage": 1}]})";

// A busy stretch of a fight: rows of hovering enemies, lasers among them, and one enemy hit and
// flashing every frame.
class Fight {
 public:
  // The templates must be on disk and the component types registered before loadTemplate() is
  // called. A template that does not load leaves its loop without copies.
  Fight(int enemies, int lasers) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kavorel-bench-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer itself, so pattern holds the real folder
    // name only after the call.
    if (mkdtemp(pattern.data())) folder_ = pattern;
    std::filesystem::create_directories(folder_ / "Test");
    std::ofstream(folder_ / "Test" / "Enemy.json") << kEnemy;
    std::ofstream(folder_ / "Test" / "Laser.json") << kLaser;
    registerEngineComponents();
    game::registerGameComponents();
    EngineOptions options;
    options.assetsRoot = folder_;
    options.dataDir = folder_ / "player-data";
    engine_ = std::make_unique<Engine>(options);
    World& world = engine_->world();
    SceneObject* enemy = engine_->resources().loadTemplate("Test/Enemy");
    SceneObject* laser = engine_->resources().loadTemplate("Test/Laser");
    for (int i = 0; enemy && i < enemies; ++i) {
      // Rows of ten, two units apart: enemy 23 stands at x = 6, z = 4. The integer division picks
      // the row.
      const Vec3 at{static_cast<float>(i % 10) * 2.0f, 2.0f, static_cast<float>(i / 10) * 2.0f};
      SceneObject* copy = world.instantiate(*enemy, at, kIdentityRotation);
      copy->addComponent<game::BounceSquish>(game::BounceSquish::EffectMode::Hover);
      enemies_.push_back(copy->getComponent<game::Enemy>());
    }
    for (int i = 0; laser && i < lasers; ++i) {
      // The same grid as the enemies, so laser i starts exactly where enemy i stands.
      const Vec3 at{static_cast<float>(i % 10) * 2.0f, 2.0f, static_cast<float>(i / 10) * 2.0f};
      world.instantiate(*laser, at, kIdentityRotation);
    }
  }
  ~Fight() {
    // The engine goes first because its data folder lies inside the one being removed. The error
    // code keeps remove_all from throwing out of the destructor.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void frame() {
    // Takes the enemies in turn, so with 40 of them each is hit once in 40 frames. The check
    // avoids a modulo by zero.
    if (!enemies_.empty()) enemies_[next_++ % enemies_.size()]->AddDamage(1, true);
    engine_->step();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Engine> engine_;
  std::vector<game::Enemy*> enemies_;
  std::size_t next_ = 0;
};

void BM_CombatFrame(benchmark::State& state) {
  Fight fight(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  bench::measureFrames(state, kWarmUpFrames, [&fight] { fight.frame(); });
}

BENCHMARK(BM_CombatFrame)->Args({40, 20})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
