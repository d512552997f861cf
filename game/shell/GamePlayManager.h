#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldLocal.h"

namespace game {

class PlayerParrent;
class MainCamGamePlay;

// The level host of the gameplay scene: copies the level template to play, finds its hero,
// keeps the surroundings level with the hero, and advances progress after a win.
class GamePlayManager : public engine::Behaviour {
 public:
  static inline engine::WorldRef<GamePlayManager> instance;

  engine::Ref<PlayerParrent> playerParrent;
  engine::Ref<engine::SceneObject> environment;
  engine::Ref<MainCamGamePlay> MainCam;
  float offsetY = 0.0f;
  float offsetZ = 0.0f;
  engine::Ref<engine::SceneObject> g;
  int loadLevel = 0;       // when not 0, every load uses this template
  int playedLevel = 0;     // the template the current copy was made from, after any fallback
  int maxLevelNumber = 0;  // authored level templates, 1..maxLevelNumber
  int GoldHasGot = 0;
  std::string levelName;  // the current copy's own name, as its template gives it

  // What brings the next level copy about: the scene's first, or one of the HUD's restarts.
  enum class CopyCause { Scene, BackHome, RePlay };
  CopyCause nextCopyCause = CopyCause::Scene;
  // Off in a re-simulation of a restart, which makes its first copy as the restart did.
  bool copyOnStart = true;
  // Hears each copy just before it is made: the run log keeps what a re-simulation needs.
  using CopyObserver = std::function<void(int level, CopyCause cause)>;
  static inline engine::WorldLocal<CopyObserver> beforeLevelCopy;

  static std::string LevelTemplatePath(int level) { return "Levels/Level" + std::to_string(level); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LoadCurrentLevel();
  void LoadLevel(int level);
  void DestroyLevel();
  void NextLevel();
  // The progression rule for the current copy's win, applied once however many ways the player
  // leaves it; false when there is no win to settle or it was settled already.
  bool SettleWin();
  void SetListLevel(int level);
  void FindPlayer();
  void FindPlayerAndSetEnvironment();

 private:
  engine::Routine WaitSpawnLv();
  void ClearRam();
};

}  // namespace game
