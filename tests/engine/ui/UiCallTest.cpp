/*
 * Checks calls that interface data makes by name: an onClick or onValueChanged entry names a
 * method and says where its object is. JSON is built into a template or a scene, copies are
 * tapped, and counters on two small behaviours show which calls arrived. Component types must be
 * registered before any JSON naming them is built. Mistakes in the data end up in errors while
 * building, and calls that find no one are logged when they are made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kv {
namespace {

using Json = nlohmann::json;

// Stand-ins for the behaviours that screens call: one on the screen itself, one on the
// scene's "EventSystem".
class ScreenHandler : public Behaviour {
  KV_BEHAVIOUR(ScreenHandler)
 public:
  int reloads = 0;
  void Reload() { ++reloads; }
  // Data can name only methods declared here. An undeclared one is reported when the file is
  // built, even if the function exists.
  static void describe(FieldList& fields) { fields.KV_METHOD(Reload); }
};

class MenuProbe : public Behaviour {
  KV_BEHAVIOUR(MenuProbe)
 public:
  int equips = 0;
  int musicToggles = 0;
  void OpenEquip() { ++equips; }
  void ToggleMusic() { ++musicToggles; }
  static void describe(FieldList& fields) { fields.KV_METHOD(OpenEquip).KV_METHOD(ToggleMusic); }
};

struct UiCallTest : testing::Test, test::UiFixture {
  // Asking for the type of the two behaviours makes them known to the builder alongside the
  // engine's own. Errors are read from the list, so they are kept out of the log.
  UiCallTest() {
    registerEngineComponents();
    componentType<ScreenHandler>();
    componentType<MenuProbe>();
    errors.setLogging(false);
  }

  // The path is the one that messages must name, and the JSON is passed in directly. Callers look
  // in errors to see how the build went.
  SceneObject* buildTemplate(const Json& json) {
    ObjectBuilder builder(world, resources, "Screens/RetryUI.json", errors);
    return builder.buildTemplate(json, "RetryUI");
  }

  // The end-of-run screen: its retry button reloads through the screen's own handler and
  // opens the store through the menu on "EventSystem".
  static Json retryScreen() {
    // The "." stands for the root object of the file, where ScreenHandler sits, and not for the
    // button that holds the call. "find" looks an object up by name among those in the world.
    return Json::parse(R"({
      "name": "RetryUI",
      "components": [ { "type": "Canvas" }, { "type": "ScreenHandler" } ],
      "children": [ {
        "name": "Panel",
        "children": [ {
          "name": "Retry",
          "components": [
            { "type": "RectTransform", "sizeDelta": [200, 80] },
            { "type": "Image" },
            { "type": "Button", "onClick": [
                { "target": ".", "method": "Reload" },
                { "find": "EventSystem", "method": "OpenEquip" } ] } ] } ] } ] })");
  }

  Resources resources{world, "."};
  AssetErrors errors;
};

TEST_F(UiCallTest, AButtonFromATemplateCallsItsOwnCopysHandlerAndTheSceneObjectByName) {
  SceneObject* eventSystem = world.createObject("EventSystem");
  auto* menu = eventSystem->addComponent<MenuProbe>();
  SceneObject* screenTemplate = buildTemplate(retryScreen());
  // The text after the check is evaluated only when it fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors.lines().front();

  // Both copies come from one template, so a call still bound to the template or to the wrong copy
  // would show in the counters.
  SceneObject* first = world.instantiate(*screenTemplate);
  SceneObject* second = world.instantiate(*screenTemplate);
  second->setActive(false);  // the first copy is the one on screen
  tap(test::centreOf({0, 0}));
  EXPECT_EQ(first->getComponent<ScreenHandler>()->reloads, 1);
  EXPECT_EQ(second->getComponent<ScreenHandler>()->reloads, 0);
  EXPECT_EQ(menu->equips, 1);

  // The data's calls stay when code clears its own listeners.
  auto* retry = first->transform().find("Panel/Retry")->object().getComponent<Button>();
  // Calls from the data are kept apart from listeners added in code. The click after this
  // therefore raises the count from 1 to 2.
  retry->removeAllListeners();
  retry->click();
  EXPECT_EQ(first->getComponent<ScreenHandler>()->reloads, 2);
}

TEST_F(UiCallTest, AToggleInASceneCallsAnObjectOfTheSameFileByPath) {
  const Json scene = Json::parse(R"({ "objects": [
    { "name": "EventSystem", "components": [ { "type": "MenuProbe" } ] },
    { "name": "Options", "components": [ { "type": "Canvas" } ], "children": [ {
        "name": "MusicToggle",
        "components": [
          { "type": "RectTransform", "sizeDelta": [60, 60] },
          { "type": "Image" },
          { "type": "Toggle", "isOn": true,
            "onValueChanged": [ { "target": "EventSystem", "method": "ToggleMusic" } ] } ] } ] } ] })");
  // The loader builds the scene from the JSON above, using references to locals, so the load has
  // to happen within this test.
  world.setSceneLoader("Options", [&](World& target, Scene& into) {
    ObjectBuilder builder(target, resources, "scenes/Options.json", errors);
    return builder.buildScene(scene, into);
  });
  ASSERT_TRUE(world.loadSceneNow("Options"));
  ASSERT_TRUE(errors.empty()) << errors.lines().front();
  auto* toggle =
      world.find("Options")->transform().find("MusicToggle")->object().getComponent<Toggle>();
  tap(test::centreOf({0, 0}));
  // The toggle starts on, so the tap turns it off. Exactly one call also shows that setting isOn
  // from the data is not taken for a change.
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(world.find("EventSystem")->getComponent<MenuProbe>()->musicToggles, 1);
}

TEST_F(UiCallTest, MistakesInTheCallsAreReportedWhereTheyAre) {
  struct Case {
    std::string call;
    // Only a part of the line is given, since the file and the place in it are checked separately.
    std::string message;
  };
  const std::vector<Case> cases{
      {R"({ "target": ".", "method": "Relaod" })",
       "no component type declares a method \"Relaod\""},
      {R"({ "target": ".", "find": "EventSystem", "method": "Reload" })", "exactly one of"},
      {R"({ "method": "Reload" })", "exactly one of"},
      {R"({ "target": "Panel/Missing", "method": "Reload" })",
       "\"Panel/Missing\" does not name an object of this file"},
      {R"({ "target": ".", "method": "Reload", "args": 1 })", "unknown key \"args\""},
      {R"({ "target": "." })", "needs a \"method\""},
      {R"("Reload")", "a call is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The list would otherwise keep the last case's error and the count of one would fail.
    errors.clear();
    Json screen = retryScreen();
    // Follows the template down to Panel, then Retry, then its third component, the button. Its
    // calls are replaced by the faulty one alone, so the message must say onClick[0].
    screen["children"][0]["children"][0]["components"][2]["onClick"] =
        Json::array({Json::parse(c.call)});
    buildTemplate(screen);
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("Screens/RetryUI.json"), std::string::npos);
    EXPECT_NE(errors.lines()[0].find("onClick[0]"), std::string::npos) << errors.lines()[0];
    EXPECT_NE(errors.lines()[0].find(c.message), std::string::npos) << errors.lines()[0];
  }
}

// No "EventSystem" is created here, so the button's second call has nobody to go to while the
// first one works.
TEST_F(UiCallTest, ACallThatFindsNoTakerIsLoggedAndTheOthersStillRun) {
  SceneObject* screenTemplate = buildTemplate(retryScreen());
  SceneObject* screen = world.instantiate(*screenTemplate);
  // Starts after the building, so the count below covers just what the taps log.
  test::LogCapture log;
  tap(test::centreOf({0, 0}));
  EXPECT_EQ(screen->getComponent<ScreenHandler>()->reloads, 1);
  ASSERT_EQ(log.errors().size(), 1u);
  // The message gives the full path of the button that made the call, including the name the copy
  // got.
  EXPECT_NE(log.errors()[0].find("RetryUI(Clone)/Panel/Retry"), std::string::npos)
      << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("\"EventSystem\""), std::string::npos) << log.errors()[0];

  log.clear();
  // A disabled behaviour takes no calls, so now both fail. They are made in the order of the data,
  // which puts the one about Reload first.
  screen->getComponent<ScreenHandler>()->setEnabled(false);
  tap(test::centreOf({0, 0}));
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find("no live behaviour on \"RetryUI(Clone)\" takes Reload"),
            std::string::npos)
      << log.errors()[0];
}

}  // namespace
}  // namespace kv
