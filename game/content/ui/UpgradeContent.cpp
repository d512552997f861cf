/*
 * Builds the card for one upgrade and the row of three shown before play. A card is a game button
 * restyled by its stat, with icon, name, values and price laid on top, and a `BtnUpgrade`
 * behaviour on the same object that receives pointers to the changeable parts. Texts start at "0"
 * and the dimmer starts hidden, so a fresh card shows no real state yet. Callers place the
 * returned card themselves.
 */
#include "game/content/ui/UpgradeContent.h"

#include "engine/core/SceneObject.h"
#include "game/content/ui/PanelKit.h"
#include "game/content/ui/WidgetContent.h"

namespace game::content {

using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;

namespace {

// The label and colour that set one stat's card apart; the icon is chosen separately in
// `BuildUpgradeButton`.
struct Look {
  const char* label;
  glm::vec4 color;
};

Look LookOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::Hp:
      return {"HP", Rgba8(64, 176, 96)};
    case UpgradeType::Def:
      return {"DEF", Rgba8(64, 120, 220)};
    case UpgradeType::Atk:
      // Attack leaves the switch and shares the final return, which also gives every path a
      // result.
      break;
  }
  return {"ATK", Rgba8(232, 104, 48)};
}

// The before and after numbers share this box, so they differ only in place and colour.
engine::Text& Value(SceneObject& parent, const char* name, glm::vec2 at, glm::vec4 color) {
  engine::Text& text = Caption(parent, name, "0", 46.0f, {125.0f, 62.0f});
  text.color = color;
  Layout(text.gameObject()).Place({0.5f, 0.5f}, {125.0f, 62.0f}, at);
  return text;
}

}  // namespace

BtnUpgrade& BuildUpgradeButton(SceneObject& parent, const char* name, UpgradeType type) {
  const Look look = LookOf(type);
  const glm::vec2 size = kUpgradeCardSize;
  engine::Button& button = BuildGameButton(parent, name, "", size, look.color);
  // This replaces the builder's sprite and relies on the Image sitting on the button's own object.
  // The dimmer further down uses the same 40 for its corners.
  button.GetBehaviour<engine::Image>()->sprite = Sprite::Raised(40.0f, 16.0f, 12.0f);
  SceneObject& card = button.gameObject();

  SceneObject& icon = type == UpgradeType::Atk  ? SwordIcon(card, 104.0f)
                      : type == UpgradeType::Hp ? HeartIcon(card, 104.0f)
                                                : ShieldIcon(card, 104.0f);
  Layout(icon).Place({0.5f, 1.0f}, {104.0f, 104.0f}, {-62.0f, -72.0f});
  engine::Text& label = Caption(card, "TxtName", look.label, 56.0f, {130.0f, 80.0f});
  Layout(label.gameObject()).Place({0.5f, 1.0f}, {130.0f, 80.0f}, {70.0f, -72.0f});

  // Now and after, on a darker band.
  engine::Image& band =
      Decor(card, "Values", Sprite::Rounded(26.0f), {280.0f, 78.0f}, Rgba8(0, 0, 0, 70));
  Layout(band.gameObject()).Place({0.5f, 0.5f}, {280.0f, 78.0f}, {0.0f, 2.0f});
  engine::Image& arrow =
      Decor(band.gameObject(), "Arrow", Sprite::Arrow(), {30.0f, 38.0f}, Rgba8(255, 255, 255));
  arrow.preserveAspect = true;
  // The size is given before the turn: 30 x 38 turned by a quarter takes up 38 across and 30 up on
  // the band.
  arrow.transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  BtnUpgrade& upgrade = card.AddBehaviour<BtnUpgrade>();
  upgrade.upgradeType = type;
  upgrade.thisBtn = &button;
  upgrade.txtBeforValue = &Value(band.gameObject(), "TxtBefore", {-74.0f, 0.0f}, glm::vec4(1.0f));
  upgrade.txtAfterValue =
      &Value(band.gameObject(), "TxtAfter", {74.0f, 0.0f}, Rgba8(190, 255, 150));

  // The price in a pill at the bottom.
  engine::Image& pill =
      Decor(card, "Price", Sprite::Rounded(36.0f), {250.0f, 76.0f}, Rgba8(24, 30, 72, 210));
  Layout(pill.gameObject()).Place({0.5f, 0.0f}, {250.0f, 76.0f}, {0.0f, 70.0f});
  engine::Image& coin = Decor(pill.gameObject(), "Coin", Sprite::Coin(), {60.0f, 60.0f});
  coin.preserveAspect = true;
  // The coin is centred 42 from the pill's left edge and ends at 72. The price box, 160 wide and
  // shifted 30 right of the centre, starts at 75, just past it.
  Layout(coin.gameObject()).Place({0.0f, 0.5f}, {60.0f, 60.0f}, {42.0f, 0.0f});
  engine::Text& price = Caption(pill.gameObject(), "TxtPrice", "0", 48.0f, {160.0f, 66.0f});
  price.color = kGoldText;
  Layout(price.gameObject()).Place({0.5f, 0.5f}, {160.0f, 66.0f}, {30.0f, 0.0f});
  upgrade.txtPrice = &price;
  // Both colours are handed over so the behaviour can switch the price text and later return to
  // the gold it was built with.
  upgrade.priceColor = kGoldText;
  upgrade.priceWarnColor = Rgba8(255, 92, 80);
  // Over the whole card, letting taps through to it: a card the gold cannot buy looks so.
  engine::Image& dim = Decor(card, "Dimmer", Sprite::Rounded(40.0f), size, Rgba8(10, 12, 30, 120));
  Layout(dim.gameObject()).Stretch();
  // The dimmer is created after the icon, name and values so that it covers them.
  dim.gameObject().SetActive(false);
  upgrade.dimmer = &dim.gameObject();
  // The price stays bright over the dimmed card: it is what the player has to read.
  pill.transform().SetAsLastSibling();
  return upgrade;
}

void BuildUpgradeRow(SceneObject& row) {
  // The cards are 340 apart, at x -340, 0 and 340. Together they span 990 units, so `row` needs at
  // least that width to hold them.
  const float step = kUpgradeCardSize.x + 30.0f;
  const UpgradeType types[] = {UpgradeType::Atk, UpgradeType::Hp, UpgradeType::Def};
  // Names and types are paired by index; reordering one array means reordering the other.
  const char* names[] = {"BtnUpgradeAtk", "BtnUpgradeHp", "BtnUpgradeDef"};
  for (int i = 0; i < 3; ++i) {
    BtnUpgrade& button = BuildUpgradeButton(row, names[i], types[i]);
    Layout(button.gameObject())
        .Place({0.5f, 0.5f}, kUpgradeCardSize, {(static_cast<float>(i) - 1.0f) * step, 0.0f});
  }
}

}  // namespace game::content
