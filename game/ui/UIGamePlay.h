#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/EventCallback.h"
#include "game/shell/EventID.h"

namespace game {

// The gameplay HUD: level caption, gold counter, health bars and hit flash; the before-play and
// play screens; the panel host that copies "UI/..." templates under itself; and the two level
// restarts, back to the before-play screen (BackHome) and straight into a new run (RePlay).
//
// It lives as long as the scene. The level's hero and boss remove every listener of their events
// when they go, so each restart registers the HUD's per-level listeners again after a real-time
// wait that orders it after the old level's destruction.
class UIGamePlay : public engine::Behaviour {
 public:
  static constexpr const char* kPanelWin = "UI/PanelWin";
  static constexpr const char* kPanelLose = "UI/PanelLose";
  static constexpr const char* kPanelPause = "UI/PanelPause";
  // "PAUSED — tap to continue": the pause without the panel's buttons, where the run has no
  // pause button (the first run) or nothing is left to pause for (before play, a run that is over).
  static constexpr const char* kPanelPauseCard = "UI/PanelPauseCard";
  static constexpr const char* kPanelSetting = "UI/PanelSetting";
  static constexpr const char* kPanelRate = "UI/PanelRate";
  static constexpr const char* kPanelReplay = "UI/PanelReplay";
  static constexpr const char* kCardName = "Card";  // the card of a panel that has one
  static constexpr const char* kTutorial = "UI/UITutorial";
  // A dead boss still shows this much of its bar.
  static constexpr float kBossBarFloor = 0.15f;

  bool isPause = false;
  engine::Ref<engine::Text> txtLevelName;  // the level's own name, under txtLevel
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtCoins;
  engine::Ref<engine::SceneObject> UIPlay;
  engine::Ref<engine::SceneObject> UIBeforePlay;
  engine::Ref<engine::SceneObject> ImgBgCoin;
  engine::Ref<engine::SceneObject> ImageWait;
  engine::Ref<engine::Image> ImageHit;
  engine::Ref<engine::Button> BtnSetting;
  engine::Ref<engine::Button> BtnTabToStart;
  engine::Ref<engine::Button> BtnPause;
  engine::Ref<engine::SceneObject> HPBar;
  engine::Ref<engine::Image> heroHpBar;
  engine::Ref<engine::Text> txtHeroHp;
  engine::Ref<engine::Image> bossHpBar;
  // "Press again to quit", shown after a first back press on the before-play screen.
  engine::Ref<engine::SceneObject> quitHint;
  // The 3-2-1 after a pause, before a run moves again.
  engine::Ref<engine::Text> txtCountdown;
  static constexpr int kCountdownFrom = 3;
  static constexpr float kCountdownStep = 0.6f;  // real time, a number each

  // Two back presses this far apart (real time) on the before-play screen quit the game.
  static constexpr float kQuitWindow = 2.0f;

  void Start() override;
  void Update() override;
  // Losing focus, minimising or going to the background freezes the game in every phase: a run
  // under way gets the pause panel (the card on the first run), anything else the card; either
  // stays after the app comes back, until the player acts. The music rests meanwhile.
  void OnApplicationPause(bool paused) override;

  void RegisterEvent();
  void SetUIStt();
  void UpdateCoin();
  void ChangeUI(bool isPlaying);
  void TabToStart();
  // The first run's overlay: not a panel of the back stack, and never more than one.
  void LoadTutorial();
  void ShowWin();
  void ShowLose();
  // Opens the pause panel (once, however many presses).
  void ShowPause();
  // A pause path (the button, Escape and Back, a gamepad's start, focus loss): asks the run's
  // phase whether a pause panel may open now.
  void PressPause();
  void ShowSetting();
  void ShowRate();
  void HitEffectUI();
  // The level caption: shown on the before-play screen and as the boss bar's header, faded out
  // while the road is run.
  void ShowCaption(bool shown, bool withName = false);
  // The current copy's own name under the caption, kept up with the level host.
  void ShowLevelName();
  static constexpr float kCaptionFade = 0.4f;
  void SetHPBarHero(std::array<float, 2> valueArr);
  void SetHPBarBoss(float value);
  void HpBarView(bool isShow);
  void Pause();
  void BackHome();
  void RePlay();
  // The second half of a restart, 0.1 s after the old level went: the new copy and its screen.
  void BuildRun(bool rePlay);

  // A number as the counters write it: no fixed decimals (120, 87.5).
  static std::string GeneralNumber(float value);

  // Copies the panel template `path` under the HUD, on top of the back stack.
  engine::SceneObject* OpenPanel(const char* path);
  // A panel that OpenPanel copied is still open.
  bool HasOpenPanel() const;
  // A panel with a card (not the tutorial overlay, not the replay view) is up.
  bool CardPanelShown() const;

  // The phone's back button or Escape: closes the top panel as its own button would, pauses a
  // run, and on the before-play screen quits on a second press within kQuitWindow.
  void OnBack();
  // A gamepad's start: pauses a run, continues a paused one.
  void OnStart();
  // The run's phase lets the player pause now (a run under way, not over, not paused already).
  bool CanPause() const;
  // The pause panel or card closed with continue: a run under way counts down before it moves;
  // anywhere else (before play, a run that is over) the game goes on at once.
  void ResumeAfterPause();
  bool countingDown() const { return countingDown_; }
  void HidePauseButton();

 private:
  using Handler = std::function<void(UIGamePlay&, const std::any&)>;
  void Listen(EventID id, Handler handler);
  // The listeners a destroyed level takes with it.
  void RegisterLevelEvents();
  void Bind(engine::Ref<engine::Button>& button, void (UIGamePlay::*action)());
  void HideSettingsUnderRate();
  void ShowSettingsAfterRate();
  engine::Ref<engine::SceneObject> settingsUnderRate_;
  // A restart before the wait ends cancels the panel.
  void ShowPanelLater(float seconds, const char* path);
  // Both restarts: cover, destroy, then rebuild 0.1 s of real time later.
  void Restart(bool rePlay);
  void Later(float seconds, bool realTime, std::function<void(UIGamePlay&)> action);

  // The pause panel, or the card where the run has no pause button.
  engine::SceneObject* OpenPauseUi();
  // A pause path taken during the countdown: the pause comes back as it was.
  void PauseAgain();
  void StopCountdown();
  bool countingDown_ = false;
  int countdown_ = 0;  // counts the countdowns, so a stopped one's steps do nothing
  engine::Ref<engine::SceneObject> tutorial_;
  double lastBackAt_ = -1.0e9;  // real time of the last back press on the before-play screen
  std::map<EventID, EventCallback> listening_;  // the HUD's own callback for each event
  std::vector<engine::Ref<engine::SceneObject>> openPanels_;
  // The music paused for the background, and the pause panel opened for it, if any: the music
  // comes back with the app, or with the player's continue when a run was paused.
  void ResumeMusic();
  bool appAway_ = false;
  bool musicRests_ = false;
  bool pausedRun_ = false;
  engine::Ref<engine::SceneObject> backgroundPause_;
};

}  // namespace game
