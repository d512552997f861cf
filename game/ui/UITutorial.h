#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/shell/EventID.h"

namespace game {

// The first-play overlay: shows the hint for the gesture the hero is waiting for and hides it
// once answered. The hero opens and closes prompts through the six tutorial events.
class UITutorial : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> mask;
  engine::Ref<engine::SceneObject> TouchDown;
  engine::Ref<engine::SceneObject> TouchDownTextJump;
  engine::Ref<engine::SceneObject> TouchDownTextSlide;
  engine::Ref<engine::SceneObject> TouchUp;
  engine::Ref<engine::SceneObject> TouchLeft;
  engine::Ref<engine::SceneObject> TouchRight;
  engine::Ref<engine::SceneObject> TouchTab;

  void Start() override;
  void OnDestroy() override;

 private:
  void Listen(EventID id, engine::Ref<engine::SceneObject> first,
              engine::Ref<engine::SceneObject> second = {});
};

}  // namespace game
