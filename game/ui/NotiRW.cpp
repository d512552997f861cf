/*
 * Shows floating notices by reusing a fixed set of labels and one icon. Each show method puts its
 * element back to rest, fills and activates it, then starts a move and a fade in real time; the
 * end of the fade hides it and restores its look. Rewards and texts restart their own element, so
 * a new notice replaces the one on screen, while damage numbers take a free label from a pool.
 */
#include "game/ui/NotiRW.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/shell/GoldManager.h"

namespace game {

using engine::Ease;
using engine::Graphic;
using engine::Ref;
using engine::Tween;
using engine::UpdateMode;

namespace {

// Back to the look an element starts each notice with; whatever was animating it stops.
void Rest(Graphic& graphic, const glm::vec3& position) {
  graphic.color = NotiRW::White();
  graphic.transform().SetLocalPosition(position);
  // Moves are keyed to the transform and the fade to the graphic, so both must be killed: a fade
  // left over from the last notice would go on to hide the new one.
  Tween::Kill(graphic.transform());
  Tween::Kill(graphic);
}

// The alpha only drops to 200 of 255; the element disappears when the caller's OnComplete
// deactivates it, which is why the tween is returned.
Tween FadeOut(Graphic& graphic, float seconds) {
  return Tween::Color(
             graphic, [g = &graphic] { return g->color; },
             [g = &graphic](const glm::vec4& c) { g->color = c; }, NotiRW::FadedWhite(), seconds)
      .SetUpdate(UpdateMode::Realtime);
}

// Rises from the rest position and fades; the end of the fade puts it back to idle.
void FloatUp(Graphic& graphic, const glm::vec3& rest, float rise) {
  Tween::LocalMove(graphic.transform(), rest + glm::vec3(0.0f, rise, 0.0f),
                   NotiRW::kRiseSeconds)
      .SetEase(Ease::OutQuart)
      .SetUpdate(UpdateMode::Realtime);
  // The fade (2 s) outlasts the rise (1.5 s), so the element stays at the top for 0.5 s before it
  // hides. The Ref covers an element destroyed meanwhile.
  FadeOut(graphic, NotiRW::kFadeSeconds).OnComplete([ref = Ref<Graphic>(graphic), rest] {
    if (Graphic* g = ref.get()) {
      g->gameObject().SetActive(false);
      g->color = NotiRW::White();
      g->transform().SetLocalPosition(rest);
    }
  });
}

}  // namespace

glm::vec4 NotiRW::White() {
  return engine::Rgba8(255, 255, 255, 255);
}

glm::vec4 NotiRW::FadedWhite() {
  return engine::Rgba8(255, 255, 255, 200);
}

void NotiRW::Awake() {
  // Gold added anywhere shows here while the layer exists.
  GoldManager::SetRewardNotice(this, [this](int type, int num) { ShowRW(type, num); });
}

void NotiRW::Start() {
  instance = this;
}

// Read as each notice starts, so one already rising keeps its height. An unset overPanel counts as
// no panel.
float NotiRW::Rise() const {
  // Over a panel's card the full rise would end on its ribbon and caption.
  return overPanel && overPanel() ? kRiseOverPanel : kRise;
}

void NotiRW::SetLastSibling() {
  transform().SetAsLastSibling();
}

void NotiRW::ShowRW(int type, int num) {
  SetLastSibling();
  engine::Text* number = txtNum.get();
  engine::Image* icon = imgRw.get();
  if (number != nullptr) {
    Rest(*number, kNumRest);
    number->text = std::string("+").append(std::to_string(num));
    number->gameObject().SetActive(true);
    FloatUp(*number, kNumRest, Rise());
  }
  if (icon != nullptr) {
    Rest(*icon, kIconRest);
    // With three icons, types 0 to 2 pass; for any other the amount still floats up.
    if (type >= 0 && static_cast<size_t>(type) < spritesRW.size()) {
      icon->sprite = spritesRW[static_cast<size_t>(type)];
    } else {
      engine::Log::Error("NotiRW: no reward icon for type " + std::to_string(type) +
                         "; keeping the last one");
    }
    icon->gameObject().SetActive(true);
    FloatUp(*icon, kIconRest, Rise());
  }
}

void NotiRW::ShowText(const std::string& s) {
  SetLastSibling();
  engine::Text* label = txtContent.get();
  if (label == nullptr) return;
  Rest(*label, kContentRest);
  label->text = s;
  label->gameObject().SetActive(true);
  FloatUp(*label, kContentRest, Rise());
  if (observer_.get()) observer_.get()(s);
}

// Takes the first hidden label; while all are showing, the number is dropped.
void NotiRW::ShowDame(const std::string& s) {
  for (const Ref<engine::Text>& ref : txtDame) {
    engine::Text* label = ref.get();
    if (label != nullptr && !label->gameObject().activeSelf()) {
      ShowTextDame(s, *label);
      return;
    }
  }
}

void NotiRW::ShowTextDame(const std::string& s, engine::Text& label) {
  SetLastSibling();
  Rest(label, glm::vec3(0.0f));
  label.text = s;
  label.gameObject().SetActive(true);

  const float dy = engine::Random::Range(kDamageMinRise, kDamageMaxRise);
  const float dx = engine::Random::Range(-kDamageMaxSide, kDamageMaxSide);
  engine::Transform& t = label.transform();
  Tween::LocalMove(t, glm::vec3(dx, dy, 0.0f), kDamagePopSeconds)
      .SetEase(Ease::OutQuad)
      .SetUpdate(UpdateMode::Realtime);
  // Rest leaves the scale alone, so the pop relies on the completion below having put it back to
  // 1.
  Tween::Scale(t, kDamageScale, kDamagePopSeconds)
      .SetEase(Ease::OutQuad)
      .SetUpdate(UpdateMode::Realtime);
  // The position is left where it landed; the next use resets it.
  FadeOut(label, kDamageFadeSeconds).OnComplete([ref = Ref<engine::Text>(label)] {
    if (engine::Text* l = ref.get()) {
      l->gameObject().SetActive(false);
      l->color = White();
      l->transform().SetLocalScale(glm::vec3(1.0f));
    }
  });
}

}  // namespace game
