#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/TapGuard.h"

namespace game {

struct DataHero;

enum class UpgradeType { Atk = 0, Hp = 1, Def = 2 };

// An upgrade button: buys the next level of one of the hero's stats for gold. It shows the value
// now, the value after and the price, all from the hero table; the level lives in the store.
// At the table's last row there is nothing to buy: the after-value repeats the current one, the
// price reads MAX, and a press changes nothing.
class BtnUpgrade : public engine::Behaviour {
 public:
  static constexpr const char* kNotEnoughGold = "Not enough gold!!!";
  static constexpr const char* kMaxPrice = "MAX";

  UpgradeType upgradeType = UpgradeType::Atk;
  engine::Ref<engine::Text> txtBeforValue;
  engine::Ref<engine::Text> txtAfterValue;
  engine::Ref<engine::Text> txtPrice;
  int level = 1;
  std::shared_ptr<const DataHero> dataHero;
  engine::Ref<engine::Button> thisBtn;
  bool isStart = false;
  // Too little gold for the next level: the card dims and the price takes the warning colour.
  // A tap still answers with the notice.
  engine::Ref<engine::SceneObject> dimmer;
  glm::vec4 priceColor{1.0f};
  glm::vec4 priceWarnColor{1.0f, 0.35f, 0.3f, 1.0f};

  void OnEnable() override;
  void Start() override;

  void LoadData();
  void Upgrade();
  // Dims the card when the gold will not buy the next level; every frame, as gold comes and goes.
  void Update() override;
  bool isAffordable() const;

  static const std::string& LevelKey(UpgradeType type);
  static const char* SuccessMessage(UpgradeType type);
  // From the hero table, rows counting from 1: the stat's value (the nearest row for a row
  // outside it) and the price of a row (none past the table).
  bool Value(int row, float& value) const;
  bool Price(int row, float& price) const;
  bool isMaxLevel() const;
 private:
  TapGuard tapGuard_;
};

}  // namespace game
