/*
 * Survives the scene change and removes its own object once the hero has been found for two frames
 * in a row or the time limit runs out.
 */
#include "game/ui/LoadingCurtain.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/shell/GamePlayManager.h"

namespace game {

void LoadingCurtain::Awake() {
  world().DontDestroyOnLoad(gameObject());
}

void LoadingCurtain::Update() {
  if (world().activeSceneName() != sceneBelow) return;
  // The clock starts when the awaited scene becomes active, so loading time before that does not
  // count.
  if (shownSince_ < 0.0) shownSince_ = engine::Time::unscaledTime;
  const GamePlayManager* host = GamePlayManager::instance.get();
  const bool heroFound = host != nullptr && host->playerParrent;
  settled_ = heroFound ? settled_ + 1 : 0;
  if (settled_ >= kSettleFrames || engine::Time::unscaledTime - shownSince_ >= kMaxSeconds) {
    engine::Destroy(&gameObject());
  }
}

}  // namespace game
