#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "game/services/AnalyticsService.h"

namespace game {

// The game's side of the mobile analytics service. The one instance survives scene loads and
// sends the service's app-open event when it is created, so once per app start.
class AnalyticsLogger : public engine::Behaviour {
 public:
  static inline engine::WorldRef<AnalyticsLogger> instance;

  std::shared_ptr<AnalyticsService> service;  // set before the object is created

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PostEventCustom(const std::string& content);
  // Sent only while the device is online; offline they are dropped.
  void LogEventParams(const std::string& EventName, const std::string& parameterName,
                      const std::string& parameterValue);
  void LogEventParams(const std::string& EventName, const std::string& parameterName,
                      double parameterValue);

 private:
  void LogOnline(const std::string& name, AnalyticsParameter parameter);
};

}  // namespace game
