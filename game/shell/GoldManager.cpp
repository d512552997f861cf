#include "game/shell/GoldManager.h"

#include <utility>

#include "engine/platform/SettingsStore.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"

namespace game {

int GoldManager::GetGold() {
  gold = engine::SettingsStore::Current().GetInt(KeySave::Gold, 0);
  return gold;
}

void GoldManager::AddGold(int num) {
  gold.get() += num;
  Save();
  if (rewardNotice_.get() && showReward_.get()) showReward_.get()(0, num);
}

void GoldManager::EarnGold(int amount, engine::Behaviour& sender, bool announce) {
  AddGold(amount);
  if (GamePlayManager::instance) GamePlayManager::instance->GoldHasGot += amount;
  if (announce) EventDispatcherExtension::PostEvent(sender, EventID::UpdateCoin);
}

void GoldManager::MinusGold(int num) {
  gold.get() -= num;
  Save();
}

void GoldManager::SetRewardNotice(engine::Behaviour* notice,
                                  std::function<void(int type, int num)> show) {
  rewardNotice_.get().Reset(notice);
  showReward_.get() = notice != nullptr ? std::move(show) : nullptr;
}

void GoldManager::Save() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetInt(KeySave::Gold, gold);
  store.Flush();
}

}  // namespace game
