#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "game/hero/PlayerParrent.h"

namespace game {

// The hero's motion and body as the road sees them. Levels are sized and checked with these, so the
// hero template and the physics settings must agree with them.
struct RoadMetrics {
  // Taken from the hero itself, so a change to its moves is a change to what levels may ask.
  static constexpr float kLaneSpacing = PlayerParrent::kLaneStep;  // lane -1, 0, +1 at lane * it
  static constexpr float kLaneHalfWidth = 0.75f;
  static constexpr float kRunSpeed = 7.0f;  // the hero's base forward speed, units per second

  static constexpr float kLaneChangeTime = PlayerParrent::kLaneChangeTime;
  // The tween ends this far ahead of the swipe.
  static constexpr float kLaneChangeForward = PlayerParrent::kLaneForward;
  static constexpr float kJumpVelocity = PlayerParrent::kJumpVelocity;
  static constexpr float kGravity = engine::PhysicsWorld::kDefaultGravity;  // 12 up peaks ~2 high
  static constexpr float kSlideTime = PlayerParrent::kSlideTime;
  // What a level may ask of a player: a move must have played out (the lane reached, the feet
  // down after a jump or a ride) this long before the next one is needed.
  static constexpr float kGestureGap = 0.15f;
  // A swipe, a lift and the next swipe: the quickest a player chains two actions.
  static constexpr float kActionInterval = kLaneChangeTime + kGestureGap;

  // The hero's body above the road, from the body collider sizes with the feet on the road.
  static constexpr float kBodyHalfWidth = 0.35f;
  static constexpr float kBodyHalfDepth = 0.3f;
  static constexpr float kStandTop = 1.22f;
  static constexpr float kSlideBottom = 0.62f;
  static constexpr float kSlideTop = 0.88f;
  // The forward sensor: enemies this far ahead in the hero's lane can be struck with a tap.
  static constexpr float kStrikeReach = 6.0f;

  // The hero rides this far above a jump point's path.
  static constexpr float kRideHeight = 1.0f;
  static constexpr float kCoinRadius = 0.3f;
  static constexpr float kCoinHeight = 0.6f;  // a coin line floats at the hero's waist

  static constexpr float LaneX(int lane) { return static_cast<float>(lane) * kLaneSpacing; }
  static constexpr float AirTime() { return 2.0f * kJumpVelocity / kGravity; }
  static constexpr float JumpHeightAt(float t) {
    return kJumpVelocity * t - 0.5f * kGravity * t * t;
  }
};

}  // namespace game
