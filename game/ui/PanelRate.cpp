/*
 * Lets the player pick a number of stars and acts on it once: SetStar keeps the choice in StarNum,
 * Confirm reads it and closes the panel.
 */
#include "game/ui/PanelRate.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/audio/SoundManager.h"
#include "game/ui/NotiRW.h"
#include "game/ui/PanelBind.h"

namespace game {

void PanelRate::Start() {
  BindClick(btnClose, *this, &PanelRate::ClosePanel);
  BindClick(btnRate, *this, &PanelRate::Confirm);
  for (const engine::Ref<engine::Image>& star : ImgbtnStar) {
    if (star) star->sprite = spriteStarOff;
  }
}

void PanelRate::SetStar(int index) {
  // The index counts from 0: 3 gives four stars and so reaches the store, and 9 is clamped to 4,
  // five stars.
  index = std::clamp(index, 0, static_cast<int>(ImgbtnStar.size()) - 1);
  StarNum = index + 1;
  for (int i = 0; i < static_cast<int>(ImgbtnStar.size()); ++i) {
    if (engine::Image* star = ImgbtnStar[static_cast<size_t>(i)].get()) {
      star->sprite = i <= index ? spriteStarOn : spriteStarOff;
    }
  }
}

void PanelRate::Confirm() {
  if (closed_) return;
  if (StarNum >= kStarsForStore) engine::Device::Current().OpenUrl(kStorePage);
  // A rating given is thanked, whatever it was; closing with no star chosen says nothing.
  if (StarNum > 0) {
    if (NotiRW* notice = NotiRW::instance.get()) notice->ShowText(kThanksText);
  }
  // ClosePanel sets closed_ itself; were it set here first, that call would return early and leave
  // the panel up.
  ClosePanel();
}

void PanelRate::ClosePanel() {
  if (closed_) return;
  closed_ = true;
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClickOut();
  engine::Destroy(&gameObject());
}

}  // namespace game
