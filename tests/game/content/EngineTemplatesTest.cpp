/*
 * Checks the engine goods from both ends: the templates as data, then copies of them at work in a
 * world. The first test walks the catalogue, compares each template with its store entry, and
 * collects boost values and flame colours to compare the engines with each other. The second makes
 * copies, alone and next to each ship of the catalogue, and watches the touch box and the ship's
 * flames. Both reach a template through the item id, so ids and file names must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/run/EngineEquip.h"
#include "game/store/KavorelStoreAssets.h"
#include "game/store/StoreMeta.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using EngineTemplatesTest = test::ContentFixture;

// Joins the folder and the item id, so the good "aa_default_engine" is looked for under that very
// file name.
std::string templatePath(const StoreItem& engine) {
  return std::string(KavorelStoreAssets::kEnginesFolder) + "/" + std::string(engine.itemId);
}

// What an engine gives the ship: its boost values and the look of its flames.
struct Engine {
  // Points into the store catalogue and owns nothing.
  const StoreItem* good;
  float multiplier = 0.0f;
  float drainRate = 0.0f;
  kv::Color flame{0.0f};
};

// Needs the goods in catalogue order, because the comparisons at the end pick the engines by
// index.
TEST_F(EngineTemplatesTest, EveryEngineGoodHasATemplateForTheStoreAndTheRun) {
  std::vector<std::string> folder;
  for (kv::SceneObject* exhibit : KavorelStoreAssets::GetEngines()) {
    folder.push_back(exhibit->name().str());
  }
  std::vector<Engine> engines;
  std::vector<std::string> catalogue;
  for (const StoreItem* good : KavorelStoreAssets::ENGINES_CATEGORY.goods) {
    SCOPED_TRACE(templatePath(*good));
    catalogue.emplace_back(good->itemId);
    kv::SceneObject* exhibit = load(templatePath(*good));
    ASSERT_NE(exhibit, nullptr);

    const StoreMeta* meta = exhibit->getComponent<StoreMeta>();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->ItemID, good->itemId);
    EXPECT_EQ(meta->itemType, StoreMeta::ItemType::VirtualGood);
    EXPECT_EQ(meta->title, good->name);
    EXPECT_EQ(meta->desc, good->description);
    // Only the store's exhibit is touchable: EngineEquip switches the box on when no ship exists.
    const kv::BoxCollider* box = exhibit->getComponent<kv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->enabled());

    const EngineEquip* boost = exhibit->getComponent<EngineEquip>();
    ASSERT_NE(boost, nullptr);
    // The flame colour is filled in further down, once both flames have been read and compared.
    Engine values{good, boost->BoostMultiplier, boost->BoostDrainRate};
    std::vector<kv::Color> flames;
    for (const char* name : {"Engine Particles Left", "Engine Particles Right"}) {
      const kv::Transform* flame = exhibit->transform().find(name);
      ASSERT_NE(flame, nullptr) << name;
      EXPECT_NE(flame->object().getComponent<kv::ParticleSystem>(), nullptr) << name;
      const auto* renderer = flame->object().getComponent<kv::ParticleSystemRenderer>();
      ASSERT_NE(renderer, nullptr) << name;
      ASSERT_FALSE(renderer->materials().empty()) << name;
      flames.push_back(renderer->materials().front().colour);
    }
    // Both entries exist here, since a missing flame has already ended the test through an ASSERT.
    EXPECT_EQ(flames[0], flames[1]) << "both flames of one engine look alike";
    values.flame = flames[0];
    engines.push_back(values);
  }
  // Compares the lists in order, so GetEngines must return every engine of the catalogue, no extra
  // one, and in the same sequence.
  EXPECT_EQ(folder, catalogue);
  // Stops the test before the fixed indexes below could run past the end. A fourth engine needs
  // this count and the comparisons extended.
  ASSERT_EQ(engines.size(), 3u);

  // "1x Boost", "2x Boost", "2x Boost for 2x as Long!": the default engine keeps the behaviour's
  // defaults, the fire engine boosts harder, the nitro engine as hard for twice as long.
  const Engine& proton = engines[0];
  const Engine& fire = engines[1];
  const Engine& nitro = engines[2];
  // A freshly built behaviour is the yardstick, so changing its defaults means changing the
  // default engine's template as well.
  const EngineEquip defaults;
  EXPECT_FLOAT_EQ(proton.multiplier, defaults.BoostMultiplier);
  EXPECT_FLOAT_EQ(proton.drainRate, defaults.BoostDrainRate);
  EXPECT_FLOAT_EQ(fire.multiplier, 2.0f * proton.multiplier);
  EXPECT_FLOAT_EQ(fire.drainRate, proton.drainRate);
  EXPECT_FLOAT_EQ(nitro.multiplier, fire.multiplier);
  // Twice as long means half the drain: if the fire engine drained 0.003, this one would have to
  // drain 0.0015.
  EXPECT_FLOAT_EQ(nitro.drainRate, fire.drainRate / 2.0f);

  // Equipping another engine must show: each has flames of its own colour.
  EXPECT_NE(proton.flame, fire.flame);
  EXPECT_NE(fire.flame, nitro.flame);
  EXPECT_NE(proton.flame, nitro.flame);
}

// The engine copy made at the start of a run gives whatever ship is flying its flame look; the
// copy shown on its own (the store) becomes touchable.
TEST_F(EngineTemplatesTest, AnEngineCopyDressesEveryShipsFlamesOrStandsAloneInTheStore) {
  // Created before anything is loaded or copied, so the check at the end covers errors logged at
  // any point of the test.
  kv::test::LogCapture log;
  for (const StoreItem* good : KavorelStoreAssets::ENGINES_CATEGORY.goods) {
    SCOPED_TRACE(templatePath(*good));
    kv::SceneObject* original = load(templatePath(*good));
    ASSERT_NE(original, nullptr);
    const kv::Color flame = original->transform()
                                .find("Engine Particles Left")
                                ->object()
                                .getComponent<kv::ParticleSystemRenderer>()
                                ->materials()
                                .front()
                                .colour;

    // No ship is in the world at this point, which is the store's situation, so the box must come
    // on although the template has it off.
    kv::SceneObject* exhibit = world().instantiate(*original);
    const kv::BoxCollider* box = exhibit->getComponent<kv::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->enabled());
    world().destroy(exhibit);
    // A frame passes after the destroy, so the exhibit is out of the way before the first ship is
    // paired with an engine.
    runFrames(1);

    for (const StoreItem* shipGood : KavorelStoreAssets::SHIPS_CATEGORY.goods) {
      const std::string shipPath =
          std::string(KavorelStoreAssets::kSpaceshipsFolder) + "/" + std::string(shipGood->itemId);
      SCOPED_TRACE(shipPath);
      kv::SceneObject* shipTemplate = load(shipPath);
      ASSERT_NE(shipTemplate, nullptr);
      kv::SceneObject* ship = world().instantiate(*shipTemplate);
      // Tagged before the engine copy is made: the flames are read right after that copy, with no
      // frame in between in which a late tag could still take effect.
      ship->setTag(kv::Name("Player"));
      kv::SceneObject* fitted = world().instantiate(*original);
      for (const char* side : {"Engine Particles Left", "Engine Particles Right"}) {
        const auto* shipFlame =
            ship->transform().find(side)->object().getComponent<kv::ParticleSystemRenderer>();
        ASSERT_NE(shipFlame, nullptr) << side;
        ASSERT_FALSE(shipFlame->materials().empty()) << side;
        // The colour was read from the engine's left flame only; the first test has shown that the
        // right one matches it.
        EXPECT_EQ(shipFlame->materials().front().colour, flame) << side;
      }
      // Engine and ship both go before the next pairing, so each ship is dressed by one engine and
      // the next engine's exhibit again finds no ship.
      world().destroy(fitted);
      world().destroy(ship);
      runFrames(1);
    }
  }
  // Comparing with an empty list, not just a count, prints the logged messages when the check
  // fails.
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
