/*
 * Imitates the social SDK locally by storing the two callbacks given to Init and calling them on
 * demand, and by recording app events in memory and optionally in a file.
 */
#include "game/services/LocalSocialAnalyticsService.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/services/EventLogFile.h"

namespace game {

LocalSocialAnalyticsService::LocalSocialAnalyticsService(std::shared_ptr<EventLogFile> file,
                                                         bool deferInit)
    : file_(std::move(file)), deferInit_(deferInit) {}

void LocalSocialAnalyticsService::Init(InitComplete onInitComplete, GameShown onGameShown) {
  onInitComplete_ = std::move(onInitComplete);
  onGameShown_ = std::move(onGameShown);
  if (!deferInit_) CompleteInit(true);
}

void LocalSocialAnalyticsService::CompleteInit(bool succeeded) {
  // Set before the callback runs, because the callback may ask IsInitialized to learn whether
  // start-up succeeded.
  initialized_ = succeeded;
  if (onInitComplete_) onInitComplete_();
}

void LocalSocialAnalyticsService::HideGame() {
  if (onGameShown_) onGameShown_(false);
}

void LocalSocialAnalyticsService::ShowGame() {
  if (onGameShown_) onGameShown_(true);
}

void LocalSocialAnalyticsService::LogAppEvent(
    const std::string& name, std::optional<float> valueToSum,
    const std::map<std::string, std::string>& parameters) {
  nlohmann::json record = {{"service", "social"}, {"event", name}};
  // The key is left out when there is no value, so a reader can tell a missing value from zero.
  if (valueToSum) record["valueToSum"] = *valueToSum;
  record["parameters"] = parameters;
  record["realTime"] = engine::Time::unscaledTime;
  if (file_) file_->Append(record);
  events.push_back(std::move(record));
}

}  // namespace game
