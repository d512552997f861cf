#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Player;
class Enemy;
class DataHero;

// The hero root: owns the hero's state, runs it along the road, turns gestures into actions
// and talks to the rest of the game over the event bus. The model below it carries Player.
class PlayerParrent : public engine::Behaviour {
 public:
  float totalAtk = 0.0f, currentAtk = 0.0f;
  float totalHp = 0.0f, currentHp = 0.0f;
  float totalDef = 0.0f, currentDef = 0.0f;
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
  bool isStopRunning = false;
  glm::vec3 posOnFightBoss{0.0f};
  int atkCombo = 0;
  float timeResetCombo = 0.0f;
  bool isEndAnim = false;
  bool isDoneTutorial = false;
  bool isTutLeft = false, isTutRight = false, isTutTab = false, isTutJump = false,
       isTutJumpBack = false, isTutSlide = false;
  int tabBossStep = 0;
};

}  // namespace game
