#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace game {

// The player's gold: an in-memory copy of the stored balance. Every change is written and
// flushed at once. AddGold and MinusGold post nothing; EarnGold is the whole transaction.
class GoldManager {
 public:
  static inline engine::WorldLocal<int> gold{0};

  // Reloads the balance from the store (0 when absent).
  static int GetGold();
  // The in-memory copy, without touching the store.
  static int Gold() { return gold; }
  static void SetGold(int value) { gold = value; }

  // Adds, saves, and shows a reward notice when the notice layer exists.
  static void AddGold(int num);
  // Gold earned in the level (a pick-up, a kill, a boss reward): adds it to the balance and to
  // the level's take (GamePlayManager::GoldHasGot), then posts UpdateCoin from `sender`.
  // Without `announce` the caller posts UpdateCoin itself, where its events want it.
  static void EarnGold(int amount, engine::Behaviour& sender, bool announce = true);
  // Callers check the balance first; a negative result is not refused.
  static void MinusGold(int num);

  // The reward-notice layer registers itself while it exists; AddGold then calls `show` with
  // notice type 0 and the amount. The registration ends with `notice`.
  static void SetRewardNotice(engine::Behaviour* notice,
                              std::function<void(int type, int num)> show);

 private:
  static void Save();

  static inline engine::WorldLocal<engine::Ref<engine::Behaviour>> rewardNotice_;
  static inline engine::WorldLocal<std::function<void(int, int)>> showReward_;
};

}  // namespace game
