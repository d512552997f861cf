/*
 * Moves an object after its targets by smoothing a position of its own per axis and adding back
 * whatever others added to the object. ConstraintSystem calls Apply, which drops dead targets,
 * turns the rest into one goal per axis, has Follow move the axis toward it and writes the
 * transform once. Each axis remembers its followed position, speed, carried offset and last
 * written value. While synced_ is false, the next Apply starts these afresh from the object.
 */
#include "engine/anim/CameraFollowRig.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/ConstraintSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

glm::vec3 HorizontalAxis(FollowAxes axes) {
  return axes == FollowAxes::ZY ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
}

glm::vec3 VerticalAxis(FollowAxes axes) {
  return axes == FollowAxes::XZ ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0.0f) return current;
  if (smoothTime <= 1e-4f) {
    velocity = 0.0f;
    return target;
  }
  // Worked example: from 0 to 10 at rest with smoothTime 0.2 and dt 0.1, omega is 10, x is 1 and
  // decay about 0.368, so the result is about 2.63 and the stored velocity about 36.8.
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step passed the target: rising from 0 to 10, an out of 10.2 makes both sides
  // true, so it lands on 10 and the speed is dropped.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

CameraTarget& CameraFollowRig::AddTarget(SceneObject& target, float horizontalInfluence,
                                         float verticalInfluence, float blendInSeconds,
                                         const glm::vec2& offset) {
  CameraTarget t;
  t.target = Ref<SceneObject>(target);
  t.horizontalInfluence = horizontalInfluence;
  t.verticalInfluence = verticalInfluence;
  t.offset = offset;
  t.blendInSeconds = std::max(blendInSeconds, 0.0f);
  t.blend = t.blendInSeconds > 0.0f ? 0.0f : 1.0f;
  targets.push_back(t);
  // The reference points into the vector, so a later add, removal or drop of a dead target may
  // invalidate it.
  return targets.back();
}

void CameraFollowRig::RemoveTarget(const SceneObject& target) {
  std::erase_if(targets, [&](const CameraTarget& t) { return t.target.get() == &target; });
}

void CameraFollowRig::DropDeadTargets() {
  std::erase_if(targets, [](const CameraTarget& t) { return !t.target; });
}

CameraTarget* CameraFollowRig::GetTarget(int index) {
  DropDeadTargets();
  if (index < 0 || index >= static_cast<int>(targets.size())) return nullptr;
  return &targets[static_cast<size_t>(index)];
}

int CameraFollowRig::targetCount() const {
  return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                        [](const CameraTarget& t) { return t.target; }));
}

void CameraFollowRig::OnEnable() {
  synced_ = false;  // start from where the object stands now
  if (registered_) return;
  world().GetSystem<ConstraintSystem>().Add(*this);
  registered_ = true;
}

void CameraFollowRig::OnDisable() {
  if (!registered_) return;
  if (auto* system = world().FindSystem<ConstraintSystem>()) system->Remove(*this);
  registered_ = false;
}

void CameraFollowRig::Follow(Axis& axis, float current, float goal, float smoothness,
                             float dt) const {
  // Whatever moved the object since our last write goes into the offset: written at 5 and found at
  // 5.3, it grows by 0.3, and the smoothing does not see the shake.
  axis.displacement += current - axis.written;
  axis.rig = SmoothDamp(axis.rig, goal, axis.velocity, smoothness, dt);
}

void CameraFollowRig::Apply(float dt) {
  DropDeadTargets();
  Transform& t = transform();
  const glm::vec3 h = HorizontalAxis(axes);
  const glm::vec3 v = VerticalAxis(axes);
  const glm::vec3 position = t.position();
  const float hNow = glm::dot(position, h);
  const float vNow = glm::dot(position, v);
  if (!synced_) {
    horizontal_ = {hNow, 0.0f, 0.0f, hNow};
    vertical_ = {vNow, 0.0f, 0.0f, vNow};
    synced_ = true;
  }
  if (targets.empty()) {
    // Stop where it is, and carry on from here when a target comes.
    for (auto [axis, now] : {std::pair{&horizontal_, hNow}, std::pair{&vertical_, vNow}}) {
      axis->displacement += now - axis->written;
      *axis = {now - axis->displacement, 0.0f, axis->displacement, now};
    }
    return;
  }

  // Targets with a total influence of 1 or more give their weighted mean; less pulls only
  // part of the way (a target blending in).
  float hPull = 0.0f, hTotal = 0.0f, vPull = 0.0f, vTotal = 0.0f;
  for (CameraTarget& c : targets) {
    if (c.blend < 1.0f) c.blend = std::min(1.0f, c.blend + dt / c.blendInSeconds);
    const glm::vec3 p = c.target->transform().position();
    const float wh = c.horizontalInfluence * c.blend;
    const float wv = c.verticalInfluence * c.blend;
    // Measured from the followed position, not the object's, so a carried shake does not feed back
    // into the goal.
    hPull += wh * (glm::dot(p, h) + c.offset.x - horizontal_.rig);
    vPull += wv * (glm::dot(p, v) + c.offset.y - vertical_.rig);
    hTotal += wh;
    vTotal += wv;
  }
  // Two targets 4 and 8 away with influence 1 pull 12 over 2, so the goal is 6 away; a lone one 10
  // away at 0.5 pulls 5 over 1, half the way.
  const float hGoal = horizontal_.rig + hPull / std::max(hTotal, 1.0f);
  const float vGoal = vertical_.rig + vPull / std::max(vTotal, 1.0f);

  glm::vec3 out = position;
  if (followHorizontal) {
    Follow(horizontal_, hNow, hGoal, horizontalFollowSmoothness, dt);
    horizontal_.written = horizontal_.rig + horizontal_.displacement;
    out += h * (horizontal_.written - hNow);
  } else {
    // An axis not followed keeps in step with the object, so switching it on later starts from
    // there without a jump.
    horizontal_ = {hNow, 0.0f, 0.0f, hNow};
  }
  if (followVertical) {
    Follow(vertical_, vNow, vGoal, verticalFollowSmoothness, dt);
    vertical_.written = vertical_.rig + vertical_.displacement;
    out += v * (vertical_.written - vNow);
  } else {
    vertical_ = {vNow, 0.0f, 0.0f, vNow};
  }
  t.SetPosition(out);
}

}  // namespace engine
