#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game {

// The social network's SDK, used only for app events: the calls SocialEventLogger makes of it.
// Its callbacks arrive on the engine's main thread.
class SocialAnalyticsService {
 public:
  using InitComplete = std::function<void()>;
  using GameShown = std::function<void(bool isGameShown)>;

  virtual ~SocialAnalyticsService() = default;

  virtual void Init(InitComplete onInitComplete, GameShown onGameShown) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                           const std::map<std::string, std::string>& parameters = {}) = 0;
};

}  // namespace game
