#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class NotiRW;

// Damage labels in the pool: a label is busy for 0.3 s, so this bounds the numbers on screen.
inline constexpr int kNoticeDamageLabels = 5;

// Builds the notice layer "NotiRW" under `parent` (the HUD canvas): a centred area a little above
// the middle of the screen holding the reward notice (a big "+N" beside a coin), the text notice
// and `damageLabels` damage numbers, every element hidden at its rest position. Build it inside
// a world build (a template or scene builder) or before the first frame; it draws over its
// siblings whenever it shows something.
NotiRW& BuildNoticeLayer(engine::SceneObject& parent, int damageLabels = kNoticeDamageLabels);

}  // namespace game
