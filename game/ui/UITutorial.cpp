/*
 * Links six tutorial events to the hint objects: Start registers a listener per event, each
 * listener shows or hides the mask and its hints by the bool the event carries, and OnDestroy
 * takes them off.
 */
#include "game/ui/UITutorial.h"

#include <any>
#include <array>

#include "game/shell/EventDispatcher.h"

namespace game {
namespace {

// Holds the same events Start listens to; one missing here would keep its listener after
// OnDestroy.
constexpr std::array<EventID, 6> kTutorialEvents = {EventID::TutTouchLeft,   EventID::TutTouchRight,
                                                    EventID::TutTabToAttack, EventID::TutJump,
                                                    EventID::TutSlide,       EventID::TutJumpBack};

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UITutorial::Start() {
  Listen(EventID::TutTouchLeft, TouchLeft);
  Listen(EventID::TutTouchRight, TouchRight);
  Listen(EventID::TutTabToAttack, TouchTab);
  Listen(EventID::TutJump, TouchUp);
  Listen(EventID::TutSlide, TouchDown, TouchDownTextSlide);
  Listen(EventID::TutJumpBack, TouchDown, TouchDownTextJump);
}

void UITutorial::OnDestroy() {
  for (EventID id : kTutorialEvents) EventDispatcherExtension::_RemoveEvent(*this, id);
}

void UITutorial::Listen(EventID id, engine::Ref<engine::SceneObject> first,
                        engine::Ref<engine::SceneObject> second) {
  // The callback can outlive this object, so it tests a Ref before reaching for mask.
  const engine::Ref<UITutorial> self(this);
  EventDispatcherExtension::RegisterListener(
      *this, id,
      EventCallback(*this, [self, first, second](engine::Behaviour*, const std::any& argument) {
        // Null when the event carries anything but a bool, which then changes nothing.
        const bool* shown = std::any_cast<bool>(&argument);
        if (!self || shown == nullptr) return;
        Show(self->mask, *shown);
        Show(first, *shown);
        Show(second, *shown);
      }));
}

}  // namespace game
