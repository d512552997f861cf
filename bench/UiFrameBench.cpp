/*
 * Measures one UI frame on a canvas crowded with widgets while a drag is under way. Boxes feeds
 * the list: it gives the cell count and size and hands over a cell on request. The benchmark
 * builds the canvas once, then each timed pass queues a pointer move, runs a world frame and sets
 * a new scroll position.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

class Boxes : public Behaviour, public ListViewDataSource {
 public:
  int GetNumberOfCells(RecyclingListView&) override { return 40; }
  float GetCellViewSize(RecyclingListView&, int) override { return 150.0f; }
  SceneObject* GetCellView(RecyclingListView& list, int index, int) override {
    // The lambda gets no index, so whatever differs per row has to be set on the cell after this
    // call. A 140-unit box in a 150-unit cell leaves 10 units spare.
    SceneObject* cell = list.GetCellView("Box", [](SceneObject& parent) {
      SceneObject& box = parent.world().CreateObject("Box", &parent);
      box.AddBehaviour<RectLayout>().sizeDelta = {140, 140};
      box.AddBehaviour<Image>().sprite = Sprite::Rounded(24, 8);
      return &box;
    });
    if (Text* t = cell->GetBehaviourInChildren<Text>()) t->text = std::to_string(index + 1);
    return cell;
  }
};

// A busy HUD: a dozen buttons, bars, labels, a touch pad and a scrolling level list, with a
// finger dragging across the pad every frame.
void BM_UiHudFrame(benchmark::State& state) {
  World world;
  world.GetSystem<Overlay2D>().screenSize = {1080, 1920};
  SceneObject& canvas = CreateCanvas(world);
  CreateTouchPad(canvas);
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    Button& b = CreateButton(canvas, "Button" + n, "BUTTON " + n);
    // The integer i / 2 makes six rows of two: button 5 lands at (250, -60).
    b.gameObject().GetBehaviour<RectLayout>()->SetAnchoredPosition(
        {(i % 2) * 500.0f - 250.0f, (i / 2) * 170.0f - 400.0f});
  }
  for (int i = 0; i < 4; ++i) {
    CreateFillBar(canvas, "Bar", {600, 50}, Rgba8(120, 220, 80)).fillAmount = 0.6f;
    CreateText(canvas, "Label", "LEVEL " + std::to_string(i + 10), 64, {500, 100});
  }
  RecyclingListView& list = CreateListView(canvas, "List", {1000, 160});
  list.gameObject().GetBehaviour<RectLayout>()->SetAnchoredPosition({0, 700});
  list.SetDataSource(&canvas.AddBehaviour<Boxes>());
  list.ReloadData();
  Input& input = world.GetSystem<Input>();
  // Pushed once with no Up after it; the moves reuse pointer id 1, so the finger stays down.
  input.PushPointer({1, PointerPhase::Down, {540, 1700}});
  float x = 540.0f;
  for (auto _ : state) {
    // Past 1000 the finger jumps back to 100, which keeps the scroll value below at 2006 or less,
    // well inside the list's 40 * 150 = 6000 units.
    x = x > 1000.0f ? 100.0f : x + 7.0f;
    input.PushPointer({1, PointerPhase::Move, {x, 1700}});
    world.Frame(1.0f / 60.0f);
    list.SetScrollPosition(x * 2.0f);
  }
}
BENCHMARK(BM_UiHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
