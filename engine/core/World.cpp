/*
 * Owns the scene objects, behaviours, systems and routines of one world and drives them through a
 * frame. Frame advances the shared clock, then runs input, starts, fixed steps, updates, routines,
 * tweens, late updates and rendering in a set order, and leaves destruction, scene loads and list
 * compaction to the end. Hooks may create, stop or destroy things at almost any point, so removals
 * mostly mark or null entries that are cleaned up later. One world is current at a time; a world
 * made aside keeps its own clock and random generator, which Scope swaps in.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldLocal.h"

namespace engine {

// Only uniqueness matters here, so relaxed ordering is enough.
size_t world_detail::NewSystemSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
namespace {

World* gCurrent = nullptr;
// Incremented before use, so serials begin at 1 and 0 stays free for LocalSlot.
unsigned long gWorldsMade = 0;
// With a fixed step of 0.02 s, a frame simulates at most 0.16 s; a longer stall loses the rest.
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr float kAsyncProgressStep = 0.3f;

// Puts a parent before its children; DestroyNow walks the list backwards to free children first.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// Becomes current at once and resets the shared clock, holds included. The world that was current
// is remembered for the destructor.
World::World() : previous_(gCurrent), serial_(++gWorldsMade) {
  gCurrent = this;
  Time::Reset();
}

// Neither becomes current nor touches the running clock. The generator gets a fixed seed, so each
// such world starts from the same random sequence.
World::World(Aside) : serial_(++gWorldsMade), aside_(true), asideRandom_(Random::Generator()) {
  asideRandom_.seed(12345u);
}

World::Scope::Scope(World& world) : world_(world), previous_(gCurrent) {
  // Already current, so its clock is the one running and there is nothing to swap. The destructor
  // makes the same test to stay paired.
  if (previous_ == &world_) return;
  if (world_.aside_) {
    // The clock and generator now running belong to the world being left.
    stashTime_ = Time::Save();
    Time::Restore(world_.asideTime_);
    stashRandom_ = Random::Generator();
    Random::Generator() = world_.asideRandom_;
  }
  gCurrent = &world_;
}

World::Scope::~Scope() {
  if (previous_ == &world_) return;
  if (world_.aside_) {
    // The world's progress must be saved before the stashed clock and generator overwrite it.
    world_.asideTime_ = Time::Save();
    world_.asideRandom_ = Random::Generator();
    Time::Restore(stashTime_);
    Random::Generator() = stashRandom_;
  }
  gCurrent = previous_;
}

// Runs the destructor with the world's own clock and generator in place, since its OnDestroy hooks
// may read them. Everything is put back afterwards, including gCurrent, which the destructor
// changes.
void World::DestroyAside(std::unique_ptr<World> world) {
  if (!world) return;
  World* previous = gCurrent;
  const Time::State time = Time::Save();
  const std::mt19937 random = Random::Generator();
  Time::Restore(world->asideTime_);
  Random::Generator() = world->asideRandom_;
  gCurrent = world.get();
  world.reset();
  Time::Restore(time);
  Random::Generator() = random;
  gCurrent = previous;
}

void World::SetClock(const Clock& clock) {
  fixedAccumulator_ = clock.fixedAccumulator;
  // While an aside world is not current, the running clock belongs to another world, so the new
  // time goes into its stored copy.
  if (aside_ && gCurrent != this) {
    asideTime_ = clock.time;
  } else {
    Time::Restore(clock.time);
  }
}

World::~World() {
  shuttingDown_ = true;
  // Everything is torn down with its callbacks, persistent objects included.
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  // Objects go first, while routines and systems still exist for their hooks. The slot table is
  // emptied before the systems it refers to, and those are removed last made first.
  routines_.clear();
  systemsBySlot_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // World-local values go only after the hooks and systems that might still use them.
  if (aside_) WorldLocalBase::ForgetWorld(serial_);
  // Another world may have become current since; then it stays so.
  if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
  assert(gCurrent != nullptr && "no world is current");
  return *gCurrent;
}

bool World::HasCurrent() {
  return gCurrent != nullptr;
}

// Worlds not made aside share slot 0, also used when no world is current; an aside world uses its
// serial, which is at least 1.
unsigned long World::LocalSlot() {
  return gCurrent != nullptr && gCurrent->aside_ ? gCurrent->serial_ : 0;
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  // The object knows its index in objects_, so DestroyNow can remove it without a search.
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(object));
  // Every object starts as a root, because SetParent expects to find it there when it detaches it.
  roots_.push_back(&ref.transform());
  if (parent != nullptr) ref.transform().SetParent(&parent->transform(), false);
  return ref;
}

void World::AddRoot(SceneObject& object) {
  roots_.push_back(&object.transform());
}

void World::RemoveRoot(SceneObject& object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &object.transform()), roots_.end());
}

// Only marks and queues the object; it is freed in ProcessDestroys. A delay counts in scaled game
// time, so it stands still while the time scale is 0.
void World::Destroy(SceneObject* object, float delaySeconds) {
  if (object == nullptr || object->destroying_) return;
  if (delaySeconds > 0.0f) {
    timedDestroys_.push_back({Ref<SceneObject>(object), Time::time + delaySeconds});
    return;
  }
  object->destroying_ = true;
  object->NoteTreeChanged();
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Behaviour* behaviour) {
  if (behaviour == nullptr || behaviour->destroying_) return;
  behaviour->destroying_ = true;
  if (behaviour->owner_ != nullptr) behaviour->owner_->NoteTreeChanged();
  behaviourDestroyQueue_.emplace_back(behaviour);
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // Only whole trees survive a load, so the object becomes a root.
  if (object.transform().parent() != nullptr) object.transform().SetParent(nullptr, true);
  // LoadSceneNow looks at this flag on roots only.
  object.persistent_ = true;
}

// A plain name is matched against each active root and then anything below it. With a slash, the
// first segment must be a root: "a/b" looks for b directly under a root named a. If the first
// match in a tree is inactive, the search goes on with the next root.
SceneObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (Transform* root : roots_) {
    SceneObject& object = root->gameObject();
    if (!object.activeInHierarchy() || object.destroying_) continue;
    if (slash == std::string_view::npos) {
      if (object.name() == head) return &object;
      Transform* found = root->FindDeep(head);
      if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
    } else if (object.name() == head) {
      Transform* found = root->Find(nameOrPath.substr(slash + 1));
      if (found != nullptr && found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
  }
  return nullptr;
}

// Searches in the order of objects_, which is not creation order once an object has been
// destroyed, since the last one then fills the gap.
SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->activeInHierarchy() && !object->destroying_ && object->CompareTag(tag)) {
      return object.get();
    }
  }
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_) {
    if (object->activeInHierarchy() && !object->destroying_ && object->CompareTag(tag)) {
      found.push_back(object.get());
    }
  }
  return found;
}

// ---------------------------------------------------------------- templates

void World::RegisterTemplate(std::string path, Builder builder) {
  templates_[std::move(path)] = std::move(builder);
}

bool World::HasTemplate(std::string_view path) const {
  return templates_.find(std::string(path)) != templates_.end();
}

SceneObject* World::Instantiate(std::string_view path, SceneObject* parent) {
  const auto it = templates_.find(std::string(path));
  if (it == templates_.end()) {
    Log::Error("Object template not found: " + std::string(path));
    return nullptr;
  }
  // Activation waits until the scope ends, so Awake runs with the whole tree built and the parent
  // set.
  BuildScope scope(*this);
  SceneObject* root = it->second(*this);
  if (root != nullptr && parent != nullptr)
    root->transform().SetParent(&parent->transform(), false);
  return root;
}

SceneObject* World::Instantiate(std::string_view path, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
  // This outer scope keeps the inner Instantiate from activating anything, so Awake already sees
  // the final position and rotation.
  BuildScope scope(*this);
  SceneObject* root = Instantiate(path, parent);
  if (root != nullptr) {
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  }
  return root;
}

// ---------------------------------------------------------------- lifecycle

void World::RegisterBehaviour(Behaviour& b) {
  b.slot_ = behaviours_.size();
  behaviours_.push_back(&b);
  // Only behaviours with some per-frame hook enter ticking_, which keeps the frame walks short.
  if (b.ticks_ != 0) {
    b.tickSlot_ = ticking_.size();
    ticking_.push_back(&b);
  }
  IndexBehaviour(b);
  if (b.owner_->activeInHierarchy()) RequestActivate(b);
}

// Inside a build, activation is put off until the outermost EndBuild.
void World::RequestActivate(Behaviour& b) {
  if (buildDepth_ > 0) {
    pendingActivate_.push_back(&b);
    return;
  }
  Activate(b);
}

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Awake may add behaviours or copy templates: walk by index over a growing list.
  std::vector<Behaviour*> pending;
  pending.swap(pendingActivate_);
  for (size_t i = 0; i < pending.size(); ++i) {
    Behaviour* b = pending[i];
    // Checked again, as an earlier Awake in this list may have destroyed or deactivated this one.
    if (!b->destroying_ && b->owner_->activeInHierarchy()) Activate(*b);
  }
}

// A std::exception from one hook is logged and ends there, so the remaining behaviours still run.
void World::Invoke(Behaviour& b, void (Behaviour::*hook)()) {
  try {
    (b.*hook)();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

// Awake runs once, even for a disabled behaviour. Each flag is set before its hook is called, so a
// hook that leads back here does not run it twice.
void World::Activate(Behaviour& b) {
  if (!b.awakened_) {
    b.awakened_ = true;
    Invoke(b, &Behaviour::Awake);
  }
  // Tested after Awake because Awake may disable or destroy the behaviour, or have already caused
  // it to be enabled.
  if (!b.enabled_ || b.enableCalled_ || b.destroying_ || !b.owner_->activeInHierarchy()) return;
  b.enableCalled_ = true;
  Invoke(b, &Behaviour::OnEnable);
  // Start waits for RunStarts; the flag keeps repeated enabling from queueing it twice.
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
}

// OnDisable is called only to match an earlier OnEnable. Routines stop when the object goes
// inactive or is destroyed, but go on when just the behaviour is disabled.
void World::Deactivate(Behaviour& b, bool stopRoutines) {
  if (b.enableCalled_) {
    b.enableCalled_ = false;
    Invoke(b, &Behaviour::OnDisable);
  }
  if (stopRoutines) StopAllRoutines(b);
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  // On an inactive object nothing happens now; Activate reads enabled_ when the object becomes
  // active.
  if (!b.owner_->activeInHierarchy()) return;
  if (enabled) {
    RequestActivate(b);
  } else {
    Deactivate(b, false);
  }
}

void World::RefreshActive(SceneObject& object) {
  const Transform* parent = object.transform().parent();
  const bool active =
      object.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  // Descendants depend on this value alone, so if it has not changed the subtree needs no visit.
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  const size_t count = object.behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (active) {
      RequestActivate(b);
    } else {
      Deactivate(b, true);
    }
  }
  // Copy: a hook may re-parent children.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) RefreshActive(child->gameObject());
}

void World::OnHierarchyActiveMaybeChanged(SceneObject& object, bool /*wasActive*/) {
  RefreshActive(object);
}

void World::RunStarts() {
  // A Start may enable further behaviours, which land in the emptied startQueue_ and are handled
  // by the next round.
  while (!startQueue_.empty()) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(startQueue_);
    for (Ref<Behaviour>& ref : queue) {
      Behaviour* b = ref.get();
      if (b == nullptr) continue;
      // Cleared even when Start is skipped, so that a behaviour disabled meanwhile is queued again
      // when next enabled.
      b->startQueued_ = false;
      if (b->started_ || !b->enableCalled_ || b->destroying_) continue;
      b->started_ = true;
      Invoke(*b, &Behaviour::Start);
    }
  }
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
  // By index: a hook (a contact handler, a tween callback) may create a system.
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

template <class Fn>
void World::ForEachUpdating(unsigned char hook, Fn&& fn) {
  // Behaviours added during the walk join the next walk.
  const size_t count = ticking_.size();
  // The fixed count stays in range because removed behaviours leave a null behind until
  // CompactBehaviours runs at the end of the frame.
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = ticking_[i];
    if (b != nullptr && (b->ticks_ & hook) != 0 && b->started_ && b->enableCalled_ &&
        !b->destroying_) {
      fn(*b);
    }
  }
}

// ---------------------------------------------------------------- frame

void World::Frame(float unscaledDelta) {
  unscaledDelta = std::max(unscaledDelta, 0.0f);
  // Taken before anything changes, so it holds the clock and accumulator as they were before this
  // frame.
  frameStart_ = {Time::Save(), fixedAccumulator_};
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDelta;
  // Comes before deltaTime is computed, so an expired hold no longer affects this frame. It
  // compares with the time before this frame's delta: a hold until 1.0 survives a frame that
  // begins at 0.99 and ends with the next.
  TimeScale::Tick();
  Time::deltaTime = unscaledDelta * Time::timeScale * Time::speedFactor;
  Time::unscaledTime += unscaledDelta;
  Time::time += Time::deltaTime;

  ForEachSystem([&](System& s) { s.OnInput(); });
  RunStarts();

  // Unused time carries over: 0.05 s with a step of 0.02 s runs two steps and leaves 0.01 s for
  // the next frame.
  fixedAccumulator_ += Time::deltaTime;
  int steps = 0;
  const double fixedDt = Time::fixedDeltaTime;
  // The small tolerance keeps rounding from pushing a step that is just due into the next frame.
  while (fixedAccumulator_ + 1e-7 >= fixedDt && steps < kMaxFixedStepsPerFrame) {
    Time::inFixedStep = true;
    ForEachUpdating(behaviour_detail::kTickFixed,
                    [](Behaviour& b) { Invoke(b, &Behaviour::FixedUpdate); });
    ForEachSystem([&](System& s) { s.OnFixedStep(Time::fixedDeltaTime); });
    Time::inFixedStep = false;
    fixedAccumulator_ -= fixedDt;
    ++steps;
    // What a step created gets its Start before the next step, and so takes part in it.
    RunStarts();
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // no spiral after a stall

  RunStarts();
  ForEachUpdating(behaviour_detail::kTickUpdate,
                  [](Behaviour& b) { Invoke(b, &Behaviour::Update); });
  TickRoutines(false);
  ForEachSystem([&](System& s) { s.OnTweens(); });
  ForEachSystem([&](System& s) { s.OnAnimate(); });
  ForEachUpdating(behaviour_detail::kTickLate,
                  [](Behaviour& b) { Invoke(b, &Behaviour::LateUpdate); });
  ForEachSystem([&](System& s) { s.OnLateUpdate(); });
  ForEachSystem([&](System& s) { s.OnRender(); });
  TickRoutines(true);
  ForEachSystem([&](System& s) { s.OnEndOfFrame(); });

  // Destroys come before the load, so the old scene's queue is settled first. Compaction comes
  // last, when no walk over the lists is in progress and the load has added its own nulls.
  ProcessDestroys();
  FinishPendingLoad();
  CompactBehaviours();
}

// Reaches every awakened behaviour, disabled ones included. The hook takes an argument, so it
// cannot go through Invoke and has its own catch.
void World::SetApplicationPaused(bool paused) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b == nullptr || !b->awakened_ || b->destroying_) continue;
    try {
      b->OnApplicationPause(paused);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  ForEachSystem([&](System& s) { s.OnApplicationPause(paused); });
}

// ---------------------------------------------------------------- routines

void World::StartRoutine(Behaviour& owner, std::string name, Routine routine) {
  if (!routine.valid()) return;
  if (!owner.owner_->activeInHierarchy() || owner.destroying_) {
    Log::Error("Routine '" + name + "' not started: object '" + owner.owner_->name() +
               "' is inactive");
    return;
  }
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{&owner, std::move(name), {}});
  entry->routine = std::move(routine);
  RoutineEntry& ref = *entry;
  // Stored before Begin runs, so that its first stretch of code can already find or stop the
  // routine by name.
  routines_.push_back(std::move(entry));
  // True means it finished at once; the entry is only marked, and a later sweep frees it.
  if (ref.routine.Begin()) {
    ref.dead = true;
    routinesDirty_ = true;
  }
}

// Marks without freeing, since the routine being stopped may be the one now running.
void World::StopRoutines(const Behaviour& owner, std::string_view name) {
  for (auto& entry : routines_) {
    if (entry->owner == &owner && entry->name == name && !entry->dead) {
      entry->dead = true;
      routinesDirty_ = true;
    }
  }
}

void World::StopAllRoutines(const Behaviour& owner) {
  for (auto& entry : routines_) {
    if (entry->owner == &owner && !entry->dead) {
      entry->dead = true;
      routinesDirty_ = true;
    }
  }
}

bool World::IsRoutineRunning(const Behaviour& owner, std::string_view name) const {
  for (const auto& entry : routines_) {
    if (entry->owner == &owner && entry->name == name && !entry->dead) return true;
  }
  return false;
}

size_t World::routineCount() const {
  size_t count = 0;
  for (const auto& entry : routines_) count += entry->dead ? 0 : 1;
  return count;
}

void World::TickRoutines(bool endOfFrame) {
  // Entries are stable (heap cells): a routine may start or stop others while it runs.
  const size_t count = routines_.size();
  // Routines started during the walk wait for the next tick. The list must not be swept inside the
  // loop, or count would reach past its end.
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry* entry = routines_[i].get();
    if (entry->dead) continue;
    if (entry->routine.Tick(endOfFrame)) {
      entry->dead = true;
      routinesDirty_ = true;
    }
  }
  SweepRoutines();
}

void World::SweepRoutines() {
  if (!routinesDirty_) return;
  // Reset before anything is freed, so a stop made by a destructor asks for another sweep.
  routinesDirty_ = false;
  // Take dead entries out first; freeing their frames may run destructors that touch routines_.
  std::vector<std::unique_ptr<RoutineEntry>> dead;
  // The stable partition keeps the survivors in the order they were started.
  auto keep = std::stable_partition(routines_.begin(), routines_.end(),
                                    [](const auto& e) { return !e->dead; });
  std::move(keep, routines_.end(), std::back_inserter(dead));
  routines_.erase(keep, routines_.end());
}

// ---------------------------------------------------------------- destruction

void World::ProcessDestroys() {
  // The index moves on only when nothing was erased, since an erase brings the next entry to the
  // same place. Due objects join the queue that is emptied below.
  for (size_t i = 0; i < timedDestroys_.size();) {
    if (!timedDestroys_[i].object) {
      timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
    } else if (Time::time >= timedDestroys_[i].due) {
      Destroy(timedDestroys_[i].object.get());
      timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more: repeat until nothing is queued.
  while (!destroyQueue_.empty() || !behaviourDestroyQueue_.empty()) {
    std::vector<Ref<Behaviour>> behaviours;
    // The batch is taken out first, so hooks can add to the member queue while the batch is
    // walked.
    behaviours.swap(behaviourDestroyQueue_);
    for (auto& ref : behaviours) {
      // An earlier destroy in the batch may already have taken this one along.
      if (ref) DestroyNow(*ref);
    }
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      if (ref) DestroyNow(*ref);
    }
  }
  SweepRoutines();
}

void World::DestroyNow(Behaviour& b) {
  b.destroying_ = true;
  b.owner_->NoteTreeChanged();
  Deactivate(b, true);
  if (b.awakened_) Invoke(b, &Behaviour::OnDestroy);
  // Frames of its routines go while it still exists: their locals may refer to it.
  SweepRoutines();
  // Nulled, not erased, so the slots of other behaviours and any walk by index stay valid.
  behaviours_[b.slot_] = nullptr;
  ++deadBehaviours_;
  UnindexBehaviour(b);
  auto& list = b.owner_->behaviours_;
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &b; });
  if (it != list.end()) {
    // Taken out of the owner's list before its destructor runs, so the list is already in order by
    // then.
    std::unique_ptr<Behaviour> doomed = std::move(*it);
    list.erase(it);
  }
}

// Works in passes: the whole subtree is disabled, then told OnDestroy, then freed. During
// OnDestroy every part of the tree as first collected therefore still exists, though already
// disabled.
void World::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  object.NoteTreeChanged();
  // Refs, because a hook may free some of these before they are looked at again.
  std::vector<Ref<SceneObject>> told(subtree.begin(), subtree.end());
  for (SceneObject* o : subtree) {
    o->destroying_ = true;
    // By index: OnDisable may add behaviours, which then go the same way.
    for (size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      b.destroying_ = true;
      Deactivate(b, true);
    }
  }
  for (SceneObject* o : subtree) {
    for (size_t i = 0; i < o->behaviours_.size(); ++i) {
      Behaviour& b = *o->behaviours_[i];
      if (b.awakened_) Invoke(b, &Behaviour::OnDestroy);
      StopAllRoutines(b);
    }
  }
  SweepRoutines();
  // OnDestroy hooks may have destroyed or re-parented parts of the tree; start again from what
  // is still below the object.
  object.transform().DetachFromParent();
  subtree.clear();
  CollectSubtree(object, subtree);
  // Parts a hook moved out were already told they are destroyed: they go too, with what is now
  // below them.
  for (const Ref<SceneObject>& ref : told) {
    SceneObject* o = ref.get();
    if (o == nullptr || o->transform().IsChildOf(object.transform())) continue;
    // Skips an object already collected below another part that was moved out.
    if (std::find(subtree.begin(), subtree.end(), o) != subtree.end()) continue;
    o->transform().DetachFromParent();
    CollectSubtree(*o, subtree);
  }
  // Backwards, so children are freed before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    for (auto& b : o->behaviours_) {
      behaviours_[b->slot_] = nullptr;
      ++deadBehaviours_;
      UnindexBehaviour(*b);
    }
    o->behaviours_.clear();
    o->transform().children_.clear();
    const size_t slot = o->slot_;
    std::unique_ptr<SceneObject> doomed = std::move(objects_[slot]);
    // The last object fills the gap: with five objects, removing slot 1 moves the one from slot 4
    // there and updates its slot_. The doomed object is freed only at the end of the pass, when
    // objects_ is consistent again.
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
  }
}

void World::CompactBehaviours() {
  CompactTypeLists();
  // Covers ticking_ as well, since each null put there comes with a counted dead behaviour.
  if (deadBehaviours_ == 0) return;
  size_t out = 0;
  for (Behaviour* b : behaviours_) {
    if (b == nullptr) continue;
    // Moves live entries forward and rewrites their slots, keeping their order, which is also the
    // order hooks run in.
    b->slot_ = out;
    behaviours_[out++] = b;
  }
  behaviours_.resize(out);
  deadBehaviours_ = 0;
  out = 0;
  for (Behaviour* b : ticking_) {
    if (b == nullptr) continue;
    b->tickSlot_ = out;
    ticking_[out++] = b;
  }
  ticking_.resize(out);
}

// ---------------------------------------------------------------- look-up by type

void World::IndexBehaviour(Behaviour& b) {
  // typeid gives the most derived type only once the object is fully constructed, so registration
  // must come after that.
  const auto [it, made] = byType_.try_emplace(std::type_index(typeid(b)));
  TypeList& list = it->second;
  if (made) {
    // A type seen for the first time has not been tested against the queries that already exist.
    for (auto& [type, query] : queries_) list.untested.push_back(&query);
  }
  // Whether this type matches a query is known once one behaviour of it exists.
  for (TypeQuery* query : list.untested) {
    if (query->matches(&b)) query->lists.push_back(&list);
  }
  list.untested.clear();
  b.typeList_ = &list;
  b.typeSlot_ = list.items.size();
  list.items.push_back(&b);
}

void World::UnindexBehaviour(Behaviour& b) {
  if (b.ticks_ != 0) {
    ticking_[b.tickSlot_] = nullptr;  // compacted with behaviours_
  }
  auto* list = static_cast<TypeList*>(b.typeList_);
  if (list == nullptr) return;
  // Left as a null until CompactTypeLists, so the slots of the others stay valid.
  list->items[b.typeSlot_] = nullptr;
  ++list->dead;
  b.typeList_ = nullptr;
  typeListsDirty_ = true;
}

// Matching needs a live object to test. A type with none at the moment keeps the query in
// untested, and IndexBehaviour settles it when the next one is registered.
void World::MatchTypes(TypeQuery& query) const {
  for (auto& [type, list] : byType_) {
    const auto live = std::find_if(list.items.begin(), list.items.end(),
                                   [](const Behaviour* b) { return b != nullptr; });
    if (live != list.items.end()) {
      if (query.matches(*live)) query.lists.push_back(&list);
    } else {
      list.untested.push_back(&query);
    }
  }
}

void World::CompactTypeLists() {
  if (!typeListsDirty_) return;
  typeListsDirty_ = false;
  for (auto& [type, list] : byType_) {
    if (list.dead == 0) continue;
    size_t out = 0;
    for (Behaviour* b : list.items) {
      if (b == nullptr) continue;
      b->typeSlot_ = out;
      list.items[out++] = b;
    }
    list.items.resize(out);
    list.dead = 0;
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

// Only notes the request; the load happens at the end of a frame. A later request of either kind
// replaces this one.
void World::LoadScene(std::string name) {
  pendingScene_ = std::move(name);
  pendingAsync_.reset();
}

std::shared_ptr<const SceneLoad> World::LoadSceneAsync(std::string name) {
  pendingAsync_ = std::make_shared<SceneLoad>();
  pendingAsync_->name = std::move(name);
  pendingScene_.clear();
  return pendingAsync_;
}

void World::FinishPendingLoad() {
  if (pendingAsync_) {
    // Progress goes 0.3, 0.6, 0.9 over three frames, and the fourth does the whole load at once.
    if (pendingAsync_->progress < 0.9f) {
      pendingAsync_->progress = std::min(0.9f, pendingAsync_->progress + kAsyncProgressStep);
      return;
    }
    // Moved out before loading, so a load requested by the new scene's hooks is kept for a later
    // frame.
    std::shared_ptr<SceneLoad> load = std::move(pendingAsync_);
    LoadSceneNow(load->name);
    load->progress = 1.0f;
    load->isDone = true;
    return;
  }
  if (pendingScene_.empty()) return;
  // Emptied before the load for the same reason.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(name);
}

bool World::HasScene(std::string_view name) const {
  return scenes_.find(std::string(name)) != scenes_.end();
}

void World::LoadSceneNow(const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("Scene not found: " + name);
    return;
  }
  // Collected first, because DestroyNow removes entries from roots_.
  std::vector<SceneObject*> doomed;
  for (Transform* root : roots_) {
    if (!root->gameObject().persistent_) doomed.push_back(&root->gameObject());
  }
  for (SceneObject* o : doomed) DestroyNow(*o);
  // Settles what the OnDestroy hooks queued, so nothing of it lingers into the new scene.
  ProcessDestroys();
  activeScene_ = name;
  {
    // The scene is built completely before any of its behaviours wakes; the observer is told after
    // that.
    BuildScope scope(*this);
    it->second(*this);
  }
  if (sceneObserver_) sceneObserver_(name);
}

}  // namespace engine
