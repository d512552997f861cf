#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

namespace world_detail {
// Each system type's place in every world's table of systems, given out on first use: a look-up
// is an index, where hashing the type's name cost more than most systems' work.
size_t NewSystemSlot();
template <class T>
size_t SystemSlot() {
  static const size_t slot = NewSystemSlot();
  return slot;
}
}  // namespace world_detail

// Progress of an asynchronous scene load; `isDone` once the scene has been built.
struct SceneLoad {
  std::string name;
  float progress = 0.0f;
  bool isDone = false;
};

// Owns every scene object, runs the frame, loads scenes and copies object templates.
// One world is current at a time (the game's, or a test's).
//
// One frame, in order:
//   input (systems) -> pending Start -> fixed steps at 50 Hz of scaled time (FixedUpdate, then
//   physics) -> pending Start -> Update -> routines that are due -> tweens -> animators ->
//   LateUpdate, then follow rigs and constraints -> render -> end-of-frame waits ->
//   deferred destruction -> a requested scene load.
class World {
 public:
  using Builder = std::function<SceneObject*(World&)>;
  using SceneBuilder = std::function<void(World&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A world made aside (a re-simulation next to the game's own) is not made current and leaves
  // the current clock alone. It keeps its own clock (Time), random generator and WorldLocal
  // values, swapped in while a Scope makes it current; every other world shares one set.
  struct Aside {};
  explicit World(Aside);
  bool isAside() const { return aside_; }
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World& world_;
    World* previous_;
    Time::State stashTime_;
    std::mt19937 stashRandom_;
  };
  // Tears a world made aside down with it current, so its objects' last hooks see their own.
  static void DestroyAside(std::unique_ptr<World> world);

  // The clock as it stood when the frame now running began, with the fixed-step remainder: what
  // a re-simulation of the frames from here starts from.
  struct Clock {
    Time::State time;
    double fixedAccumulator = 0.0;
  };
  const Clock& frameStartClock() const { return frameStart_; }
  // Sets the clock a frame starts from (before the first frame of a world made aside).
  void SetClock(const Clock& clock);

  static World& Current();
  static bool HasCurrent();
  // Which set of WorldLocal values the current world uses: 0, shared by every world not made
  // aside, or the serial of the world made aside.
  static unsigned long LocalSlot();
  // Different for every world made in the process: state kept for one world (a run of the app)
  // can tell when it is looked at from the next.
  unsigned long serial() const { return serial_; }

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Destroy(SceneObject* object, float delaySeconds = 0.0f);
  void Destroy(Behaviour* behaviour);
  void DontDestroyOnLoad(SceneObject& object);
  SceneObject* Find(std::string_view nameOrPath) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // By behaviour type, derived types included, in the order behaviours were added. Kept in an
  // index by type, so a look-up costs the behaviours of the matching types, not the world's.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const { return objects_.size(); }
  std::vector<Transform*>& RootTransforms() { return roots_; }

  // Object templates: a builder registered under a resource path.
  void RegisterTemplate(std::string path, Builder builder);
  bool HasTemplate(std::string_view path) const;
  SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);
  SceneObject* Instantiate(std::string_view path, const glm::vec3& position,
                           const glm::quat& rotation, SceneObject* parent = nullptr);

  // While a build is open, Awake and OnEnable wait until the outermost build closes, so
  // builder code can wire fields first.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { world_.BeginBuild(); }
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // Scenes are built by code registered under a name.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  void LoadScene(std::string name);  // at the end of this frame
  std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string name);
  void LoadSceneNow(const std::string& name);  // for boot and tests
  const std::string& activeSceneName() const { return activeScene_; }
  // Hears the name of each scene once it has been built (for traces).
  using SceneObserver = std::function<void(const std::string& name)>;
  void SetSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }

  // Runs one frame that lasted `unscaledDelta` seconds of real time.
  void Frame(float unscaledDelta);
  void SetApplicationPaused(bool paused);
  // True while the world itself is being torn down (its destructor runs).
  bool isShuttingDown() const { return shuttingDown_; }

  // Systems are created on first use and live as long as the world.
  template <class T>
  T& GetSystem();
  template <class T>
  T* FindSystem() const;

  // Routines (used through Behaviour).
  void StartRoutine(Behaviour& owner, std::string name, Routine routine);
  void StopRoutines(const Behaviour& owner, std::string_view name);
  void StopAllRoutines(const Behaviour& owner);
  bool IsRoutineRunning(const Behaviour& owner, std::string_view name) const;
  size_t routineCount() const;

  // Hierarchy bookkeeping (used by SceneObject and Transform).
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  void OnHierarchyActiveMaybeChanged(SceneObject& object, bool wasActive);
  void RefreshActive(SceneObject& object);
  void RegisterBehaviour(Behaviour& behaviour);
  void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);

 private:
  struct RoutineEntry {
    Behaviour* owner;
    std::string name;
    Routine routine;
    bool dead = false;
  };
  struct TypeQuery;
  // Live behaviours of one exact (most derived) type, in the order they were added; removed
  // ones leave a gap until the next compaction.
  struct TypeList {
    std::vector<Behaviour*> items;
    size_t dead = 0;
    std::vector<TypeQuery*> untested;  // queries not yet matched against this type
  };
  // The exact types a looked-up type matches (itself and what derives from it).
  struct TypeQuery {
    bool (*matches)(Behaviour*) = nullptr;
    std::vector<TypeList*> lists;
  };
  template <class T>
  const TypeQuery& QueryFor() const;
  void MatchTypes(TypeQuery& query) const;
  static bool Eligible(const Behaviour* b, bool includeInactive);
  void IndexBehaviour(Behaviour& b);
  void UnindexBehaviour(Behaviour& b);
  void CompactTypeLists();

  struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
  };

  void RequestActivate(Behaviour& b);
  void Activate(Behaviour& b);
  void Deactivate(Behaviour& b, bool stopRoutines);
  void RunStarts();
  void TickRoutines(bool endOfFrame);
  void SweepRoutines();
  void ProcessDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyNow(Behaviour& behaviour);
  void CompactBehaviours();
  void FinishPendingLoad();
  template <class Fn>
  void ForEachUpdating(unsigned char hook, Fn&& fn);
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  static void Invoke(Behaviour& b, void (Behaviour::*hook)());

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Behaviour*> behaviours_;
  size_t deadBehaviours_ = 0;
  std::vector<Behaviour*> ticking_;  // those of behaviours_ with a per-frame hook of their own
  mutable std::unordered_map<std::type_index, TypeList> byType_;  // by exact type
  mutable std::unordered_map<std::type_index, TypeQuery> queries_;
  bool typeListsDirty_ = false;
  std::vector<Behaviour*> pendingActivate_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Behaviour>> behaviourDestroyQueue_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  bool routinesDirty_ = false;
  int buildDepth_ = 0;
  bool shuttingDown_ = false;
  double fixedAccumulator_ = 0.0;

  std::unordered_map<std::string, Builder> templates_;
  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> pendingAsync_;
  SceneObserver sceneObserver_;

  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemsBySlot_;  // by world_detail::SystemSlot<T>()

  World* previous_ = nullptr;
  unsigned long serial_ = 0;
  bool aside_ = false;
  Clock frameStart_;
  // A world made aside keeps these while it is not current.
  Time::State asideTime_;
  std::mt19937 asideRandom_;
};

template <class T>
const World::TypeQuery& World::QueryFor() const {
  auto [it, made] = queries_.try_emplace(std::type_index(typeid(T)));
  if (made) {
    it->second.matches = [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; };
    MatchTypes(it->second);
  }
  return it->second;
}

inline bool World::Eligible(const Behaviour* b, bool includeInactive) {
  return b != nullptr && !b->destroying_ && (includeInactive || b->owner_->activeInHierarchy());
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  // The first eligible one of each matching type; of those, the one added first.
  Behaviour* best = nullptr;
  for (const TypeList* list : QueryFor<T>().lists) {
    for (Behaviour* b : list->items) {
      if (!Eligible(b, includeInactive)) continue;
      if (best == nullptr || b->slot_ < best->slot_) best = b;
      break;
    }
  }
  return best != nullptr ? dynamic_cast<T*>(best) : nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  const TypeQuery& query = QueryFor<T>();
  std::vector<Behaviour*> found;
  for (const TypeList* list : query.lists) {
    for (Behaviour* b : list->items) {
      if (Eligible(b, includeInactive)) found.push_back(b);
    }
  }
  if (query.lists.size() > 1) {
    std::sort(found.begin(), found.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->slot_ < b->slot_; });
  }
  std::vector<T*> typed;
  typed.reserve(found.size());
  for (Behaviour* b : found) typed.push_back(dynamic_cast<T*>(b));
  return typed;
}

template <class T>
T& World::GetSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  const size_t slot = world_detail::SystemSlot<T>();
  if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
  systemsBySlot_[slot] = system.get();
  systems_.push_back(std::move(system));
  return ref;
}

template <class T>
T* World::FindSystem() const {
  const size_t slot = world_detail::SystemSlot<T>();
  return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
}

// Short forms for game code, on the current world.
inline void Destroy(SceneObject* object, float delaySeconds = 0.0f) {
  World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Behaviour* behaviour) {
  World::Current().Destroy(behaviour);
}
inline SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr) {
  return World::Current().Instantiate(path, parent);
}

}  // namespace engine
