/*
 * Ties one lasting scene object to the social SDK: Awake claims the instance and starts the
 * service, whose two callbacks then log the outcome and hold or release the time scale.
 */
#include "game/services/SocialEventLogger.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TimeScale.h"
#include "engine/core/World.h"

namespace game {

void SocialEventLogger::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Instance.Reset(this);
  world().DontDestroyOnLoad(gameObject());
  if (!service) return;
  // The SDK may call back after this object is gone; the handle then reads empty.
  const engine::Ref<SocialEventLogger> self(this);
  service->Init(
      [self] {
        if (self) self->InitCompleteCallback();
      },
      [self](bool isGameShown) {
        if (self) self->GameShownCallback(isGameShown);
      });
}

void SocialEventLogger::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the first one's
  // claim.
  if (Instance.get() == this) Instance.Reset();
}

void SocialEventLogger::PostLevel(int level) {
  if (!service || !service->IsInitialized()) return;
  service->LogAppEvent("PlayLevel" + std::to_string(level), 1.0f);
}

void SocialEventLogger::SendFeedBack(const std::string& s) {
  if (!service) return;
  service->LogAppEvent("UserFeedBack", std::nullopt, {{"Content", s}});
}

void SocialEventLogger::InitCompleteCallback() {
  // The callback carries no result, so the outcome is read from the service.
  engine::Log::Info(service && service->IsInitialized() ? "Successfuly init" : "Failed init");
}

void SocialEventLogger::GameShownCallback(bool isGameShown) {
  if (isGameShown) {
    // Gives back this hold alone; one taken under another name, such as a pause, stays.
    engine::TimeScale::Release(kHideReason);
  } else {
    engine::TimeScale::Hold(kHideReason, 0.0f, kHideRank);
  }
}

}  // namespace game
