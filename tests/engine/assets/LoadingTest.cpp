/*
 * Loads templates and scenes from JSON files in a temporary folder and checks both the objects
 * built and the exact text of the problems reported. The DataEnemy component has fields of many
 * kinds, so one file can exercise number, vector, enum, reference and template parsing. Each test
 * writes its files first, then loads them through the engine's resources or world, and reads the
 * result from the objects and from errors(). Loaded templates are cached by path, so a file must
 * be complete before its first load, and a test that needs a fresh result uses a new path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace kv {

enum class Threat { Low, High, Boss };
// Specializes a template of namespace kv, so it stands there and not in the unnamed namespace
// below, and Threat has to be visible before it.
template <>
struct EnumNames<Threat> {
  // The order must follow the enumerators, since the position is what ties a name to a value:
  // "Boss" is at index 2, as Threat::Boss is 2. The unknown-value problem lists the names in this
  // order too.
  static constexpr std::array<std::string_view, 3> names{"Low", "High", "Boss"};
};

namespace {

// The member initializers matter to the tests: a field that is absent from the JSON, or that has a
// wrong value there, keeps them, as enemyHealth keeps 100.
class DataEnemy : public Behaviour {
  KV_BEHAVIOUR(DataEnemy)
 public:
  float enemyHealth = 100.0f;
  int points = 0;
  Name callSign;
  Vec3 offset{0.0f};
  Color tint = colors::white;
  Threat threat = Threat::Low;
  LayerMask hits;
  Ref<SceneObject> target;
  Ref<DataEnemy> buddy;
  std::vector<Ref<SceneObject>> guns;
  TemplateRef bullet;

  // Lists the fields that JSON may set, under their member names. A key that is not listed is
  // reported as an unknown field, so a new member has to be added here before a file can use it.
  static void describe(FieldList& fields) {
    fields.KV_FIELD(enemyHealth).KV_FIELD(points).KV_FIELD(callSign).KV_FIELD(offset);
    fields.KV_FIELD(tint).KV_FIELD(threat).KV_FIELD(hits).KV_FIELD(target).KV_FIELD(buddy);
    fields.KV_FIELD(guns).KV_FIELD(bullet);
  }
};

struct Loading : test::EngineFixture {
  // Registers the type before any test body runs; without that, every "DataEnemy" in a file would
  // be an unknown component type.
  Loading() { componentType<DataEnemy>(); }
  Resources& resources() { return engine.resources(); }
  // Returns a reference to the live list, so a later load can add to what an earlier call
  // returned.
  const std::vector<std::string>& errors() { return resources().errors().lines(); }
};

// A template "Ship" > "Body" > "Gun" whose components come from `components` (the root's)
// and `bodyComponents` (the body's), both JSON lists.
std::string ship(const std::string& components, const std::string& bodyComponents = "[]") {
  // Pastes both arguments in unchecked, so each has to be a complete JSON list. In problem paths
  // the root's components appear as components[i] and the body's as children[0].components[i].
  return R"({"name": "Ship", "components": )" + components +
         R"(, "children": [{"name": "Body", "components": )" + bodyComponents +
         R"(, "children": [{"name": "Gun"}]}]})";
}

TEST_F(Loading, TemplatesCarryEveryFieldAndResolveTheirReferences) {
  folder.write("Bullets/Plain.json", R"({"name": "Plain"})");
  // Reference paths start at the object that carries the component: "Body/Gun" is the grandchild
  // and "." the object itself, while null leaves an empty reference. "enabled" is accepted
  // although describe() does not list it.
  folder.write("Ships/Hunter.json", ship(R"([{"type": "DataEnemy", "enemyHealth": 300,
      "points": 5, "callSign": "Hunter", "offset": [1, 2, 3], "tint": "#ff000080",
      "threat": "Boss", "hits": [0, 3], "target": "Body/Gun", "buddy": "Body",
      "guns": ["Body/Gun", ".", null], "bullet": "Bullets/Plain", "enabled": false}])",
                                         R"([{"type": "DataEnemy", "points": 7}])"));
  SceneObject* hunter = resources().loadTemplate("Ships/Hunter");
  ASSERT_NE(hunter, nullptr);
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_TRUE(hunter->isTemplate());
  SceneObject* body = &hunter->transform().find("Body")->object();
  SceneObject* gun = &hunter->transform().find("Body/Gun")->object();
  auto* enemy = hunter->getComponent<DataEnemy>();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->enemyHealth, 300.0f);
  EXPECT_EQ(enemy->points, 5);
  EXPECT_EQ(enemy->callSign, Name("Hunter"));
  EXPECT_EQ(enemy->offset, Vec3(1, 2, 3));
  // The last two hex digits are alpha: 80 is 128, so the alpha is 128/255.
  EXPECT_EQ(enemy->tint, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_EQ(enemy->threat, Threat::Boss);
  // Layers 0 and 3 set bits 0 and 3, which makes 1 + 8 = 0b1001.
  EXPECT_EQ(enemy->hits.bits, 0b1001u);
  EXPECT_FALSE(enemy->enabled());
  EXPECT_EQ(enemy->target.get(), gun);
  EXPECT_EQ(enemy->buddy.get(), body->getComponent<DataEnemy>());
  // The null entry keeps its place as an empty reference, so the positions in the list match the
  // file.
  EXPECT_EQ(enemy->guns, (std::vector<Ref<SceneObject>>{gun, hunter, {}}));
  EXPECT_EQ(enemy->bullet.get(), resources().loadTemplate("Bullets/Plain"));
  EXPECT_EQ(body->getComponent<DataEnemy>()->points, 7);

  // Loaded once and shared.
  EXPECT_EQ(resources().loadTemplate("Ships/Hunter"), hunter);

  // A copy points into itself, and still at the shared bullet template.
  SceneObject* copy = world().instantiate(*hunter);
  auto* copied = copy->getComponent<DataEnemy>();
  // References inside the template must be remapped to the matching objects of the copy. Otherwise
  // every instance would aim at the shared template's gun.
  EXPECT_EQ(copied->target.get(), &copy->transform().find("Body/Gun")->object());
  EXPECT_EQ(copied->guns[1].get(), copy);
  EXPECT_EQ(copied->bullet.get(), enemy->bullet.get());
  EXPECT_EQ(copied->enemyHealth, 300.0f);
}

TEST_F(Loading, ScenesPlaceTemplatesWithOverrides) {
  folder.write("Ships/Drone.json", ship(R"([{"type": "DataEnemy", "target": "Body/Gun"}])"));
  // "Leader" comes before "Wing" but refers to a gun inside it, so references can be resolved only
  // after all objects of the scene have been built. A path in a scene starts from the scene's
  // top-level objects, while the one inside the template starts from the template's root.
  folder.write("scenes/Field.json", R"({"objects": [
      {"name": "Leader", "components": [{"type": "DataEnemy", "target": "Wing/Body/Gun"}]},
      {"template": "Ships/Drone", "name": "Wing", "position": [4, 0, 0],
       "overrides": [{"type": "DataEnemy", "enemyHealth": 5}]}]})");
  ASSERT_TRUE(world().loadSceneNow("Field"));
  EXPECT_TRUE(errors().empty()) << errors().front();
  SceneObject* wing = world().find("Wing");
  ASSERT_NE(wing, nullptr);
  EXPECT_FALSE(wing->isTemplate());
  EXPECT_EQ(wing->transform().position(), Vec3(4, 0, 0));
  auto* drone = wing->getComponent<DataEnemy>();
  // An override without a "path" applies to the placed root and changes only the fields it gives;
  // the target set by the template is still checked below.
  EXPECT_EQ(drone->enemyHealth, 5.0f);
  SceneObject* wingGun = world().findPath("Wing/Body/Gun");
  ASSERT_NE(wingGun, nullptr);
  EXPECT_EQ(drone->target.get(), wingGun);
  EXPECT_EQ(world().find("Leader")->getComponent<DataEnemy>()->target.get(), wingGun);
  // The template itself is untouched.
  EXPECT_EQ(resources().loadTemplate("Ships/Drone")->getComponent<DataEnemy>()->enemyHealth,
            100.0f);
}

// One template serves several placements that differ below its root: each placement sets a
// component of a child by its path and names children its own way; mistakes name the path.
TEST_F(Loading, PlacedTemplatesOverrideAndNameObjectsBelowTheRoot) {
  folder.write("Ships/Drone.json", ship("[]", R"([{"type": "DataEnemy", "points": 1}])"));
  // An override's "path" is relative to the placed root. With a "type" it sets fields of that
  // component, and with a "name" it renames the object, which is then found under the new name.
  // The third placement holds one mistake of each kind.
  folder.write("scenes/Field.json", R"({"objects": [
      {"template": "Ships/Drone", "name": "Left",
       "overrides": [{"path": "Body", "type": "DataEnemy", "points": 7},
                     {"path": "Body/Gun", "name": "LeftGun"}]},
      {"template": "Ships/Drone", "name": "Right",
       "overrides": [{"path": "Body", "type": "DataEnemy", "points": 9}]},
      {"template": "Ships/Drone", "name": "Wrong",
       "overrides": [{"path": "Wing", "type": "DataEnemy", "points": 3},
                     {"path": "Body", "type": "DataEnemy", "nope": 3},
                     {"path": "Body", "name": "Hull", "points": 3}]}]})");
  // The mistakes in "Wrong" do not fail the load: the scene still comes up, and the other two
  // placements get their values.
  ASSERT_TRUE(world().loadSceneNow("Field"));
  EXPECT_EQ(world().findPath("Left/Body")->getComponent<DataEnemy>()->points, 7);
  EXPECT_EQ(world().findPath("Right/Body")->getComponent<DataEnemy>()->points, 9);
  EXPECT_NE(world().findPath("Left/Body/LeftGun"), nullptr);
  EXPECT_NE(world().findPath("Right/Body/Gun"), nullptr) << "each placement names its own";
  EXPECT_EQ(resources()
                .loadTemplate("Ships/Drone")
                ->transform()
                .find("Body")
                ->object()
                .getComponent<DataEnemy>()
                ->points,
            1);
  // Overrides are numbered within their own placement, so all three problems sit under objects[2],
  // in file order.
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "assets/scenes/Field.json: objects[2].overrides[0].path: the placed "
                          "template has no object \"Wing\"",
                          "assets/scenes/Field.json: objects[2].overrides[1].nope: unknown field "
                          "\"nope\" of DataEnemy",
                          "assets/scenes/Field.json: objects[2].overrides[2]: an override that "
                          "names an object takes only \"path\" and \"name\""}));
}

// Each bad file gives exactly these problems, each naming the file and the JSON path.
TEST_F(Loading, ProblemsNameTheFileAndTheJsonPath) {
  // The name doubles as the file name under T/, so it has to be unique and appears again in each
  // expected problem.
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::string> problems;
  };
  // The large numbers check ranges before narrowing. 3000000000 does not fit in an int, and
  // 4294967299 is 2^32 + 3, which cut to 32 bits would pass as the valid layer 3. MissingTemplate
  // expects two lines: one for the file that was not found and one for the field that asked for
  // it.
  const Case cases[] = {
      {"UnknownType",
       ship(R"([{"type": "Nope"}])"),
       {"assets/T/UnknownType.json: components[0]: unknown component type \"Nope\""}},
      {"UnknownField",
       ship("[]", R"([{"type": "DataEnemy"}, {"type": "DataEnemy", "enemyHelth": 3}])"),
       {"assets/T/UnknownField.json: children[0].components[1].enemyHelth: unknown field "
        "\"enemyHelth\" of DataEnemy"}},
      {"WrongType",
       ship("[]", R"([{"type": "DataEnemy"}, {"type": "DataEnemy", "enemyHealth": "lots"}])"),
       {"assets/T/WrongType.json: children[0].components[1].enemyHealth: expected a number, "
        "found a string"}},
      {"Fraction",
       ship(R"([{"type": "DataEnemy", "points": 2.5}])"),
       {"assets/T/Fraction.json: components[0].points: expected a whole number, found a number "
        "with a fraction"}},
      {"HugeWholeNumber",
       ship(R"([{"type": "DataEnemy", "points": 3000000000}])"),
       {"assets/T/HugeWholeNumber.json: components[0].points: expected a whole number from "
        "-2147483648 to 2147483647, found 3000000000"}},
      {"HugeNumber",
       ship(R"([{"type": "DataEnemy", "enemyHealth": -1e300}])"),
       {"assets/T/HugeNumber.json: components[0].enemyHealth: expected a number a float can "
        "hold, found -1e+300"}},
      {"HugeLayer",
       ship(R"([{"type": "DataEnemy", "hits": [3, 4294967299]}])"),
       {"assets/T/HugeLayer.json: components[0].hits[1]: expected a layer number from 0 to 31, "
        "found 4294967299"}},
      {"BadVectorElement",
       ship(R"([{"type": "DataEnemy", "offset": [1, "two", 3]}])"),
       {"assets/T/BadVectorElement.json: components[0].offset[1]: expected a number, found a "
        "string"}},
      {"ShortVector",
       ship(R"([{"type": "DataEnemy", "offset": [1, 2]}])"),
       {"assets/T/ShortVector.json: components[0].offset: expected a list of 3 numbers, found a "
        "list"}},
      {"UnknownEnum",
       ship(R"([{"type": "DataEnemy", "threat": "Huge"}])"),
       {"assets/T/UnknownEnum.json: components[0].threat: unknown value \"Huge\" (one of: Low, "
        "High, Boss)"}},
      {"Unresolved",
       ship(R"([{"type": "DataEnemy", "target": "Body/Nope"}])"),
       {"assets/T/Unresolved.json: components[0].target: \"Body/Nope\" does not name an object "
        "of this file"}},
      {"WrongTarget",
       ship(R"([{"type": "DataEnemy", "buddy": "Body/Gun"}])"),
       {"assets/T/WrongTarget.json: components[0].buddy: \"Body/Gun\" does not name an object "
        "with a DataEnemy"}},
      {"BadListEntry",
       ship(R"([{"type": "DataEnemy", "guns": ["Body", 4]}])"),
       {"assets/T/BadListEntry.json: components[0].guns[1]: expected a path to an object of "
        "this file, found a number"}},
      {"MissingTemplate",
       ship(R"([{"type": "DataEnemy", "bullet": "Nope/Missing"}])"),
       {"no template \"Nope/Missing\" (looked for assets/Nope/Missing.json)",
        "assets/T/MissingTemplate.json: components[0].bullet: template \"Nope/Missing\" could "
        "not be loaded"}},
      {"UnknownKey",
       R"({"name": "Ship", "colour": "red"})",
       {"assets/T/UnknownKey.json: colour: unknown key \"colour\" of an object"}},
      {"Layer",
       R"({"name": "Ship", "layer": 40})",
       {"assets/T/Layer.json: layer: layers are numbered 0 to 31"}},
  };
  for (const Case& c : cases) {
    folder.write(std::string("T/") + c.name + ".json", c.json);
    // Clears what the previous case left, since the comparison below is with the whole list. The
    // log capture is new in each round for the same reason.
    resources().errors().clear();
    test::LogCapture log;
    SceneObject* loaded = resources().loadTemplate(std::string("T/") + c.name);
    EXPECT_NE(loaded, nullptr) << c.name << ": loading goes on past a problem";
    EXPECT_EQ(errors(), c.problems) << c.name;
    EXPECT_EQ(log.errors(), c.problems) << c.name << ": problems are logged as errors";
  }
  // The field with the wrong value kept its default.
  SceneObject* wrong = resources().loadTemplate("T/WrongType");
  std::vector<DataEnemy*> enemies;
  // The body has two DataEnemy components, and getComponent would give just one. The bad value was
  // in the second, hence enemies[1].
  wrong->transform().find("Body")->object().getComponents(enemies);
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[1]->enemyHealth, 100.0f);
}

// Nesting is capped so that a hostile or broken file cannot run the builder out of stack; the
// problem names the file and the JSON path where the cut was made.
TEST_F(Loading, DeepNestingIsCutWithAProblemNamingTheFileAndPath) {
  // Far deeper than the loader's limit, so the cut is certain without the test depending on the
  // exact limit.
  constexpr int kLevels = 50000;
  std::string deep;
  // Opens 50000 objects, puts an empty one in the middle and closes each with "]}", so the JSON is
  // well formed and the depth is its only problem.
  for (int i = 0; i < kLevels; ++i) deep += R"({"name": "Level", "children": [)";
  deep += "{}";
  for (int i = 0; i < kLevels; ++i) deep += "]}";
  folder.write("T/Deep.json", deep);
  folder.write("scenes/Deep.json", R"({"objects": [)" + deep + "]}");

  test::LogCapture log;
  SceneObject* loaded = resources().loadTemplate("T/Deep");
  ASSERT_NE(loaded, nullptr);
  // Exactly one problem: the cut is reported once, and the levels below it add nothing.
  ASSERT_EQ(errors().size(), 1u);
  // rfind with position 0 tests only for a prefix. The path has one part for each level, so the
  // failure messages print just its start or its end.
  EXPECT_EQ(errors()[0].rfind("assets/T/Deep.json: children[0].children[0].", 0), 0u)
      << errors()[0].substr(0, 200);
  EXPECT_NE(errors()[0].find("nest deeper than"), std::string::npos)
      << errors()[0].substr(errors()[0].size() - 200);
  // Scenes have to obey the limit as well. The template's problem is still in the list, so the
  // count rises to two and the new one is last.
  world().loadSceneNow(Name("Deep"));
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors().back().rfind("assets/scenes/Deep.json: objects[0].children[0].", 0), 0u)
      << errors().back().substr(0, 200);
}

TEST_F(Loading, TemplatesThatPlaceEachOtherNameTheChain) {
  // A places B and B places A, so following the placements would never end. The chain in the
  // problem starts and ends with T/A, the template that was asked for.
  folder.write("T/A.json", R"({"name": "A", "children": [{"template": "T/B"}]})");
  folder.write("T/B.json", R"({"name": "B", "children": [{"template": "T/A"}]})");
  test::LogCapture log;
  resources().loadTemplate("T/A");
  ASSERT_FALSE(errors().empty());
  EXPECT_NE(errors()[0].find("T/A → T/B → T/A"), std::string::npos) << errors()[0];
}

TEST_F(Loading, MalformedAndMissingFilesAreReportedOnce) {
  folder.write("T/Broken.json", "{\"name\": \"Ship\",\n \"components\": [ }");
  EXPECT_EQ(resources().loadTemplate("T/Broken"), nullptr);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].rfind("assets/T/Broken.json: malformed JSON: ", 0), 0u) << errors()[0];
  EXPECT_NE(errors()[0].find("line 2"), std::string::npos) << errors()[0];
  // This repeated load has to return null again without a new problem. Three failed loads
  // therefore leave two lines: one for Broken and one for Absent.
  EXPECT_EQ(resources().loadTemplate("T/Broken"), nullptr);
  EXPECT_EQ(resources().loadTemplate("T/Absent"), nullptr);
  EXPECT_EQ(errors().size(), 2u) << "a failed path is reported once, not retried";
}

TEST_F(Loading, FoldersLoadInAscendingNameOrder) {
  // The files are written out of order, so a sorted result cannot come from the order of creation.
  // The text file added below has to be passed over.
  for (const char* name : {"b_second", "c_third", "a_first"}) {
    folder.write(std::string("Guns/") + name + ".json",
                 std::string(R"({"name": ")") + name + "\"}");
  }
  folder.write("Guns/notes.txt", "not a template");
  std::vector<SceneObject*> guns;
  resources().loadAllTemplates("Guns", guns);
  std::vector<std::string> names;
  for (SceneObject* gun : guns) names.push_back(gun->name().str());
  EXPECT_EQ(names, (std::vector<std::string>{"a_first", "b_second", "c_third"}));
}

// The validator's pass over the whole folder lists every problem of every file, including
// files that were loaded (and cached) before it ran.
TEST_F(Loading, ValidateAllListsEveryProblem) {
  // Gives the folder a valid configuration, because a missing one would count as a further problem
  // and upset the exact total below.
  folder.write("config.json", R"({"buildScenes": ["Level"]})");
  folder.write("Ships/Good.json", ship(R"([{"type": "DataEnemy", "target": "Body"}])"));
  folder.write("Ships/Bad.json", ship(R"([{"type": "DataEnemy", "enemyHealth": "x"}])"));
  folder.write("Ships/Worse.json", "[");
  folder.write("scenes/Level.json", R"({"objects": [{"template": "Ships/Good",
      "overrides": [{"type": "DataEnemy", "target": "Nowhere"}]}, {"name": "Odd", "size": 3}]})");
  // This would be malformed JSON if it were read as a template; the total of four shows that the
  // pass leaves it out.
  folder.write("Sounds/readme.json", "not even JSON: sounds are not templates");
  SceneObject* cached = resources().loadTemplate("Ships/Bad");  // cached before the pass
  ASSERT_NE(cached, nullptr);
  const std::size_t objectsBefore = world().objectCount();

  // Starts after the load of Ships/Bad, whose own problem is logged as an error and would
  // otherwise be captured here.
  test::LogCapture log;
  const std::vector<std::string> problems = resources().validateAll();
  EXPECT_TRUE(log.errors().empty()) << "the validator prints its own list";
  std::vector<std::string> expected = {
      "assets/Ships/Bad.json: components[0].enemyHealth: expected a number, found a string",
      "assets/scenes/Level.json: objects[0].overrides[0].target: \"Nowhere\" does not name an "
      "object of this file",
      "assets/scenes/Level.json: objects[1].size: unknown key \"size\" of an object",
  };
  // Three problems are compared in full. The fourth, for Ships/Worse, ends in the parser's own
  // words, so only its beginning is checked. The order among them is left open.
  ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line;
  }
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& line) {
    return line.rfind("assets/Ships/Worse.json: malformed JSON", 0) == 0;
  }));
  // Checking scenes builds nothing that stays.
  EXPECT_EQ(world().objectCount(), objectsBefore);
  // A second pass finds the same, and the templates in use stay as they were.
  EXPECT_EQ(resources().validateAll(), problems);
  // The same pointer as before: the pass must not replace a cached template, since other objects
  // may still refer to it.
  EXPECT_EQ(resources().loadTemplate("Ships/Bad"), cached);
}

}  // namespace
}  // namespace kv
