/*
 * Turns the words after `expect` or `wait-until` into a condition object and, when the step asks,
 * compares it with the running game. readCondition finds the kind in the kForms table and calls
 * that row's reader, which takes the remaining words and builds the object. The classes here keep
 * only what the script wanted and look the game up afresh on each unmet() call, so an object or
 * scene may come and go between calls. An unmet condition answers with what the game shows
 * instead, which becomes the step's failure text.
 */
#include "app/drive/Conditions.h"

#include <cmath>
#include <limits>

#include "app/drive/HashCondition.h"
#include "app/drive/SceneLookup.h"
#include "app/drive/ScriptTokens.h"
#include "app/drive/ShipConditions.h"
#include "app/drive/TextPattern.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/SettingValue.h"
#include "engine/ui/Text.h"
#include "game/store/GoodsInventory.h"

namespace kv::app::drive {
namespace {

// Gives nothing both when the word is missing and when it does not compile. The early return keeps
// the first mistake from being followed by a second one about a pattern that was never there.
std::optional<TextPattern> readPattern(StepArguments& words) {
  const std::string source = words.text("REGEX");
  if (words.failed()) return std::nullopt;
  std::string error;
  std::optional<TextPattern> pattern = TextPattern::compile(source, error);
  if (!pattern) {
    words.fail("the regular expression " + quotedText(source) + " does not compile: " + error);
  }
  return pattern;
}

// Writes a stored value the way a script's pattern has to match it: a flag as true or false,
// numbers as decimal text. Text is what remains after the three other types, and std::get would
// throw for a type not tested above it.
std::string valueText(const SettingValue& value) {
  if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
  if (const float* real = std::get_if<float>(&value)) return numberText(*real);
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return std::get<std::string>(value);
}

class SceneCondition final : public Condition {
 public:
  SceneCondition(std::string name, bool loaded) : name_(std::move(name)), loaded_(loaded) {}

  std::optional<std::string> unmet(DriveContext& context) const override {
    const World& world = context.engine.world();
    const bool loaded = world.findScene(Name(name_)) != nullptr;
    // `loaded_` is the wanted state, so one comparison serves both `scene` and `no-scene`; only
    // the reason given differs.
    if (loaded == loaded_) return std::nullopt;
    return loaded_ ? loadedScenes(world) : quotedText(name_) + " is loaded";
  }

 private:
  std::string name_;
  bool loaded_;
};

class ObjectCondition final : public Condition {
 public:
  ObjectCondition(std::string name, bool active) : name_(std::move(name)), active_(active) {}

  std::optional<std::string> unmet(DriveContext& context) const override {
    const World& world = context.engine.world();
    const SceneObject* object = findActiveObject(world, name_);
    if ((object != nullptr) == active_) return std::nullopt;
    if (active_) return whyNotActive(world, name_);
    // Reached only when the object was wanted absent and was found, so the pointer is not null
    // here.
    return quotedText(name_) + " is active in " + sceneOf(*object);
  }

 private:
  std::string name_;
  bool active_;
};

class TextCondition final : public Condition {
 public:
  TextCondition(std::string name, TextPattern pattern)
      : name_(std::move(name)), pattern_(std::move(pattern)) {}

  // An object that is missing or has no text component makes the condition unmet and does not end
  // the step by itself, so `wait-until` goes on asking until the object appears. When an object
  // has both kinds of text component, Text is the one compared.
  std::optional<std::string> unmet(DriveContext& context) const override {
    const World& world = context.engine.world();
    const SceneObject* object = findActiveObject(world, name_);
    if (!object) return whyNotActive(world, name_);
    const std::string* text = nullptr;
    if (const auto* label = object->getComponent<Text>()) {
      text = &label->text();
    } else if (const auto* mesh = object->getComponent<TextMesh>()) {
      text = &mesh->text();
    }
    if (!text) return quotedText(name_) + " shows no text";
    if (pattern_.matches(*text)) return std::nullopt;
    return "the text of " + quotedText(name_) + " is " + quotedText(*text);
  }

 private:
  std::string name_;
  TextPattern pattern_;
};

// A key of the plain settings or of the secure records.
class StoredValueCondition final : public Condition {
 public:
  StoredValueCondition(std::string key, TextPattern pattern, bool secure)
      : key_(std::move(key)), pattern_(std::move(pattern)), secure_(secure) {}

  std::optional<std::string> unmet(DriveContext& context) const override {
    PlayerData& data = context.engine.playerData();
    const std::optional<SettingValue> value =
        secure_ ? data.secureSettings().find(key_) : data.settings().find(key_);
    // A missing key is unmet whatever the pattern, even one that would match empty text.
    if (!value) return quotedText(key_) + " is not stored";
    const std::string text = valueText(*value);
    if (pattern_.matches(text)) return std::nullopt;
    return quotedText(key_) + " is " + quotedText(text);
  }

 private:
  std::string key_;
  TextPattern pattern_;
  bool secure_;
};

class BalanceCondition final : public Condition {
 public:
  BalanceCondition(std::string item, std::int64_t balance)
      : item_(std::move(item)), balance_(balance) {}

  std::optional<std::string> unmet(DriveContext&) const override {
    const auto balance = game::GoodsInventory::instance().BalanceOf(item_);
    // A failed lookup is reported with the inventory's own message, apart from a balance that was
    // found but differs.
    if (!balance) return balance.message();
    if (balance.value() == balance_) return std::nullopt;
    return "the balance of " + quotedText(item_) + " is " + std::to_string(balance.value());
  }

 private:
  std::string item_;
  std::int64_t balance_;
};

class EquippedCondition final : public Condition {
 public:
  explicit EquippedCondition(std::string item) : item_(std::move(item)) {}

  // Besides saying that the item is not equipped, the reason names the item of the same category
  // that is, if there is one.
  std::optional<std::string> unmet(DriveContext&) const override {
    const game::GoodsInventory& inventory = game::GoodsInventory::instance();
    const auto equipped = inventory.IsEquipped(item_);
    if (!equipped) return equipped.message();
    if (equipped.value()) return std::nullopt;
    std::string why = quotedText(item_) + " is not equipped";
    // When the item cannot be found there is no category to ask about, so a null result stands in
    // and the check below adds nothing. The same check covers a category with nothing equipped.
    const auto item = inventory.FindItem(item_);
    const auto instead = item ? inventory.EquippedInCategory(item.value()->category)
                              : kv::InventoryResult<const game::StoreItem*>(nullptr);
    if (instead && instead.value()) why += "; " + quotedText(instead.value()->itemId) + " is";
    return why;
  }

 private:
  std::string item_;
};

class TimeScaleCondition final : public Condition {
 public:
  explicit TimeScaleCondition(double scale) : scale_(scale) {}

  std::optional<std::string> unmet(DriveContext&) const override {
    const double now = Time::timeScale();
    // The tolerance absorbs rounding: with 0.5 wanted, 0.49995 holds and 0.499 does not.
    if (std::abs(now - scale_) <= 1e-4) return std::nullopt;
    return "the time scale is " + numberText(now);
  }

 private:
  double scale_;
};

// The flag is a template parameter so that each form is a plain function whose address fits the
// table. If the name is missing, the object built here is dropped by readCondition.
template <bool Present>
ConditionPtr readScene(StepArguments& words) {
  std::string name = words.text("NAME");
  return std::make_unique<SceneCondition>(std::move(name), Present);
}

template <bool Present>
ConditionPtr readObject(StepArguments& words) {
  std::string name = words.text("NAME");
  return std::make_unique<ObjectCondition>(std::move(name), Present);
}

ConditionPtr readText(StepArguments& words) {
  std::string name = words.text("NAME");
  std::optional<TextPattern> pattern = readPattern(words);
  // The condition cannot be built without a pattern; readPattern has already left the reason in
  // `words`.
  if (!pattern) return nullptr;
  return std::make_unique<TextCondition>(std::move(name), std::move(*pattern));
}

template <bool Secure>
ConditionPtr readStoredValue(StepArguments& words) {
  std::string key = words.text("KEY");
  std::optional<TextPattern> pattern = readPattern(words);
  if (!pattern) return nullptr;
  return std::make_unique<StoredValueCondition>(std::move(key), std::move(*pattern), Secure);
}

ConditionPtr readBalance(StepArguments& words) {
  std::string item = words.text("ITEM");
  // Balances are compared as 64-bit numbers, but a script can only ask for 0 up to the largest
  // int.
  const int balance = words.wholeNumberIn("N", 0, std::numeric_limits<int>::max());
  return std::make_unique<BalanceCondition>(std::move(item), balance);
}

ConditionPtr readEquipped(StepArguments& words) {
  return std::make_unique<EquippedCondition>(words.text("ITEM"));
}

ConditionPtr readTimeScale(StepArguments& words) {
  // 0 is allowed, so a script can check that the game's time stands still.
  return std::make_unique<TimeScaleCondition>(words.numberIn("X", 0.0, 100.0));
}

// One row of the table: `kind` is matched exactly against the script's word, `arguments` is only
// shown in usage texts, and `read` takes the words after the kind. A change to what a reader takes
// needs the same change in `arguments`.
struct ConditionForm {
  std::string_view kind;
  std::string_view arguments;
  ConditionPtr (*read)(StepArguments&);
};

// Adding a condition is one line here and its class above; expect and wait-until take it.
constexpr ConditionForm kForms[] = {
    {"scene", "NAME", readScene<true>},
    {"no-scene", "NAME", readScene<false>},
    {"object", "NAME", readObject<true>},
    {"no-object", "NAME", readObject<false>},
    {"text", "NAME REGEX", readText},
    {"setting", "KEY REGEX", readStoredValue<false>},
    {"record", "KEY REGEX", readStoredValue<true>},
    {"balance", "ITEM N", readBalance},
    {"equipped", "ITEM", readEquipped},
    {"time-scale", "X", readTimeScale},
    {"flight-speed", "X", readFlightSpeed},
    {"spawning", "", readSpawning},
    {"hash", "SECOND HEX", readHash},
};

}  // namespace

// Each mistake comes back as null with the reason in `words`. An unknown kind is answered with the
// list of known ones, built from the same table.
ConditionPtr readCondition(StepArguments& words) {
  const std::string kind = words.text("what to expect");
  if (words.failed()) return nullptr;
  for (const ConditionForm& form : kForms) {
    if (form.kind != kind) continue;
    // Set before the reader runs, so that a mistake in the arguments is shown with this form's
    // words, such as `expect text NAME REGEX`.
    words.setUsage(std::string(words.step()) + " " + std::string(form.kind) + " " +
                   std::string(form.arguments));
    ConditionPtr condition = form.read(words);
    // A reader may return an object although a word was missing or out of range, so `words`
    // decides whether it is kept.
    return words.failed() ? nullptr : std::move(condition);
  }
  std::string kinds;
  for (const ConditionForm& form : kForms) {
    kinds += kinds.empty() ? "" : ", ";
    kinds += form.kind;
  }
  words.fail("cannot expect " + quotedText(kind) + " (known: " + kinds + ")");
  return nullptr;
}

// Builds the help from kForms, so a new row shows up here by itself; the first one reads `  scene
// NAME`.
std::string conditionForms() {
  std::string forms;
  for (const ConditionForm& form : kForms) {
    forms += "  " + std::string(form.kind) + " " + std::string(form.arguments) + "\n";
  }
  return forms;
}

}  // namespace kv::app::drive
