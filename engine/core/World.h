#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/CallScheduler.h"
#include "engine/core/HookList.h"
#include "engine/core/Name.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kv {

enum class SceneLoadMode { Single, Additive };

// Builds the objects of a named scene into `scene` (objects made with createObjectIn, not
// yet live). Returns false when the scene cannot be loaded; it then stays empty.
using SceneLoader = std::function<bool(World& world, Scene& scene)>;
// Hears each scene that has been loaded and gone live, and whether it replaced the others.
using SceneLoadedListener = std::function<void(Scene& scene, SceneLoadMode mode)>;

// The runtime's objects, scenes, clocks, routines and scheduled calls, and the passes of one
// frame. Exactly one world is current at a time; the engine's free functions act on it.
//
// Changes during a pass: additions (new components, newly enabled behaviours, new routines)
// join from the next pass; removals (disable, deactivate, stop) take effect at once.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static bool hasCurrent();

  Clock& clock() { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  CallScheduler& calls() { return calls_; }

  // ---- objects -------------------------------------------------------------------------
  // A new, active, empty object at the origin of the active scene.
  SceneObject* createObject(Name name);
  // An object under construction in `scene` (for loaders): not live until the scene is
  // activated with activateLoadedObjects.
  SceneObject* createObjectIn(Scene& scene, Name name);
  // A template object: never live, only copied.
  SceneObject* createTemplateObject(Name name);
  // Destroys a template tree built with createTemplateObject (resource caches unloading).
  void destroyTemplate(SceneObject* root);
  // For loaders: a copy of `original`'s tree that is not live, keeping its names. As a
  // template it joins the templates; otherwise adoptIntoScene gives it a scene.
  SceneObject* copyForLoading(const SceneObject& original, bool asTemplate);
  void adoptIntoScene(SceneObject& root, Scene& scene);
  // Frees a tree that never went live (a scene that was built only to be checked).
  void discardUnattached(SceneObject* root);

  // Copies `original` (a template or a live object) with its whole tree. The copy is named
  // "<name>(Clone)", references into the original's own tree point into the copy, and it
  // joins `parent`'s scene or the active scene.
  SceneObject* instantiate(const SceneObject& original);
  SceneObject* instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  SceneObject* instantiate(const SceneObject& original, Transform* parent,
                           bool keepWorldPose = false);

  // Destroy takes effect at the end of the frame (or after `delay` seconds of scaled time).
  void destroy(SceneObject* object, float delay = 0.0f);
  void destroy(Component* component, float delay = 0.0f);
  // Moves a root object (and its tree) to the scene that survives single loads.
  void dontDestroyOnLoad(SceneObject& object);

  // ---- lookups (active objects only; scene load order, then creation order) -----------
  SceneObject* find(Name name) const;
  // "A/B/C": a root object named A, then children by name; like every lookup here it only
  // returns an active object (Transform::find is the one that also finds inactive ones).
  SceneObject* findPath(std::string_view path) const;
  SceneObject* findWithTag(Name tag) const;
  void findAllWithTag(Name tag, std::vector<SceneObject*>& out) const;
  template <class T>
  T* findObjectOfType() const;
  template <class T>
  void findObjectsOfType(std::vector<T*>& out) const;
  // Every object of every loaded scene (active or not), in lookup order.
  template <class Visit>
  void forEachObject(Visit&& visit) const;

  // ---- scenes --------------------------------------------------------------------------
  void setSceneLoader(Name sceneName, SceneLoader loader);
  void setDefaultSceneLoader(std::function<bool(World&, Scene&)> loader);
  void setBuildScenes(std::vector<Name> scenes);
  const std::vector<Name>& buildScenes() const { return buildScenes_; }
  int buildIndexOf(Name sceneName) const;
  // Requested loads happen at the end of the frame; loadSceneNow is for start-up and tests.
  // A scene that cannot be loaded is reported and leaves the loaded scenes as they are.
  void loadScene(Name sceneName, SceneLoadMode mode = SceneLoadMode::Single);
  void loadScene(int buildIndex, SceneLoadMode mode = SceneLoadMode::Single);
  // False when the scene could not be loaded.
  bool loadSceneNow(Name sceneName, SceneLoadMode mode = SceneLoadMode::Single);
  void reloadActiveScene();
  // Whether a load of the scene was requested this frame and waits for its end.
  bool isLoadPending(Name sceneName) const;
  Scene* activeScene() const { return activeScene_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* findScene(Name name) const;
  void addSceneLoadedListener(SceneLoadedListener listener);

  // ---- the frame -----------------------------------------------------------------------
  // Begins a frame that took `seconds`; returns the number of fixed steps to run.
  int beginFrame(double seconds);
  void runFixedUpdate();  // fixed updates, then routines waiting for a physics step
  void runUpdate();       // updates, routines, scheduled calls
  void runLateUpdate();   // late updates
  void endFrame();        // destroys, end-of-frame routines, scene loads
  void dispatchApplicationFocus(bool focused);
  // Hears every focus change dispatched from now on, before the behaviours do (a recording of
  // the session); empty: nobody does.
  void setApplicationFocusObserver(std::function<void(bool focused)> observer) {
    focusObserver_ = std::move(observer);
  }

  // Unloads every scene, the surviving objects too, running their hooks (shutting down).
  void unloadAll();

  // Number of live scene objects and components (tests and benchmarks).
  std::size_t objectCount() const;

  // ---- used by the runtime's own classes ----------------------------------------------
  void attachComponent(SceneObject& object, Component& component);
  void componentEnabledChanged(Component& component);
  void propagateActive(SceneObject& root);
  // The same for several trees at once: all of them take their new state before any hook runs.
  void propagateActive(std::span<SceneObject* const> roots);
  void behaviourLive(Behaviour& behaviour);
  void behaviourDormant(Behaviour& behaviour);
  void moveToScene(SceneObject& root, Scene& scene);

 private:
  struct PendingLoad {
    Name name;
    SceneLoadMode mode;
  };
  struct TimedDestroy {
    RefBase target;
    double dueTime;
  };

  SceneObject* newObject(Name name);
  SceneObject* cloneTree(const SceneObject& original, SceneObject* parentCopy);
  void remapClonedReferences();
  void registerTree(SceneObject& root, Scene& scene);
  void activateTree(SceneObject& root);
  // Appends `root` and its descendants to treeScratch_ in hierarchy order.
  void gatherTree(SceneObject& root);
  void setLive(Component& component, bool live);
  void runStarts();
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& component);
  void processDestroys();
  bool performLoad(const PendingLoad& load);
  std::unordered_set<Name> scenesNotLoaded_;
  // Destroys the scene's root objects; false when it held none.
  bool unloadScene(Scene& scene);
  // Destroys every object of scenes_[first...] and drops those scenes (but the first one,
  // which survives single loads).
  void unloadScenesFrom(std::size_t first);
  Name cloneName(Name original);
  Scene& persistentScene();
  Scene& ensureActiveScene();

  Clock clock_;
  RoutineScheduler routines_;
  CallScheduler calls_;
  HookList fixedUpdates_{0};
  HookList updates_{1};
  HookList lateUpdates_{2};
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Behaviour>> startScratch_;

  std::vector<std::unique_ptr<Scene>> scenes_;  // load order; [0] survives single loads
  Scene* activeScene_ = nullptr;
  std::vector<Name> buildScenes_;
  std::unordered_map<Name, SceneLoader> sceneLoaders_;
  std::function<bool(World&, Scene&)> defaultSceneLoader_;
  std::vector<SceneLoadedListener> sceneLoadedListeners_;
  std::function<void(bool focused)> focusObserver_;
  std::vector<PendingLoad> pendingLoads_;

  std::vector<RefBase> pendingObjectDestroys_;
  std::vector<RefBase> pendingComponentDestroys_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<SceneObject*> treeScratch_;
  std::vector<SceneObject*> changedScratch_;
  std::vector<SceneObject*> templates_;
  std::vector<std::pair<Entity*, Entity*>> cloneMap_;  // original -> copy, during instantiate
  std::unordered_map<Name, Name> cloneNames_;
  int activationDepth_ = 0;
};

template <class Visit>
void World::forEachObject(Visit&& visit) const {
  for (const auto& scene : scenes_) scene->forEachObject(visit);
}

template <class T>
T* World::findObjectOfType() const {
  for (const auto& scene : scenes_) {
    for (SceneObject* object : scene->objects_) {
      if (!object || !object->activeInHierarchy()) continue;
      if (T* found = object->getComponent<T>()) return found;
    }
  }
  return nullptr;
}

template <class T>
void World::findObjectsOfType(std::vector<T*>& out) const {
  forEachObject([&out](SceneObject& object) {
    if (object.activeInHierarchy()) object.getComponents(out);
  });
}

}  // namespace kv
