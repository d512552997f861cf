/*
 * Checks the floating notices (a reward with its coin, a text line, damage numbers) on a canvas
 * with a plain panel, without the gameplay scene. Tests call NotiRW directly or go through
 * GoldManager::AddGold, step whole frames, then read label positions, colours, visibility and the
 * drawn items. Much rests on timing: a reward or text notice has arrived by about 1.55 s and is
 * hidden by 2.05 s, and a damage number is gone by 0.35 s. The layer registers itself as
 * NotiRW::instance on the first frame, so the tests step once before showing anything.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/UiTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Font.h"
#include "game/content/ui/NoticeContent.h"
#include "game/shell/GoldManager.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

using engine::Shape2D;
using engine::Text;

class NoticeLayerTest : public engine::testing::UiFixture {
 protected:
  // The store is installed before anything is built, and the fixed seed makes the damage numbers'
  // random places the same on each run. The 3 passed to BuildNoticeLayer is the number of damage
  // labels.
  NoticeLayerTest() {
    engine::SettingsStore::Install(&store);
    engine::Random::Seed(11);
    engine::World::BuildScope scope(world);
    hud = &engine::CreatePanel(*canvasObject, "HudPanel", {400, 400}).gameObject();
    noti = &BuildNoticeLayer(*canvasObject, 3);
  }
  // Puts back shared state: a test may end with time scale 0, and the installed store is a member
  // that dies with this fixture.
  ~NoticeLayerTest() override {
    engine::Time::timeScale = 1.0f;
    engine::SettingsStore::Install(nullptr);
  }

  // Real seconds: 60 frames a second whatever the time scale.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  static bool Shown(const engine::Behaviour& b) { return b.gameObject().activeSelf(); }
  static glm::vec3 At(const engine::Behaviour& b) { return b.transform().localPosition(); }
  // Counts what was drawn rather than what is active, so a hidden icon adds nothing and two
  // notices at once would show as 2.
  int DrawnCoins() {
    int coins = 0;
    for (const auto& item : drawn()) coins += item.shape == Shape2D::Coin ? 1 : 0;
    return coins;
  }
  int ShownDamage() {
    int shown = 0;
    for (const auto& label : noti->txtDame) shown += Shown(*label) ? 1 : 0;
    return shown;
  }

  engine::SettingsStore store;
  engine::SceneObject* hud = nullptr;
  NotiRW* noti = nullptr;
};

TEST_F(NoticeLayerTest, BuiltIdleAndRegistersWhenFirstEnabled) {
  EXPECT_FALSE(NotiRW::instance) << "set when first enabled, not before";
  Step();
  EXPECT_EQ(NotiRW::instance.get(), noti);
  EXPECT_FALSE(Shown(*noti->txtNum));
  EXPECT_FALSE(Shown(*noti->imgRw));
  EXPECT_FALSE(Shown(*noti->txtContent));
  EXPECT_EQ(ShownDamage(), 0);
  EXPECT_EQ(noti->spritesRW.at(0), engine::Sprite::Coin());
  EXPECT_FALSE(noti->imgRw->raycastTarget) << "the coin must not block the touch area";
  EXPECT_EQ(DrawnCoins(), 0);
}

TEST_F(NoticeLayerTest, AddingGoldFloatsPlusAmountAndCoinUpThenHides) {
  Step();
  // The balance is static and outlives a test; starting from 0 makes the stored total exactly 12.
  GoldManager::gold = 0;
  GoldManager::AddGold(12);
  EXPECT_EQ(noti->txtNum->text, "+12");
  EXPECT_TRUE(Shown(*noti->txtNum));
  EXPECT_TRUE(Shown(*noti->imgRw));
  EXPECT_EQ(noti->imgRw->sprite, noti->spritesRW[0]);
  EXPECT_EQ(store.GetInt("Gold"), 12);
  EXPECT_EQ(noti->transform().GetSiblingIndex(), canvasObject->transform().childCount() - 1)
      << "drawn over the HUD";

  StepSeconds(0.75f);
  EXPECT_GT(At(*noti->txtNum).y, 400.0f) << "quartic ease-out: most of the rise comes early";
  EXPECT_EQ(DrawnCoins(), 1);
  StepSeconds(0.8f);
  // 0.75 + 0.8 = 1.55 s in: the rise has ended at y 500 while the fade still runs. Half a second
  // later both graphics are hidden and back at their rest place and colour.
  EXPECT_EQ(At(*noti->txtNum), glm::vec3(-60, 500, 0));
  EXPECT_EQ(At(*noti->imgRw), glm::vec3(110, 500, 0));
  EXPECT_TRUE(Shown(*noti->txtNum)) << "still fading";
  EXPECT_LT(noti->txtNum->color.a, 1.0f);
  StepSeconds(0.5f);
  for (const engine::Graphic* g : {static_cast<engine::Graphic*>(noti->txtNum.get()),
                                   static_cast<engine::Graphic*>(noti->imgRw.get())}) {
    EXPECT_FALSE(Shown(*g));
    EXPECT_EQ(g->color, NotiRW::White());
  }
  EXPECT_EQ(At(*noti->txtNum), NotiRW::kNumRest);
  EXPECT_EQ(At(*noti->imgRw), NotiRW::kIconRest);
}

TEST_F(NoticeLayerTest, NoticesKeepRealTimeUnderSlowMotionAndFreezes) {
  Step();
  // From slow to almost stopped to stopped. Each round steps 0.35 + 1.2 + 0.5 = 2.05 s, so its
  // notices are over before the next scale is set.
  for (float scale : {0.4f, 1e-5f, 0.0f}) {
    engine::Time::timeScale = scale;
    noti->ShowRW(0, 5);
    noti->ShowText("NICE!");
    noti->ShowDame("-20");
    StepSeconds(0.35f);
    EXPECT_EQ(ShownDamage(), 0) << scale;
    StepSeconds(1.2f);
    EXPECT_EQ(At(*noti->txtContent), glm::vec3(0, 500, 0)) << scale;
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(*noti->txtNum)) << scale;
    EXPECT_FALSE(Shown(*noti->txtContent)) << scale;
  }
}

TEST_F(NoticeLayerTest, ANewRewardRestartsFromRest) {
  Step();
  noti->ShowRW(0, 3);
  StepSeconds(0.5f);
  ASSERT_GT(At(*noti->txtNum).y, 100.0f);
  noti->ShowRW(0, 7);
  EXPECT_EQ(noti->txtNum->text, "+7");
  EXPECT_EQ(At(*noti->txtNum), NotiRW::kNumRest);
  EXPECT_EQ(At(*noti->imgRw), NotiRW::kIconRest);
  EXPECT_EQ(noti->txtNum->color, NotiRW::White());
  Step();
  EXPECT_EQ(DrawnCoins(), 1) << "one notice on screen";
  StepSeconds(1.6f);  // past the first notice's end: its fade was killed and hides nothing
  EXPECT_TRUE(Shown(*noti->txtNum));
  EXPECT_EQ(At(*noti->txtNum), glm::vec3(-60, 500, 0));
  StepSeconds(0.5f);
  EXPECT_FALSE(Shown(*noti->txtNum));
}

TEST_F(NoticeLayerTest, TextNoticeReplacesTheOneShowingAndKeepsLineBreaks) {
  Step();
  noti->ShowText("GOOD JOB!");
  StepSeconds(1.0f);
  const std::string praise = "COOL!\nKEEP IT UP!";
  noti->ShowText(praise);
  EXPECT_EQ(noti->txtContent->text, praise);
  EXPECT_EQ(At(*noti->txtContent), NotiRW::kContentRest);
  const Text& label = *noti->txtContent;
  EXPECT_EQ(engine::Font::Default().Layout(label.text, label.fontSize).lines, 2);
  // Now 2.5 s after the first notice and 1.5 s after the second: a hide left over from the first
  // would already have run. Another 0.55 s takes the second past its own end.
  StepSeconds(1.5f);
  EXPECT_TRUE(Shown(label)) << "the first notice's end does not cut the second short";
  StepSeconds(0.55f);
  EXPECT_FALSE(Shown(label));
}

// A notice wider than the screen breaks into lines (and shrinks if a word still will not fit):
// every glyph stays on the screen, 1080 units wide here, as on a 540-pixel phone.
TEST_F(NoticeLayerTest, ALongNoticeStaysOnTheScreen) {
  Step();
  for (const char* text : {"Upgrade ATK success!!!", "Video closed early:\nno reward this time",
                           "Supercalifragilisticexpialidocious!!!"}) {
    noti->ShowText(text);
    Step();
    // The limits start crossed, so if no glyph is drawn the left < right check fails, instead of
    // the two screen checks passing on nothing.
    float left = 1e9f, right = -1e9f;
    for (const engine::DrawItem2D& item : drawn()) {
      if (item.shape != Shape2D::Glyph) continue;
      for (const glm::vec2& c : item.corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
      }
    }
    ASSERT_LT(left, right) << text;
    EXPECT_GE(left, 0.0f) << text;
    EXPECT_LE(right, 1080.0f) << text;
  }
}

// Over a panel's card the notice keeps low, clear of the card's ribbon and caption.
TEST_F(NoticeLayerTest, OverAPanelNoticesRiseOnlyALittle) {
  Step();
  bool panel = true;
  // Captures the local by reference, so clearing panel further down changes the answer for the
  // next notice.
  noti->overPanel = [&panel] { return panel; };
  noti->ShowText("Upgrade HP success!!!");
  noti->ShowRW(0, 920);
  StepSeconds(1.6f);
  EXPECT_NEAR(At(*noti->txtContent).y, NotiRW::kContentRest.y + NotiRW::kRiseOverPanel, 1.0f);
  EXPECT_NEAR(At(*noti->txtNum).y, NotiRW::kNumRest.y + NotiRW::kRiseOverPanel, 1.0f);
  StepSeconds(1.0f);
  panel = false;
  noti->ShowText("NICE!");
  StepSeconds(1.6f);
  EXPECT_NEAR(At(*noti->txtContent).y, NotiRW::kContentRest.y + NotiRW::kRise, 1.0f);
}

TEST_F(NoticeLayerTest, DamagePoolShowsWhatFitsAndReusesFreedLabels) {
  Step();
  // Four hits in one frame for three labels: the first three keep their texts and the last is
  // dropped, not put over a label in use.
  for (const char* hit : {"-10", "-11", "-12", "-13"}) noti->ShowDame(hit);
  EXPECT_EQ(ShownDamage(), 3);
  std::vector<std::string> texts;
  for (const auto& label : noti->txtDame) texts.push_back(label->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-10", "-11", "-12"})) << "the fourth shows nothing";

  StepSeconds(0.2f);
  for (const auto& label : noti->txtDame) {
    EXPECT_NEAR(label->transform().localScale().x, NotiRW::kDamageScale, 1e-4f);
  }
  // At 0.32 s the labels are free again with scale and colour restored. The position is left for
  // ShowDame to reset, which the -99 below checks.
  StepSeconds(0.12f);
  EXPECT_EQ(ShownDamage(), 0);
  for (const auto& label : noti->txtDame) {
    EXPECT_EQ(label->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(label->color, NotiRW::White());
  }

  noti->ShowDame("-99");
  EXPECT_EQ(noti->txtDame[0]->text, "-99");
  EXPECT_EQ(At(*noti->txtDame[0]), glm::vec3(0.0f)) << "reset at its next use";
  EXPECT_EQ(ShownDamage(), 1);
}

TEST_F(NoticeLayerTest, DamageNumbersLandInTheirBox) {
  Step();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 40; ++i) {
    noti->ShowDame("-5");
    StepSeconds(0.2f);
    const glm::vec3 p = At(*noti->txtDame[0]);
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
    // 0.2 + 0.12 s ends the number, so each round gets label 0 again; were it still shown, the
    // next number would go to another label and the samples would miss it.
    StepSeconds(0.12f);
    ASSERT_EQ(ShownDamage(), 0);
  }
  EXPECT_GE(lo.x, -30.0f);
  EXPECT_LE(hi.x, 30.0f);
  EXPECT_GE(lo.y, 70.0f);
  EXPECT_LE(hi.y, 130.0f);
  EXPECT_GT(hi.x - lo.x, 20.0f) << "spread, not one spot";
  EXPECT_GT(hi.y - lo.y, 20.0f);
}

TEST_F(NoticeLayerTest, UnknownRewardTypeKeepsTheIconAndLogs) {
  Step();
  engine::LogCapture log;
  // There is no reward sprite for type 4: the coin stays on the icon, the type is logged, and the
  // amount is still shown.
  noti->ShowRW(4, 1);
  EXPECT_EQ(noti->imgRw->sprite, engine::Sprite::Coin());
  EXPECT_TRUE(log.Contains("type 4"));
  EXPECT_TRUE(Shown(*noti->txtNum));
}

TEST_F(NoticeLayerTest, GoldWithoutANoticeLayerIsStillSaved) {
  Step();
  // The noti pointer must not be used after this; AddGold has to cope with an empty instance and
  // still save.
  engine::Destroy(&noti->gameObject());
  Step();
  EXPECT_FALSE(NotiRW::instance);
  GoldManager::gold = 0;
  GoldManager::AddGold(4);
  EXPECT_EQ(store.GetInt("Gold"), 4);
}

}  // namespace
}  // namespace game
