/*
 * Checks the upgrade cards on the HUD: what they display, what a tap costs, when a tap is refused
 * and when a card is dimmed. A table of three stats ties each card to its stored level, its
 * success message, the hero's total and the matching column of the hero data, so one loop can
 * cover them all. Tests set the gold, tap a card by name, then compare the store, the texts, the
 * notice and the posted events. Two of them rewrite a row's price after opening the scene, and two
 * store a level before opening it so that the card starts at the last row.
 */
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "game/data/DataManager.h"
#include "game/shell/GoldManager.h"
#include "game/shell/KeySave.h"
#include "game/ui/BtnUpgrade.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

class UpgradeTest : public testing::PanelFixture {
 protected:
  struct Stat {
    const char* button;
    // A reference, not a copy: it has to be bound to a string that outlives the static table, as
    // the KeySave constants do.
    const std::string& key;
    const char* message;
    float PlayerParrent::*heroValue;
    float HeroProperties::*tableValue;
  };
  static const Stat& StatOf(int i) {
    static const Stat stats[] = {
        {"BtnUpgradeAtk", KeySave::LevelUpgradeAtk, "Upgrade ATK success!!!",
         &PlayerParrent::totalAtk, &HeroProperties::Atk},
        {"BtnUpgradeHp", KeySave::LevelUpgradeHp, "Upgrade HP success!!!", &PlayerParrent::totalHp,
         &HeroProperties::Hp},
        {"BtnUpgradeDef", KeySave::LevelUpgradeDef, "Upgrade DEF success!!!",
         &PlayerParrent::totalDef, &HeroProperties::Def},
    };
    return stats[i];
  }

  BtnUpgrade& Button(const Stat& stat) {
    // Nothing in this chain is checked for null, so the scene must be open and the name must match
    // an object in the HUD.
    return *hud().transform().FindDeep(stat.button)->gameObject().GetBehaviour<BtnUpgrade>();
  }
  void SetGold(int gold) {
    store.SetInt(KeySave::Gold, gold);
    GoldManager::GetGold();
  }
  std::string Texts(const BtnUpgrade& b) {
    // Joined as value now, value after buying, price: "10 12 100" means 10 becomes 12 for 100
    // gold.
    return b.txtBeforValue->text + " " + b.txtAfterValue->text + " " + b.txtPrice->text;
  }
  std::string Notice() {
    NotiRW& notice = *NotiRW::instance;
    // An inactive text object counts as no notice, so text left over from an earlier one is not
    // returned.
    return notice.txtContent->gameObject().activeSelf() ? notice.txtContent->text : "";
  }
  // Rows count from 1 like the stored levels, so Row(2) is index 1, the row a level 1 card buys.
  // The reference is writable, which lets tests change a price in place.
  HeroProperties& Row(int row) { return DataManager::instance->dataHero->listdataHero[row - 1]; }
};

TEST_F(UpgradeTest, EachCardBuysItsNextRowForItsPriceAndTheHeroTakesItAtOnce) {
  const char* fresh[] = {"10 12 100", "100 120 100", "2 2.5 100"};
  const char* next[] = {"12 14 120", "120 140 120", "2.5 2.9 120"};
  OpenScene();
  for (int i = 0; i < 3; ++i) {
    const Stat& stat = StatOf(i);
    BtnUpgrade& button = Button(stat);
    EXPECT_EQ(Texts(button), fresh[i]) << stat.button;

    // Exactly the price is enough, and leaves nothing.
    SetGold(100);
    // Drops what was posted before this tap, so the counts of exactly 1 below belong to this
    // purchase alone.
    posted.clear();
    Tap(stat.button);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(store.GetInt(KeySave::Gold, -1), 0) << stat.button;
    EXPECT_EQ(GoldManager::Gold(), 0) << stat.button;
    EXPECT_EQ(store.GetInt(stat.key, 0), 2) << stat.button;
    EXPECT_EQ(Texts(button), next[i]) << stat.button;
    EXPECT_EQ(Notice(), stat.message);
    EXPECT_EQ(Count(EventID::UpdateCoin), 1) << stat.button;
    EXPECT_EQ(Count(EventID::UpdateDataHero), 1) << stat.button;
    EXPECT_EQ(hud().txtCoins->text, "0");
    EXPECT_FLOAT_EQ(host().playerParrent.get()->*stat.heroValue, Row(2).*stat.tableValue)
        << "the hero takes its new value at once";

    // One short of the next price: refused with the notice, nothing else changes.
    StepSeconds(TapGuard::kSeconds);  // a second tap, not the first one's double
    // The card now asks 120, so 119 is the largest whole amount that must still be refused.
    SetGold(119);
    Tap(stat.button);
    EXPECT_EQ(store.GetInt(KeySave::Gold, -1), 119) << stat.button;
    EXPECT_EQ(store.GetInt(stat.key, 0), 2) << stat.button;
    EXPECT_EQ(Notice(), BtnUpgrade::kNotEnoughGold);
    StepSeconds(2.1f);
  }
}

TEST_F(UpgradeTest, AFractionalPriceNeedsTheWholeAmountAndTakesItsIntegerPart) {
  OpenScene();
  // With 99.5 the comparison uses the full price, so 99 is refused and 100 accepted, but only 99
  // is taken: 100 - 99 leaves 1.
  Row(2).GoldUpgrade = 99.5f;
  BtnUpgrade& button = Button(StatOf(0));
  SetGold(99);
  Tap(StatOf(0).button);
  EXPECT_EQ(store.GetInt(KeySave::LevelUpgradeAtk, 1), 1) << "99 < 99.5";
  SetGold(100);
  Tap(StatOf(0).button);
  EXPECT_EQ(store.GetInt(KeySave::LevelUpgradeAtk, 1), 2);
  EXPECT_EQ(store.GetInt(KeySave::Gold, -1), 1) << "99.5 costs 99";
  EXPECT_EQ(button.level, 2);
}

TEST_F(UpgradeTest, AtTheTablesLastRowThereIsNothingToBuy) {
  // Stored before the scene opens so the card comes up at level 32, which the size check below
  // confirms is the last row.
  store.SetInt(KeySave::LevelUpgradeHp, 32);
  OpenScene();
  ASSERT_EQ(DataManager::instance->dataHero->listdataHero.size(), 32u);
  BtnUpgrade& button = Button(StatOf(1));
  EXPECT_EQ(Texts(button), "720 720 MAX");
  SetGold(100000);
  Tap(StatOf(1).button);
  EXPECT_EQ(store.GetInt(KeySave::Gold, -1), 100000);
  EXPECT_EQ(store.GetInt(KeySave::LevelUpgradeHp, 0), 32);
  EXPECT_EQ(Texts(button), "720 720 MAX");
  EXPECT_EQ(Notice(), "") << "no notice either";
}

// A card the gold will not buy looks so, price in the warning colour, and still answers a tap;
// it brightens as soon as the gold is there, and a card at its last row never dims.
TEST_F(UpgradeTest, ACardTooDearIsDimmedWithAWarningPriceAndStillAnswers) {
  store.SetInt(KeySave::LevelUpgradeHp, 32);
  OpenScene();
  Row(2).GoldUpgrade = 50.0f;
  BtnUpgrade& atk = Button(StatOf(0));
  BtnUpgrade& hp = Button(StatOf(1));
  struct Case {
    int gold;
    bool dimmed;
  };
  // The amounts sit on both sides of the price of 50, with 49 and 50 at its edge, and the expected
  // state flips at each case, so both dimming and brightening are exercised.
  for (const Case& c : {Case{49, true}, Case{50, false}, Case{0, true}, Case{500, false}}) {
    SetGold(c.gold);
    Step();
    EXPECT_EQ(atk.dimmer->activeSelf(), c.dimmed) << c.gold;
    EXPECT_EQ(atk.txtPrice->color, c.dimmed ? atk.priceWarnColor : atk.priceColor) << c.gold;
    EXPECT_FALSE(hp.dimmer->activeSelf()) << "nothing to buy at the last row, nothing to warn of";
  }
  // 10 is below 50, so the card is dimmed when tapped; the notice shows that the tap still got
  // through.
  SetGold(10);
  Step();
  Tap(StatOf(0).button);
  EXPECT_EQ(Notice(), BtnUpgrade::kNotEnoughGold);
}

}  // namespace
}  // namespace game
