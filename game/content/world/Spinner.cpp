#include "game/content/world/Spinner.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Viewers.h"

namespace game::content {

void Spinner::Update() {
  const float dt = engine::Time::deltaTime;
  angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
  time_ += dt;
  // Without a renderer nobody sees a coin turn. A pose follows from the time and the item's
  // place in the list alone, and the list is kept the same either way, so the first frame drawn
  // shows every coin as it would have been.
  const bool seen = engine::Viewers::Any();
  bool anyGone = false;
  for (size_t i = 0; i < items.size(); ++i) {
    engine::SceneObject* item = items[i].get();
    if (item == nullptr) {
      anyGone = true;
      continue;
    }
    if (!seen) continue;
    engine::Transform& t = item->transform();
    // Neighbours turn and bob out of step, so a line of coins ripples.
    const float offset = static_cast<float>(i);
    // A turn about y alone: the same quaternion the Euler form gives, without its two other axes.
    t.SetLocalRotation(
        glm::angleAxis(glm::radians(angle_ + offset * 23.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    const float bob = bobHeight * std::sin(time_ * bobSpeed + offset * 0.6f);
    t.SetLocalPosition(glm::vec3(0.0f, bob, 0.0f));
  }
  if (anyGone) {
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& r) { return !r; }),
                items.end());
  }
}

}  // namespace game::content
