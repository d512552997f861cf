#include "game/runner/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/content/level/LevelFiles.h"
#include "game/content/level/RoadMetrics.h"
#include "game/enemies/LevelManager.h"
#include "game/hero/PlayerParrent.h"
#include "game/runner/BotFight.h"
#include "game/runner/BotPanels.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

using M = RoadMetrics;
using Move = AutoPlayer::Move;

constexpr float kNone = std::numeric_limits<float>::max();
constexpr float kBodyBack = M::kBodyHalfDepth + 0.15f;
// Where to start each move, in units before the obstacle's near edge. A jump clears a barrier
// from 0.8 to 3.4 units out at the run speed; a slide holds the low body for 7 units.
constexpr float kJumpFrom = 2.4f, kJumpTo = 0.9f;
constexpr float kSlideFrom = 1.9f, kSlideTo = 0.3f;
constexpr float kDodgeFrom = 10.0f;
constexpr double kAfterSlide = 0.05;  // past the frame where the last slide stands the body up
// A lane change this close before a barrier or bar would meet it mid-change: wait, clear it, then
// dodge what comes after.
constexpr float kHurdleWait = 3.0f;
constexpr float kGoldLook = 9.0f;
constexpr double kTapEvery = 0.45;
constexpr float kSwipe = 0.12f;  // of the window: far beyond the hero's threshold in one step

bool InLane(const ObstacleData& o, int lane) {
  return std::find(o.lanes.begin(), o.lanes.end(), lane) != o.lanes.end();
}

// The nearest obstacle in `lane` that the body has not yet passed, and its distance.
const ObstacleData* NextObstacle(const LevelData& level, int lane, float z, float& distance,
                                 bool blocksOnly = false) {
  const ObstacleData* best = nullptr;
  distance = kNone;
  for (const ObstacleData& o : level.obstacles) {
    if (blocksOnly && o.kind != ObstacleKind::Block) continue;
    if (!InLane(o, lane) || o.z.to < z - kBodyBack) continue;
    const float d = o.z.from - z;
    if (d < distance) {
      distance = d;
      best = &o;
    }
  }
  return best;
}

// How far a lane is free of blocks, the only obstacle a jump or slide cannot pass.
float BlockFree(const LevelData& level, int lane, float z) {
  float d = kNone;
  NextObstacle(level, lane, z, d, true);
  return d;
}

Move TutorialMove(BotTutorial::Gesture gesture) {
  switch (gesture) {
    case BotTutorial::Gesture::Left:
      return Move::Left;
    case BotTutorial::Gesture::Right:
      return Move::Right;
    case BotTutorial::Gesture::Tap:
      return Move::Tap;
    case BotTutorial::Gesture::Up:
      return Move::Jump;
    case BotTutorial::Gesture::Down:
      return Move::Slide;
  }
  return Move::None;
}

Move Toward(int from, int to) {
  return to < from ? Move::Left : Move::Right;
}

// The lane to head for: the one free of blocks the longest, reached one change at a time.
int BestLane(const LevelData& level, int lane, float z) {
  int best = lane;
  float bestFree = BlockFree(level, lane, z);
  for (int l = -1; l <= 1; ++l) {
    if (l == lane) continue;
    // On the way over the hero sweeps the lanes between from a little behind where it is now.
    float free = BlockFree(level, l, z - 1.0f);
    if (std::abs(l - lane) == 2) free = std::min(free, BlockFree(level, 0, z - 1.0f) + 2.5f);
    if (free > bestFree + 0.5f) {
      best = l;
      bestFree = free;
    }
  }
  return best;
}

}  // namespace

Move AutoPlayer::Decide(const LevelData& level, const View& view) {
  const int lane = view.lane;
  const float z = view.z;
  // A barrier or a bar due now comes first: a lane change here would meet it side on, and the
  // block behind it can still be dodged after.
  float d = kNone;
  const ObstacleData* next = NextObstacle(level, lane, z, d);
  if (next != nullptr) {
    if (next->kind == ObstacleKind::Barrier && d <= kJumpFrom && d >= kJumpTo) return Move::Jump;
    if (next->kind == ObstacleKind::Bar && d <= kSlideFrom && d >= kSlideTo) return Move::Slide;
  }
  const bool hurdleComing = next != nullptr && next->kind != ObstacleKind::Block && d > kJumpTo &&
                            d < std::max(kJumpFrom, kSlideFrom) + kHurdleWait;
  if (BlockFree(level, lane, z) < kDodgeFrom && !hurdleComing) {
    const int target = BestLane(level, lane, z);
    if (target != lane) return Toward(lane, target);
  }
  // Nothing to dodge: drift toward gold in a neighbouring lane that stays clear.
  if (d > kGoldLook + 4.0f) {
    for (const GoldRunData& run : level.gold) {
      const float ahead = run.z - z;
      if (std::abs(run.lane - lane) != 1 || ahead < 2.0f || ahead > kGoldLook) continue;
      float there = kNone;
      NextObstacle(level, run.lane, z - 1.0f, there);
      if (there > ahead + run.count * run.spacing + 2.0f) return Toward(lane, run.lane);
    }
  }
  return Move::None;
}

void AutoPlayer::OnEndOfFrame() {
  if (!playing_) return;
  engine::Input& input = world_.GetSystem<engine::Input>();
  const long next = engine::Time::frameCount + 1;
  std::erase_if(queue_, [&](const Scheduled& s) {
    if (s.frame > next) return false;
    input.PushPointer(s.event);
    return true;
  });
  if (!Busy()) {
    Play();
  } else if (reactionFrames_ > 0 && queue_.back().frame <= next + reactionFrames_ - 1) {
    // A player plans the next dodge while the last swipe is still on its way: the next one
    // starts once the queued one has ended.
    PlayAhead();
  }
}

void AutoPlayer::PlayAhead() {
  if (queuedMove_ != Move::Left && queuedMove_ != Move::Right) return;
  GamePlayManager* host = GamePlayManager::instance.get();
  if (host == nullptr || !data_ || host->g.get() != level_.get()) return;
  PlayerParrent* hero = host->playerParrent.get();
  if (hero == nullptr || !hero->isReady || hero->isDie || !hero->isCanControl ||
      !hero->isDoneTutorial || hero->isFightWithBoss || hero->isJumpPlatform) {
    return;
  }
  const double now = engine::Time::unscaledTime;
  if (now < nextActionTime_) return;
  // Only a dodge: enemies and gold wait for the hands to be free.
  const std::vector<BotFight::Foe> foes = BotFight::See(Spawner(*host));
  if (BotFight::ShouldStrike(BotFight::Look(*hero), foes)) return;
  const int lane = plannedLane_;
  const float z =
      hero->transform().position().z + M::kRunSpeed * static_cast<float>(reactionDelay_);
  const Move move = Decide(*data_, {lane, z});
  const bool dodging = BlockFree(*data_, lane, z) < kDodgeFrom && BestLane(*data_, lane, z) != lane;
  const bool sideways = move == Move::Left || move == Move::Right;
  if (move == Move::None || move == Move::Tap || (sideways && !dodging)) return;
  if (move == Move::Jump && !hero->isEndAnim) return;
  if (move == Move::Slide && now + reactionDelay_ < slideEnds_ + kAfterSlide) return;
  Commit(move, lane, now);
}

const LevelManager* AutoPlayer::Spawner(const GamePlayManager& host) {
  const engine::SceneObject* level = host.g.get();
  if (level != spawnerLevel_.get()) {
    spawnerLevel_.Reset(host.g.get());
    spawner_.Reset(level != nullptr ? level->GetBehaviourInChildren<LevelManager>(true) : nullptr);
  }
  return spawner_.get();
}

void AutoPlayer::Commit(Move move, int lane, double now) {
  Gesture(move);
  plannedLane_ = lane + (move == Move::Left ? -1 : (move == Move::Right ? 1 : 0));
  nextActionTime_ = now + M::kActionInterval;
  slideEnds_ = move == Move::Slide ? now + reactionDelay_ + M::kSlideTime : 0.0;
}

void AutoPlayer::SetReactionDelay(double seconds) {
  reactionDelay_ = std::max(0.0, seconds);
  // In frames of the fixed headless step; a windowed run's frames are about as long.
  reactionFrames_ = std::lround(reactionDelay_ * 60.0);
}

void AutoPlayer::TapAt(glm::vec2 window) {
  const long now = engine::Time::frameCount;
  queuedMove_ = Move::None;
  queue_.push_back({now + 1, {1, engine::PointerPhase::Down, window}});
  queue_.push_back({now + 2, {1, engine::PointerPhase::Up, window}});
}

void AutoPlayer::Gesture(Move move) {
  const UIGamePlay* hud = world_.FindObjectOfType<UIGamePlay>();
  const engine::Canvas* canvas = hud != nullptr ? hud->GetBehaviour<engine::Canvas>() : nullptr;
  if (canvas == nullptr) return;
  const glm::vec2 screen = canvas->windowSize();
  const glm::vec2 from(screen.x * 0.5f, screen.y * 0.6f);
  ++gestures_;
  queuedMove_ = move;
  if (move == Move::Tap) {
    const long now = engine::Time::frameCount + reactionFrames_;
    queue_.push_back({now + 1, {1, engine::PointerPhase::Down, from}});
    queue_.push_back({now + 2, {1, engine::PointerPhase::Up, from}});
    return;
  }
  glm::vec2 to = from;
  if (move == Move::Left) to.x -= screen.x * kSwipe;
  if (move == Move::Right) to.x += screen.x * kSwipe;
  if (move == Move::Jump) to.y -= screen.x * kSwipe;  // window y runs down
  if (move == Move::Slide) to.y += screen.x * kSwipe;
  const long now = engine::Time::frameCount + reactionFrames_;
  queue_.push_back({now + 1, {1, engine::PointerPhase::Down, from}});
  queue_.push_back({now + 2, {1, engine::PointerPhase::Move, to}});
  queue_.push_back({now + 3, {1, engine::PointerPhase::Up, to}});
}

bool AutoPlayer::PressButton(const char* name) {
  const UIGamePlay* hud = world_.FindObjectOfType<UIGamePlay>();
  if (hud == nullptr) return false;
  const engine::Transform* found = hud->transform().FindDeep(name);
  if (found == nullptr || !found->gameObject().activeInHierarchy()) return false;
  const engine::RectState state = engine::LayoutOf(found->gameObject());
  TapAt(state.ToWindow((state.min + state.max) * 0.5f));
  return true;
}

void AutoPlayer::Play() {
  const double now = engine::Time::unscaledTime;
  const UIGamePlay* hud = world_.FindObjectOfType<UIGamePlay>();
  GamePlayManager* host = GamePlayManager::instance.get();
  if (hud == nullptr || host == nullptr) return;
  if (!sawHud_) {
    sawHud_ = true;
    nextTapTime_ = now + 1.0;  // a player looks at the menu before tapping
  }
  if (hud->ImageWait && hud->ImageWait->activeSelf()) return;
  // Paused, or counting down to the go: hands off until the run moves again.
  if (RunPhase::Current().paused()) return;

  // Between runs: the result panels, the video, and the upgrades before the next start.
  const BotPanels::Tap tap = [this](glm::vec2 window) { TapAt(window); };
  if (panels_.Act(now, tap)) return;
  if (hud->UIBeforePlay && hud->UIBeforePlay->activeSelf()) {
    if (now < nextTapTime_) return;
    if (panels_.SpendGold(tap)) {
      nextTapTime_ = now + 0.5;
    } else if (PressButton("BtnTabToStart")) {
      nextTapTime_ = now + 1.0;
    }
    return;
  }

  PlayerParrent* hero = host->playerParrent.get();
  if (hero == nullptr || !hero->isReady || hero->isDie) return;
  if (const auto answer = tutorial_.Answer(*hero, now)) {
    Gesture(TutorialMove(*answer));
    return;
  }
  if (!hero->isCanControl || BotTutorial::HoldsBack(*hero)) return;
  if (hero->isFightWithBoss) {
    switch (boss_.Act(now, *hero)) {
      case BotBoss::Action::RollLeft:
        Gesture(Move::Left);
        break;
      case BotBoss::Action::RollRight:
        Gesture(Move::Right);
        break;
      case BotBoss::Action::Back:
        Gesture(Move::Slide);  // the down swipe
        break;
      case BotBoss::Action::Tap:
        if (now >= nextTapTime_) {
          Gesture(Move::Tap);
          nextTapTime_ = now + kTapEvery;
        }
        break;
      case BotBoss::Action::None:
        break;
    }
    return;
  }
  // Enemies are watched on the road itself: runners move, and the dead are gone.
  const std::vector<BotFight::Foe> foes = BotFight::See(Spawner(*host));
  const BotFight::Hero view = BotFight::Look(*hero);
  if (BotFight::ShouldStrike(view, foes)) {
    Gesture(Move::Tap);
    return;
  }
  if (hero->isJumpPlatform || hero->isTurned || now < nextActionTime_) return;

  if (host->g.get() != level_.get() || !data_) {
    level_ = host->g;
    const engine::SettingsStore& store = engine::SettingsStore::Current();
    int number = host->playedLevel != 0 ? host->playedLevel : host->loadLevel;
    if (number == 0) {
      number =
          store.GetInt(GameStatus::isChooseLevel ? KeySave::LevelChoose : KeySave::CurrentLevel, 1);
    }
    data_ = LoadShippedLevel(number);
    if (!data_) return;
  }
  const int lane = hero->currentLocal;
  const float z =
      hero->transform().position().z + M::kRunSpeed * static_cast<float>(reactionDelay_);
  Move move = Decide(*data_, {lane, z});
  // A block must be dodged whatever the enemies; other lane changes give way to the fight: stay
  // for an enemy coming up in this lane, go for one in the next, keep out of one too close.
  const bool dodging = BlockFree(*data_, lane, z) < kDodgeFrom && BestLane(*data_, lane, z) != lane;
  const bool sideways = move == Move::Left || move == Move::Right;
  if (!dodging && (sideways || move == Move::None)) {
    const int wanted = sideways ? (move == Move::Left ? -1 : 1) : 0;
    const int side = BotFight::Steer(*data_, view, lane, wanted, foes);
    move = side < 0 ? Move::Left : (side > 0 ? Move::Right : Move::None);
  }
  if (move == Move::None || (move == Move::Jump && !hero->isEndAnim)) return;
  // A second slide would not hold the body down past the first one's end: wait for it to end.
  const double lands = now + reactionDelay_;
  if (move == Move::Slide && lands < slideEnds_ + kAfterSlide) return;
  Commit(move, lane, now);
}

}  // namespace game
