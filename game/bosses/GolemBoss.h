#pragma once

#include "engine/core/Routine.h"
#include "game/bosses/Boss.h"

namespace game {

// The attack sequence the three bosses share: a scripted opening while the first play's
// tutorial runs, then wedges and rings drawn at random. The bosses differ only in their
// templates (model, clips, effects, id and defence).
class GolemBoss : public Boss {
 public:
  // One area attack: angle in degrees, fill time in seconds, size factor, and its attack kind.
  struct Form {
    float angle;
    float fillTime;
    float size;
    int type;
  };
  static constexpr Form kSmallWedge{45.0f, 1.5f, 0.9f, 1};
  static constexpr Form kLargeWedge{45.0f, 1.6f, 1.2f, 1};
  static constexpr Form kSmallRing{360.0f, 1.5f, 0.9f, 2};
  static constexpr Form kLargeRing{360.0f, 1.7f, 1.0f, 2};
  static constexpr float kLongFill = 1.65f;   // a fill past this strikes a little later
  static constexpr float kWedgeAbove = 0.3f;  // a draw above this is a wedge
  static constexpr float kTutorialStepDelay = 0.6f;
  static constexpr float kEndDieSoundDelay = 0.7f;

  // The form of a drawn attack: v uniform in [0, 1], b 0 or 1.
  static Form Draw(float v, int b);

  void StartAttack() override;
  void Attack(int type) override;
  void Die() override;

  int turn() const { return turn_; }

 private:
  engine::Routine _StartAttack();
  void Launch(const Form& form);

  int turn_ = 0;
};

}  // namespace game
