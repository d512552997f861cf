/*
 * Plays a fresh install with the bot and checks that the tutorial can be finished and level won.
 * The fixture's post observer turns tutorial events into an ordered text log and keeps boss, win
 * and lose events apart as milestones, while a store observer collects writes of the tutorial
 * flag. The test steps frames until two milestones are in, then compares these logs with the
 * expected ones.
 */
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/SettingsStore.h"
#include "game/HudSceneFixture.h"
#include "game/runner/AutoPlayer.h"
#include "game/shell/EventID.h"
#include "game/shell/KeySave.h"

namespace game {
namespace {

bool IsTutorialEvent(EventID id) {
  return id == EventID::TutTouchLeft || id == EventID::TutTouchRight ||
         id == EventID::TutTabToAttack || id == EventID::TutJump || id == EventID::TutSlide ||
         id == EventID::TutJumpBack;
}

// A fresh install played by the bot, as `runner --headless --autoplay` does on an empty data
// folder: the tutorial's prompts must be answerable, in order, from the level as it stands.
class FirstPlayTest : public testing::HudSceneFixture {
 protected:
  FirstPlayTest() {
    standInLevels = false;
    EventDispatcher::SetPostObserver([this](EventID id, engine::Behaviour*, const std::any& a) {
      if (id == EventID::OnFightBoss || id == EventID::Win || id == EventID::Lose) {
        milestones.push_back(id);
      }
      if (!IsTutorialEvent(id)) return;
      // The pointer form of any_cast gives null instead of throwing when the payload is no bool,
      // so such an event is logged as "-", just like false.
      const bool* open = std::any_cast<bool>(&a);
      prompts.push_back(std::string(EventIDName(id)) + (open != nullptr && *open ? "+" : "-"));
    });
  }
  // The observer is set on the dispatcher class and captures this fixture, so it must be gone
  // before the fixture's members are.
  ~FirstPlayTest() override { EventDispatcher::SetPostObserver(nullptr); }

  std::vector<std::string> prompts;  // "TutJump+" opened, "TutJump-" answered
  std::vector<EventID> milestones;
  std::vector<nlohmann::json> doneWrites;
};

TEST_F(FirstPlayTest, TheBotAnswersEveryPromptInOrderCompletesTheTutorialAndWins) {
  // The prompts depend on a store where the tutorial is not yet done; the other play tests set
  // this flag to 1 first.
  ASSERT_EQ(store.GetInt(KeySave::IsDoneTutorial), 0);
  store.SetObserver([this](const std::string& key, const nlohmann::json& value) {
    if (key == KeySave::IsDoneTutorial) doneWrites.push_back(value);
  });
  world.GetSystem<AutoPlayer>();
  Open();
  // At most 12000 steps. A Lose counts as a milestone too, so dying at the boss ends the loop at
  // once and fails the comparison below.
  for (int frame = 0; frame < 200 * 60 && milestones.size() < 2; ++frame) Step();
  // Cleared ahead of the ASSERT, which leaves the test body on failure.
  store.SetObserver(nullptr);
  ASSERT_EQ(milestones, (std::vector<EventID>{EventID::OnFightBoss, EventID::Win}));
  const std::vector<std::string> expected = {
      // the road
      "TutTouchLeft+", "TutTouchLeft-", "TutTouchRight+", "TutTouchRight-", "TutJump+", "TutJump-",
      "TutSlide+", "TutSlide-", "TutTabToAttack+", "TutTabToAttack-",
      // the boss's three scripted attacks
      "TutTouchLeft+", "TutTouchLeft-", "TutTabToAttack+", "TutTabToAttack-", "TutTouchRight+",
      "TutTouchRight-", "TutTabToAttack+", "TutTabToAttack-", "TutJumpBack+", "TutJumpBack-",
      "TutJumpBack+", "TutJumpBack-"};
  EXPECT_EQ(prompts, expected);
  // Five prompts on the road and six at the boss make 11, half of the 22 logged entries.
  EXPECT_EQ(world.GetSystem<AutoPlayer>().tutorial().answers(), 11) << "one answer a prompt";
  EXPECT_EQ(doneWrites, std::vector<nlohmann::json>{1}) << "stored once, as 1";
  EXPECT_EQ(saved.Reopened()->GetInt(KeySave::IsDoneTutorial), 1) << "and in the file";
}

}  // namespace
}  // namespace game
