/*
 * Turns the JSON of one template or scene file into scene objects with components, children and
 * references. buildTemplate or buildScene starts the walk, and buildObject and readChildren then
 * call each other down the tree; an entry with a "template" key becomes a copy of a loaded tree
 * that is adjusted afterwards. Values are read by codecs and field descriptions that receive the
 * builder itself as their context. Problems go to the shared error list under the current JSON
 * path and the walk continues, so every push needs its pop. References are collected on the way
 * and resolved last, once the whole tree stands.
 */
#include "engine/assets/ObjectBuilder.h"

#include <algorithm>
#include <array>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace kv {
namespace {

using Json = nlohmann::json;

// Keys accepted on an object entry, whether plain or placed; readObjectProperties reports a key
// that is absent here as unknown even if other code reads it. The array size has to follow the
// list, since spare slots would be empty strings and match an empty key.
constexpr std::array<std::string_view, 11> kObjectKeys{
    "name",  "tag",        "layer",    "active",   "position", "rotation",
    "scale", "components", "children", "template", "overrides"};

bool isObjectKey(const std::string& key) {
  return std::find(kObjectKeys.begin(), kObjectKeys.end(), key) != kObjectKeys.end();
}

}  // namespace

// `file` is only the label put in front of each problem; the builder does not open it.
ObjectBuilder::ObjectBuilder(World& world, Resources& resources, std::string file,
                             AssetErrors& errors)
    : world_(world), resources_(resources), file_(std::move(file)), errors_(errors) {}

// Joins the path segments with dots, except before an index. The segments objects, [0],
// components, [1] give "objects[0].components[1]", and an empty path gives "(top)".
std::string ObjectBuilder::where() const {
  std::string text;
  for (const std::string& segment : path_) {
    if (!text.empty() && segment.front() != '[') text += '.';
    text += segment;
  }
  return text.empty() ? "(top)" : text;
}

void ObjectBuilder::error(std::string_view message) {
  errors_.add(file_ + ": " + where() + ": " + std::string(message));
}

void ObjectBuilder::pushPath(std::string_view segment) {
  path_.emplace_back(segment);
}
// The leading bracket is what tells where() to leave out the dot.
void ObjectBuilder::pushIndex(std::size_t index) {
  std::string segment(1, '[');
  segment.append(std::to_string(index)).push_back(']');
  path_.push_back(std::move(segment));
}
void ObjectBuilder::popPath() {
  path_.pop_back();
}

// Keeps the address of the slot, so the component holding it must stay in place until
// resolveReferences has run. The position is stored as text now because path_ will have moved on
// by then.
void ObjectBuilder::deferReference(RefBase& slot, std::string path,
                                   Entity* (*resolve)(SceneObject&), std::string_view expected) {
  deferred_.push_back({&slot, std::move(path), resolve, std::string(expected), where()});
}

SceneObject* ObjectBuilder::loadTemplate(std::string_view resourcePath) {
  return resources_.loadTemplate(resourcePath);
}

// templateRoot_ is set before references are resolved because resolvePath uses it both as the
// starting point and as the sign that this is a template, not a scene. The result is null if the
// root entry could not be built.
SceneObject* ObjectBuilder::buildTemplate(const Json& root, const std::string& defaultName) {
  templateRoot_ = buildObject(root, nullptr, nullptr, defaultName);
  resolveReferences();
  return templateRoot_;
}

// Returns false only if the file lacks the outer shape. Faulty entries inside the list are
// reported one by one and the result is still true, so true does not mean free of problems.
bool ObjectBuilder::buildScene(const Json& root, Scene& scene) {
  scene_ = &scene;
  // The order of these tests matters: indexing a const JSON object with an absent key is
  // undefined, so contains() has to come first. The readers below keep to the same rule.
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    error("a scene file holds { \"objects\": [ ... ] }");
    return false;
  }
  for (const auto& [key, value] : root.items()) {
    if (key != "objects") error("unknown key \"" + key + "\"");
  }
  const Json& objects = root["objects"];
  pushPath("objects");
  for (std::size_t i = 0; i < objects.size(); ++i) {
    pushIndex(i);
    buildObject(objects[i], nullptr, &scene, "Object");
    popPath();
  }
  popPath();
  resolveReferences();
  return true;
}

// Creates the object, attaches it to its parent, then reads properties, components and children in
// that order. A null scene means a template is being built, and the same scene is handed down so
// that the whole tree ends up on one side. Returns null, with a problem reported, if the entry is
// unusable; callers in the walk simply go on with the next one.
SceneObject* ObjectBuilder::buildObject(const Json& json, SceneObject* parent, Scene* scene,
                                        const std::string& defaultName) {
  if (!json.is_object()) {
    error("expected an object description");
    return nullptr;
  }
  if (json.contains("template")) return placeTemplate(json, parent, scene);
  // The name is read ahead of the other properties because both create calls take it. Without a
  // "name" key the default stands: the file's name for a template root, "Object" elsewhere.
  Name name(defaultName);
  if (json.contains("name")) {
    pushPath("name");
    FieldCodec<Name>::read(name, json["name"], *this);
    popPath();
  }
  SceneObject* object =
      scene ? world_.createObjectIn(*scene, name) : world_.createTemplateObject(name);
  if (parent) object->transform().setParent(&parent->transform(), false);
  readObjectProperties(json, *object, false);
  if (json.contains("components")) {
    const Json& components = json["components"];
    pushPath("components");
    if (!components.is_array()) {
      error("expected a list of components");
    } else {
      for (std::size_t i = 0; i < components.size(); ++i) {
        pushIndex(i);
        readComponent(components[i], *object, false);
        popPath();
      }
    }
    popPath();
  }
  readChildren(json, *object, scene);
  return object;
}

// Copies the loaded template and applies the entry's own values to the copy, so the cached
// original stays as its file describes it for the next placement. Children listed in the entry are
// added to those that came with the copy.
SceneObject* ObjectBuilder::placeTemplate(const Json& json, SceneObject* parent, Scene* scene) {
  pushPath("template");
  if (!json["template"].is_string()) {
    error("expected a template path");
    popPath();
    return nullptr;
  }
  const std::string path = json["template"].get<std::string>();
  SceneObject* original = loadTemplate(path);
  // Reported before the pop so that the message points at the "template" key. The loader remembers
  // a failed template and stays silent the second time, so this line is what marks each further
  // placement of it.
  if (!original) error("template \"" + path + "\" could not be loaded");
  popPath();
  if (!original) return nullptr;
  SceneObject* object = world_.copyForLoading(*original, scene == nullptr);
  if (scene) world_.adoptIntoScene(*object, *scene);
  if (parent) object->transform().setParent(&parent->transform(), false);
  // Without a "name" key the copy keeps the name it came with.
  if (json.contains("name")) {
    Name name;
    pushPath("name");
    FieldCodec<Name>::read(name, json["name"], *this);
    popPath();
    object->setName(name);
  }
  readObjectProperties(json, *object, true);
  if (json.contains("components")) {
    pushPath("components");
    // "components" is in the list of known keys, so readObjectProperties lets it pass; it has to
    // be refused here.
    error("a placed template takes \"overrides\" for its components, not \"components\"");
    popPath();
  }
  if (json.contains("overrides")) {
    const Json& overrides = json["overrides"];
    pushPath("overrides");
    if (!overrides.is_array()) {
      error("expected a list of component overrides");
    } else {
      for (std::size_t i = 0; i < overrides.size(); ++i) {
        pushIndex(i);
        readOverride(overrides[i], *object);
        popPath();
      }
    }
    popPath();
  }
  readChildren(json, *object, scene);
  return object;
}

void ObjectBuilder::readOverride(const Json& json, SceneObject& placed) {
  // { "path": "Label/Text", "type": ..., fields } reaches a component below the placed root,
  // so that one button template serves every button, each with its own label.
  if (!json.is_object() || !json.contains("path")) return readComponent(json, placed, true);
  pushPath("path");
  // Stays null on either error below, which lets the path be popped once before leaving.
  Transform* below = nullptr;
  if (!json["path"].is_string()) {
    error("expected the path of an object in the placed template");
  } else if (!(below = placed.transform().find(json["path"].get<std::string>()))) {
    error("the placed template has no object \"" + json["path"].get<std::string>() + "\"");
  }
  popPath();
  if (!below) return;
  // { "path": ..., "name": ... } names that object instead (the rows of a list, say).
  if (!json.contains("type") && json.contains("name")) {
    Name name;
    pushPath("name");
    FieldCodec<Name>::read(name, json["name"], *this);
    popPath();
    below->object().setName(name);
    // The two keys counted are "path" and "name". With more, the renaming has already been done
    // and only the extra keys are ignored.
    if (json.size() > 2) error("an override that names an object takes only \"path\" and \"name\"");
    return;
  }
  // The entry is const, so a copy is edited. "path" has to go because readComponent would report
  // it as an unknown field of the component.
  Json fields = json;
  fields.erase("path");
  readComponent(fields, below->object(), true);
}

// Reads what plain objects and placed templates have in common. Each value starts from the
// object's present one, so a key that is absent leaves a placed copy as its template made it.
// Unknown keys are reported without stopping the rest.
void ObjectBuilder::readObjectProperties(const Json& json, SceneObject& object, bool isInstance) {
  for (const auto& [key, value] : json.items()) {
    if (!isObjectKey(key)) {
      pushPath(key);
      error("unknown key \"" + key + "\" of an object");
      popPath();
    }
    if (!isInstance && key == "overrides") {
      pushPath(key);
      error("\"overrides\" only applies to a placed template");
      popPath();
    }
  }
  pushPath("tag");
  if (json.contains("tag")) {
    Name tag;
    FieldCodec<Name>::read(tag, json["tag"], *this);
    if (!tag.empty()) object.setTag(tag);
  }
  popPath();
  pushPath("layer");
  if (json.contains("layer")) {
    int layer = object.layer();
    FieldCodec<int>::read(layer, json["layer"], *this);
    // A number outside the range leaves the object on its present layer: 31 is set, 32 is only
    // reported.
    if (layer < 0 || layer > 31) {
      error("layers are numbered 0 to 31");
    } else {
      object.setLayer(layer);
    }
  }
  popPath();
  pushPath("active");
  if (json.contains("active")) {
    bool active = object.activeSelf();
    FieldCodec<bool>::read(active, json["active"], *this);
    object.setActive(active);
  }
  popPath();
  Transform& transform = object.transform();
  pushPath("position");
  if (json.contains("position")) {
    Vec3 position = transform.localPosition();
    FieldCodec<Vec3>::read(position, json["position"], *this);
    transform.setLocalPosition(position);
  }
  popPath();
  pushPath("rotation");
  if (json.contains("rotation")) {
    Quat rotation = transform.localRotation();
    FieldCodec<Quat>::read(rotation, json["rotation"], *this);
    transform.setLocalRotation(rotation);
  }
  popPath();
  pushPath("scale");
  if (json.contains("scale")) {
    Vec3 scale = transform.localScale();
    // A single number scales all axes alike, so 2 means the same as [2, 2, 2].
    if (json["scale"].is_number()) {
      float uniform = 1.0f;
      FieldCodec<float>::read(uniform, json["scale"], *this);
      scale = Vec3(uniform);
    } else {
      FieldCodec<Vec3>::read(scale, json["scale"], *this);
    }
    transform.setLocalScale(scale);
  }
  popPath();
}

// Adds a component, or with overrideExisting looks up one that is there, and then loads the listed
// fields into it. Fields that are not listed keep their values, which is what makes a short
// override work.
void ObjectBuilder::readComponent(const Json& json, SceneObject& object, bool overrideExisting) {
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    error("a component is { \"type\": \"Name\", fields... }");
    return;
  }
  const std::string typeName = json["type"].get<std::string>();
  const ComponentType* type = TypeRegistry::instance().find(Name(typeName));
  if (!type) {
    error("unknown component type \"" + typeName + "\"");
    return;
  }
  Component* component = nullptr;
  if (overrideExisting) {
    // Types are compared by identity and the search stops at the first match, so of two components
    // of the same type only the first can be overridden.
    for (std::size_t i = 0; i < object.componentCount() && !component; ++i) {
      if (&object.componentAt(i)->type() == type) component = object.componentAt(i);
    }
    if (!component) {
      error("the placed template has no " + typeName + " to override");
      return;
    }
  } else {
    component = object.addComponent(type->name);
    if (!component) {
      error(typeName + " cannot be created from data");
      return;
    }
  }
  for (const auto& [key, value] : json.items()) {
    if (key == "type") continue;
    pushPath(key);
    // Tested before the field lookup, so "enabled" always means the component's own switch, even
    // if the type has a field of that name.
    if (key == "enabled") {
      bool enabled = component->enabled();
      FieldCodec<bool>::read(enabled, value, *this);
      component->setEnabled(enabled);
    } else if (const FieldDesc* field = type->findField(key)) {
      field->load(field->address(*component), value, *this);
    } else {
      error("unknown field \"" + key + "\" of " + typeName);
    }
    popPath();
  }
}

void ObjectBuilder::readChildren(const Json& json, SceneObject& object, Scene* scene) {
  if (!json.contains("children")) return;
  const Json& children = json["children"];
  pushPath("children");
  if (!children.is_array()) {
    error("expected a list of children");
  } else if (depth_ + 1 >= kMaxDepth && !children.empty()) {
    error("objects nest deeper than " + std::to_string(kMaxDepth) +
          " levels; the children from here on are left out");
  } else {
    ++depth_;
    for (std::size_t i = 0; i < children.size(); ++i) {
      pushIndex(i);
      buildObject(children[i], &object, scene, "Object");
      popPath();
    }
    --depth_;
  }
  popPath();
}

// In a template the whole path is searched from the root. In a scene "Ship/Body/Gun" is cut at the
// first slash: a root named Ship, then "Body/Gun" below it. Several roots may share a name, so the
// search moves on to the next one if the rest of the path is not found; without a slash the first
// match wins.
SceneObject* ObjectBuilder::resolvePath(const std::string& path) const {
  if (templateRoot_) {
    if (path == ".") return templateRoot_;
    Transform* found = templateRoot_->transform().find(path);
    return found ? &found->object() : nullptr;
  }
  if (!scene_) return nullptr;
  const std::size_t slash = path.find('/');
  const Name rootName(std::string_view(path).substr(0, slash));
  std::vector<SceneObject*> roots;
  scene_->rootObjects(roots);
  for (SceneObject* root : roots) {
    if (root->name() != rootName) continue;
    if (slash == std::string::npos) return root;
    if (Transform* found = root->transform().find(std::string_view(path).substr(slash + 1))) {
      return &found->object();
    }
  }
  return nullptr;
}

// Must run after the last object is built, since a path may name an object further down the file.
// A reference that fails is reported and its slot is left as it was.
void ObjectBuilder::resolveReferences() {
  for (const Deferred& reference : deferred_) {
    SceneObject* target = resolvePath(reference.path);
    Entity* resolved = target ? reference.resolve(*target) : nullptr;
    if (!resolved) {
      // Written to errors_ directly because error() would add the present path instead of the one
      // saved with the reference. The ending tells a wrong path from an object that lacks the
      // expected component.
      errors_.add(file_ + ": " + reference.where + ": \"" + reference.path + "\" does not name " +
                  (target ? "an object with a " + reference.expected : "an object of this file"));
      continue;
    }
    *reference.slot = RefBase(resolved);
  }
  deferred_.clear();
}

}  // namespace kv
