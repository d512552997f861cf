#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/NoticeContent.h"
#include "game/content/ui/WidgetContent.h"
#include "game/ui/NotiRW.h"

namespace {

// The boss fight at its busiest: a damage number every 6 frames (so the pool is always partly
// in use), a reward and a praise notice every 30, over the play screen's touch area and buttons.
void BM_NoticeLayerBusyFrame(benchmark::State& state) {
  engine::World world;
  world.GetSystem<engine::Overlay2D>().screenSize = {1080, 1920};
  engine::SceneObject& canvas = engine::CreateCanvas(world);
  game::NotiRW* noti = nullptr;
  {
    engine::World::BuildScope scope(world);
    game::BuildTouchArea(canvas);
    for (int i = 0; i < 4; ++i) game::BuildGameButton(canvas, "Btn" + std::to_string(i), "II");
    noti = &game::BuildNoticeLayer(canvas);
  }
  world.Frame(1.0f / 60.0f);
  long frame = 0;
  for (auto _ : state) {
    if (frame % 6 == 0) noti->ShowDame(std::string("-").append(std::to_string(100 + frame % 900)));
    if (frame % 30 == 0) {
      noti->ShowRW(0, static_cast<int>(frame % 500));
      noti->ShowText("GREAT!");
    }
    world.Frame(1.0f / 60.0f);
    ++frame;
  }
}
BENCHMARK(BM_NoticeLayerBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
