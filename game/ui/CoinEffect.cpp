/*
 * Animates a set of coins in two chained moves, a burst to their spots and a flight to the target,
 * then puts them back. Start records the spots; PlayCoin schedules MoveCoin for each coin and,
 * later, ResetCoins. MoveCoin takes a coin's present position as its spot, so the coins have to be
 * back in place before the next play.
 */
#include "game/ui/CoinEffect.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectLayout.h"
#include "game/shell/Extension.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

void CoinEffect::Start() {
  for (const Ref<SceneObject>& coin : Coins) {
    // A missing coin still gets an entry, so an index means the same coin in both lists.
    vector3s.push_back(coin ? coin->transform().localPosition() : glm::vec3(0.0f));
  }
}

void CoinEffect::PlayCoin() {
  const Ref<CoinEffect> self(this);
  Extension::StartDelayAction(*this, kMoveDelay, false, [self] {
    if (CoinEffect* effect = self.get()) {
      for (const Ref<SceneObject>& coin : effect->Coins) {
        if (coin) effect->MoveCoin(*coin);
      }
    }
  });
  // At normal speed the flight is over by about 1.4 s (0.2 + 0.5 + at most 0.7), so the reset at 2
  // s moves coins that are already hidden.
  Extension::StartDelayAction(*this, kResetDelay, false, [self] {
    if (CoinEffect* effect = self.get()) effect->ResetCoins();
  });
}

void CoinEffect::MoveCoin(SceneObject& coin) {
  // Read before the coin is moved to the start, or the burst would have no distance to cover.
  const glm::vec3 spot = coin.transform().localPosition();
  if (startPos) coin.transform().SetLocalPosition(startPos->transform().localPosition());
  coin.SetActive(true);
  const glm::vec3 target = TargetLocal(coin);
  const float fly = engine::Random::Range(kFlyMinSeconds, kFlyMaxSeconds);
  engine::Tween::LocalMove(coin.transform(), spot, kBurstSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateMode::Realtime)
      .OnComplete([ref = Ref<SceneObject>(&coin), target, fly] {
        if (!ref) return;
        engine::Tween::LocalMove(ref->transform(), target, fly)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(engine::UpdateMode::Realtime)
            .OnComplete([ref] {
              if (ref) ref->SetActive(false);
            });
      });
}

glm::vec3 CoinEffect::TargetLocal(const SceneObject& coin) const {
  if (!TargetPos) return coin.transform().localPosition();
  const engine::Transform* space = coin.transform().parent();
  const engine::RectLayout* layout = coin.GetBehaviour<engine::RectLayout>();
  if (TargetPos->transform().parent() == space || space == nullptr || layout == nullptr) {
    return TargetPos->transform().localPosition();
  }
  // Elsewhere on the screen (the HUD's counter): where it shows, in the coins' own terms.
  const engine::RectState target = engine::LayoutOf(*TargetPos);
  const engine::RectState parent = engine::LayoutOf(space->gameObject());
  const glm::vec2 local = parent.ToLocal(target.ToWindow((target.min + target.max) * 0.5f));
  // The result is measured from the coin's anchor point, not the parent's corner: with
  // parent.min.x -500, width 1000 and anchorMin.x 0.5, the anchor is at x 0.
  const glm::vec2 anchor = parent.min + layout->anchorMin * parent.size();
  return {local - anchor, coin.transform().localPosition().z};
}

void CoinEffect::ResetCoins() {
  for (size_t i = 0; i < Coins.size() && i < vector3s.size(); ++i) {
    if (Coins[i]) Coins[i]->transform().SetLocalPosition(vector3s[i]);
  }
}

}  // namespace game
