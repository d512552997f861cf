/*
 * Captures what a re-simulation needs from a level copy until the hero dies. The input phase
 * collects each frame's step and input even while nothing is recorded, because a copy made later
 * in that frame opens its record with them as frame 0. Each later input phase appends a step, each
 * frame end appends the hero's place, and the one that finds the hero dead closes the record.
 */
#include "game/replay/RunLog.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/DrawList2D.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/hero/PlayerParrent.h"

namespace game {

RunLog::RunLog(engine::World& world) : System(world) {
  // Made after the input system, so each frame's input phase reaches Input first.
  world.GetSystem<engine::Input>();
  GamePlayManager::beforeLevelCopy = [this](int level, GamePlayManager::CopyCause cause) {
    OnLevelCopy(level, cause);
  };
}

RunLog::~RunLog() {
  // The hook captured this log's raw pointer, so leaving it set would let a later level copy call
  // into a destroyed object.
  GamePlayManager::beforeLevelCopy = nullptr;
}

void RunLog::OnInput() {
  const engine::Input& input = world_.GetSystem<engine::Input>();
  frameStep_ = engine::Time::unscaledDeltaTime;
  // The swap puts the pauses ahead of this frame's other input; the clear then drops the previous
  // frame's entries, which the swap moved into pauses_.
  frameInputs_.swap(pauses_);
  pauses_.clear();
  for (const engine::PointerEvent& e : input.pointerEvents()) {
    LoggedInput in;
    in.kind = LoggedInput::Kind::Pointer;
    in.code = static_cast<uint8_t>(e.phase);
    in.id = static_cast<int16_t>(e.id);
    in.position = e.position;
    frameInputs_.push_back(in);
  }
  for (const engine::Input::KeyChange& change : input.keyChanges()) {
    LoggedInput in;
    in.kind = LoggedInput::Kind::Key;
    in.code = static_cast<uint8_t>(change.key);
    in.down = change.down;
    frameInputs_.push_back(in);
  }
  for (const engine::WheelEvent& e : input.wheelEvents()) {
    LoggedInput in;
    in.kind = LoggedInput::Kind::Wheel;
    in.position = e.position;
    in.steps = e.steps;
    frameInputs_.push_back(in);
  }
  if (!recording_ || !record_) return;
  RunRecord& r = *record_;
  const engine::Overlay2D* overlay = world_.FindSystem<engine::Overlay2D>();
  if (r.steps.size() >= kMaxFrames || (overlay != nullptr && overlay->screenSize != r.screenSize)) {
    // Makes replayable() false for good; recording resumes only with the fresh record of the next
    // level copy.
    r.broken = true;
    recording_ = false;
    return;
  }
  // Taken before the push: the copy already stored step 0, so the first frame after it gets 1.
  const auto frame = static_cast<uint32_t>(r.steps.size());
  r.steps.push_back(frameStep_);
  for (LoggedInput in : frameInputs_) {
    in.frame = frame;
    r.inputs.push_back(in);
  }
}

void RunLog::OnApplicationPause(bool paused) {
  LoggedInput in;
  in.kind = LoggedInput::Kind::AppPause;
  in.down = paused;
  pauses_.push_back(in);
}

void RunLog::OnLevelCopy(int level, GamePlayManager::CopyCause cause) {
  // A new object each time, so a record already handed out by LastDeath() is not overwritten by
  // the next run.
  auto r = std::make_shared<RunRecord>();
  r->level = level;
  r->cause = cause;
  r->clock = world_.frameStartClock();
  r->random = engine::Random::Generator();
  r->settings = engine::SettingsStore::Current().values();
  r->withAudio =
      static_cast<bool>(MusicManager::instance) || static_cast<bool>(SoundManager::instance);
  if (const engine::Overlay2D* overlay = world_.FindSystem<engine::Overlay2D>())
    r->screenSize = overlay->screenSize;
  // Room for a two-minute run at once: no frame of the run pays for growing it.
  r->steps.reserve(60 * 120);
  r->heroPath.reserve(60 * 120);
  // OnInput has already run for this frame, so its step is added here; the inputs keep their
  // default frame of 0.
  r->steps.push_back(frameStep_);
  r->inputs = frameInputs_;
  record_ = std::move(r);
  recording_ = true;
}

void RunLog::OnEndOfFrame() {
  if (!recording_ || !record_) return;
  const GamePlayManager* host = GamePlayManager::instance.get();
  const PlayerParrent* hero = host != nullptr ? host->playerParrent.get() : nullptr;
  // Pushed even without a hero, so that heroPath and steps share the same index.
  record_->heroPath.push_back(hero != nullptr ? hero->transform().position() : glm::vec3(0.0f));
  if (hero == nullptr || !hero->isDie) return;
  // With 301 steps stored, the death frame is 300.
  record_->deathFrame = static_cast<int>(record_->steps.size()) - 1;
  record_->deathPosition = hero->transform().position();
  recording_ = false;
}

std::shared_ptr<const RunRecord> RunLog::LastDeath() const {
  if (!record_ || !record_->replayable()) return nullptr;
  return record_;
}

}  // namespace game
