/*
 * Writes what happens in a game as JSON, one object a line. The constructor hangs callbacks on the
 * event bus, the engine's systems, the settings store and several game classes; each turns its
 * data into fields and passes them to Write, which adds the kind and the clocks. A small world
 * system adds app pauses and changes of time scale and insets, and flushes at the end of a frame.
 * The callbacks hold a bare pointer to the recorder, so the destructor has to clear them. The
 * first write failure is kept for Finish to report.
 */
#include "game/runner/TraceRecorder.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/DataEnemies.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/replay/PanelReplay.h"
#include "game/services/AdsManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

// Boxed event arguments as the bus carries them: float, bool, or arrays of two.
nlohmann::json ArgumentJson(const std::any& argument) {
  // any_cast matches the exact type held and converts nothing, so a double or a string ends as "?"
  // and the event still gets its line. An event without an argument gives null.
  if (!argument.has_value()) return nullptr;
  if (const auto* f = std::any_cast<float>(&argument)) return *f;
  if (const auto* b = std::any_cast<bool>(&argument)) return *b;
  if (const auto* i = std::any_cast<int>(&argument)) return *i;
  if (const auto* fa = std::any_cast<std::array<float, 2>>(&argument)) return {(*fa)[0], (*fa)[1]};
  if (const auto* ba = std::any_cast<std::array<bool, 2>>(&argument)) return {(*ba)[0], (*ba)[1]};
  return "?";
}

// What happens to the run as a whole: the app going to the background and back, and each change
// of the time scale (whoever made it), seen at the end of the frame it happened in. The trace is
// handed on there too, so a reader following it live (a console) sees each frame whole.
class TraceFrameWatch : public engine::System {
 public:
  explicit TraceFrameWatch(engine::World& world) : System(world) {}

  // Null before a recorder attaches and after it is destroyed. The world may keep this system
  // longer than the recorder lives, so both callbacks check it first.
  TraceRecorder* recorder = nullptr;

  void OnApplicationPause(bool paused) override {
    if (recorder == nullptr) return;
    recorder->Write("app", {{"what", paused ? "background" : "foreground"},
                            {"timeScale", engine::Time::timeScale}});
    // Flushed at once, so the line does not depend on another frame being run after the pause.
    recorder->Flush();
  }

  void OnEndOfFrame() override {
    if (recorder == nullptr) return;
    // Compared with the last value written: a scale that goes from 1 to 0 and back within one
    // frame leaves no line, and neither does a start at 1.
    if (engine::Time::timeScale != timeScale_) {
      timeScale_ = engine::Time::timeScale;
      recorder->Write("time", {{"timeScale", timeScale_}});
    }
    // The insets the screen's buttons keep clear of, when they change (none are written at first).
    const glm::vec4 insets = engine::Device::Current().safeInsets();
    if (insets != insets_) {
      insets_ = insets;
      recorder->Write("screen", {{"insets", {insets.x, insets.y, insets.z, insets.w}}});
    }
    recorder->Flush();
  }

 private:
  float timeScale_ = 1.0f;
  glm::vec4 insets_{0.0f};
};

}  // namespace

// Opening empties an existing file. The world and the store must outlive the recorder, because its
// destructor goes back to both to detach the callbacks.
TraceRecorder::TraceRecorder(const std::string& path, engine::World& world,
                             engine::SettingsStore& store)
    : out_(path, std::ios::trunc), world_(world), store_(store) {
  EventDispatcher::SetPostObserver(
      [this](EventID id, engine::Behaviour* sender, const std::any& argument) {
        Write("event", {{"name", EventIDName(id)},
                        {"sender", sender != nullptr ? sender->gameObject().name() : ""},
                        {"arg", ArgumentJson(argument)}});
      });
  world_.GetSystem<engine::AnimatorSystem>().parameterObserver =
      [this](const engine::AnimatorParameterSet& set) {
        Write("anim", {{"object", set.animator.gameObject().name()},
                       {"parameter", std::string(set.parameter)},
                       {"trigger", set.kind == engine::AnimatorController::ParameterKind::Trigger},
                       {"value", set.value},
                       {"known", set.known}});
      };
  world_.GetSystem<engine::AudioSystem>().SetObserver([this](const engine::AudioEvent& e) {
    // Other kinds of audio event are dropped, so the trace shows sounds starting but not ending.
    if (e.kind != engine::AudioEvent::Kind::Play) return;
    Write("sound",
          {{"clip", e.clip}, {"source", e.source}, {"volume", e.volume}, {"loop", e.loop}});
  });
  store_.SetObserver([this](const std::string& key, const nlohmann::json& value) {
    Write("setting", {{"key", key}, {"value", value}});
  });
  world_.SetSceneObserver([this](const std::string& name) { Write("scene", {{"name", name}}); });
  TraceFrameWatch& watch = world_.GetSystem<TraceFrameWatch>();
  watch.recorder = this;
  AdsManager::SetObserver([this](const std::string& what, const std::string& detail) {
    Write("advert", {{"what", what}, {"detail", detail}});
  });
  Enemy::SetObserver([this](const Enemy& enemy, std::string_view what, int gold) {
    const glm::vec3 at = enemy.transform().position();
    nlohmann::json fields = {{"what", std::string(what)},
                             {"name", enemy.gameObject().name()},
                             {"point", enemy.spawnPoint},
                             {"atk", enemy.atk},
                             {"goldRW", enemy.goldRW},
                             {"x", at.x},
                             {"y", at.y},
                             {"z", at.z}};
    // The amount is left out of other enemy lines, so a reader must not expect the key there.
    if (what == "gold") fields["gold"] = gold;
    Write("enemy", std::move(fields));
  });
  NotiRW::SetObserver([this](const std::string& text) { Write("notice", {{"text", text}}); });
  PanelReplay::SetObserver([this](std::string_view what, const nlohmann::json& detail) {
    // Copied because `detail` is const and a key is added; a "what" it already holds is replaced.
    // It must be an object or null, since indexing an array by a name throws.
    nlohmann::json fields = detail;
    fields["what"] = std::string(what);
    Write("replay", std::move(fields));
  });
  PlayerParrent::SetDeathObserver([this](const PlayerParrent& hero, std::string_view cause,
                                         const engine::SceneObject* by) {
    const glm::vec3 at = hero.transform().position();
    nlohmann::json fields = {{"cause", std::string(cause)}, {"x", at.x}, {"y", at.y}, {"z", at.z}};
    // Without an object behind the death both keys are absent, not null.
    if (by != nullptr) {
      const glm::vec3 where = by->transform().position();
      fields["object"] = by->name();
      fields["objectAt"] = {where.x, where.y, where.z};
    }
    Write("death", std::move(fields));
  });
  LevelManager::SetObserver([this](const LevelManager& spawner, std::string_view what) {
    // `rows` is 0 both without level data and with an empty list, so the two cases look the same
    // in the trace.
    Write("spawner", {{"what", std::string(what)},
                      {"level", spawner.level},
                      {"points", spawner.enemyPoints.size()},
                      {"rows", spawner.dataEnemiesCurrentLevel
                                   ? spawner.dataEnemiesCurrentLevel->listdataEnemies.size()
                                   : 0},
                      {"enemies", spawner.enemies.size()}});
  });
}

// The callbacks capture `this`, so one left in place would write through a dangling pointer at the
// next event. A new observer in the constructor needs its counterpart here. The systems are looked
// up with FindSystem and skipped when the world does not have them.
TraceRecorder::~TraceRecorder() {
  EventDispatcher::SetPostObserver(nullptr);
  if (auto* animators = world_.FindSystem<engine::AnimatorSystem>()) {
    animators->parameterObserver = nullptr;
  }
  if (auto* audio = world_.FindSystem<engine::AudioSystem>()) audio->SetObserver(nullptr);
  store_.SetObserver(nullptr);
  world_.SetSceneObserver(nullptr);
  AdsManager::SetObserver(nullptr);
  Enemy::SetObserver(nullptr);
  LevelManager::SetObserver(nullptr);
  PlayerParrent::SetDeathObserver(nullptr);
  PanelReplay::SetObserver(nullptr);
  NotiRW::SetObserver(nullptr);
  if (auto* watch = world_.FindSystem<TraceFrameWatch>()) watch->recorder = nullptr;
}

void TraceRecorder::Flush() {
  // Successful calls do not reset errno, so a stale value could otherwise be named as the cause.
  errno = 0;
  out_.flush();
  // The first failure keeps the system's cause: later ones only see a stream already broken.
  if (!out_.good() && error_.empty()) error_ = errno != 0 ? std::strerror(errno) : "a write failed";
}

// Flushes first, so lines still in the buffer count towards the result. A failure from an earlier
// frame is reported too, because error_ is not cleared between flushes; on success `why` comes
// back empty.
bool TraceRecorder::Finish(std::string& why) {
  Flush();
  why = error_;
  return error_.empty();
}

// The common keys are set last and replace fields of the same name, so a caller's own "time" or
// "kind" would be lost. dump() without an indent puts no line breaks in the text, which keeps one
// object to a line. The line may stay in the stream's buffer until Flush.
void TraceRecorder::Write(const std::string& kind, nlohmann::json fields) {
  fields["kind"] = kind;
  fields["frame"] = engine::Time::frameCount;
  fields["time"] = engine::Time::time;
  fields["realTime"] = engine::Time::unscaledTime;
  out_ << fields.dump() << '\n';
}

}  // namespace game
