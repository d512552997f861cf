/*
 * Runs the hero along +z each frame and turns swipes into lane changes, jumps and slides, or into
 * rolls and strikes once the boss fight is on. Two flags gate the gestures: isCanControl says
 * whether the player has control at all, and isTurned locks out the next gesture from the moment
 * one is accepted until the CanControl event or a platform landing. Other objects reach the hero
 * mostly through the event bus, wired in Start and unwired in OnDestroy. The list of enemies ahead
 * is also kept here, nearest first as they are added.
 */
#include "game/hero/PlayerParrent.h"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>

#include "engine/anim/AimConstraint.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISystem.h"
#include "game/audio/SoundManager.h"
#include "game/camera/MainCamGamePlay.h"
#include "game/data/DataManager.h"
#include "game/enemies/Enemy.h"
#include "game/hero/Player.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/KeyBoolTrigger.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"

namespace game {

SoundManager* PlayerParrent::Sound() {
  return SoundManager::instance.get();
}

void PlayerParrent::Start() {
  RegisterListeners();
  cursidewaysSpeed = sidewaysSpeed;
  atkCombo = 1;
  if (DataManager::instance) dataHero = DataManager::instance->dataHero;
  SetDataHero(false);
  EventDispatcherExtension::PostEvent(*this, EventID::HeroHpPercent,
                                      std::array<float, 2>{currentHp, totalHp});
  if (HpBar && GamePlayManager::instance && GamePlayManager::instance->MainCam) {
    HpBar->AddSource(GamePlayManager::instance->MainCam->gameObject(), 1.0f);
  }
  if (spriteRendererHpBar) hpsize = spriteRendererHpBar->size;
  // Read once, for RunStart to decide on control. A missing key counts as 0, which means a first
  // play.
  isDoneTutorial = engine::SettingsStore::Current().GetInt(KeySave::IsDoneTutorial, 0) > 0;
}

// The reactions capture this, so an event added here also needs its id in OnDestroy's list.
void PlayerParrent::RegisterListeners() {
  auto on = [this](EventID id, std::function<void(const std::any&)> reaction) {
    EventDispatcherExtension::RegisterListener(
        *this, id,
        EventCallback(*this, [reaction](engine::Behaviour*, const std::any& a) { reaction(a); }));
  };
  on(EventID::CanControl, [this](const std::any&) { CanControl(); });
  on(EventID::Attack, [this](const std::any&) { Attack(); });
  on(EventID::TabToStart, [this](const std::any&) { SetReadyCamera(false); });
  on(EventID::PlayerReady, [this](const std::any&) { SetReadyCamera(true); });
  on(EventID::BossHit, [this](const std::any& a) {
    // The pointer form of any_cast gives null on a type mismatch, so a payload of 10 is ignored
    // where 10.0f hits.
    if (const float* dame = std::any_cast<float>(&a)) Hit(*dame);
  });
  on(EventID::Win, [this](const std::any&) { Win(); });
  on(EventID::UpdateDataHero, [this](const std::any&) { SetDataHero(true); });
}

void PlayerParrent::OnDestroy() {
  // Removal is by event: the camera and the HUD register theirs again for the next level.
  if (EventDispatcher::IsNull()) return;
  for (EventID id : {EventID::CanControl, EventID::Attack, EventID::JumpPlatform,
                     EventID::OnHeroHit, EventID::TabToStart, EventID::BossHit, EventID::AttackBoss,
                     EventID::TurnLeftBoss, EventID::TurnRightBoss, EventID::UpdateCoin,
                     EventID::PlayerReady, EventID::Lose, EventID::Win, EventID::UpdateDataHero}) {
    EventDispatcherExtension::_RemoveEvent(*this, id);
  }
}

// A replay (PlayerReady) starts running at once; TabToStart passes false and waits out kStartDelay
// first.
void PlayerParrent::SetReadyCamera(bool isRePlay) {
  if (isRePlay) {
    RunStart();
    return;
  }
  Extension::StartDelayAction(*this, kStartDelay, false, [this] { RunStart(); });
}

void PlayerParrent::RunStart() {
  // Jump refuses to act until isEndAnim is true, and Update neither moves the hero nor reads
  // gestures until isReady is.
  isEndAnim = true;
  isReady = true;
  RunPhase::Current().StartRunning();
  SetAnimatorBool(KeyBoolTrigger::playing, true);
  if (player) player->Run();
  EventDispatcherExtension::PostEvent(*this, EventID::ReadyCamera);
  // On the first play control comes only at the tutorial's prompts.
  isCanControl = isDoneTutorial;
}

void PlayerParrent::FixedUpdate() {
  if (!holdsLane_) return;
  // The hold ends by itself once the tween finishes or JumpPlatform kills it. Until then only the
  // y velocity is overwritten: a change begun while falling at -3 is still at -3 when it ends.
  if (!tweenTepm.IsActive() || !_rigidbody) {
    holdsLane_ = false;
    return;
  }
  glm::vec3 v = _rigidbody->velocity();
  v.y = heldFall_;
  _rigidbody->SetVelocity(v);
}

void PlayerParrent::Update() {
  const engine::UISystem& ui = world().GetSystem<engine::UISystem>();
  horizontalInput = ui.GetAxis("Horizontal");
  verticalInput = ui.GetAxis("Vertical");
  if (!isReady || isDie) return;

  if (!isStopRunning) {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + glm::vec3(0.0f, 0.0f, cursidewaysSpeed * engine::Time::deltaTime));
  }

  // One axis must beat the other by more than 5. A swipe of (-12, 4) gives 8 and turns left; (9,
  // 6) gives 3 and does nothing; (3, -11) gives -8 and slides, or jumps back in the boss fight.
  const float d = std::fabs(horizontalInput) - std::fabs(verticalInput);
  if (d > kGestureThreshold) {
    // Left is open from the centre and right lanes (0 and 1), right from the centre and left ones,
    // so currentLocal stays within -1 to 1.
    if (horizontalInput < -kGestureThreshold && currentLocal >= 0 && !isTurned) TurnLeft();
    if (horizontalInput > kGestureThreshold && currentLocal <= 0 && !isTurned) TurnRight();
  } else if (d < -kGestureThreshold) {
    if (verticalInput < -kGestureThreshold && !isTurned) {
      if (isFightWithBoss) {
        JumpBack();
      } else {
        Slide();
      }
    }
    if (verticalInput > kGestureThreshold && !isTurned) {
      if (isFightWithBoss) {
        ForwardAttack();
      } else {
        Jump();
      }
    }
  }
}

void PlayerParrent::TurnLeft() {
  TurnSide(-1);
}

void PlayerParrent::TurnRight() {
  TurnSide(1);
}

// side -1 is TurnLeft, +1 TurnRight; the two mirror each other.
void PlayerParrent::TurnSide(int side) {
  bool& flag = side < 0 ? isTutLeft : isTutRight;
  // Has to precede the control check: during the tutorial control is off, and this hands it back
  // for the prompted action.
  OpenForPrompt(flag);
  if (!isCanControl || isJumpPlatform || isTurned) return;
  if (!isFightWithBoss) {
    // The left lane change plays "turnR" and the right one "turnL", as the clips were made.
    if (player) {
      player->Turn(side < 0 ? 2 : 1);
      const glm::vec3 target =
          player->transform().position() +
          glm::vec3(static_cast<float>(side) * kLaneStep, 0.0f, centring_ ? 0.0f : kLaneForward);
      // The end point is fixed at the swipe. From x 0, z 40 a left turn heads for x -1.5, z 40.7,
      // or z 40 when centring for the boss.
      tweenTepm = engine::Tween::LocalMove(transform(), target, kLaneChangeTime)
                      .SetEase(engine::Ease::Linear);
      holdsLane_ = true;
      // FixedUpdate writes this back at each physics step, so a turn in mid-jump resumes the jump
      // at the speed it had.
      heldFall_ = _rigidbody ? _rigidbody->velocity().y : 0.0f;
      player->Size(true);
    }
  } else {
    if (player) {
      player->Roll(side < 0 ? 2 : 3);
      player->Size(true);
    }
    EventDispatcherExtension::PostEvent(*this,
                                        side < 0 ? EventID::TurnLeftBoss : EventID::TurnRightBoss);
    if (Sound()) Sound()->PlayPlayerJump();
  }
  isTurned = true;
  // Boss rolls count here too, so Update's lane limits apply to them as well.
  currentLocal += side;
  AnswerSideTurn(flag, side < 0 ? EventID::TutTouchLeft : EventID::TutTouchRight);
}

void PlayerParrent::Jump() {
  OpenForPrompt(isTutJump);
  if (isDie || !isCanControl || !isEndAnim || isTurned || isFightWithBoss) return;
  if (_rigidbody) {
    // VelocityChange ignores mass and adds to the present speed: a hero falling at -2 leaves at
    // 10, not 12.
    _rigidbody->AddForce(glm::vec3(0.0f, kJumpVelocity, 0.0f), engine::ForceMode::VelocityChange);
  }
  if (player) {
    player->Jump(2);
    player->Size(true);
  }
  isTurned = true;
  if (Sound()) Sound()->PlayPlayerJump();
  if (isTutJump) {
    isTutJump = false;
    // The prompt is answered, so control goes away again until the next one.
    isCanControl = false;
    EventDispatcherExtension::PostEvent(*this, EventID::TutJump, false);
  }
}

void PlayerParrent::Slide() {
  OpenForPrompt(isTutSlide);
  if (isDie || !isCanControl || isTurned || isFightWithBoss) return;
  if (player) {
    player->Slide();
    // A slide may also start in the air; smoke and sound need the road.
    if (onGround) {
      Play(particleSlideSmoke);
      if (Sound()) Sound()->PlaySlide();
    }
    player->Size(false);
  }
  isTurned = true;
  // The collider rises after kSlideTime whatever the clip does; the CanControl event frees
  // gestures but doesn't touch the collider.
  Extension::StartDelayAction(*this, kSlideTime, false, [this] {
    if (player) player->Size(true);
  });
  if (isTutSlide) {
    isTutSlide = false;
    isCanControl = false;
    EventDispatcherExtension::PostEvent(*this, EventID::TutSlide, false);
  }
}

// Despite the name this leaves isCanControl alone; it lifts the isTurned lock that a turn, jump or
// slide has set.
void PlayerParrent::CanControl() {
  isTurned = false;
}

// Called in pairs: true as the ride begins, false as it lands. The ride stops the forward run,
// control and gravity so that only the path moves the hero, and the landing restores them.
void PlayerParrent::JumpPlatform(bool isJump, bool isUp) {
  isStopRunning = isJump;
  isJumpPlatform = isJump;
  isCanControl = !isJump;
  if (!isJump) CueYourTurn();
  const std::array<bool, 2> argument{isJump, isUp};
  if (isJump) {
    SetTrail(true);
    if (_rigidbody) {
      _rigidbody->SetVelocity(glm::vec3(0.0f));
      _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
      _rigidbody->SetUseGravity(false);
    }
    // A lane change still playing would pull the hero off the path.
    tweenTepm.Kill();
    if (player) {
      if (isUp) {
        player->Jump(1);
      } else {
        player->Fly(true);
      }
    }
    isTurned = true;
    EventDispatcherExtension::PostEvent(*this, EventID::JumpPlatform, argument);
    SetAnimatorBool(KeyBoolTrigger::Fall, true);
    if (particleJumpEnvironment) {
      particleJumpEnvironment->gameObject().SetActive(true);
      particleJumpEnvironment->Play();
    }
    if (Sound()) Sound()->PlayPlayerJump();
    return;
  }
  SetTrail(false);
  SetAnimatorBool(KeyBoolTrigger::Fall, false);
  if (player) {
    player->Fly(false);
    player->Down(1);
  }
  Play(particleFallSmoke);
  if (_rigidbody) _rigidbody->SetUseGravity(true);
  // Paths land in the centre lane.
  currentLocal = 0;
  // Lifts the lock set at launch, so gestures work without waiting for a CanControl event.
  isTurned = false;
  EventDispatcherExtension::PostEvent(*this, EventID::JumpPlatform, argument);
  if (particleJumpEnvironment) particleJumpEnvironment->gameObject().SetActive(false);
  if (Sound()) Sound()->PlayPlayerJumped();
}

void PlayerParrent::AddToListEnemy(Enemy* g) {
  // A dead enemy is no target, and one whose trigger comes back in is listed once.
  if (g == nullptr || g->isDie || IsListed(g)) return;
  // Enemies come into sight in road order; two that do in the same step are kept in it too, so
  // a tap never dashes past the nearer one.
  const float z = g->transform().position().z;
  // Finds the first entry farther along the road and inserts before it: with enemies at z 30 and
  // 50, one at 40 goes between them, and one at 60 goes last. Places aren't sorted again when
  // enemies move later.
  auto at = std::find_if(listEnemies.begin(), listEnemies.end(), [z](const engine::Ref<Enemy>& e) {
    return e && e->transform().position().z > z;
  });
  listEnemies.emplace(at, g);
}

void PlayerParrent::RemoveFromListEnemy(const Enemy* g) {
  // Entries whose enemy no longer exists are swept out in the same pass.
  std::erase_if(listEnemies, [g](const engine::Ref<Enemy>& e) { return !e || e.get() == g; });
}

bool PlayerParrent::IsListed(const Enemy* g) const {
  return std::any_of(listEnemies.begin(), listEnemies.end(),
                     [g](const engine::Ref<Enemy>& e) { return e.get() == g; });
}

Enemy* PlayerParrent::FrontEnemy() {
  // Enemies gone from the level, or killed by other means, drop out here.
  std::erase_if(listEnemies, [](const engine::Ref<Enemy>& e) { return !e || e->isDie; });
  // The enemy stays listed, so repeated calls return the same one until it dies, disappears or
  // leaves the sensor, or a nearer one is added.
  return listEnemies.empty() ? nullptr : listEnemies.front().get();
}

void PlayerParrent::SetAnimatorBool(const std::string& name, bool value) {
  if (player) player->SetBool(name, value);
}

void PlayerParrent::SetTrail(bool on) {
  if (trailEffect) trailEffect->emitting = on;
}

// Does nothing for an unassigned effect, so callers needn't check.
void PlayerParrent::Play(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->Play();
}

}  // namespace game
