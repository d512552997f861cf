#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "game/services/SocialAnalyticsService.h"

namespace game {

// The game's side of the social SDK's app events. The one instance survives scene loads. When
// the SDK hides the game view (its own overlay) the game stops, whatever else set the time
// scale, and runs at normal speed again when the view is shown.
class SocialEventLogger : public engine::Behaviour {
 public:
  static inline engine::WorldRef<SocialEventLogger> Instance;

  std::shared_ptr<SocialAnalyticsService> service;  // set before the object is created

  void Awake() override;
  void OnDestroy() override;

  void PostLevel(int level);
  void SendFeedBack(const std::string& s);
  void InitCompleteCallback();
  void GameShownCallback(bool isGameShown);
};

}  // namespace game
