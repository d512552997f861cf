/*
 * Sells stat levels for gold and keeps the button's texts in step with the stored level. LoadData
 * reads the level from the settings store and fills the texts through Value and Price, while
 * Update compares the next price with the gold in memory on every frame. Upgrade charges the gold,
 * stores the new level, refreshes the texts and then posts the events. Start has to fetch the hero
 * table before any of this shows real numbers.
 */
#include "game/ui/BtnUpgrade.h"

#include <algorithm>

#include "engine/platform/SettingsStore.h"
#include "game/audio/SoundManager.h"
#include "game/data/DataHero.h"
#include "game/data/DataManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GoldManager.h"
#include "game/shell/RunPhase.h"
#include "game/shell/KeySave.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelBind.h"
#include "game/ui/UIGamePlay.h"

namespace game {
namespace {

// Rows count from 1 and the vector from 0, so row 3 is element 2. A missing table or a row outside
// it gives null, which callers must check.
const HeroProperties* Row(const DataHero* table, int row) {
  if (table == nullptr || row < 1 || row > static_cast<int>(table->listdataHero.size())) {
    return nullptr;
  }
  return &table->listdataHero[static_cast<size_t>(row - 1)];
}

void Notice(const char* text) {
  if (NotiRW* notice = NotiRW::instance.get()) notice->ShowText(text);
}

}  // namespace

const std::string& BtnUpgrade::LevelKey(UpgradeType type) {
  switch (type) {
    case UpgradeType::Hp:
      return KeySave::LevelUpgradeHp;
    case UpgradeType::Def:
      return KeySave::LevelUpgradeDef;
    case UpgradeType::Atk:
      break;
  }
  return KeySave::LevelUpgradeAtk;
}

const char* BtnUpgrade::SuccessMessage(UpgradeType type) {
  switch (type) {
    case UpgradeType::Hp:
      return "Upgrade HP success!!!";
    case UpgradeType::Def:
      return "Upgrade DEF success!!!";
    case UpgradeType::Atk:
      break;
  }
  return "Upgrade ATK success!!!";
}

bool BtnUpgrade::Value(int row, float& value) const {
  // A stored level outside the table shows the nearest row, the one the hero uses.
  const int rows = dataHero ? static_cast<int>(dataHero->listdataHero.size()) : 0;
  // With 10 rows, a stored level of 14 reads row 10. An empty table clamps to row 1, which Row
  // then refuses.
  const HeroProperties* r = Row(dataHero.get(), std::clamp(row, 1, std::max(rows, 1)));
  if (r == nullptr) return false;
  value = upgradeType == UpgradeType::Hp    ? r->Hp
          : upgradeType == UpgradeType::Def ? r->Def
                                            : r->Atk;
  return true;
}

bool BtnUpgrade::Price(int row, float& price) const {
  // Not clamped, unlike Value: the missing row past the end is how the other methods recognise the
  // last level.
  const HeroProperties* r = Row(dataHero.get(), row);
  if (r == nullptr) return false;
  price = r->GoldUpgrade;
  return true;
}

bool BtnUpgrade::isMaxLevel() const {
  float price = 0.0f;
  return !Price(level + 1, price);
}

bool BtnUpgrade::isAffordable() const {
  float price = 0.0f;
  // At the last row there is nothing to buy, and nothing to warn of either.
  if (!Price(level + 1, price)) return true;
  // The price of reaching a level stands in that level's own row, so at level 3 the cost is read
  // from row 4.
  return price <= static_cast<float>(GoldManager::Gold());
}

void BtnUpgrade::Update() {
  const bool affordable = isAffordable();
  // SetActive is called only when the dimmer disagrees with the gold, not on every frame.
  if (dimmer && dimmer->activeSelf() == affordable) dimmer->SetActive(!affordable);
  if (txtPrice) txtPrice->color = affordable ? priceColor : priceWarnColor;
}

void BtnUpgrade::OnEnable() {
  // The first enable can come before Start has fetched the table; later ones reread the level.
  if (isStart) LoadData();
}

void BtnUpgrade::Start() {
  isStart = true;
  BindClick(thisBtn, *this, &BtnUpgrade::Upgrade);
  if (DataManager* data = DataManager::instance.get()) dataHero = data->dataHero;
  LoadData();
}

void BtnUpgrade::LoadData() {
  level = engine::SettingsStore::Current().GetInt(LevelKey(upgradeType), 1);
  float now = 0.0f;
  const bool known = Value(level, now);
  float price = 0.0f;
  const bool more = Price(level + 1, price);
  // Without a next row the after-value stays equal to the current one.
  float after = now;
  if (more) Value(level + 1, after);
  if (txtBeforValue) txtBeforValue->text = known ? UIGamePlay::GeneralNumber(now) : "-";
  if (txtAfterValue) txtAfterValue->text = known ? UIGamePlay::GeneralNumber(after) : "-";
  if (txtPrice) txtPrice->text = more ? UIGamePlay::GeneralNumber(price) : kMaxPrice;
}

void BtnUpgrade::Upgrade() {
  // A double tap buys one level; so does a tap while the screen is being left.
  if (RunPhase::Current().leaving() || !tapGuard_.Ready()) return;
  // Reloads the balance from the store, so the check and the charge below use the same figure.
  const int gold = GoldManager::GetGold();
  float price = 0.0f;
  // At the last row there is no next level to sell.
  if (!Price(level + 1, price)) return;
  if (price > static_cast<float>(gold)) {
    Notice(kNotEnoughGold);
    return;
  }
  tapGuard_.Acted();
  GoldManager::MinusGold(static_cast<int>(price));
  ++level;
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetInt(LevelKey(upgradeType), level);
  Notice(SuccessMessage(upgradeType));
  store.Flush();
  // Runs before the events, so listeners find the button already showing the new level.
  LoadData();
  EventDispatcherExtension::PostEvent(*this, EventID::UpdateCoin);
  EventDispatcherExtension::PostEvent(*this, EventID::UpdateDataHero);
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDoneUpgrade();
}

}  // namespace game
