#pragma once

#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BackTarget.h"

namespace game {

// The rating panel: five stars and a confirm. Four or five stars open the game's page in the
// app store (through the device, which only opens store and https addresses); fewer just close.
class PanelRate : public engine::Behaviour, public BackTarget {
 public:
#if defined(__ANDROID__)
  static constexpr std::string_view kStorePage = "market://details?id=com.laneblade.game";
#else
  static constexpr std::string_view kStorePage =
      "https://play.google.com/store/apps/details?id=com.laneblade.game";
#endif
  static constexpr int kStarsForStore = 4;
  static constexpr const char* kThanksText = "Thanks for rating!";

  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnRate;
  engine::Sprite spriteStarOff;
  engine::Sprite spriteStarOn;
  int StarNum = 0;
  std::array<engine::Ref<engine::Image>, 5> ImgbtnStar;

  void Start() override;
  void SetStar(int index);
  void Confirm();
  void ClosePanel();
  void OnBack() override { ClosePanel(); }

 private:
  bool closed_ = false;
};

}  // namespace game
