#include "game/content/ui/NoticeContent.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/ui/NotiRW.h"

namespace game {
namespace {

using engine::Rgba8;

constexpr float kLayerRaise = -60.0f;
// Gold rises from the horizon into the sky, where the caption was, not over the road ahead.
constexpr float kRewardRaise = 360.0f;
constexpr glm::vec2 kLayerSize{1000.0f, 320.0f};
constexpr float kRewardFont = 116.0f;
constexpr float kContentFont = 96.0f;
constexpr float kDamageFont = 124.0f;

// White type with a thick coloured outline reads on sky, road and boss alike.
engine::Text& NoticeText(engine::SceneObject& layer, std::string name, float fontSize,
                         glm::vec2 size, glm::vec4 outline) {
  // The outline offset below grows with the font: size 116 gives about 7.5 units. Raycasts are off
  // so that a notice doesn't swallow touches meant for what lies under it.
  engine::Text& text = engine::CreateText(layer, std::move(name), "", fontSize, size);
  text.color = NotiRW::White();
  text.effect = engine::TextEffect::Outline;
  text.effectColor = outline;
  text.effectDistance = {0.0f, -fontSize * 0.065f};
  text.raycastTarget = false;
  return text;
}

// `rest` is local to the graphic's parent: the reward group for the number and icon, the layer for
// the other texts.
void Hide(engine::Graphic& graphic, const glm::vec3& rest) {
  graphic.transform().SetLocalPosition(rest);
  graphic.gameObject().SetActive(false);
}

}  // namespace

NotiRW& BuildNoticeLayer(engine::SceneObject& parent, int damageLabels) {
  engine::SceneObject& layer = engine::CreateUiObject(parent, "NotiRW", kLayerSize);
  layer.GetBehaviour<engine::RectLayout>()->Place({0.5f, 0.5f}, kLayerSize, {0.0f, kLayerRaise});
  NotiRW& noti = layer.AddBehaviour<NotiRW>();

  engine::SceneObject& reward = engine::CreateUiObject(layer, "Reward", kLayerSize);
  reward.GetBehaviour<engine::RectLayout>()->Place({0.5f, 0.5f}, kLayerSize, {0.0f, kRewardRaise});

  // "+N" ends at the coin's left edge, so longer numbers grow to the left.
  engine::Text& number =
      NoticeText(reward, "TxtNum", kRewardFont, {240.0f, 160.0f}, Rgba8(140, 70, 0, 235));
  number.align = engine::TextAlign::Right;
  Hide(number, NotiRW::kNumRest);
  noti.txtNum = &number;

  engine::Image& icon = engine::CreateImage(reward, "ImgRw", engine::Sprite::Coin(),
                                            {100.0f, 100.0f}, NotiRW::White());
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  Hide(icon, NotiRW::kIconRest);
  noti.imgRw = &icon;
  noti.spritesRW = {engine::Sprite::Coin(), engine::Sprite::Star(Rgba8(255, 214, 64))};

  engine::Text& content =
      NoticeText(layer, "TxtContent", kContentFont, {1000.0f, 240.0f}, Rgba8(28, 36, 96, 230));
  content.lineSpacing = 1.05f;
  // A long notice breaks at its spaces and, should a word still not fit, shrinks: it never
  // runs past the screen's edges.
  content.wrap = true;
  content.shrinkToFit = true;
  Hide(content, NotiRW::kContentRest);
  noti.txtContent = &content;

  for (int i = 0; i < damageLabels; ++i) {
    engine::Text& label = NoticeText(layer, "TxtDame" + std::to_string(i), kDamageFont,
                                     {360.0f, 160.0f}, Rgba8(150, 0, 24, 245));
    Hide(label, glm::vec3(0.0f));
    noti.txtDame.emplace_back(&label);
  }
  return noti;
}

}  // namespace game
