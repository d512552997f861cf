#include "game/shell/GoldManager.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/platform/SettingsStore.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeySave.h"
#include "game/shell/Saturating.h"

namespace game {

namespace {

// Every stored count that feeds arithmetic, bounded where it is read (gold saturates instead,
// and a negative balance stays the callers' to refuse; a template number only picks a template,
// and one that does not exist already falls back to the first). Levels and upgrade
// steps stop at 100,000 (months of play without a break): far from wrapping round, and the level
// list, its scroll offsets and ListLevel stay small at the top.
constexpr int kMaxCount = 100'000;
[[maybe_unused]] const bool kSavedRanges = [] {
  using engine::SettingsStore;
  for (const std::string* key :
       {&KeySave::LevelUpgradeAtk, &KeySave::LevelUpgradeHp, &KeySave::LevelUpgradeDef}) {
    SettingsStore::SetIntRange(*key, 1, kMaxCount);
  }
  SettingsStore::SetIntRange(KeySave::CurrentLevelUI, 0, kMaxCount);
  SettingsStore::SetIntRange(KeySave::LevelChooseUI, 0, kMaxCount);
  return true;
}();

}  // namespace

int GoldManager::GetGold() {
  gold = engine::SettingsStore::Current().GetInt(KeySave::Gold, 0);
  return gold;
}

void GoldManager::AddGold(int num) {
  gold.get() = SaturatingAdd(gold, num);
  Save();
  if (rewardNotice_.get() && showReward_.get()) showReward_.get()(0, num);
}

void GoldManager::EarnGold(int amount, engine::Behaviour& sender, bool announce) {
  AddGold(amount);
  if (GamePlayManager::instance) {
    int& got = GamePlayManager::instance->GoldHasGot;
    got = SaturatingAdd(got, amount);
  }
  if (announce) EventDispatcherExtension::PostEvent(sender, EventID::UpdateCoin);
}

void GoldManager::MinusGold(int num) {
  gold.get() = SaturatingAdd(gold, -static_cast<std::int64_t>(num));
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
