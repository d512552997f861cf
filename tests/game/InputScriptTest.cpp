/*
 * Feeds text scripts to the InputScript system of a fresh World and checks what comes out.
 * Malformed text or an unreadable path must fail with an error that names the line or the path. A
 * valid script is then played by stepping world frames, and its effect is read back through the UI
 * system's horizontal axis.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/runner/InputScript.h"

using namespace game;

TEST(InputScriptTest, MalformedLinesAreNamedAndLoadNothing) {
  engine::World world;
  InputScript& script = world.GetSystem<InputScript>();
  std::string error;
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"1.0 fly", "line 1: unknown action 'fly'"},
               {"# ok\n\n0.5 swipe sideways", "line 3: swipe needs"},
               {"0.1 key Tab", "line 1: unknown key 'Tab'"},
               {"0.2 down 2 0.5", "line 1: x and y are fractions"},
               {"soon tap", "line 1: expected"},
               {"0.5 tap nan nan", "line 1: x and y"},
               {"0.5 tap inf 0.5", "line 1: x and y"},
               {"0.5 move 0.5 -nan", "line 1: x and y"},
               {"0.5 tap 0.5", "line 1: x and y"},
               {"nan tap", "line 1: expected"},
               {"0.5 key Left sideways", "line 1: key state 'sideways'"},
               {"0.5 up 0.3 0.3", "line 1: unexpected '0.3'"}};
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE(script.Load(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_TRUE(script.steps().empty());
  }
}

TEST(InputScriptTest, AFolderOrAMissingFileIsNoScript) {
  engine::World world;
  InputScript& script = world.GetSystem<InputScript>();
  for (const char* path : {".", "/nonexistent/in.txt"}) {
    std::string error;
    EXPECT_FALSE(script.LoadFile(path, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(InputScriptTest, ScriptedSwipeDrivesTheTouchPad) {
  engine::World world;
  world.GetSystem<engine::Input>();
  engine::UISystem& ui = world.GetSystem<engine::UISystem>();
  world.GetSystem<engine::Overlay2D>().screenSize = {540.0f, 960.0f};
  engine::SceneObject& canvas = engine::CreateCanvas(world);
  engine::CreateTouchPad(canvas);
  InputScript& script = world.GetSystem<InputScript>();
  std::string error;
  ASSERT_TRUE(script.Load("0.1 swipe left\n0.5 key Right", error)) << error;
  float minH = 0.0f, maxH = 0.0f;
  // Sixty frames of 1/60 s make one second, enough to pass both script times, 0.1 and 0.5. The
  // lowest and highest values are kept because the swipe and the key push the axis opposite ways
  // at different moments.
  for (int i = 0; i < 60; ++i) {
    world.Frame(1.0f / 60.0f);
    minH = std::min(minH, ui.GetAxis("Horizontal"));
    maxH = std::max(maxH, ui.GetAxis("Horizontal"));
  }
  EXPECT_TRUE(script.finished());
  EXPECT_LT(minH, -5.0f);
  EXPECT_GE(maxH, 60.0f);
}
