#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"

namespace engine {

// Moves its own object along authored waypoints: from where the object stands when first
// played, through every waypoint, ending on the last one.
class TweenPath : public Behaviour {
 public:
  std::vector<glm::vec3> waypoints;
  PathType pathType = PathType::Linear;
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  float delay = 0.0f;
  UpdateMode updateMode = UpdateMode::Scaled;
  bool localSpace = false;  // waypoints in the parent's space rather than the world's
  bool autoPlay = false;    // play when the behaviour starts

  // Starts the path the first time, resumes it when paused; a finished path stays finished.
  void Play();
  void Pause();
  // Back to the first start point at once, then the whole path again, delay included.
  void Restart();
  // Called each time the path reaches its end (it persists across restarts).
  void OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

  bool isPlaying() const { return tween_.IsPlaying(); }
  bool isComplete() const { return complete_; }
  Tween tween() const { return tween_; }

  void Start() override;

 private:
  void Launch(const glm::vec3& from);
  glm::vec3 CurrentPosition() const;
  void SetCurrentPosition(const glm::vec3& p);

  Tween tween_;
  std::function<void()> onComplete_;
  std::optional<glm::vec3> start_;
  bool complete_ = false;
};

}  // namespace engine
