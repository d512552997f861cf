#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

class AttackSector;
class PlayerParrent;
struct DataBoss;

// The boss of an arena: its stats from the boss table, the hits it takes, the damage flash, the
// turn back to face the hero after an attack, and its death with the reward and the win. The
// three bosses derive from it and add their attack sequence.
class Boss : public engine::Behaviour {
 public:
  static constexpr float kFlashTime = 0.15f;
  static constexpr float kShowDelay = 0.5f;
  static constexpr float kDieTimeScale = 0.4f;
  static constexpr float kDieSlowTime = 2.5f;  // real time
  static constexpr float kHideOnDie = 1.2f;
  static constexpr float kTurnDelay = 1.0f;
  static constexpr float kTurnTime = 0.3f;

  std::string id;
  bool isDie = false;
  float totalHp = 0.0f, currentHp = 0.0f;
  float totalAtk = 0.0f, currentAtk = 0.0f;
  float totalDef = 0.0f, currentDef = 0.0f;
  float goldRW = 0.0f;
  engine::Ref<engine::Animator> animator;  // on the boss model, hidden until the fight
  engine::Ref<AttackSector> attackSector;
  engine::Ref<PlayerParrent> playerParrent;
  bool isEndAtk = false;
  bool isTurning = false;
  int turnStt = 0;  // -1 after the arena turned left, +1 right, 0 facing rotation zero
  engine::Ref<engine::ParticleSystem> particleAtk1, particleAtk2;
  engine::Ref<engine::ParticleSystem> particleBossDie;
  std::shared_ptr<DataBoss> dataBoss;
  engine::MaterialPtr materialBoss;

  void Start() override;
  void OnDestroy() override;

  virtual void StartAttack();
  virtual void Attack(int type);
  virtual void TurnToPlayer();
  virtual void Die();

  void SetData();
  void ShowBoss();
  void ChangeHp(float dame);
  void ChangeColor();
  void SlowMotionOnDie();

  int level() const { return level_; }

 protected:
  void SetAnimatorTrigger(const std::string& name);
  void SetAnimatorBool(const std::string& name, bool value);

 private:
  engine::Routine _TurnToPlayer();

  int level_ = 0;  // level number - 1: the row of the boss table
};

}  // namespace game
