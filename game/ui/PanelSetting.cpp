/*
 * Runs the settings panel's buttons and sliders. Start connects them and shows the stored state;
 * each comfort switch then reads its present value from Comfort, stores the other one and calls
 * ShowComfort, which asks Comfort again, so the panel keeps no copy of its own. Rating is handed
 * on as a ShowRate event.
 */
#include "game/ui/PanelSetting.h"

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/shell/Comfort.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/KeySave.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelSetting::Start() {
  BindClick(btnRate, *this, &PanelSetting::RateClick);
  BindClick(btnMoreGame, *this, &PanelSetting::ClickMoreGame);
  BindClick(btnExit, *this, &PanelSetting::Exit);
  BindClick(btnVibration, *this, &PanelSetting::ToggleVibration);
  BindClick(btnReducedMotion, *this, &PanelSetting::ToggleReducedMotion);
  BindClick(btnGameSpeed, *this, &PanelSetting::ToggleGameSpeed);
  ShowComfort();
  // The listeners go on before SetValueSlider moves the sliders, so a change event raised by that
  // move already finds its handler.
  SubscribeSliders();
  SetValueSlider();
}

void PanelSetting::RateClick() {
  EventDispatcherExtension::PostEvent(*this, EventID::ShowRate);
}

// Nothing is left to save on closing: Store and the slider handlers have flushed each change.
void PanelSetting::Exit() {
  engine::Destroy(&gameObject());
}

namespace {

void Store(const std::string& key, int value) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetInt(key, value);
  store.Flush();
}

void Label(const engine::Ref<engine::Button>& button, const std::string& text) {
  if (!button) return;
  if (engine::Text* label = button->gameObject().GetBehaviourInChildren<engine::Text>(true))
    label->text = text;
}

}  // namespace

std::string PanelSetting::VibrationLabel(bool on) {
  return on ? "VIBRATION: ON" : "VIBRATION: OFF";
}
std::string PanelSetting::ReducedMotionLabel(bool on) {
  return on ? "REDUCED MOTION: ON" : "REDUCED MOTION: OFF";
}
std::string PanelSetting::GameSpeedLabel(int percent) {
  return "GAME SPEED: " + std::to_string(percent) + "%";
}

void PanelSetting::ToggleVibration() {
  Store(KeySave::Vibration, Comfort::Vibration() ? 0 : 1);
  ShowComfort();
}

void PanelSetting::ToggleReducedMotion() {
  Store(KeySave::ReducedMotion, Comfort::ReducedMotion() ? 0 : 1);
  ShowComfort();
}

void PanelSetting::ToggleGameSpeed() {
  // Whatever speed is not kNormalSpeed goes back to it. The store is written first because
  // ApplyGameSpeed is given no value.
  Store(KeySave::GameSpeed, Comfort::GameSpeed() == Comfort::kNormalSpeed ? Comfort::kSlowSpeed
                                                                          : Comfort::kNormalSpeed);
  Comfort::ApplyGameSpeed();
  ShowComfort();
}

void PanelSetting::ShowComfort() {
  Label(btnVibration, VibrationLabel(Comfort::Vibration()));
  Label(btnReducedMotion, ReducedMotionLabel(Comfort::ReducedMotion()));
  Label(btnGameSpeed, GameSpeedLabel(Comfort::GameSpeed()));
}

}  // namespace game
