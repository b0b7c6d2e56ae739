/*
 * Runs the life of scene objects, from creation, cloning and scene loading through activation and
 * the frame's hooks to destruction. Objects are first placed in a scene, then propagateActive
 * awakens their components and makes the enabled ones live, and live behaviours join the update
 * lists and the queue of starts. Destroys and scene loads asked for during a frame are normally
 * queued and carried out in endFrame. Tree walks that run hooks share treeScratch_ and
 * changedScratch_ as stacks: a nested walk pushes above its caller's range and cuts back to it
 * when done.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace kv {
namespace {

World* gCurrentWorld = nullptr;

const Name kPersistentSceneName{"DontDestroyOnLoad"};
const Name kUntitledSceneName{"Untitled"};

// Turns references into a copied tree into references to the copies. An entity that was not copied
// maps to itself, so a reference to something outside the tree is shared by original and copy. It
// holds the map by reference, so the map must outlive it.
class CloneRemap final : public RefRemap {
 public:
  explicit CloneRemap(const std::vector<std::pair<Entity*, Entity*>>& map) : map_(map) {}
  Entity* map(Entity* original) const override {
    for (const auto& [from, to] : map_) {
      if (from == original) return to;
    }
    return original;
  }

 private:
  const std::vector<std::pair<Entity*, Entity*>>& map_;
};

}  // namespace

World::World() {
  gCurrentWorld = this;
  RoutineScheduler::setCurrent(&routines_);
  // The persistent scene sits at index 0 for the life of the world. persistentScene(), findScene
  // and the unloading code rely on that position.
  scenes_.push_back(std::make_unique<Scene>(kPersistentSceneName, -1));
}

World::~World() {
  // Unloading runs hooks, so it comes while the scheduler still works and before this world stops
  // being current.
  unloadAll();
  routines_.stopAll();
  // templates_ lists the objects inside copied template trees as well as their roots, so a flat
  // loop reaches them all.
  for (SceneObject* object : templates_) delete object;
  // Another world may have become current since; its registration must stay.
  if (gCurrentWorld == this) gCurrentWorld = nullptr;
  if (RoutineScheduler::current() == &routines_) RoutineScheduler::setCurrent(nullptr);
}

World& World::current() {
  // Callers that may run without a world should ask hasCurrent() first, as the assert is gone in
  // release builds.
  assert(gCurrentWorld && "no world is current");
  return *gCurrentWorld;
}

bool World::hasCurrent() {
  return gCurrentWorld != nullptr;
}

void World::unloadAll() {
  // Objects leave with their hooks run, as they would on a single scene load.
  unloadScenesFrom(0);
  // Drops loads that the hooks asked for on the way out, too.
  pendingLoads_.clear();
}

Scene& World::persistentScene() {
  return *scenes_.front();
}

// ---- objects ---------------------------------------------------------------------------

SceneObject* World::newObject(Name name) {
  return new SceneObject(*this, name);
}

// Makes an untitled scene when none is active, so that objects can be created before the first
// load or after everything was unloaded.
Scene& World::ensureActiveScene() {
  if (!activeScene_) {
    scenes_.push_back(std::make_unique<Scene>(kUntitledSceneName, -1));
    activeScene_ = scenes_.back().get();
  }
  return *activeScene_;
}

SceneObject* World::createObject(Name name) {
  SceneObject* object = newObject(name);
  registerTree(*object, ensureActiveScene());
  activateTree(*object);
  return object;
}

// Puts the object in the scene without attaching or activating it, so no hooks run. performLoad
// does both once the loader has succeeded.
SceneObject* World::createObjectIn(Scene& scene, Name name) {
  SceneObject* object = newObject(name);
  object->scene_ = &scene;
  scene.add(*object);
  return object;
}

// Template objects belong to no scene, so the lookups and the update passes don't meet them.
// destroy() ignores them; destroyTemplate frees them.
SceneObject* World::createTemplateObject(Name name) {
  SceneObject* object = newObject(name);
  object->isTemplate_ = true;
  templates_.push_back(object);
  return object;
}

void World::destroyTemplate(SceneObject* root) {
  if (!root || !root->isTemplate_) return;
  while (root->transform().childCount() > 0) {
    SceneObject& child = root->transform().child(root->transform().childCount() - 1)->object();
    // Detaching the child shrinks the list, which is what ends the loop.
    child.transform().setParent(nullptr, false);
    destroyTemplate(&child);
  }
  std::erase(templates_, root);
  delete root;
}

// Copies a tree without putting it in a scene or running hooks. The copy keeps the original's
// name, unlike one made by instantiate.
SceneObject* World::copyForLoading(const SceneObject& original, bool asTemplate) {
  cloneMap_.clear();
  SceneObject* copy = cloneTree(original, nullptr);
  remapClonedReferences();
  if (asTemplate) {
    for (const auto& [from, to] : cloneMap_) {
      // The map holds components beside objects; only the objects are marked and listed.
      if (auto* object = dynamic_cast<SceneObject*>(to)) {
        object->isTemplate_ = true;
        templates_.push_back(object);
      }
    }
  }
  cloneMap_.clear();
  return copy;
}

// Frees a tree that was never attached, such as one left by a failed load, without running hooks.
// Attached objects are refused, as they have to leave through destroy().
void World::discardUnattached(SceneObject* root) {
  if (!root || root->attached_) return;
  while (root->transform().childCount() > 0) {
    SceneObject& child = root->transform().child(root->transform().childCount() - 1)->object();
    child.transform().setParent(nullptr, false);
    discardUnattached(&child);
  }
  if (root->scene_) root->scene_->remove(*root);
  delete root;
}

// Differs from registerTree in leaving attached_ alone, so the tree stays dormant until the load
// completes.
void World::adoptIntoScene(SceneObject& root, Scene& scene) {
  root.scene_ = &scene;
  scene.add(root);
  for (Transform* child : root.transform().children()) adoptIntoScene(child->object(), scene);
}

void World::registerTree(SceneObject& root, Scene& scene) {
  root.scene_ = &scene;
  root.attached_ = true;
  scene.add(root);
  for (Transform* child : root.transform().children()) registerTree(child->object(), scene);
}

void World::activateTree(SceneObject& root) {
  propagateActive(root);
}

// Copies parents before children and records each original with its copy in cloneMap_. References
// inside the copies still point at the originals until remapClonedReferences runs.
SceneObject* World::cloneTree(const SceneObject& original, SceneObject* parentCopy) {
  SceneObject* copy = newObject(original.name_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  // The local values are written right after, so there is no world pose to keep.
  if (parentCopy) to.setParent(&parentCopy->transform(), false);
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  // The cast only lets the pointer serve as a key; the original is not changed through it.
  cloneMap_.emplace_back(const_cast<SceneObject*>(&original), copy);
  // One block of the right size rather than one per doubling.
  copy->components_.reserve(original.components_.size());
  for (const auto& component : original.components_) {
    if (component->destroying_ || !component->type_->clone) continue;
    std::unique_ptr<Component> cloned = component->type_->clone(*component);
    cloned->owner_ = copy;
    cloned->type_ = component->type_;
    cloneMap_.emplace_back(component.get(), cloned.get());
    copy->components_.push_back(std::move(cloned));
  }
  for (const Transform* child : from.children()) cloneTree(child->object(), copy);
  return copy;
}

// Runs once the whole tree is copied, because a field of the first object may refer to one that is
// copied last.
void World::remapClonedReferences() {
  const CloneRemap remap(cloneMap_);
  for (const auto& [original, copy] : cloneMap_) {
    auto* component = dynamic_cast<Component*>(copy);
    if (!component) continue;
    for (const FieldDesc& field : component->type_->fields) {
      if (field.remap) field.remap(field.address(*component), remap);
    }
  }
}

// Keeps the built name per original, so repeated spawning joins the strings once. "Enemy" gives
// "Enemy(Clone)", and a copy of that copy gives "Enemy(Clone)(Clone)".
Name World::cloneName(Name original) {
  auto found = cloneNames_.find(original);
  if (found != cloneNames_.end()) return found->second;
  const Name name(original.str() + "(Clone)");
  cloneNames_.emplace(original, name);
  return name;
}

SceneObject* World::instantiate(const SceneObject& original) {
  return instantiate(original, original.transform().position(), original.transform().rotation());
}

// Takes a world pose, also when a parent is given. Scale is not converted: the copy keeps the
// original's local scale and is scaled by the parent on top.
SceneObject* World::instantiate(const SceneObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  cloneMap_.clear();
  SceneObject* copy = cloneTree(original, nullptr);
  remapClonedReferences();
  // Emptied before activation, because an awake hook may instantiate something itself and use the
  // same map.
  cloneMap_.clear();
  copy->name_ = cloneName(original.name_);
  if (parent) copy->transform().setParent(parent, false);
  copy->transform().setPositionAndRotation(position, rotation);
  // The copy joins its parent's scene, so it is unloaded along with the parent.
  Scene& scene = parent && parent->object().scene_ ? *parent->object().scene_ : ensureActiveScene();
  registerTree(*copy, scene);
  activateTree(*copy);
  return copy;
}

SceneObject* World::instantiate(const SceneObject& original, Transform* parent,
                                bool keepWorldPose) {
  if (keepWorldPose || !parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(),
                       parent);
  }
  // The original's local pose is read as relative to the new parent and turned into the world pose
  // the other overload wants. With a local position of (1, 0, 0) and an unrotated, unscaled parent
  // at (10, 0, 0), the copy is placed at (11, 0, 0), which is again (1, 0, 0) locally.
  const Transform& from = original.transform();
  return instantiate(original, parent->transformPoint(from.localPosition()),
                     parent->rotation() * from.localRotation(), parent);
}

// Nothing is freed here. Without a delay the object is marked and queued for processDestroys, so
// pointers to it hold until then. With one, it is left unmarked until due: at time 5 a delay of 2
// gives a due time of 7.
void World::destroy(SceneObject* object, float delay) {
  if (!object || object->isTemplate_) return;
  if (delay > 0.0f) {
    timedDestroys_.push_back({RefBase(object), clock_.time + delay});
    return;
  }
  // Keeps an object from being queued twice.
  if (object->destroying_) return;
  object->destroying_ = true;
  pendingObjectDestroys_.emplace_back(object);
}

void World::destroy(Component* component, float delay) {
  if (!component || !component->owner_ || component->owner_->isTemplate_) return;
  if (delay > 0.0f) {
    timedDestroys_.push_back({RefBase(component), clock_.time + delay});
    return;
  }
  if (component->destroying_) return;
  component->destroying_ = true;
  pendingComponentDestroys_.emplace_back(component);
}

// Acts on the root, so calling it for a child carries the whole tree over. Objects not yet
// attached, as during a load, are left where they are.
void World::dontDestroyOnLoad(SceneObject& object) {
  SceneObject& root = object.transform().root()->object();
  if (root.attached_) moveToScene(root, persistentScene());
}

void World::moveToScene(SceneObject& root, Scene& scene) {
  // A root already in the scene is taken to have its children there too.
  if (root.scene_ == &scene) return;
  if (root.scene_) root.scene_->remove(root);
  root.scene_ = &scene;
  scene.add(root);
  for (Transform* child : root.transform().children()) moveToScene(child->object(), scene);
}

// ---- activation ------------------------------------------------------------------------

void World::propagateActive(SceneObject& root) {
  SceneObject* roots[] = {&root};
  propagateActive(roots);
}

void World::propagateActive(std::span<SceneObject* const> roots) {
  // The trees are gathered first because hooks may re-parent or (de)activate objects.
  const std::size_t begin = treeScratch_.size();
  for (SceneObject* root : roots) gatherTree(*root);
  const std::size_t end = treeScratch_.size();
  // Every object takes its new state before any hook runs, so that a hook (an awake looking up
  // another object of the same scene) sees the whole tree as it now is.
  const std::size_t changedBegin = changedScratch_.size();
  // Only objects whose state flips go on to the hook pass; the rest of the tree is left alone.
  for (std::size_t i = begin; i < end; ++i) {
    SceneObject& object = *treeScratch_[i];
    const bool active = object.shouldBeActiveInHierarchy();
    if (active == object.activeInHierarchy_) continue;
    object.activeInHierarchy_ = active;
    changedScratch_.push_back(&object);
  }
  const std::size_t changedEnd = changedScratch_.size();
  ++activationDepth_;
  // Indices are used rather than iterators because a nested call may grow, and so move, the
  // scratch vectors.
  for (std::size_t i = changedBegin; i < changedEnd; ++i) {
    SceneObject& object = *changedScratch_[i];
    // A hook that ran meanwhile may have changed the object's state again and run its hooks.
    const bool active = object.activeInHierarchy_;
    if (active != object.shouldBeActiveInHierarchy()) continue;
    // The size is read anew each time, as a hook may add components. The loop stops as soon as a
    // hook flips the object's state, since the nested call has then dealt with the components.
    for (std::size_t c = 0; c < object.components_.size() && object.activeInHierarchy_ == active;
         ++c) {
      Component& component = *object.components_[c];
      if (active) {
        // Awake runs once per component, even for a disabled one; only going live needs enabled_.
        if (!component.awoken_ && !component.destroying_) {
          component.awoken_ = true;
          component.onAwake();
        }
        // Checked after awake, which may have disabled or destroyed the component or switched its
        // object off.
        if (component.enabled_ && !component.live_ && !component.destroying_ &&
            object.activeInHierarchy_) {
          setLive(component, true);
        }
      } else {
        if (component.live_) setLive(component, false);
        // Outside the live check, so that the routines of a disabled behaviour stop as well.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
          routines_.stopAllOf(*behaviour);
        }
      }
    }
  }
  --activationDepth_;
  changedScratch_.resize(changedBegin);
  treeScratch_.resize(begin);
}

void World::gatherTree(SceneObject& root) {
  // Depth first, parents before children: the order in which the hierarchy is listed.
  treeScratch_.push_back(&root);
  for (Transform* child : root.transform().children()) gatherTree(child->object());
}

// On an inactive object nothing happens yet; propagateActive awakens the component when the object
// becomes active.
void World::attachComponent(SceneObject& object, Component& component) {
  if (!object.activeInHierarchy_) return;
  // Set before the call, so that an awake hook that switches its object off and on does not awaken
  // the component again.
  component.awoken_ = true;
  component.onAwake();
  if (component.enabled_ && !component.live_ && !component.destroying_ &&
      object.activeInHierarchy_) {
    setLive(component, true);
  }
}

// A component is live when it is enabled and its object is active. While the object is inactive
// only the flag changes, and propagateActive reads it later.
void World::componentEnabledChanged(Component& component) {
  if (!component.owner_->activeInHierarchy_) return;
  if (component.enabled_ && !component.live_) setLive(component, true);
  if (!component.enabled_ && component.live_) setLive(component, false);
}

void World::setLive(Component& component, bool live) {
  // Set before the hook runs, so that a hook that switches its own component off sees it as live
  // and takes it down properly.
  component.live_ = live;
  if (live) {
    component.onLive();
  } else {
    component.onDormant();
  }
}

// Joins only the lists whose hooks the type overrides, so a behaviour without an update costs
// nothing in that pass.
void World::behaviourLive(Behaviour& behaviour) {
  const ComponentType& type = behaviour.type();
  if (type.has(Hook::FixedUpdate)) fixedUpdates_.add(behaviour);
  if (type.has(Hook::Update)) updates_.add(behaviour);
  if (type.has(Hook::LateUpdate)) lateUpdates_.add(behaviour);
  if (!behaviour.started_ && type.has(Hook::Start)) pendingStarts_.emplace_back(&behaviour);
}

void World::behaviourDormant(Behaviour& behaviour) {
  fixedUpdates_.remove(behaviour);
  updates_.remove(behaviour);
  lateUpdates_.remove(behaviour);
}

void World::runStarts() {
  // Starts may enable further behaviours; those start in the same sweep.
  while (!pendingStarts_.empty()) {
    // New entries go to pendingStarts_ while the loop walks the swapped-out list, which therefore
    // does not change under it.
    startScratch_.swap(pendingStarts_);
    for (const Ref<Behaviour>& ref : startScratch_) {
      Behaviour* behaviour = ref.get();
      // A behaviour switched off and on before the sweep is queued twice, and started_ lets only
      // the first entry through. One that is dormant now is dropped here and queued again when it
      // next goes live.
      if (!behaviour || behaviour->started_ || !behaviour->isLive()) continue;
      behaviour->started_ = true;
      behaviour->start();
    }
    startScratch_.clear();
  }
}

// ---- lookups ---------------------------------------------------------------------------

SceneObject* World::find(Name name) const {
  for (const auto& scene : scenes_) {
    for (SceneObject* object : scene->objects_) {
      if (object && object->name_ == name && object->activeInHierarchy_) return object;
    }
  }
  return nullptr;
}

// For "A/B/C" it looks for a root named A and lets that root's transform find "B/C". Only the
// object at the end must be active. If one root called A has no match, the next one is tried.
// Without a slash the name may belong to an object at any depth.
SceneObject* World::findPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return find(Name(path));
  const Name rootName(path.substr(0, slash));
  for (const auto& scene : scenes_) {
    for (SceneObject* object : scene->objects_) {
      if (!object || object->name_ != rootName || object->transform().parent()) continue;
      if (Transform* found = object->transform().find(path.substr(slash + 1));
          found && found->object().activeInHierarchy_) {
        return &found->object();
      }
    }
  }
  return nullptr;
}

SceneObject* World::findWithTag(Name tag) const {
  for (const auto& scene : scenes_) {
    for (SceneObject* object : scene->objects_) {
      if (object && object->tag_ == tag && object->activeInHierarchy_) return object;
    }
  }
  return nullptr;
}

// Appends to out without clearing it, so results can be gathered over several calls.
void World::findAllWithTag(Name tag, std::vector<SceneObject*>& out) const {
  for (const auto& scene : scenes_) {
    for (SceneObject* object : scene->objects_) {
      if (object && object->tag_ == tag && object->activeInHierarchy_) out.push_back(object);
    }
  }
}

std::size_t World::objectCount() const {
  std::size_t count = 0;
  forEachObject([&count](const SceneObject&) { ++count; });
  return count;
}

// ---- scenes ----------------------------------------------------------------------------

void World::setSceneLoader(Name sceneName, SceneLoader loader) {
  sceneLoaders_[sceneName] = std::move(loader);
}

void World::setDefaultSceneLoader(std::function<bool(World&, Scene&)> loader) {
  defaultSceneLoader_ = std::move(loader);
}

void World::setBuildScenes(std::vector<Name> scenes) {
  buildScenes_ = std::move(scenes);
}

// Gives -1 for a scene that is not in the build list.
int World::buildIndexOf(Name sceneName) const {
  auto found = std::find(buildScenes_.begin(), buildScenes_.end(), sceneName);
  return found == buildScenes_.end() ? -1 : static_cast<int>(found - buildScenes_.begin());
}

Scene* World::findScene(Name name) const {
  for (const auto& scene : scenes_) {
    // The persistent scene is passed over, so it cannot be found by its name.
    if (scene->name() == name && scene.get() != scenes_.front().get()) return scene.get();
  }
  return nullptr;
}

void World::addSceneLoadedListener(SceneLoadedListener listener) {
  sceneLoadedListeners_.push_back(std::move(listener));
}

// Only queues the load; endFrame performs it, so the calling hook finishes with its scene intact.
void World::loadScene(Name sceneName, SceneLoadMode mode) {
  pendingLoads_.push_back({sceneName, mode});
}

void World::loadScene(int buildIndex, SceneLoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
    log::error("No scene has build index " + std::to_string(buildIndex));
    return;
  }
  loadScene(buildScenes_[static_cast<std::size_t>(buildIndex)], mode);
}

void World::reloadActiveScene() {
  if (activeScene_) loadScene(activeScene_->name(), SceneLoadMode::Single);
}

bool World::isLoadPending(Name sceneName) const {
  return std::any_of(pendingLoads_.begin(), pendingLoads_.end(),
                     [sceneName](const PendingLoad& load) { return load.name == sceneName; });
}

// Loads at once and reports success. With Single mode the present scenes' objects are freed before
// it returns.
bool World::loadSceneNow(Name sceneName, SceneLoadMode mode) {
  return performLoad({sceneName, mode});
}

// Queues the roots for destruction and returns whether there were any; the objects last until
// processDestroys runs.
bool World::unloadScene(Scene& scene) {
  scene.loaded_ = false;
  std::vector<SceneObject*> roots;
  scene.rootObjects(roots);
  for (SceneObject* root : roots) destroy(root);
  return !roots.empty();
}

void World::unloadScenesFrom(std::size_t first) {
  // Hooks that run meanwhile may make objects (the debris of a destroyed enemy) in the scenes
  // going away; those go as well, round after round, until the scenes are empty.
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds; ++round) {
    bool unloading = false;
    // The compound assignment calls unloadScene for every scene, even once one has reported
    // objects.
    for (std::size_t i = first; i < scenes_.size(); ++i) unloading |= unloadScene(*scenes_[i]);
    if (!unloading) break;
    processDestroys();
  }
  // A scene still holding objects (hooks that never stop making them) stays listed rather
  // than leaving its objects behind unowned.
  for (std::size_t i = std::max<std::size_t>(first, 1); i < scenes_.size();) {
    std::vector<SceneObject*> left;
    scenes_[i]->rootObjects(left);
    if (left.empty()) {
      if (activeScene_ == scenes_[i].get()) activeScene_ = nullptr;
      // The next scene slides into index i, so i is not advanced.
      scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    log::error("Scene \"" + scenes_[i]->name().str() +
               "\" could not be emptied: its objects keep making objects as they are destroyed");
    ++i;
  }
}

// A loader set for this name wins over the default one. Returns false, with no scene added, when
// there is no loader or it reports failure.
bool World::performLoad(const PendingLoad& load) {
  SceneLoader* loader = nullptr;
  if (auto found = sceneLoaders_.find(load.name); found != sceneLoaders_.end()) {
    loader = &found->second;
  }
  if (!loader && !defaultSceneLoader_) {
    log::error("No loader for scene \"" + load.name.str() + "\"");
    return false;
  }
  // The scene is built before anything is unloaded, so that one that cannot be loaded leaves
  // the loaded scenes as they were.
  auto built = std::make_unique<Scene>(load.name, buildIndexOf(load.name));
  std::vector<SceneObject*> roots;
  if (!(loader ? (*loader)(*this, *built) : defaultSceneLoader_(*this, *built))) {
    // Asked for again and again (a button pressed over and over), it is still said once.
    if (scenesNotLoaded_.insert(load.name).second) {
      log::error("Scene \"" + load.name.str() + "\" could not be loaded");
    }
    built->rootObjects(roots);
    for (SceneObject* root : roots) discardUnattached(root);
    return false;
  }
  // Done before the new scene is listed, or it would be unloaded with the others. Starting at 1
  // spares the persistent scene.
  if (load.mode == SceneLoadMode::Single) unloadScenesFrom(1);
  scenes_.push_back(std::move(built));
  Scene& scene = *scenes_.back();
  // An additive load leaves the active scene alone unless there is none.
  if (load.mode == SceneLoadMode::Single || !activeScene_) activeScene_ = &scene;
  // Everything the loader built goes live together, roots in creation order.
  scene.rootObjects(roots);
  for (SceneObject* root : roots) {
    std::vector<SceneObject*> tree{root};
    // The list grows while it is walked, so each tree is covered level by level without recursion.
    for (std::size_t i = 0; i < tree.size(); ++i) {
      tree[i]->attached_ = true;
      for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->object());
    }
  }
  // All roots go in one call, so an awake in the first tree already sees objects of the last one
  // as active.
  propagateActive(roots);
  // Listeners run after the awake and enable hooks but before the starts, which wait for the next
  // update pass.
  for (const SceneLoadedListener& listener : sceneLoadedListeners_) listener(scene, load.mode);
  return true;
}

// ---- the frame -------------------------------------------------------------------------

int World::beginFrame(double seconds) {
  RoutineScheduler::setCurrent(&routines_);
  gCurrentWorld = this;
  const int steps = clock_.beginFrame(seconds);
  routines_.beginFrame(clock_.frameCount, clock_.time, clock_.realTime);
  return steps;
}

void World::runFixedUpdate() {
  clock_.inFixedStep = true;
  clock_.fixedTime += Clock::kFixedStep;
  // Starts come first in each pass, so that a waiting behaviour is started before it gets an
  // update of any kind.
  runStarts();
  fixedUpdates_.run([](Behaviour& b) { b.fixedUpdate(); });
  routines_.resumeFixedStep();
  clock_.inFixedStep = false;
}

void World::runUpdate() {
  runStarts();
  updates_.run([](Behaviour& b) { b.update(); });
  routines_.resumeFrame();
  calls_.fireDue(clock_.time);
  // Entries that came due are erased in place, and i moves on only past those that stay. An entry
  // due at 7 fires in the first frame whose time is 7 or more.
  for (std::size_t i = 0; i < timedDestroys_.size();) {
    if (timedDestroys_[i].dueTime > clock_.time) {
      ++i;
      continue;
    }
    // Null if the target is already gone; both casts then give null and nothing is destroyed.
    Entity* target = timedDestroys_[i].target.entity();
    timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    if (auto* object = dynamic_cast<SceneObject*>(target)) destroy(object);
    if (auto* component = dynamic_cast<Component*>(target)) destroy(component);
  }
}

void World::runLateUpdate() {
  runStarts();
  lateUpdates_.run([](Behaviour& b) { b.lateUpdate(); });
}

void World::endFrame() {
  // Destroyed objects go before the end-of-frame routines resume. The second call takes what those
  // routines destroyed.
  processDestroys();
  routines_.resumeEndOfFrame();
  processDestroys();
  std::vector<PendingLoad> loads;
  // Swapped out so that a load requested by a hook during these loads waits for the next endFrame.
  loads.swap(pendingLoads_);
  for (const PendingLoad& load : loads) performLoad(load);
  for (auto& scene : scenes_) scene->compact();
}

void World::dispatchApplicationFocus(bool focused) {
  // The observer hears of the change before any behaviour does.
  if (focusObserver_) focusObserver_(focused);
  // The listeners are gathered first: one may make objects (a pause screen) while the scenes
  // are being walked. Those hear the next change; one switched off meanwhile hears nothing.
  // Focus changes are rare, so the list is not kept between them.
  std::vector<Ref<Behaviour>> listeners;
  forEachObject([&listeners](SceneObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(object.componentAt(i));
      if (behaviour && behaviour->isLive() && behaviour->type().has(Hook::ApplicationFocus)) {
        listeners.emplace_back(behaviour);
      }
    }
  });
  for (const Ref<Behaviour>& listener : listeners) {
    if (Behaviour* behaviour = listener.get(); behaviour && behaviour->isLive()) {
      behaviour->onApplicationFocus(focused);
    }
  }
}

// ---- destruction -----------------------------------------------------------------------

void World::processDestroys() {
  // Hooks run here may destroy more; keep going until nothing is pending.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    // Hooks may append to the queue during the loop; reading the size each time picks those
    // entries up in the same pass.
    for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i) {
      if (auto* component = static_cast<Component*>(pendingComponentDestroys_[i].entity())) {
        destroyComponentNow(*component);
      }
    }
    pendingComponentDestroys_.clear();
    for (std::size_t i = 0; i < pendingObjectDestroys_.size(); ++i) {
      // Null when the object was already freed as part of another object's tree.
      if (auto* object = static_cast<SceneObject*>(pendingObjectDestroys_[i].entity())) {
        destroyNow(*object);
      }
    }
    pendingObjectDestroys_.clear();
  }
}

void World::destroyComponentNow(Component& component) {
  SceneObject& owner = *component.owner_;
  if (component.live_) setLive(component, false);
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) routines_.stopAllOf(*behaviour);
  // A component that never awoke gets no on-destroy.
  if (component.awoken_) component.onDestroyed();
  auto& list = owner.components_;
  // Searched for only now, since the hooks above may have changed the list. Erasing the entry
  // frees the component.
  auto found = std::find_if(list.begin(), list.end(),
                            [&component](const auto& c) { return c.get() == &component; });
  if (found != list.end()) list.erase(found);
}

void World::destroyNow(SceneObject& object) {
  // Detach the tree from the world: everything in it goes dormant with on-disable, then each
  // awoken component gets on-destroy, then the objects are freed bottom-up. The tree is kept
  // in the scratch stack; hooks that run meanwhile only push above it.
  const std::size_t begin = treeScratch_.size();
  gatherTree(object);
  const std::size_t end = treeScratch_.size();
  for (std::size_t i = begin; i < end; ++i) {
    // With the whole tree marked, a hook that calls destroy() without a delay on any of these
    // objects has no effect.
    treeScratch_[i]->destroying_ = true;
    treeScratch_[i]->attached_ = false;
  }
  propagateActive(object);
  for (std::size_t i = begin; i < end; ++i) {
    // Indexing: a hook may still add components to its dying object (they are freed unwoken).
    auto& components = treeScratch_[i]->components_;
    for (std::size_t c = 0; c < components.size(); ++c) {
      Component& component = *components[c];
      if (component.live_) setLive(component, false);
      if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) routines_.stopAllOf(*behaviour);
      if (component.awoken_) {
        // Cleared before the call, so on-destroy cannot run twice for one component.
        component.awoken_ = false;
        component.onDestroyed();
      }
    }
  }
  // Detached only after the hooks, which can still reach the parent.
  object.transform().setParent(nullptr, false);
  // Reverse pre-order frees every descendant before its ancestor.
  for (std::size_t i = end; i-- > begin;) {
    // The loop test compares before it decrements: with begin 3 and end 6 it visits 5, 4 and 3.
    SceneObject* node = treeScratch_[i];
    if (node->scene_) node->scene_->remove(*node);
    delete node;
  }
  treeScratch_.resize(begin);
}

}  // namespace kv
