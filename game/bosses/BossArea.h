#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Boss;

// The arena: opens its wall when the fight starts, and turns the telegraph (and a little of the
// surroundings) when the hero rolls, since the hero itself never moves sideways in the fight.
class BossArea : public engine::Behaviour {
 public:
  static constexpr float kTurnStep = 45.0f;
  static constexpr float kEnvironmentStep = 3.0f;
  static constexpr float kTurnTime = 0.35f;
  static constexpr float kWallOpenTime = 3.0f;

  engine::Ref<Boss> boss;
  engine::Ref<engine::SceneObject> Sector;  // what a roll turns: the telegraph and the boss
  engine::Ref<engine::SceneObject> wallBoss;
  engine::Ref<engine::SceneObject> effBornBoss;

  void Start() override;
  void OnDestroy() override;

  void TurnLeft();
  void TurnRight();
  void TurnAngle(engine::SceneObject& g, float angle);
  void OpenWallBoss();

  float curAngle() const { return curAngle_; }
  float angleEnvi() const { return angleEnvi_; }

 private:
  void TurnEnvironment();

  float curAngle_ = 0.0f;
  engine::Ref<engine::SceneObject> environment_;
  float angleEnvi_ = 0.0f;
};

}  // namespace game
