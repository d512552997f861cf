#pragma once

namespace game {

// A panel that the phone's back button and Escape close, as its own close or continue button
// would. A panel without it (the tutorial overlay) ignores them.
class BackTarget {
 public:
  virtual ~BackTarget() = default;
  virtual void OnBack() = 0;
};

}  // namespace game
