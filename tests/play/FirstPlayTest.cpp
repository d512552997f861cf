#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
      if (id == EventID::OnFightBoss || id == EventID::Lose) ended.push_back(id);
      if (!IsTutorialEvent(id)) return;
      const bool* open = std::any_cast<bool>(&a);
      prompts.push_back(std::string(EventIDName(id)) + (open != nullptr && *open ? "+" : "-"));
    });
  }
  ~FirstPlayTest() override { EventDispatcher::SetPostObserver(nullptr); }

  std::vector<std::string> prompts;  // "TutJump+" opened, "TutJump-" answered
  std::vector<EventID> ended;
};

TEST_F(FirstPlayTest, TheBotAnswersEveryRoadPromptInOrderAndReachesTheBoss) {
  ASSERT_EQ(store.GetInt(KeySave::IsDoneTutorial), 0);
  world.GetSystem<AutoPlayer>();
  Open();
  for (int frame = 0; frame < 150 * 60 && ended.empty(); ++frame) Step();
  ASSERT_EQ(ended, std::vector<EventID>{EventID::OnFightBoss}) << "died on the way";
  const std::vector<std::string> road = {
      "TutTouchLeft+", "TutTouchLeft-", "TutTouchRight+", "TutTouchRight-",
      "TutJump+",      "TutJump-",      "TutSlide+",      "TutSlide-",
      "TutTabToAttack+", "TutTabToAttack-"};
  EXPECT_EQ(prompts, road);
  EXPECT_EQ(world.GetSystem<AutoPlayer>().tutorial().answers(), 5) << "one answer a prompt";
}

}  // namespace
}  // namespace game
