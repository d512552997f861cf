/*
 * Turns each event into a JSON record, appends it to the file if there is one, then moves it into
 * the in-memory list.
 */
#include "game/services/LocalAnalyticsService.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/services/EventLogFile.h"

namespace game {

LocalAnalyticsService::LocalAnalyticsService(std::shared_ptr<EventLogFile> file)
    : file_(std::move(file)) {}

void LocalAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::json record = {{"service", "analytics"}, {"event", name}};
  nlohmann::json fields = nlohmann::json::object();
  for (const AnalyticsParameter& p : parameters) {
    // Text becomes a JSON string and a double a JSON number; a repeated parameter name keeps the
    // last value.
    std::visit([&](const auto& value) { fields[p.name] = value; }, p.value);
  }
  record["parameters"] = std::move(fields);
  record["realTime"] = engine::Time::unscaledTime;
  if (file_) file_->Append(record);
  events.push_back(std::move(record));
}

}  // namespace game
