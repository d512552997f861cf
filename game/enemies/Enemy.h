#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayerParrent;

// Base of the six road enemies. An enemy never damages the hero itself: the hero's body sensor
// reads `atk` and `goldRW` when it runs into the enemy's solid body. The enemy reacts to the hero
// through its detection and range zones, dies when struck or when the hero is hit while it stands
// first in front of the hero, and sinks away after its death animation.
//
// Template layout: the root carries the variant, the physics body and the solid body collider
// (`colliderEnemy`) and is tagged "Enemy"; a direct child carries a trigger tagged "Enemy" for the
// hero's forward sensor; the zones are triggers on their own children; the model child carries
// the animator and EnemyAnimationEvent. The body may sleep (switched off, or kinematic) while the
// enemy stands or runs, so it goes where its transform is put and a struck enemy stays where it
// died; HitDie wakes it and sets it free.
class Enemy : public engine::Behaviour {
 public:
  static constexpr float kSinkDepth = 2.0f;
  static constexpr float kSinkTime = 1.0f;
  // The knock-away: sideways either way, up, and on along the road.
  // A struck enemy's figure stays this far ahead of the hero while it falls and sinks, so the
  // hero running on does not pass through it.
  static constexpr float kKeepClear = 1.5f;
  static constexpr float kKnockSideways = 9.0f;
  static constexpr float kKnockUp = 13.0f;
  static constexpr float kKnockForward = 9.0f;

  // What an enemy tells an observer (the trace): "spawn", "attack", "run", "die", "knock",
  // "explode", "sink", "gone", and "gold" when the hero is paid `gold` for it.
  using Observer = std::function<void(const Enemy&, std::string_view what, int gold)>;

  float atk = 0.0f;
  float goldRW = 0.0f;
  engine::Ref<engine::Animator> animatorEnemy;
  engine::Ref<engine::Collider> colliderEnemy;
  bool isDie = false;
  bool isEndAnim = false;  // kept for templates; nothing reads it
  engine::Ref<engine::Rigidbody> thisRigidbody;
  engine::Ref<PlayerParrent> playerParrent;  // kept for templates; nothing reads it
  bool isRun = false;
  int spawnPoint = -1;  // the level's enemy point it stands on, for the trace

  void Start() override { SetUp(); }
  void OnDestroy() override;

  // Overridable operations, in slot order.
  virtual void SetUp();
  virtual void Run(bool _isRun);
  virtual void Attack();
  virtual void Die(bool isHit);
  virtual void DieOption();
  virtual void HitDie();
  virtual void OnDie();
  // Until it is gone, pushes the figure (not the body) ahead of the hero when it comes closer.
  void KeepClearOf(engine::Ref<PlayerParrent> hero);

  static void SetObserver(Observer observer) { observer_.get() = std::move(observer); }
  static void Notify(const Enemy& enemy, std::string_view what, int gold = 0);

 protected:
  void SetAnimBool(const std::string& name, bool value);
  void PlayDieSound(int index);

 private:
  engine::Routine _KeepClear(engine::Ref<PlayerParrent> hero);
  bool sinking_ = false;
  static inline engine::WorldLocal<Observer> observer_;
};

}  // namespace game
