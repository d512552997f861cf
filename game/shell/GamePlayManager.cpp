/*
 * Puts a copy of the current level into the scene and moves the stored progress on after a win.
 * The level number is resolved first, then the copy is made, and a routine waits a frame before it
 * looks for the hero and starts the camera. From then on Update places the environment by the
 * hero's position. SettleWin is the way from a won run to NextLevel, which writes the numbers the
 * next LoadCurrentLevel reads.
 */
#include "game/shell/GamePlayManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/GameClock.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/GoldManager.h"
#include "game/shell/IntArrayStore.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"

namespace game {
namespace {

engine::SettingsStore& Store() {
  return engine::SettingsStore::Current();
}

}  // namespace

void GamePlayManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  RunPhase::Current().Reset();  // a new scene's first copy starts the count afresh
}

void GamePlayManager::Start() {
  MainCam.Reset(world().FindObjectOfType<MainCamGamePlay>());
  if (copyOnStart) LoadCurrentLevel();
  GoldManager::GetGold();
}

void GamePlayManager::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void GamePlayManager::Update() {
  if (!playerParrent || !environment) return;
  const glm::vec3 hero = playerParrent->transform().position();
  engine::Transform& env = environment->transform();
  env.SetPosition({env.position().x, hero.y + offsetY, hero.z + offsetZ});
}

void GamePlayManager::LoadCurrentLevel() {
  int level = loadLevel;
  // A loadLevel other than 0 overrides the store. With 0 the level comes from the player's pick or
  // the saved progress, and is 1 when that key is missing.
  if (level == 0) {
    level =
        Store().GetInt(GameStatus::isChooseLevel ? KeySave::LevelChoose : KeySave::CurrentLevel, 1);
  }
  LoadLevel(level);
  GoldHasGot = 0;
}

void GamePlayManager::LoadLevel(int level) {
  const std::string path = LevelTemplatePath(level);
  // Taken and reset before the copy is made, so that a cause set for one load does not carry over
  // to the next.
  const CopyCause cause = nextCopyCause;
  nextCopyCause = CopyCause::Scene;
  const auto copyLevel = [&](int n) {
    if (const CopyObserver& observer = beforeLevelCopy.get()) observer(n, cause);
    return world().Instantiate(LevelTemplatePath(n));
  };
  engine::SceneObject* copy = world().HasTemplate(path) ? copyLevel(level) : nullptr;
  if (copy == nullptr && level != 1) {
    // An empty road with "TAP TO START" would be a dead end; the first level always plays.
    engine::Log::Error(
        path + (world().HasTemplate(path) ? " could not be made" : " does not exist") +
        " (stored, picked or forced level " + std::to_string(level) + "); playing level 1 instead");
    copy = copyLevel(1);
    level = 1;
  }
  playedLevel = level;
  g.Reset(copy);
  RunPhase::Current().NewCopy(cause == CopyCause::RePlay);
  StartRoutine("WaitSpawnLv", WaitSpawnLv());
}

engine::Routine GamePlayManager::WaitSpawnLv() {
  // One frame for the level's objects to initialise.
  do {
    co_await engine::Wait::NextFrame();
  } while (!g);
  FindPlayer();
  if (MainCam) MainCam->onStartLevel();
}

void GamePlayManager::FindPlayer() {
  FindPlayerAndSetEnvironment();
  // A second try, for a camera that Start did not find.
  if (!MainCam) MainCam.Reset(world().FindObjectOfType<MainCamGamePlay>());
}

void GamePlayManager::FindPlayerAndSetEnvironment() {
  // Back to the origin before measuring, so that the offsets do not include where the last level
  // left the environment.
  if (environment) environment->transform().SetPosition(glm::vec3(0.0f));
  playerParrent.Reset(world().FindObjectOfType<PlayerParrent>());
  if (!playerParrent) return;
  const glm::vec3 hero = playerParrent->transform().position();
  const glm::vec3 env = environment ? environment->transform().position() : glm::vec3(0.0f);
  offsetY = hero.y - env.y;
  offsetZ = hero.z - env.z;
}

void GamePlayManager::DestroyLevel() {
  GameClock::EndLevel();
  engine::Destroy(g.get());
  ClearRam();
}

void GamePlayManager::ClearRam() {
  if (GameManager::instance) GameManager::instance->ClearRam();
}

bool GamePlayManager::SettleWin() {
  // Settle is asked only when the outcome is a win, and its refusal returns before any progress is
  // written.
  if (RunPhase::Current().outcome() != RunPhase::Outcome::Win || !RunPhase::Current().Settle())
    return false;
  if (GameStatus::isChooseLevel) {
    GameStatus::isChooseLevel = false;  // a level replayed from the list moves nothing on
  } else {
    NextLevel();
  }
  return true;
}

void GamePlayManager::NextLevel() {
  const int a = Store().GetInt(KeySave::CurrentLevel, 0);
  const int b = Store().GetInt(KeySave::CurrentLevelUI, 0);
  int next = a + 1;
  // With maxLevelNumber 10, stored values 3 and 3 lead to level 4. Values 10 and 10 lead to a
  // random level and a CurrentLevelUI of 11; from there the two no longer match, so later wins
  // pick at random too.
  if (!(a == b && a < maxLevelNumber)) {
    // Past the authored run: any template but the last, repeats allowed.
    next = engine::Random::Range(1, maxLevelNumber);
    SetListLevel(next);
  }
  // Has to come after SetListLevel, which may write CurrentLevel itself.
  Store().SetInt(KeySave::CurrentLevel, next);
  Store().SetInt(KeySave::CurrentLevelUI, b + 1);
  Store().Flush();
}

void GamePlayManager::SetListLevel(int level) {
  std::vector<int> list = IntArrayStore::GetIntArray(KeySave::ListLevel);
  // A list that is too short is rebuilt: with maxLevelNumber 10 it becomes 1 to 10 with the pick
  // behind them, 11 entries. A list already long enough has its first 10 slots rewritten, keeps
  // its earlier picks and gains the new one at the end.
  if (static_cast<int>(list.size()) < maxLevelNumber) {
    Store().SetInt(KeySave::CurrentLevel, Store().GetInt(KeySave::CurrentLevelUI, 0));
    list.clear();
  }
  if (!list.empty()) {
    for (int i = 0; i < maxLevelNumber; ++i) list[static_cast<size_t>(i)] = i + 1;
  } else {
    for (int i = 1; i <= maxLevelNumber; ++i) list.push_back(i);
  }
  if (level > 0) list.push_back(level);
  IntArrayStore::SetIntArray(KeySave::ListLevel, list);
}

}  // namespace game
