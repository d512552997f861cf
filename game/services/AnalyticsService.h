#pragma once

#include <string>
#include <variant>
#include <vector>

namespace game {

// One named value sent with an analytics event.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

// The mobile analytics service: the calls AnalyticsLogger makes of it.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void LogEvent(const std::string& name,
                        const std::vector<AnalyticsParameter>& parameters = {}) = 0;
  virtual std::string appOpenEventName() const = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace game
