#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/tween/Tween.h"
#include "game/shell/EventID.h"

namespace engine {
class AimConstraint;
class ParticleSystem;
class Rigidbody;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
}  // namespace engine

namespace game {

class Player;
class Enemy;
class SoundManager;
struct DataHero;

// What ended the run, for the lose panel's line and advice.
enum class DeathCause { None, Obstacle, Deadly, Enemies, Boss };

// The hero root: owns the hero's state, runs it along the road, turns gestures into actions
// and talks to the rest of the game over the event bus. The model below it carries Player.
//
// Movement and gestures live in PlayerParrent.cpp, strikes and health in PlayerParrentCombat.cpp,
// the first-play prompts in PlayerParrentTutorial.cpp.
class PlayerParrent : public engine::Behaviour {
 public:
  // Swipe axes beyond this (touch pad units) count as a gesture.
  static constexpr float kGestureThreshold = 5.0f;
  static constexpr float kStartDelay = 4.05f;  // the camera flight plays meanwhile
  static constexpr float kLaneStep = 1.5f;
  static constexpr float kLaneForward = 0.7f;
  static constexpr float kLaneChangeTime = 0.2f;
  static constexpr float kJumpVelocity = 12.0f;
  static constexpr float kSlideTime = 1.0f;
  // Death: how far back the hit throws the hero, and how long the world holds still.
  static constexpr float kKnockBack = 1.2f;
  static constexpr float kKnockBackSeconds = 0.25f;
  static constexpr float kHitStopScale = 0.05f;
  static constexpr float kHitStopSeconds = 0.18f;
  static constexpr const char* kYourTurnText = "YOUR TURN!\nDODGE ON YOUR OWN";

  float totalAtk = 0.0f, currentAtk = 0.0f;
  float totalHp = 0.0f, currentHp = 0.0f;
  float totalDef = 0.0f, currentDef = 0.0f;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<Player> player;
  float horizontalInput = 0.0f, verticalInput = 0.0f;
  float sidewaysSpeed = 0.0f;  // the forward run speed, units per second
  float cursidewaysSpeed = 0.0f;
  int currentLocal = 0;  // lane: -1 left, 0 centre, +1 right
  bool isTurned = false;
  bool isReady = false;
  bool isCanControl = false;
  bool isJumpPlatform = false;
  bool onGround = false;
  bool isFightWithBoss = false;
  bool isDie = false;
  DeathCause deathCause = DeathCause::None;
  bool isStopRunning = false;
  std::vector<engine::Ref<Enemy>> listEnemies;  // in front of the hero, oldest first
  engine::Ref<engine::ParticleSystem> particleAttack, particleAttack1, particleAttack2;
  engine::Ref<engine::ParticleSystem> particleFallSmoke;
  engine::Ref<engine::ParticleSystem> particleSlideSmoke;
  engine::Ref<engine::ParticleSystem> particleJumpEnvironment;
  engine::Ref<engine::ParticleSystem> particleAtkEff;
  engine::Ref<engine::ParticleSystem> particleGoldEff;
  engine::Ref<engine::ParticleSystem> particleHitEff;
  engine::Ref<engine::ParticleSystem> particleUpgradeEff;
  glm::vec3 posOnFightBoss{0.0f};
  int atkCombo = 0;
  float timeResetCombo = 0.0f;
  bool isEndAnim = false;
  std::shared_ptr<DataHero> dataHero;
  engine::Ref<engine::AimConstraint> HpBar;
  engine::Ref<engine::SpriteRenderer> spriteRendererHpBar;
  glm::vec2 hpsize{0.0f};
  engine::Ref<engine::TextMesh> txtHp, txtHp1;
  bool isDoneTutorial = false;
  bool isTutLeft = false, isTutRight = false, isTutTab = false, isTutJump = false,
       isTutJumpBack = false, isTutSlide = false;
  int tabBossStep = 0;
  engine::Ref<engine::TrailRenderer> trailEffect;
  engine::Tween tweenTepm;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // Movement (PlayerParrent.cpp).
  void SetReadyCamera(bool isRePlay);
  void TurnLeft();
  void TurnRight();
  void Jump();
  void Slide();
  void CanControl();
  void JumpPlatform(bool isJump, bool isUp);
  void AddToListEnemy(Enemy* g);
  // The forward sensor lost sight of `g` (and of any entry whose enemy is gone).
  void RemoveFromListEnemy(const Enemy* g);
  bool IsListed(const Enemy* g) const;
  // The first living enemy in front, after dropping the dead and the gone; null when none.
  Enemy* FrontEnemy();

  // Combat and health (PlayerParrentCombat.cpp).
  void SetDataHero(bool isUpdate);
  void Attack();
  void ContinueAttack();
  void ResetAtkCombo();
  void NextCombo();
  void SetPosBeforeAttack(Enemy* enemy);
  void DameEnemy(Enemy* enemy);
  void SlowMotionOnAttack();
  void SetPosOnFightBoss();
  void ForwardAttack();
  void AttackBoss();
  void JumpBack();
  void Hit(float dame);
  void StopControlWhenHit();
  void ChangeHp(float dame, bool isDef);
  void Die(int type);
  void Win();

  // What ended a run, for an observer (the trace): "obstacle", "deadly", "enemy" or "boss", with
  // the object run into when there is one.
  using DeathObserver = std::function<void(const PlayerParrent&, std::string_view cause,
                                           const engine::SceneObject* by)>;
  static void SetDeathObserver(DeathObserver observer) {
    deathObserver_.get() = std::move(observer);
  }
  // Names what a death that follows would come from; the body sensor and the boss's hits say it.
  void NoteHurtBy(std::string_view cause, engine::SceneObject* by);

  // First-play prompts (PlayerParrentTutorial.cpp).
  void RunTutorialLeft();
  void RunTutorialRight();
  void RunTutorialTab();
  void RunTutorialJump();
  void RunTutorialSlide();
  void RunTutorialJumpBack();

 private:
  void RunStart();
  void TurnSide(int side);
  // The lane change that centres the hero as the boss fight starts: it has stopped running, so
  // the change carries it sideways only and it fights from where it came in, whatever the lane.
  bool centring_ = false;
  // A lane change holds the hero's height while its tween plays; the fall speed is held with it,
  // or gravity would build it up the whole time and drive the hero through the road after.
  bool holdsLane_ = false;
  float heldFall_ = 0.0f;
  void RegisterListeners();
  void PlayComboEffect();
  void SetAnimatorBool(const std::string& name, bool value);
  void SetTrail(bool on);
  static void Play(const engine::Ref<engine::ParticleSystem>& effect);
  static SoundManager* Sound();  // null in a silent scene

  // Tutorial prologue: the prompted action alone gets control back.
  void OpenForPrompt(bool flag);
  void OpenPrompt(bool& flag, EventID eventId);
  // The first play's road is the player's own from the first landing on: a notice says so.
  void CueYourTurn();
  bool yourTurnCued_ = false;
  // Tutorial epilogue of a lane change or boss roll.
  void AnswerSideTurn(bool& flag, EventID eventId);

  std::string hurtCause_ = "unknown";
  engine::Ref<engine::SceneObject> hurtBy_;
  static inline engine::WorldLocal<DeathObserver> deathObserver_;
};

}  // namespace game
