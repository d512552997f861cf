#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class Boss;
class Sector;

// The area a boss attack will hit, shown on the floor as a fan of 15 degree pieces whose fills
// grow in 25 steps; when they are full the attack strikes whoever has a foot inside.
class AttackSector : public engine::Behaviour {
 public:
  static constexpr float kPieceAngle = 15.0f;
  static constexpr int kFillSteps = 25;
  static constexpr float kFillStep = 0.04f;
  static constexpr float kRebuildDelay = 0.2f;
  static constexpr float kHideAfterStrike = 0.4f;
  static constexpr float kHideAtStart = 0.5f;

  engine::Ref<Boss> boss;
  float AngleAttack = 45.0f;
  float fillTime = 1.5f;
  float size = 1.0f;
  glm::vec3 originScale{1.0f};
  std::string SectorUnit;  // template path of one piece
  std::vector<engine::Ref<Sector>> sectorList;
  std::vector<engine::Ref<engine::SceneObject>> fillList;

  void Start() override;
  void OnDisable() override;

  void OnAttack(float _angleAttack, float _fillTime, float _size);
  void CreatSectorObject();
  void ClearSector();
  void LoopAttack();
  void Fill();
  void UnFill(bool onOff);
  bool CheckIsHavePlayer() const;
  void StopAttack();

  // For the bot and the tests: armed with pieces shown, and how far the fill has grown (0..1+).
  bool armed() const { return loopDone_; }
  // Whether an attack of this angle reuses the pieces shown (no rebuild, so it strikes sooner).
  bool Reuses(float angle) const { return isCreate_ && AngleAttack == angle; }
  float fillAmount() const;

 private:
  engine::Routine _LoopAttack();
  engine::Routine _Fill();
  void Strike();

  bool isCreate_ = false;
  bool loopDone_ = false;
  float unit_ = 0.0f;
};

}  // namespace game
