#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "game/services/SocialAnalyticsService.h"

namespace game {

// The game's side of the social SDK's app events. The one instance survives scene loads. When
// the SDK hides the game view (its own overlay) the game stops, over every other reason for the
// time scale, until the view is shown again; a pause taken meanwhile still holds after that.
class SocialEventLogger : public engine::Behaviour {
 public:
  static inline engine::WorldRef<SocialEventLogger> Instance;
  // The hold it takes on the time scale while the game is hidden.
  static constexpr const char* kHideReason = "social hide";
  static constexpr int kHideRank = 50;

  std::shared_ptr<SocialAnalyticsService> service;  // set before the object is created

  void Awake() override;
  void OnDestroy() override;

  void PostLevel(int level);
  void SendFeedBack(const std::string& s);
  void InitCompleteCallback();
  void GameShownCallback(bool isGameShown);
};

}  // namespace game
