#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The notice layer: floating reward notices ("+" and a number beside an icon), short text
// notices and a pool of damage numbers. Callers choose the wording. Every animation runs in
// real time, so notices keep their pace through slow motion and tutorial freezes.
//
// Each element is idle (hidden, white, at its rest position, unit scale) or showing; the end of
// its fade returns it to idle.
class NotiRW : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txtNum;                 // rest (-60, 0, 0)
  engine::Ref<engine::Text> txtContent;             // rest (0, 0, 0)
  std::vector<engine::Ref<engine::Text>> txtDame;   // a hidden label is free
  engine::Ref<engine::Image> imgRw;                 // rest (110, 0, 0)
  std::vector<engine::Sprite> spritesRW;            // reward icons by reward type
  static inline engine::WorldRef<NotiRW> instance;  // set when first enabled, never cleared
  // Set by the HUD: true while a panel's card is up, so notices keep low, clear of its caption.
  std::function<bool()> overPanel;

  static constexpr glm::vec3 kNumRest{-60.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kIconRest{110.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kContentRest{0.0f, 0.0f, 0.0f};
  static constexpr float kRise = 500.0f;
  static constexpr float kRiseOverPanel = 90.0f;
  static constexpr float kRiseSeconds = 1.5f;
  static constexpr float kFadeSeconds = 2.0f;
  static constexpr float kDamagePopSeconds = 0.2f;
  static constexpr float kDamageFadeSeconds = 0.3f;
  static constexpr float kDamageScale = 1.3f;
  static constexpr float kDamageMinRise = 70.0f;
  static constexpr float kDamageMaxRise = 130.0f;
  static constexpr float kDamageMaxSide = 30.0f;

  static glm::vec4 White();
  static glm::vec4 FadedWhite();

  void Awake() override;
  void Start() override;

  // Told each notice text as it shows (the trace): what the player was told, and when.
  using Observer = std::function<void(const std::string& text)>;
  static void SetObserver(Observer observer) { observer_.get() = std::move(observer); }

  void ShowRW(int type, int num);
  void ShowText(const std::string& s);
  void ShowDame(const std::string& s);
  void ShowTextDame(const std::string& s, engine::Text& txtDame);
  void SetLastSibling();

 private:
  float Rise() const;
  static inline engine::WorldLocal<Observer> observer_;
};

}  // namespace game
