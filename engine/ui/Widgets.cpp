/*
 * Builds ready-made widgets as small object trees of layouts, images, text and a controlling
 * behaviour. The builders stack: CreateUiObject makes the object and its layout, CreateImage adds
 * an Image to that, and the larger widgets start from CreateImage and then adjust anchors, raycast
 * flags and references. Colours and proportions come from the shared default theme, the caller's
 * arguments or the requested size. What comes back is a reference to one part of the tree, which
 * for the fill bar is a child and not the root.
 */
#include "engine/ui/Widgets.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Built on the first call and then shared as const, so the builders all read the same values.
const UiTheme& UiTheme::Default() {
  static const UiTheme theme;
  return theme;
}

SceneObject& CreateCanvas(World& world, std::string name, int sortOrder) {
  SceneObject& object = world.CreateObject(std::move(name));
  object.AddBehaviour<Canvas>().sortOrder = sortOrder;
  return object;
}

// The new object goes into its parent's world. The RectLayout added here is what the later
// GetBehaviour<RectLayout>() calls dereference without a null check.
SceneObject& CreateUiObject(SceneObject& parent, std::string name, glm::vec2 size) {
  SceneObject& object = parent.world().CreateObject(std::move(name), &parent);
  object.AddBehaviour<RectLayout>().sizeDelta = size;
  return object;
}

Image& CreateImage(SceneObject& parent, std::string name, const Sprite& sprite, glm::vec2 size,
                   glm::vec4 color) {
  SceneObject& object = CreateUiObject(parent, std::move(name), size);
  Image& image = object.AddBehaviour<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

Image& CreatePanel(SceneObject& parent, std::string name, glm::vec2 size) {
  const UiTheme& theme = UiTheme::Default();
  return CreateImage(parent, std::move(name),
                     Sprite::Rounded(theme.cornerRadius * 1.2f, theme.shadow * 1.6f), size,
                     theme.panel);
}

Text& CreateText(SceneObject& parent, std::string name, std::string text, float fontSize,
                 glm::vec2 size) {
  const UiTheme& theme = UiTheme::Default();
  SceneObject& object = CreateUiObject(parent, std::move(name), size);
  Text& label = object.AddBehaviour<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = theme.text;
  label.effect = TextEffect::Shadow;
  label.effectColor = theme.textShadow;
  // The offset scales with the text: size 56 gives -3.92 on y.
  label.effectDistance = {0.0f, -fontSize * 0.07f};
  return label;
}

Button& CreateButton(SceneObject& parent, std::string name, std::string label, glm::vec2 size,
                     glm::vec4 color) {
  const UiTheme& theme = UiTheme::Default();
  // The radius stops at half the height: a 150-unit button keeps the theme's 44, while a 60-unit
  // one gets 30.
  Image& image = CreateImage(
      parent, std::move(name),
      Sprite::Rounded(std::min(theme.cornerRadius, size.y * 0.5f), theme.shadow), size, color);
  SceneObject& object = image.gameObject();
  Button& button = object.AddBehaviour<Button>();
  button.targetGraphic = &image;
  // An empty label creates no child, so code that looks up "Label" must allow for its absence.
  if (!label.empty()) {
    // A 150-unit button gets font size 60, as 40% of its height is below 56 * 1.3 = 72.8.
    Text& text = CreateText(object, "Label", std::move(label),
                            std::min(theme.fontSize * 1.3f, size.y * 0.4f), size);
    text.gameObject().GetBehaviour<RectLayout>()->Stretch(size.y * 0.1f);
    text.shrinkToFit = true;
  }
  return button;
}

Slider& CreateSlider(SceneObject& parent, std::string name, glm::vec2 size, float value) {
  const UiTheme& theme = UiTheme::Default();
  const float handleSize = size.y;
  const float trackHeight = size.y * 0.34f;
  // The root is the touch area: taller than the track so a thumb finds it.
  Image& hit = CreateImage(parent, std::move(name), Sprite::Solid(), size, glm::vec4(0.0f));
  SceneObject& root = hit.gameObject();

  Image& track = CreateImage(root, "Track", Sprite::Rounded(trackHeight * 0.5f), {0, trackHeight},
                             theme.track);
  RectLayout& trackRect = *track.gameObject().GetBehaviour<RectLayout>();
  // Anchored across the full width at mid-height, so the width follows the root and only the
  // height comes from sizeDelta.
  trackRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  trackRect.sizeDelta = {0.0f, trackHeight};
  // Track, fill, handle and ring all have raycasts switched off, so a press on them lands on the
  // root, the object that carries the Slider.
  track.raycastTarget = false;

  Image& fill = CreateImage(track.gameObject(), "Fill", Sprite::Rounded(trackHeight * 0.5f), {0, 0},
                            theme.secondary);
  RectLayout& fillRect = *fill.gameObject().GetBehaviour<RectLayout>();
  // The right anchor is the value itself: 0.5 covers the left half of the track.
  fillRect.SetAnchors({0.0f, 0.0f}, {value, 1.0f});
  fillRect.sizeDelta = {0.0f, 0.0f};
  fill.raycastTarget = false;

  // The handle travels over an area inset by half its size so it never leaves the track.
  SceneObject& area = CreateUiObject(root, "Handle Area");
  area.GetBehaviour<RectLayout>()->Stretch();
  // On a 640 by 96 slider the area is 640 - 96 = 544 wide, 48 in from each end; the same 48
  // becomes handleInset below.
  area.GetBehaviour<RectLayout>()->sizeDelta = {-handleSize, 0.0f};
  Image& handle =
      CreateImage(area, "Handle", Sprite::Circle(), {handleSize, handleSize}, theme.handle);
  handle.raycastTarget = false;
  Image& shadow = CreateImage(handle.gameObject(), "Ring", Sprite::Ring(0.18f),
                              {handleSize, handleSize}, theme.secondary);
  shadow.raycastTarget = false;

  Slider& slider = root.AddBehaviour<Slider>();
  slider.fillRect = fill.gameObject().GetBehaviour<RectLayout>();
  slider.handleRect = handle.gameObject().GetBehaviour<RectLayout>();
  slider.handleInset = handleSize * 0.5f;
  // Set last, when the slider already has its rects and inset.
  slider.SetValueWithoutNotify(value);
  return slider;
}

// Returns the fill, so moving or resizing the whole bar means going through the fill's parent.
Image& CreateFillBar(SceneObject& parent, std::string name, glm::vec2 size, glm::vec4 fillColor) {
  const UiTheme& theme = UiTheme::Default();
  Image& back = CreateImage(parent, std::move(name),
                            Sprite::Rounded(size.y * 0.5f, theme.shadow * 0.5f), size, theme.track);
  back.raycastTarget = false;
  Image& fill =
      CreateImage(back.gameObject(), "Fill", Sprite::Rounded(size.y * 0.5f), size, fillColor);
  fill.gameObject().GetBehaviour<RectLayout>()->Stretch(size.y * 0.12f);
  fill.fillMethod = Fill2D::Horizontal;
  fill.raycastTarget = false;
  return fill;
}

TouchPad& CreateTouchPad(SceneObject& parent, std::string name) {
  Image& area = CreateImage(parent, std::move(name), Sprite::Solid(), {0, 0}, glm::vec4(0.0f));
  // Replaces the zero size above by covering the parent. Alpha 0 hides the image, but its raycast
  // flag is left alone so that it can still be hit.
  area.gameObject().GetBehaviour<RectLayout>()->Stretch();
  return area.gameObject().AddBehaviour<TouchPad>();
}

RecyclingListView& CreateListView(SceneObject& parent, std::string name, glm::vec2 size) {
  // The invisible background catches drags between cells.
  Image& area = CreateImage(parent, std::move(name), Sprite::Solid(), size, glm::vec4(0.0f));
  return area.gameObject().AddBehaviour<RecyclingListView>();
}

}  // namespace engine
