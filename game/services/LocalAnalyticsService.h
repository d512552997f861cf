#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/AnalyticsService.h"

namespace game {

class EventLogFile;

// The analytics service on the desktop and in tests: every event is kept in `events` and, when
// a file is given, appended to it as {"service":"analytics","event":...,"parameters":{...}}.
class LocalAnalyticsService : public AnalyticsService {
 public:
  static constexpr const char* kAppOpen = "app_open";

  explicit LocalAnalyticsService(std::shared_ptr<EventLogFile> file = nullptr);

  void LogEvent(const std::string& name,
                const std::vector<AnalyticsParameter>& parameters = {}) override;
  std::string appOpenEventName() const override { return kAppOpen; }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }

  std::vector<nlohmann::json> events;
  bool collectionEnabled = false;

 private:
  std::shared_ptr<EventLogFile> file_;
};

}  // namespace game
