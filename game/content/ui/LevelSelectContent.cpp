/*
 * Builds the level chooser: a bar of four numbered points ending in a star, and a scrolling list
 * of level boxes between two arrow buttons. The three Build functions work alike: hang a behaviour
 * on an object, create the widgets beneath it and store their addresses in the behaviour's fields.
 * The list does not make its boxes here; BuildLevelList passes the controller a template name, and
 * RegisterLevelSelectTemplates ties that name to BuildCell. Registration therefore has to come
 * before the first box is copied.
 */
#include "game/content/ui/LevelSelectContent.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/content/ui/PanelKit.h"
#include "game/content/ui/WidgetContent.h"
#include "game/ui/CellLevelView.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ScrollerLevelController.h"

namespace game::content {

using engine::Image;
using engine::Rgba8;
using engine::SceneObject;
using engine::Sprite;

namespace {

// The list is drawn this much larger than its own units, so its 95-unit boxes read on a phone.
constexpr float kListScale = 1.6f;
// Shared by the scroller and its cells; after the 1.6 scale it takes 160 units of the parent.
constexpr float kListHeight = 100.0f;  // list units
constexpr float kBoxSize = 84.0f;      // list units, inside a 95-unit slot

// Two white strokes in a tick, drawn inside a `size` square.
void TickMark(SceneObject& parent, float size) {
  // The strokes scale with the square: at size 26 they are 4.16 thick, the short arm 10.92 long
  // and the long arm 19.5. A corner radius of half the thickness rounds their ends.
  const float w = size * 0.16f;
  Image& shortArm = Decor(parent, "TickShort", Sprite::Rounded(w * 0.5f), {size * 0.42f, w});
  Layout(shortArm.gameObject()).Place({0.5f, 0.5f}, {size * 0.42f, w}, {-size * 0.2f, -size * 0.06f});
  shortArm.transform().SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
  Image& longArm = Decor(parent, "TickLong", Sprite::Rounded(w * 0.5f), {size * 0.75f, w});
  Layout(longArm.gameObject()).Place({0.5f, 0.5f}, {size * 0.75f, w}, {size * 0.1f, size * 0.04f});
  longArm.transform().SetLocalEulerAngles({0.0f, 0.0f, 50.0f});
}

// A padlock: a ring for the shackle, half hidden by the body. Dark, so it reads on every box.
SceneObject& LockMark(SceneObject& parent, float size) {
  // The shackle hangs from the top edge and covers 0.38 to 1.0 of the height, the body stands on
  // the bottom edge and covers 0 to 0.56. The body is created second so that it draws over the
  // shared 0.18.
  SceneObject& lock = engine::CreateUiObject(parent, "Locked", {size, size});
  const glm::vec4 dark = Rgba8(24, 30, 72, 240);
  Image& shackle = Decor(lock, "Shackle", Sprite::Ring(0.34f), {size * 0.62f, size * 0.62f}, dark);
  Layout(shackle.gameObject()).Place({0.5f, 1.0f}, {size * 0.62f, size * 0.62f}, {0.0f, -size * 0.31f});
  Image& body = Decor(lock, "Body", Sprite::Rounded(size * 0.12f), {size * 0.8f, size * 0.56f}, dark);
  Layout(body.gameObject()).Place({0.5f, 0.0f}, {size * 0.8f, size * 0.56f}, {0.0f, size * 0.28f});
  Image& hole = Decor(body.gameObject(), "Keyhole", Sprite::Circle(), {size * 0.16f, size * 0.16f},
                      Rgba8(255, 214, 64));
  hole.preserveAspect = true;
  return lock;
}

// Template builder for one box. The number "1", the hidden marks and the first sprite are only
// starting values; the view gets pointers to all of these parts so they can be changed per level.
SceneObject* BuildCell(engine::World& world) {
  SceneObject& cell = world.CreateObject("Cell");
  engine::RectLayout& slot = cell.AddBehaviour<engine::RectLayout>();
  // Both anchors are the same point on the parent's left edge, so sizeDelta is the cell's full
  // size and not an addition to the parent's.
  slot.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  slot.sizeDelta = {ScrollerLevelController::kCellSize, kListHeight};
  CellLevelView& view = cell.AddBehaviour<CellLevelView>();

  // The white button colour leaves the colours of the box sprites below untinted.
  engine::Button& box = BuildGameButton(cell, "Box", "", {kBoxSize, kBoxSize}, glm::vec4(1.0f));
  Image& image = *box.GetBehaviour<Image>();
  // Locked boxes keep their colour, only dimmed a little: the current one must stand out.
  box.disabledTint = {0.85f, 0.85f, 0.85f, 1.0f};
  engine::Text& number = engine::CreateText(box.gameObject(), "TxtLevel", "1", 42.0f,
                                            {kBoxSize - 8.0f, kBoxSize - 12.0f});
  // The text area is 76 by 72, so a longer level number shrinks instead of spilling over the box.
  number.shrinkToFit = true;
  number.effect = engine::TextEffect::None;

  // A tick on a passed level's corner, a lock on one still ahead: three looks, not two.
  Image& tick = Decor(box.gameObject(), "Passed", Sprite::Circle(), {36.0f, 36.0f},
                      Rgba8(76, 196, 70));
  tick.preserveAspect = true;
  Layout(tick.gameObject()).Place({1.0f, 1.0f}, {36.0f, 36.0f}, {-4.0f, -4.0f});
  TickMark(tick.gameObject(), 26.0f);
  tick.gameObject().SetActive(false);
  view.imgPassed = &tick.gameObject();
  // LockMark sets only the size, so the lock is placed here: lower right corner, clear of the tick
  // in the upper right.
  SceneObject& lock = LockMark(box.gameObject(), 36.0f);
  Layout(lock).Place({1.0f, 0.0f}, {36.0f, 36.0f}, {-2.0f, 8.0f});
  lock.SetActive(false);
  view.imgLocked = &lock;

  view.txtLevel = &number;
  view.imgBox = &image;
  view.thisButton = &box;
  // Blue, yellow and magenta. The position in this list is what selects a look, and entry 0 is
  // also the starting sprite, so reordering changes how boxes appear.
  view.spritesBox = {
      Sprite::Raised(18.0f, 7.0f, 4.0f, glm::vec4(0.8f), Rgba8(70, 128, 220)),
      Sprite::Raised(18.0f, 7.0f, 4.0f, glm::vec4(0.8f), Rgba8(255, 214, 64)),
      Sprite::Raised(18.0f, 7.0f, 4.0f, glm::vec4(0.8f), Rgba8(214, 72, 150)),
  };
  image.sprite = view.spritesBox[0];
  return &cell;
}

// `x` is counted from the parent's centre. The arrow sprite points up when unturned, so a `turn`
// of 90 points left and -90 points right.
engine::Button& Arrow(SceneObject& parent, const char* name, float x, float turn) {
  const glm::vec2 size{110.0f, 130.0f};
  engine::Button& button =
      BuildGameButton(parent, name, "", size, engine::UiTheme::Default().secondary);
  Layout(button.gameObject()).Place({0.5f, 0.5f}, size, {x, 0.0f});
  Image& glyph = Decor(button.gameObject(), "Glyph", Sprite::Arrow(), {56.0f, 70.0f});
  glyph.preserveAspect = true;
  glyph.transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
  Layout(glyph.gameObject()).Place({0.5f, 0.5f}, {56.0f, 70.0f}, {0.0f, 4.0f});
  return button;
}

}  // namespace

// The name must stay the one BuildLevelList gives its controller, or the list would ask for a
// template that is not there.
void RegisterLevelSelectTemplates(engine::World& world) {
  world.RegisterTemplate(kCellLevelTemplate, BuildCell);
}

// Five stops share the 760-unit span in steps of 190: points at -380, -190, 0 and 190, then the
// star at 380. The fill is created first, so the stops draw over it.
void BuildLevelBar(SceneObject& bar) {
  LevelBar& levelBar = bar.AddBehaviour<LevelBar>();
  constexpr float kSpan = 760.0f;
  Image& fill = engine::CreateFillBar(bar, "Fill", {kSpan, 34.0f}, Rgba8(255, 196, 48));
  fill.fillAmount = 0.0f;
  levelBar.imgFillLevel = &fill;
  // Orange, green and dark blue, picked by index. Every point below starts with entry 2, so
  // sprLevel must be filled before the loop.
  levelBar.sprLevel = {Sprite::Circle(Rgba8(255, 176, 32)), Sprite::Circle(Rgba8(76, 196, 70)),
                       Sprite::Circle(Rgba8(58, 66, 110))};
  for (int i = 0; i < 4; ++i) {
    const float x = -kSpan * 0.5f + static_cast<float>(i) * kSpan * 0.25f;
    Image& ring = Decor(bar, "Ring", Sprite::Circle(), {104.0f, 104.0f}, Rgba8(24, 30, 72, 230));
    ring.preserveAspect = true;
    Layout(ring.gameObject()).Place({0.5f, 0.5f}, {104.0f, 104.0f}, {x, 0.0f});
    // The point sits inside its ring and is 16 units smaller, which leaves a dark rim 8 units
    // wide.
    Image& point = Decor(ring.gameObject(), "Point", levelBar.sprLevel[2], {88.0f, 88.0f});
    point.preserveAspect = true;
    engine::Text& number =
        Caption(point.gameObject(), "TxtPoint", std::to_string(i + 1), 46.0f, {80.0f, 70.0f});
    number.shrinkToFit = true;
    levelBar.imgLvPoint[static_cast<size_t>(i)] = &point;
    levelBar.txtLvPoint[static_cast<size_t>(i)] = &number;
  }
  // The group's fifth level: the boss star at the bar's end.
  Image& end = Decor(bar, "Ring", Sprite::Circle(), {124.0f, 124.0f}, Rgba8(24, 30, 72, 230));
  end.preserveAspect = true;
  Layout(end.gameObject()).Place({0.5f, 0.5f}, {124.0f, 124.0f}, {kSpan * 0.5f, 0.0f});
  // Unlike the points, the star is not stored in LevelBar, so it keeps the look it gets here.
  Image& star = Decor(end.gameObject(), "Star", Sprite::Star(), {96.0f, 96.0f}, Rgba8(255, 96, 80));
  star.preserveAspect = true;
}

// The visible width is one page of cells. The backing is not scaled itself, so its size is
// multiplied by kListScale by hand, plus a margin: its height is 100 * 1.6 + 10 = 170.
void BuildLevelList(SceneObject& list) {
  ScrollerLevelController& controller = list.AddBehaviour<ScrollerLevelController>();
  const float width = ScrollerLevelController::kCellSize * ScrollerLevelController::kPage;
  Image& backing =
      Decor(list, "Backing", Sprite::Rounded(40.0f),
            {width * kListScale + 30.0f, kListHeight * kListScale + 10.0f}, Rgba8(24, 30, 72, 150));
  Layout(backing.gameObject())
      .Place({0.5f, 0.5f}, {width * kListScale + 30.0f, kListHeight * kListScale + 10.0f});
  engine::RecyclingListView& view =
      engine::CreateListView(list, "LevelScroller", {width, kListHeight});
  // Only the scroller is scaled. The backing and the arrows are its siblings and keep their own
  // units.
  view.transform().SetLocalScale({kListScale, kListScale, 1.0f});
  controller.scroller = &view;
  controller.cellTemplate = kCellLevelTemplate;
  // Half the drawn list width plus 80. An arrow is 110 wide, so its inner edge stays 25 units from
  // the list and 10 from the backing.
  const float arrowX = width * kListScale * 0.5f + 80.0f;
  controller.btnLeft = &Arrow(list, "BtnLeft", -arrowX, 90.0f);
  controller.btnRight = &Arrow(list, "BtnRight", arrowX, -90.0f);
}

}  // namespace game::content
