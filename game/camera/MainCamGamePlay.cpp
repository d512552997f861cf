/*
 * Takes one camera through the phases of each level: a held view, a waypoint flight, then a rig
 * that follows the hero. Start stores the home and replay views and registers three events;
 * onStartLevel registers the level's own events and, half a second later, has SetPlayerForCamera
 * hand the new hero to the rig and the constraint and reset the view if isBackHome or isRePlay is
 * set. StartCamera then runs the flight, and EnableFollowPlayer trades the look-at constraint for
 * the rig.
 */
#include "game/camera/MainCamGamePlay.h"

#include <any>
#include <utility>

#include "engine/anim/CameraFollowRig.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "game/hero/PlayerParrent.h"
#include "game/shell/Comfort.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"

namespace game {

void MainCamGamePlay::Start() {
  originPos = transform().position();
  quaternion = transform().rotation();
  // Index 4 is the fifth waypoint, so a path of four or fewer falls back to the home position.
  if (flightPath && flightPath->waypoints.size() > kChooseWaypoint) {
    choosePos = flightPath->waypoints[kChooseWaypoint];
  } else {
    engine::Log::Error("MainCamGamePlay: the camera flight needs at least five waypoints");
    choosePos = originPos;
  }
  Listen(EventID::BackHome, [](MainCamGamePlay& cam, const std::any&) { cam.isBackHome = true; });
  Listen(EventID::RePlay, [](MainCamGamePlay& cam, const std::any&) { cam.isRePlay = true; });
  Listen(EventID::ShakeCamera, [](MainCamGamePlay& cam, const std::any&) { cam.Shake(0.0f); });
}

void MainCamGamePlay::Listen(EventID id,
                             std::function<void(MainCamGamePlay&, const std::any&)> handler) {
  // Every level start registers again; a callback the old level did not take away is replaced,
  // not joined by another one per level played.
  if (const auto old = listening_.find(id); old != listening_.end() && !EventDispatcher::IsNull())
    EventDispatcher::Instance()->RemoveListener(id, old->second);
  EventCallback callback(*this,
                         [self = engine::Ref<MainCamGamePlay>(this), handler = std::move(handler)](
                             engine::Behaviour*, const std::any& argument) {
                           if (MainCamGamePlay* cam = self.get()) handler(*cam, argument);
                         });
  // The map keeps its own copy because RemoveListener needs it at the next registration. It must
  // be stored before the move below empties the local one.
  listening_.insert_or_assign(id, callback);
  EventDispatcherExtension::RegisterListener(*this, id, std::move(callback));
}

void MainCamGamePlay::onStartLevel() {
  Listen(EventID::TabToStart, [](MainCamGamePlay& cam, const std::any&) { cam.StartCamera(); });
  Listen(EventID::ReadyCamera,
         [](MainCamGamePlay& cam, const std::any&) { cam.EnableFollowPlayer(); });
  Listen(EventID::OnFightBoss, [](MainCamGamePlay& cam, const std::any&) { cam.OnFightBoss(); });
  Listen(EventID::JumpPlatform, [](MainCamGamePlay& cam, const std::any& argument) {
    // The pointer form of any_cast gives null for any other payload type, so such an event is
    // ignored instead of throwing.
    if (const auto* b = std::any_cast<std::array<bool, 2>>(&argument)) cam.OnPlayerJumpPlatform(*b);
  });
  Listen(EventID::Lose, [](MainCamGamePlay& cam, const std::any&) { cam.OnHeroDie(); });
  Extension::StartDelayAction(*this, 0.5f, true, [self = engine::Ref<MainCamGamePlay>(this)] {
    if (self) self->SetPlayerForCamera();
  });
}

void MainCamGamePlay::SetPlayerForCamera() {
  GamePlayManager* host = GamePlayManager::instance.get();
  PlayerParrent* hero = host != nullptr ? host->playerParrent.get() : nullptr;
  if (hero == nullptr) return;
  engine::SceneObject& target = hero->gameObject();
  // The last level's hero is still source 0; unless it goes first, the camera would aim between
  // the two.
  if (lookAtConstraint && lookAtConstraint->sourceCount() > 0) lookAtConstraint->RemoveSource(0);
  if (followRig) followRig->AddTarget(target, 1.0f, 1.0f, 0.0f, kRunOffset);
  if (lookAtConstraint) lookAtConstraint->AddSource(target, 1.0f);
  // isBackHome stays set here because StartCamera still needs it to choose Restart; isRePlay is
  // cleared by its own reset. With both set, the replay position wins.
  if (isBackHome) ResetPosAndAnim();
  if (isRePlay) ResetPosChooseLv();
}

// A shake or turn still running belongs to the old level; left alive, a shake would carry its
// offset of the moment into the new view.
void MainCamGamePlay::ResetPosAndAnim() {
  ++viewResets_;
  engine::Tween::Kill(transform());
  transform().SetPosition(originPos);
  transform().SetRotation(quaternion);
  if (followRig) followRig->SetEnabled(false);
  if (lookAtConstraint) {
    lookAtConstraint->rotationOffset = glm::vec3(0.0f);
    lookAtConstraint->constraintActive = true;
  }
}

// Moves the camera only: rotation, tilt offset and constraint state stay as they were, unlike in
// ResetPosAndAnim.
void MainCamGamePlay::ResetPosChooseLv() {
  isRePlay = false;
  ++viewResets_;
  engine::Tween::Kill(transform());
  transform().SetPosition(choosePos);
  if (followRig) followRig->SetEnabled(false);
}

void MainCamGamePlay::StartCamera() {
  if (flightPath) {
    if (isBackHome) {
      isBackHome = false;
      flightPath->Restart();
    } else {
      flightPath->Play();
    }
  }
  Extension::StartDelayAction(*this, 0.3f, false, [self = engine::Ref<MainCamGamePlay>(this)] {
    if (self) self->StartRoutine("_LookAtTilt", self->_LookAtTilt());
  });
}

// Lowers the offset by 0.05 every 0.015 s until it reaches -12. From 0 that is about 240 steps, or
// 3.6 s; an offset already at the limit ends the routine after one wait.
engine::Routine MainCamGamePlay::_LookAtTilt() {
  while (true) {
    co_await engine::Wait::Seconds{kTiltStepSeconds};
    if (!lookAtConstraint || lookAtConstraint->rotationOffset.x <= kTiltLimit) co_return;
    lookAtConstraint->rotationOffset.x -= kTiltStep;
  }
}

void MainCamGamePlay::TurnTo(float pitch, float seconds) {
  engine::Tween::LocalRotate(transform(), glm::vec3(pitch, 0.0f, 0.0f), seconds);
}

void MainCamGamePlay::EnableFollowPlayer() {
  if (lookAtConstraint) lookAtConstraint->constraintActive = false;
  TurnTo(kRunPitch, 1.5f);
  // The delay equals the turn's 1.5 s, so the rig takes over as the turn ends. The captured count
  // no longer matches if a view reset came in between, and the hand-over is dropped.
  Extension::StartDelayAction(*this, 1.5f, false,
                              [self = engine::Ref<MainCamGamePlay>(this), resets = viewResets_] {
                                if (!self || !self->followRig || self->viewResets_ != resets)
                                  return;
                                engine::CameraFollowRig& rig = *self->followRig;
                                rig.horizontalFollowSmoothness = kRunSmoothness;
                                rig.SetEnabled(true);
                                rig.ResetMovement();
                              });
}

// b[0] tells whether the hero is riding and b[1] whether the ride goes up; b[1] has no effect when
// b[0] is false. Riding up pitches to 35, riding down to 0, and leaving returns to the run's 11.
void MainCamGamePlay::OnPlayerJumpPlatform(std::array<bool, 2> b) {
  const bool riding = b[0];
  const bool isUp = b[1];
  const float pitch = !riding ? kRunPitch : (isUp ? 35.0f : 0.0f);
  TurnTo(pitch, 1.0f);
  if (followRig) followRig->horizontalFollowSmoothness = riding ? 0.35f : kRunSmoothness;
}

void MainCamGamePlay::OnFightBoss() {
  if (followRig) {
    // Target 0 is missing once OnHeroDie has emptied the rig, hence the check. The new offset sits
    // 1.5 further back at the same height.
    if (engine::CameraTarget* hero = followRig->GetTarget(0)) hero->offset = kBossOffset;
    followRig->horizontalFollowSmoothness = 0.1f;
  }
  TurnTo(17.5f, 1.0f);
  engine::Tween::ShakePosition(transform(), 2.0f,
                               glm::vec3(1.0f, 10.0f, 1.0f) * Comfort::ShakeScale(), 25, 90.0f,
                               false, true)
      .SetEase(engine::Ease::OutQuad);
}

void MainCamGamePlay::Shake(float /*value*/) {
  engine::Tween::ShakePosition(transform(), 1.0f,
                               glm::vec3(0.5f, 10.0f, 0.0f) * Comfort::ShakeScale(), 20, 90.0f,
                               false, true)
      .SetEase(engine::Ease::OutQuad);
}

// Only the targets go; the rig stays enabled until a view reset, and SetPlayerForCamera adds the
// next hero.
void MainCamGamePlay::OnHeroDie() {
  if (followRig) followRig->RemoveAllTargets();
}

}  // namespace game
