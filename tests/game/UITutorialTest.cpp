/*
 * Checks that the tutorial overlay shows and hides its hints as events are posted, and that
 * destroying it clears the listeners of those events. The fixture builds the overlay from its
 * template, adds a plain behaviour as the sender and runs one frame before the first event is
 * posted.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/content/ui/PanelContent.h"
#include "game/shell/EventDispatcher.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/UITutorial.h"

using namespace game;

namespace {

class UITutorialTest : public ::testing::Test {
 protected:
  UITutorialTest() {
    // Has to come before Instantiate, which looks the overlay up by its template name.
    RegisterPanelTemplates(world);
    tutorial = world.Instantiate(UIGamePlay::kTutorial)->GetBehaviour<UITutorial>();
    poster = &world.CreateObject("Hero").AddBehaviour<engine::Behaviour>();
    world.Frame(1.0f / 60.0f);
  }
  void Post(EventID id, bool shown) { EventDispatcherExtension::PostEvent(*poster, id, shown); }
  // An empty reference counts as hidden.
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  engine::World world;
  UITutorial* tutorial = nullptr;
  engine::Behaviour* poster = nullptr;
};

TEST_F(UITutorialTest, EachPromptShowsItsHintsOverTheMaskAndHidesThemWhenAnswered) {
  ASSERT_NE(tutorial, nullptr);
  UITutorial& t = *tutorial;
  struct Case {
    EventID id;
    // The second place is empty for prompts with a single hint. Slide and jump back share
    // TouchDown and differ in the text shown with it.
    std::array<engine::Ref<engine::SceneObject>, 2> shown;
  };
  const Case cases[] = {{EventID::TutTouchLeft, {t.TouchLeft, {}}},
                        {EventID::TutTouchRight, {t.TouchRight, {}}},
                        {EventID::TutTabToAttack, {t.TouchTab, {}}},
                        {EventID::TutJump, {t.TouchUp, {}}},
                        {EventID::TutSlide, {t.TouchDown, t.TouchDownTextSlide}},
                        {EventID::TutJumpBack, {t.TouchDown, t.TouchDownTextJump}}};
  const engine::Ref<engine::SceneObject> all[] = {
      t.TouchLeft, t.TouchRight,         t.TouchTab,         t.TouchUp,
      t.TouchDown, t.TouchDownTextSlide, t.TouchDownTextJump};
  for (const auto& o : all) EXPECT_FALSE(Shown(o)) << "hints start hidden";
  EXPECT_FALSE(Shown(t.mask));
  for (const Case& c : cases) {
    Post(c.id, true);
    EXPECT_TRUE(Shown(t.mask)) << static_cast<int>(c.id);
    for (const auto& o : all) {
      // The second place is compared only when it is filled. For TutSlide this expects TouchDown
      // and TouchDownTextSlide, and the other five hidden.
      const bool expected = o == c.shown[0] || (c.shown[1] && o == c.shown[1]);
      EXPECT_EQ(Shown(o), expected) << o->name() << " on event " << static_cast<int>(c.id);
    }
    Post(c.id, false);
    EXPECT_FALSE(Shown(t.mask));
    for (const auto& o : all) EXPECT_FALSE(Shown(o));
  }
}

TEST_F(UITutorialTest, DestroyingTheOverlayDropsEveryListenerOfTheTutorialEvents) {
  int others = 0;
  // A listener that doesn't belong to the overlay, to show that its removal takes others on the
  // same event with it.
  EventDispatcherExtension::RegisterListener(
      *poster, EventID::TutJump,
      EventCallback([&](engine::Behaviour*, const std::any&) { ++others; }));
  const int before = EventDispatcher::Instance()->ListenerCount();
  world.Destroy(&tutorial->gameObject());
  // Lets the destruction be carried out before the event is posted.
  world.Frame(1.0f / 60.0f);
  Post(EventID::TutJump, true);
  EXPECT_EQ(others, 0) << "removal is by event, whoever registered";
  EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), before - 6);
}

}  // namespace
