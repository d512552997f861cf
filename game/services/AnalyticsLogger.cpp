/*
 * Forwards game events to the analytics service through a single instance, and does nothing when
 * no service is set. Awake claims the instance and Start turns collection on. Plain events go
 * straight to the service, while both parameter overloads pass through LogOnline, which checks the
 * network first.
 */
#include "game/services/AnalyticsLogger.h"

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"

namespace game {

void AnalyticsLogger::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
  world().DontDestroyOnLoad(gameObject());
  if (service) service->LogEvent(service->appOpenEventName());
}

void AnalyticsLogger::Start() {
  // The instance check keeps a duplicate turned away in Awake from touching the service.
  if (instance.get() == this && service) service->SetAnalyticsCollectionEnabled(true);
}

void AnalyticsLogger::OnDestroy() {
  // A duplicate being destroyed must not clear the handle to the surviving instance.
  if (instance.get() == this) instance.Reset();
}

void AnalyticsLogger::PostEventCustom(const std::string& content) {
  if (service) service->LogEvent(content);
}

void AnalyticsLogger::LogEventParams(const std::string& EventName, const std::string& parameterName,
                                     const std::string& parameterValue) {
  LogOnline(EventName, {parameterName, parameterValue});
}

// The value stays a double inside the parameter, so the service receives a number and not text.
void AnalyticsLogger::LogEventParams(const std::string& EventName, const std::string& parameterName,
                                     double parameterValue) {
  LogOnline(EventName, {parameterName, parameterValue});
}

void AnalyticsLogger::LogOnline(const std::string& name, AnalyticsParameter parameter) {
  if (!service || !engine::Device::Current().isInternetReachable()) return;
  service->LogEvent(name, std::vector<AnalyticsParameter>{std::move(parameter)});
}

}  // namespace game
