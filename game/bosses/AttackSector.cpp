/*
 * Shows a boss's area attack as a fan of sector pieces whose fills grow in steps, then strikes
 * when they are full. OnAttack reuses or rebuilds the fan, LoopAttack shows it empty, and _Fill
 * restarts itself for each step until Strike plays the effects and posts the hit. sectorList and
 * fillList run in parallel, and loopDone_ is true while the fan is shown.
 */
#include "game/bosses/AttackSector.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/bosses/Boss.h"
#include "game/bosses/Sector.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"

namespace game {

void AttackSector::Start() {
  unit_ = fillTime / kFillSteps;
  CreatSectorObject();
  Extension::StartDelayAction(*this, kHideAtStart, false, [this] { UnFill(false); });
}

void AttackSector::OnDisable() {
  StopAttack();
}

void AttackSector::OnAttack(float _angleAttack, float _fillTime, float _size) {
  if (boss && boss->isDie) return;
  fillTime = _fillTime;
  unit_ = fillTime / kFillSteps;
  size = _size;
  // Pieces depend only on the angle, so a new size or fill time can reuse them; another angle
  // needs a different number of pieces.
  if (isCreate_ && AngleAttack == _angleAttack) {
    LoopAttack();
    return;
  }
  ClearSector();
  AngleAttack = _angleAttack;
  CreatSectorObject();
  Extension::StartDelayAction(*this, kRebuildDelay, false, [this] { LoopAttack(); });
}

void AttackSector::CreatSectorObject() {
  // The cast drops any remainder smaller than one piece.
  const int n = static_cast<int>(AngleAttack / kPieceAngle);
  for (int k = 0; k < n; ++k) {
    engine::SceneObject* copy = world().Instantiate(SectorUnit, &gameObject());
    if (copy == nullptr) break;
    Sector* piece = copy->GetBehaviour<Sector>();
    engine::Transform* fill = copy->transform().GetChild(0);
    if (piece == nullptr || fill == nullptr) {
      // Later copies come from the same template and would lack the same part, so building ends
      // here.
      engine::Destroy(copy);
      break;
    }
    // The pieces share the template's scale; the first copy tells what it is.
    if (sectorList.empty()) originScale = copy->transform().localScale();
    const glm::vec3 e = copy->transform().localEulerAngles();
    copy->transform().SetLocalEulerAngles({e.x, 180.0f + kPieceAngle * static_cast<float>(k), e.z});
    sectorList.emplace_back(piece);
    fill->SetLocalScale(glm::vec3(0.0f));
    fillList.emplace_back(&fill->gameObject());
  }
  // Centre the fan on 180 degrees.
  const glm::vec3 e = transform().localEulerAngles();
  // Half the spread is taken back: four pieces 15 degrees apart sit at 180 to 225, averaging
  // 202.5, and -7.5 * 3 = -22.5 brings that to 180. The 7.5 must stay half of kPieceAngle.
  transform().SetLocalEulerAngles({e.x, -7.5f * static_cast<float>(n - 1), e.z});
  isCreate_ = true;
}

void AttackSector::ClearSector() {
  for (const engine::Ref<Sector>& piece : sectorList) {
    if (piece) engine::Destroy(&piece->gameObject());
  }
  fillList.clear();
  sectorList.clear();
}

void AttackSector::LoopAttack() {
  UnFill(true);
  loopDone_ = true;
  StartRoutine("_LoopAttack", _LoopAttack());
}

engine::Routine AttackSector::_LoopAttack() {
  // A hide that comes first clears loopDone_ and holds the routine here until the fan is shown
  // again.
  co_await engine::Wait::Until{[this] { return loopDone_; }};
  co_await engine::Wait::NextFrame{};
  for (const engine::Ref<Sector>& piece : sectorList) {
    if (!piece) continue;
    piece->transform().SetLocalScale({originScale.x * size, originScale.y, originScale.z * size});
    piece->gameObject().SetActive(true);
  }
  Fill();
}

void AttackSector::Fill() {
  StartRoutine("_Fill", _Fill());
}

engine::Routine AttackSector::_Fill() {
  co_await engine::Wait::Seconds{unit_};
  if (fillList.empty() || !fillList.front()) co_return;
  engine::Transform& first = fillList.front()->transform();
  // The fills grow together, so the first speaks for them all. The step that reaches 1 is followed
  // by one more wait of unit_: steps of 0.25 would mean four rounds that grow and a fifth that
  // strikes.
  if (first.localScale().x < 1.0f) {
    for (const engine::Ref<engine::SceneObject>& fill : fillList) {
      if (fill) fill->transform().SetLocalScale(fill->transform().localScale() + kFillStep);
    }
    Fill();
    co_return;
  }
  Strike();
}

void AttackSector::Strike() {
  // A boss killed while this was filling strikes nothing after its Win.
  if (boss && boss->isDie) {
    StopAttack();
    return;
  }
  if (Boss* owner = boss.get()) {
    engine::Ref<engine::ParticleSystem>& impact =
        AngleAttack == 360.0f ? owner->particleAtk2 : owner->particleAtk1;
    if (impact) impact->Play();
  }
  if (SoundManager* sound = SoundManager::instance.get()) {
    sound->PlayBossGolemEndAtk();
    if (boss && boss->id == "3") sound->PlayBoss3EndAtk();
  }
  EventDispatcherExtension::PostEvent(*this, EventID::ShakeCamera);
  // One strike posts at most one hit, however many pieces hold the player. Without a boss there is
  // no attack value to send, so only the effects happen.
  if (boss && CheckIsHavePlayer()) {
    EventDispatcherExtension::PostEvent(*this, EventID::BossHit, boss->currentAtk);
  }
  Extension::StartDelayAction(*this, kHideAfterStrike, false, [this] { UnFill(false); });
}

// Empties the fills either way; onOff decides whether the pieces are then shown or hidden.
void AttackSector::UnFill(bool onOff) {
  for (size_t i = 0; i < sectorList.size(); ++i) {
    if (i < fillList.size() && fillList[i]) fillList[i]->transform().SetLocalScale(glm::vec3(0.0f));
    if (sectorList[i]) sectorList[i]->gameObject().SetActive(onOff);
  }
  loopDone_ = onOff;
}

bool AttackSector::CheckIsHavePlayer() const {
  for (const engine::Ref<Sector>& piece : sectorList) {
    if (piece && piece->isHavePlayer) return true;
  }
  return false;
}

void AttackSector::StopAttack() {
  loopDone_ = false;
  UnFill(false);
  // Ends a fill in progress, so it cannot go on to Strike.
  StopAllRoutines();
}

float AttackSector::fillAmount() const {
  if (fillList.empty() || !fillList.front()) return 0.0f;
  return fillList.front()->transform().localScale().x;
}

}  // namespace game
