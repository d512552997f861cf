/*
 * Builds the win, lose and replay screens as trees of UI objects and hands pointers to the parts
 * over to the behaviour on each root. The code here fixes only layout, colours and starting text;
 * what a tap does is left to those behaviours, so a part that is created but not assigned to a
 * field stays out of their reach. Win and lose start from the shared panel card, while replay
 * builds its own full-screen root. Later siblings draw over earlier ones, so the order of creation
 * matters as much as the positions do.
 */
#include "game/content/ui/ResultPanelContent.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/SafeArea.h"
#include "game/content/ui/PanelKit.h"
#include "game/content/ui/UpgradeContent.h"
#include "game/content/ui/WidgetContent.h"
#include "game/ui/CoinEffect.h"
#include "game/ui/PanelLose.h"
#include "game/replay/PanelReplay.h"
#include "game/ui/PanelWin.h"
#include "game/ui/UIGamePlay.h"

namespace game::content {

using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;

namespace {

// Lays three stars in a fan, using the index both for place and for timing. Star 0 sits at x -215
// turned 12 degrees, star 1 at x 0 upright, star 2 at x 215 turned -12 degrees. The middle one is
// larger and 30 units higher, so a `y` of -250 puts it at -220 below the card's top. They pop in
// at 0.25, 0.37 and 0.49 seconds, left to right.
void StarRow(SceneObject& card, float y) {
  for (int i = 0; i < 3; ++i) {
    const float size = i == 1 ? 200.0f : 160.0f;
    Image& star = Decor(card, "Star", Sprite::Star(), {size, size}, Rgba8(255, 206, 48));
    star.preserveAspect = true;
    Layout(star.gameObject())
        .Place({0.5f, 1.0f}, {size, size},
               {(static_cast<float>(i) - 1.0f) * 215.0f, y + (i == 1 ? 30.0f : 0.0f)});
    star.transform().SetLocalEulerAngles({0.0f, 0.0f, (1.0f - static_cast<float>(i)) * 12.0f});
    AddPopIn(star.gameObject(), 0.25f + 0.12f * static_cast<float>(i), 0.35f);
  }
}

// "+N" right against a coin; `box` holds both, the coin as tall as the box.
engine::Text& Amount(SceneObject& parent, const char* name, float fontSize, glm::vec2 box,
                     glm::vec2 at) {
  SceneObject& row = engine::CreateUiObject(parent, std::string(name) + "Row", box);
  Layout(row).Place({0.5f, 0.5f}, box, at);
  // The coin gets a square as tall as the box, and 10 units are kept free before it. A box of 520
  // x 140 leaves a text of 370 x 140 whose centre lies 185 from the left edge, and a coin of 126
  // centred 70 from the right edge. `box.x` must exceed `box.y` by more than 10 or the text has no
  // width.
  const glm::vec2 textBox{box.x - box.y - 10.0f, box.y};
  engine::Text& amount = Caption(row, name, "+0", fontSize, textBox);
  // Right alignment keeps the last digit next to the coin however long the number grows.
  amount.align = engine::TextAlign::Right;
  amount.color = kGoldText;
  Layout(amount.gameObject()).Place({0.0f, 0.5f}, textBox, {textBox.x * 0.5f, 0.0f});
  const float coinSize = box.y * 0.9f;
  Image& coin = Decor(row, "Coin", Sprite::Coin(), {coinSize, coinSize});
  coin.preserveAspect = true;
  Layout(coin.gameObject()).Place({1.0f, 0.5f}, {coinSize, coinSize}, {-box.y * 0.5f, 0.0f});
  return amount;
}

// Prepares the burst under one full-screen layer, so `from` and the coins' spots share the same
// origin, the centre of `root`. The coins are made once here and stay hidden until they are
// wanted.
CoinEffect& Coins(SceneObject& root, glm::vec2 from) {
  SceneObject& layer = engine::CreateUiObject(root, "CoinEffect");
  Layout(layer).Stretch();
  CoinEffect& effect = layer.AddBehaviour<CoinEffect>();
  SceneObject& start = engine::CreateUiObject(layer, "StartPos", {10.0f, 10.0f});
  Layout(start).Place({0.5f, 0.5f}, {10.0f, 10.0f}, from);
  effect.startPos = &start;
  constexpr int kCoins = 10;
  for (int i = 0; i < kCoins; ++i) {
    // Ten coins stand 36 degrees apart, alternating between a reach of 230 and 160 so that the
    // ring looks scattered. With `from` at (0, 80), coin 0 lands at (230, 80) and coin 5, being
    // odd, at (-160, 80).
    const float turn = static_cast<float>(i) / kCoins * 6.2831853f;
    const float reach = i % 2 == 0 ? 230.0f : 160.0f;
    const glm::vec2 spot = from + glm::vec2(std::cos(turn), std::sin(turn)) * reach;
    Image& coin = Decor(layer, "Coin", Sprite::Coin(), {90.0f, 90.0f});
    coin.preserveAspect = true;
    Layout(coin.gameObject()).Place({0.5f, 0.5f}, {90.0f, 90.0f}, spot);
    // The coins and the layer are switched off separately, so showing the layer alone does not
    // reveal the coins.
    coin.gameObject().SetActive(false);
    effect.Coins.emplace_back(&coin.gameObject());
  }
  // The coins fly to the HUD's coin counter, wherever the screen's shape puts it.
  if (UIGamePlay* hud = root.world().FindObjectOfType<UIGamePlay>())
    effect.TargetPos = hud->ImgBgCoin;
  // The target is looked up once, while building, so the play screen has to exist in the world
  // before this panel is built; otherwise `TargetPos` keeps its default.
  layer.SetActive(false);
  return effect;
}

}  // namespace

SceneObject* BuildPanelWin(engine::World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  Panel panel = MakePanel(world, "PanelWin", "LEVEL COMPLETE!", theme.secondary, {900.0f, 1120.0f});
  PanelWin& win = panel.root->AddBehaviour<PanelWin>();
  SceneObject& card = *panel.card;
  StarRow(card, -250.0f);
  // The row is measured from the card's centre, 120 units up. The burst below repeats this number,
  // so the two must change together.
  win.txtCoinNum = &Amount(card, "TxtCoinNum", 104.0f, {520.0f, 140.0f}, {0.0f, 120.0f});

  // The label is left empty because the play icon and the amount row take its place on the button.
  engine::Button& x2 = CardButton(card, "BtnGetX2", "", {660.0f, 200.0f}, 250.0f, kGoColor);
  SceneObject& play = PlayIcon(x2.gameObject(), 110.0f);
  Layout(play).Place({0.0f, 0.5f}, {110.0f, 110.0f}, {105.0f, 6.0f});
  win.txtX2Num = &Amount(x2.gameObject(), "TxtX2Num", 84.0f, {400.0f, 110.0f}, {70.0f, 6.0f});
  // `Amount` colours its text gold; white replaces it here so the number reads on the green
  // button.
  win.txtX2Num->color = glm::vec4(1.0f);
  win.BtnGetX2 = &x2;

  engine::Button& no =
      CardButton(card, "BtnNoThank", "NO, THANKS", {440.0f, 120.0f}, 80.0f, kQuietColor);
  win.BtnNoThank = &no;
  // The label is a child made by the button builder and is found by its name. If no such child
  // exists, `txtNoThank` keeps its default.
  if (engine::Transform* label = no.transform().FindDeep("Label"))
    win.txtNoThank = label->gameObject().GetBehaviour<engine::Text>();
  // The burst starts where the level's gold is shown.
  win.CoinEffect = &Coins(*panel.root, {0.0f, -40.0f + 120.0f});
  return panel.root;
}

SceneObject* BuildPanelLose(engine::World& world) {
  const engine::UiTheme& theme = engine::UiTheme::Default();
  // This card has the same size as the win card, but its title ribbon is red.
  Panel panel = MakePanel(world, "PanelLose", "YOU DIED", kCloseColor, {900.0f, 1120.0f});
  PanelLose& lose = panel.root->AddBehaviour<PanelLose>();
  SceneObject& card = *panel.card;
  // What ended the run, in the warning colour, and a two-line piece of advice under it.
  engine::Text& cause = Caption(card, "TxtCause", "Try again!", 66.0f, {820.0f, 84.0f});
  cause.color = Rgba8(255, 150, 110);
  Layout(cause.gameObject()).Place({0.5f, 1.0f}, {820.0f, 84.0f}, {0.0f, -200.0f});
  engine::Text& hint =
      Caption(card, "TxtHint", "Upgrade your hero\nand try again!", 44.0f, {820.0f, 110.0f});
  Layout(hint.gameObject()).Place({0.5f, 1.0f}, {820.0f, 110.0f}, {0.0f, -295.0f});
  lose.txtCause = &cause;
  lose.txtAdvice = &hint;

  // The two upgrade cards are 310 wide with centres at -175 and 175, which leaves a gap of 40
  // between them and 20 at each end of the 700 wide holder.
  SceneObject& upgrades = engine::CreateUiObject(card, "Upgrades", {700.0f, kUpgradeCardSize.y});
  Layout(upgrades).Place({0.5f, 0.5f}, {700.0f, kUpgradeCardSize.y}, {0.0f, 40.0f});
  // A gold glow behind the card that would have helped; hidden until the panel knows the cause.
  auto glow = [&upgrades](const char* name, float x) -> SceneObject& {
    // The ring is 34 units larger than the card in both directions, so 17 units show on each side.
    // At 344 wide the two rings still stay 6 units apart.
    const glm::vec2 size = kUpgradeCardSize + glm::vec2(34.0f);
    Image& ring = Decor(upgrades, name, Sprite::Rounded(52.0f), size, kGoldText);
    Layout(ring.gameObject()).Place({0.5f, 0.5f}, size, {x, -4.0f});
    ring.gameObject().SetActive(false);
    return ring.gameObject();
  };
  // The glows must be created before the cards, as siblings made earlier are drawn behind. Their x
  // values have to match those of the cards.
  lose.helpsAtk = &glow("HelpsAtk", -175.0f);
  lose.helpsHp = &glow("HelpsHp", 175.0f);
  BtnUpgrade& atk = BuildUpgradeButton(upgrades, "BtnUpgradeAtk", UpgradeType::Atk);
  Layout(atk.gameObject()).Place({0.5f, 0.5f}, kUpgradeCardSize, {-175.0f, 0.0f});
  BtnUpgrade& hp = BuildUpgradeButton(upgrades, "BtnUpgradeHp", UpgradeType::Hp);
  Layout(hp.gameObject()).Place({0.5f, 0.5f}, kUpgradeCardSize, {175.0f, 0.0f});
  // `BuildUpgradeButton` has already set `thisBtn`, so the panel gets the same button that the
  // upgrade behaviour holds.
  lose.BtnUpgradeAtk = atk.thisBtn;
  lose.BtnUpgradeHp = hp.thisBtn;

  lose.BtnReTry = &CardButton(card, "BtnReTry", "RETRY", {600.0f, 170.0f}, 230.0f, theme.primary);
  lose.BtnBack = &CardButton(card, "BtnBack", "HOME", {600.0f, 140.0f}, 65.0f, kQuietColor);
  // Under the card: a look back at the death, when the run can be replayed.
  lose.BtnReplay =
      &CardButton(card, "BtnReplay", "WATCH REPLAY", {560.0f, 130.0f}, -170.0f, kReplayColor);
  return panel.root;
}

SceneObject* BuildPanelReplay(engine::World& world) {
  // This screen has no card or ribbon, so its root is made by hand, without `MakePanel`.
  SceneObject& root = world.CreateObject("PanelReplay");
  root.AddBehaviour<engine::RectLayout>().Stretch();
  // Clear, but it takes every pointer: nothing under the replay reacts to a tap.
  root.AddBehaviour<Image>().color = glm::vec4(0.0f);
  PanelReplay& replay = root.AddBehaviour<PanelReplay>();

  // The captions and the button hang under this inner object, while the root with its
  // pointer-catching image still covers the whole screen.
  SceneObject& safe = engine::CreateUiObject(root, "SafeArea");
  Layout(safe).Stretch();
  safe.AddBehaviour<engine::SafeArea>();

  // Under the gold counter's row, at the left: a red dot and "REPLAY", as a camera shows it.
  SceneObject& tag = engine::CreateUiObject(safe, "Replay", {420.0f, 110.0f});
  Layout(tag).Place({0.0f, 1.0f}, {420.0f, 110.0f}, {250.0f, -300.0f});
  Image& band = Decor(tag, "Band", Sprite::Rounded(40.0f), {420.0f, 110.0f}, Rgba8(8, 10, 30, 170));
  Layout(band.gameObject()).Stretch();
  // The dot is centred 60 units from the band's left edge and ends at 83; the word's box starts at
  // 100, so they do not touch.
  Image& dot = Decor(tag, "Dot", Sprite::Circle(), {46.0f, 46.0f}, kCloseColor);
  Layout(dot.gameObject()).Place({0.0f, 0.5f}, {46.0f, 46.0f}, {60.0f, 0.0f});
  engine::Text& word = Caption(tag, "TxtReplay", "REPLAY", 64.0f, {300.0f, 90.0f});
  word.align = engine::TextAlign::Left;
  Layout(word.gameObject()).Place({0.0f, 0.5f}, {300.0f, 90.0f}, {250.0f, 0.0f});
  replay.captionReplay = &tag;

  engine::Text& loading = Caption(safe, "TxtLoading", "LOADING REPLAY", 70.0f, {800.0f, 120.0f});
  Layout(loading.gameObject()).Place({0.5f, 0.5f}, {800.0f, 120.0f}, {0.0f, 0.0f});
  replay.captionLoading = &loading.gameObject();
  // The fast-forward runs over many frames: a bar under the caption shows it moving.
  Image& track = Decor(loading.gameObject(), "LoadingTrack", Sprite::Rounded(18.0f),
                       {600.0f, 36.0f}, Rgba8(8, 10, 30, 170));
  Layout(track.gameObject()).Place({0.5f, 0.5f}, {600.0f, 36.0f}, {0.0f, -100.0f});
  // The bar is 16 units narrower and 14 lower than its track, which leaves a dark rim around it.
  // Both hang under the loading caption, so hiding the caption hides them too.
  Image& bar = engine::CreateFillBar(track.gameObject(), "LoadingBar", {584.0f, 22.0f},
                                     kGoldText);
  bar.fillAmount = 0.0f;
  replay.loadingBar = &bar;

  // In the bottom corner, clear of the hero running up the middle.
  engine::Button& skip = BuildGameButton(safe, "BtnSkip", "SKIP", {320.0f, 130.0f}, kQuietColor);
  // The anchor is the bottom-right corner, so the negative x moves the button inwards.
  Layout(skip.gameObject()).Place({1.0f, 0.0f}, {320.0f, 130.0f}, {-220.0f, 130.0f});
  replay.BtnSkip = &skip;
  return &root;
}

}  // namespace game::content
