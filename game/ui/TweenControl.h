#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

enum class TypeTween { move = 0, scale = 1 };

// The entrance of a panel or panel part, played each time its object is shown: `move` slides
// in from `start` to where the element rests; `scale` waits `delayTime` of game time at scale 0,
// then grows from `start` to its resting scale in real time. The resting values are read at
// each enabling.
class TweenControl : public engine::Behaviour {
 public:
  TypeTween type = TypeTween::move;
  float time = 0.35f;
  float delayTime = 0.0f;
  engine::Ease ease = engine::Ease::OutBack;
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};

  void OnEnable() override;
  void OnDisable() override;
  // Moves to `end` (for `move` only); for UI events.
  void _DoMove();

 private:
  void PlayMove();
  void PlayScale();

  // The entrance under way and the resting value it returns to, so hiding the element mid-way
  // leaves it at rest and the next showing starts from there.
  engine::Tween wait_;
  engine::Tween entrance_;
  glm::vec3 rest_{0.0f};
};

}  // namespace game
