#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "FakeAdvertService.h"
#include "HudSceneFixture.h"
#include "engine/platform/FakeDevice.h"
#include "engine/ui/Button.h"

namespace game::testing {

// The gameplay scene with a fake device and an advert service the test drives, recording every
// event posted; panels are found under the HUD and pressed with real taps.
class PanelFixture : public HudSceneFixture {
 protected:
  PanelFixture() : ads(std::make_shared<FakeAdvertService>()) {
    engine::Device::Install(&device);
    EventDispatcher::SetPostObserver(
        [this](EventID id, engine::Behaviour*, const std::any&) { posted.push_back(id); });
  }
  ~PanelFixture() override {
    EventDispatcher::SetPostObserver(nullptr);
    engine::Device::Install(nullptr);
  }

  void OpenScene(GamePlayScene::Config config = {}) {
    config.advertService = ads;
    Open(config);
  }

  // Copies a panel under the HUD as the HUD does, and waits out its entrance.
  engine::SceneObject& OpenPanel(const char* path) {
    engine::SceneObject* panel = world.Instantiate(path, &hud().gameObject());
    EXPECT_NE(panel, nullptr) << path;
    StepSeconds(0.5f);
    return *panel;
  }

  template <class T>
  T* Find() {
    return world.FindObjectOfType<T>();
  }
  engine::Button* ButtonNamed(const std::string& name) {
    engine::Transform* found = hud().transform().FindDeep(name);
    return found != nullptr ? found->gameObject().GetBehaviour<engine::Button>() : nullptr;
  }
  using HudSceneFixture::Tap;
  void Tap(const std::string& name) {
    engine::Button* button = ButtonNamed(name);
    ASSERT_NE(button, nullptr) << name;
    Tap(button->gameObject());
  }
  int Count(EventID id) const {
    return static_cast<int>(std::count(posted.begin(), posted.end(), id));
  }

  engine::FakeDevice device;
  std::shared_ptr<FakeAdvertService> ads;
  std::vector<EventID> posted;
};

}  // namespace game::testing
