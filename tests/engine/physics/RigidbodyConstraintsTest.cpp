/*
 * Checks how a body's constraint flags are read from a JSON list of names and how freezeRotation
 * changes them. The first test runs a table of lists through the object builder and compares the
 * resulting flags and the collected error. The second calls the setter on a body that belongs to
 * no object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ObjectBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace kv {
namespace {

using RC = RigidbodyConstraints;

// One row of the table: the JSON for the constraints field, the flags it must give, and the error
// text if it is bad.
struct ConstraintsCase {
  const char* json;
  RC expected;
  const char* error;  // part of the one error expected, or null
};

TEST(RigidbodyConstraints, ReadFromAListOfNames) {
  const std::vector<ConstraintsCase> cases = {
      {R"([])", RC::None, nullptr},
      {R"(["None"])", RC::None, nullptr},
      {R"(["FreezeRotation", "FreezePositionY"])",
       RC::FreezeRotationX | RC::FreezeRotationY | RC::FreezeRotationZ | RC::FreezePositionY,
       nullptr},
      {R"(["FreezePositionX", "FreezePositionY", "FreezePositionZ"])", RC::FreezePosition, nullptr},
      {R"(["FreezeAll"])", RC::FreezePosition | RC::FreezeRotation, nullptr},
      // A bad entry is named by its place, and nothing of the list is applied.
      {R"(["FreezeRotation", "FreezeSideways"])", RC::None,
       "Crate.json: components[0].constraints[1]: unknown constraint \"FreezeSideways\""},
      {R"(["FreezeRotation", 3])", RC::None,
       "components[0].constraints[1]: expected a constraint name"},
      {R"("FreezeRotation")", RC::None, "components[0].constraints: expected a list"},
  };
  // Shared by all rows, so each pass destroys the template it built.
  test::PhysicsScene scene;
  for (const ConstraintsCase& c : cases) {
    SCOPED_TRACE(c.json);
    AssetErrors errors;
    // Turns off logging for errors the rows cause on purpose; they are still collected and read
    // back through lines().
    errors.setLogging(false);
    ObjectBuilder builder(scene.world(), scene.engine().resources(), "Crate.json", errors);
    // The extra braces make "components" a list holding one object, which is why the expected
    // errors say components[0].
    const nlohmann::json crate = {
        {"name", "Crate"},
        {"components", {{{"type", "Rigidbody"}, {"constraints", nlohmann::json::parse(c.json)}}}}};
    SceneObject* built = builder.buildTemplate(crate, "Crate");
    // A bad constraints value must still give an object, with the field left at None.
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(test::componentOf<Rigidbody>(*built).constraints, c.expected);
    if (c.error == nullptr) {
      EXPECT_TRUE(errors.empty());
    } else {
      // Exactly one error is expected, and the check also guards the call to front() below.
      ASSERT_EQ(errors.lines().size(), 1u);
      // Looks for a part of the message, so a row may leave out the file name.
      EXPECT_NE(errors.lines().front().find(c.error), std::string::npos) << errors.lines().front();
    }
    scene.world().destroyTemplate(built);
  }
}

TEST(RigidbodyConstraints, FreezeRotationSetsAndClearsOnlyTheRotationAxes) {
  Rigidbody body;
  // X rotation is already frozen and Y position is there to be preserved. Clearing must remove X
  // as well: freezeRotation(false) does not bring back the flags from before the call.
  body.constraints = RC::FreezePositionY | RC::FreezeRotationX;
  body.freezeRotation(true);
  EXPECT_EQ(body.constraints, RC::FreezePositionY | RC::FreezeRotation);
  body.freezeRotation(false);
  EXPECT_EQ(body.constraints, RC::FreezePositionY);
}

}  // namespace
}  // namespace kv
