#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/SocialAnalyticsService.h"

namespace game {

class EventLogFile;

// The social SDK on the desktop and in tests. Init completes at once unless `deferInit` is
// set, in which case CompleteInit finishes it later; HideGame and ShowGame play the SDK's
// hide-or-show notice. App events are kept in `events` and, when a file is given, appended as
// {"service":"social","event":...,"valueToSum":...,"parameters":{...}}.
class LocalSocialAnalyticsService : public SocialAnalyticsService {
 public:
  explicit LocalSocialAnalyticsService(std::shared_ptr<EventLogFile> file = nullptr,
                                       bool deferInit = false);

  void Init(InitComplete onInitComplete, GameShown onGameShown) override;
  bool IsInitialized() const override { return initialized_; }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const std::map<std::string, std::string>& parameters = {}) override;

  void CompleteInit(bool succeeded = true);
  void HideGame();
  void ShowGame();

  std::vector<nlohmann::json> events;

 private:
  std::shared_ptr<EventLogFile> file_;
  bool deferInit_;
  bool initialized_ = false;
  InitComplete onInitComplete_;
  GameShown onGameShown_;
};

}  // namespace game
