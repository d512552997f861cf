/*
 * Turns game events, button clicks and key presses into captions, bars, screens, panels and level
 * restarts. Listen and Later wrap handlers and delayed steps so that they test their reference to
 * the HUD before acting. A delayed step is not cancelled: where it can go stale, it compares a
 * captured run copy, countdown number or press time with the present one and does nothing on a
 * mismatch. Panels made by OpenPanel stay in openPanels_ in opening order, and the back, start and
 * pause paths consult that list. A restart runs in two parts, Restart tearing the level down and
 * BuildRun loading the next one after a short real-time wait.
 */
#include "game/ui/UIGamePlay.h"

#include <cstdio>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicManager.h"
#include "game/shell/Comfort.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/Extension.h"
#include "game/shell/GamePlayManager.h"
#include "game/shell/GameStatus.h"
#include "game/shell/KeySave.h"
#include "game/shell/RunPhase.h"
#include "game/ui/BackTarget.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelRate.h"
#include "game/ui/PanelSetting.h"

namespace game {
namespace {

engine::SettingsStore& Store() {
  return engine::SettingsStore::Current();
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Seven significant digits with trailing zeros dropped: 120 gives "120", 87.5 gives "87.5" and a
// third of 100 gives "33.33333". From ten million up the format switches to an exponent, which
// still fits the buffer.
std::string UIGamePlay::GeneralNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

void UIGamePlay::Start() {
  engine::Device::Current().SetTargetFrameRate(60);
  Comfort::ApplyGameSpeed();
  Bind(BtnSetting, &UIGamePlay::ShowSetting);
  Bind(BtnTabToStart, &UIGamePlay::TabToStart);
  Bind(BtnPause, &UIGamePlay::PressPause);
  RegisterEvent();
  SetUIStt();
  UpdateCoin();
  if (MusicManager* music = MusicManager::instance.get()) music->PlayMainMusic(0.3f);
}

bool UIGamePlay::CardPanelShown() const {
  // Panels are the HUD's children with a back action; the replay is a view with no card.
  for (const engine::Transform* child : transform().children()) {
    const engine::SceneObject& panel = child->gameObject();
    if (panel.isDestroying() || !panel.activeSelf()) continue;
    if (panel.GetBehaviour<BackTarget>() != nullptr && panel.transform().FindDeep(kCardName))
      return true;
  }
  return false;
}

// Hides an active settings panel and remembers it for ShowSettingsAfterRate. Being hidden does not
// take a panel out of openPanels_, so one opened through OpenPanel still counts as open there.
void UIGamePlay::HideSettingsUnderRate() {
  for (const engine::Transform* child : transform().children()) {
    engine::SceneObject& panel = child->gameObject();
    if (panel.isDestroying() || !panel.activeSelf() || panel.GetBehaviour<PanelSetting>() == nullptr)
      continue;
    panel.SetActive(false);
    settingsUnderRate_.Reset(&panel);
  }
}

// Polled from Update instead of being told by the rating panel: the settings return on the first
// frame in which openPanels_ has no live PanelRate, however the rating was closed.
void UIGamePlay::ShowSettingsAfterRate() {
  if (!settingsUnderRate_) return;
  for (const engine::Ref<engine::SceneObject>& panel : openPanels_) {
    if (panel && !panel->isDestroying() && panel->GetBehaviour<PanelRate>() != nullptr) return;
  }
  settingsUnderRate_->SetActive(true);
  settingsUnderRate_.Reset();
}

void UIGamePlay::Bind(engine::Ref<engine::Button>& button, void (UIGamePlay::*action)()) {
  if (!button) return;
  button->onClick.AddListener([self = engine::Ref<UIGamePlay>(this), action] {
    if (UIGamePlay* hud = self.get()) (hud->*action)();
  });
}

// Keeps one callback per event id. Registering an id again first removes the stored callback, so
// calling this repeatedly leaves a single HUD listener for that event.
void UIGamePlay::Listen(EventID id, Handler handler) {
  // A restart registers the level's events again; those the old level did not take away would
  // otherwise pile up, one more call per level played.
  if (const auto old = listening_.find(id); old != listening_.end() && !EventDispatcher::IsNull())
    EventDispatcher::Instance()->RemoveListener(id, old->second);
  EventCallback callback(*this,
                         [self = engine::Ref<UIGamePlay>(this), handler = std::move(handler)](
                             engine::Behaviour*, const std::any& argument) {
                           if (UIGamePlay* hud = self.get()) handler(*hud, argument);
                         });
  // The copy must be stored before the next line moves the callback away; it is what
  // RemoveListener gets when this event is registered again.
  listening_.insert_or_assign(id, callback);
  EventDispatcherExtension::RegisterListener(*this, id, std::move(callback));
}

// Returns no handle to cancel by. An action that a restart or a newer press can outdate has to
// capture something to compare when it fires, as ChangeUI, ResumeAfterPause and OnBack do.
void UIGamePlay::Later(float seconds, bool realTime, std::function<void(UIGamePlay&)> action) {
  Extension::StartDelayAction(*this, seconds, realTime,
                              [self = engine::Ref<UIGamePlay>(this), action = std::move(action)] {
                                if (UIGamePlay* hud = self.get()) action(*hud);
                              });
}

// Runs once, from Start. The four events listed here are not registered again on a restart, while
// those in RegisterLevelEvents are, so a new event belongs in the group that matches who removes
// its listeners.
void UIGamePlay::RegisterEvent() {
  RegisterLevelEvents();
  Listen(EventID::ShowRate, [](UIGamePlay& hud, const std::any&) { hud.ShowRate(); });
  Listen(EventID::RePlay, [](UIGamePlay& hud, const std::any&) { hud.RePlay(); });
  Listen(EventID::BackHome, [](UIGamePlay& hud, const std::any&) { hud.BackHome(); });
  Listen(EventID::UpdateUIGamePlay, [](UIGamePlay& hud, const std::any&) { hud.SetUIStt(); });
}

void UIGamePlay::RegisterLevelEvents() {
  Listen(EventID::Lose, [](UIGamePlay& hud, const std::any&) {
    RunPhase::Current().End(RunPhase::Outcome::Lose);  // the hero has said so already
    hud.HidePauseButton();
    hud.HitEffectUI();
    hud.ShowLose();
  });
  Listen(EventID::ReadyCamera, [](UIGamePlay& hud, const std::any&) { hud.ShowCaption(false); });
  Listen(EventID::Win, [](UIGamePlay& hud, const std::any&) {
    RunPhase::Current().End(RunPhase::Outcome::Win);  // the boss has said so already
    hud.HidePauseButton();
    hud.ShowWin();
  });
  Listen(EventID::UpdateCoin, [](UIGamePlay& hud, const std::any&) { hud.UpdateCoin(); });
  Listen(EventID::ChangeUI, [](UIGamePlay& hud, const std::any& argument) {
    // The pointer form of any_cast yields null when the payload has another type, so a mismatched
    // argument is ignored instead of throwing. The match is exact: a double posted for
    // BossHpPercent would not move the bar.
    if (const bool* playing = std::any_cast<bool>(&argument)) hud.ChangeUI(*playing);
  });
  Listen(EventID::OnHeroHit, [](UIGamePlay& hud, const std::any&) { hud.HitEffectUI(); });
  Listen(EventID::BossHpPercent, [](UIGamePlay& hud, const std::any& argument) {
    if (const float* value = std::any_cast<float>(&argument)) hud.SetHPBarBoss(*value);
  });
  Listen(EventID::HeroHpPercent, [](UIGamePlay& hud, const std::any& argument) {
    if (const auto* values = std::any_cast<std::array<float, 2>>(&argument)) {
      hud.SetHPBarHero(*values);
    }
  });
  Listen(EventID::OnFightBoss, [](UIGamePlay& hud, const std::any&) {
    hud.HpBarView(true);
    hud.ShowCaption(true);  // the boss bar's header
  });
}

// Fades both captions out for false, both in for (true, true), and the level caption alone for
// (true, false), which is the boss header case. The getter and setter hold references because a
// caption may go while its tween is still running.
void UIGamePlay::ShowCaption(bool shown, bool withName) {
  auto fade = [shown](engine::Text* caption) {
    if (caption == nullptr) return;
    auto get = [text = engine::Ref<engine::Text>(caption)] {
      return text ? text->color : glm::vec4(0.0f);
    };
    auto set = [text = engine::Ref<engine::Text>(caption)](const glm::vec4& c) {
      if (text) text->color = c;
    };
    // Ends a fade still under way on this caption; otherwise the old and the new tween would both
    // write its alpha.
    engine::Tween::Kill(*caption);
    engine::Tween::Alpha(*caption, get, set, shown ? 1.0f : 0.0f, shown ? 0.25f : kCaptionFade)
        .SetEase(engine::Ease::Linear);
  };
  fade(txtLevel.get());
  // The level's own name belongs to its start: it goes with the caption and does not come back
  // over the boss bar.
  if (!shown || withName) fade(txtLevelName.get());
}

// Called every frame, so it compares before writing and leaves the text and the active flag alone
// when nothing has changed.
void UIGamePlay::ShowLevelName() {
  if (!txtLevelName) return;
  const GamePlayManager* host = GamePlayManager::instance.get();
  // The conditional produces a temporary string, and binding it to a const reference keeps it
  // alive to the end of the function. Without a host the name is empty.
  const std::string& name = host != nullptr ? host->levelName : std::string();
  if (txtLevelName->text != name) txtLevelName->text = name;
  // Shown as the run starts, once the before-play screen with its level bar has made room.
  const bool playing = UIPlay && UIPlay->activeSelf();
  if (txtLevelName->gameObject().activeSelf() != playing)
    txtLevelName->gameObject().SetActive(playing);
}

void UIGamePlay::SetUIStt() {
  int level = GameStatus::isChooseLevel ? Store().GetInt(KeySave::LevelChooseUI, 0)
                                        : Store().GetInt(KeySave::CurrentLevelUI, 0);
  // A level forced from the command line is the one on screen, whatever the progress says.
  if (GamePlayManager* host = GamePlayManager::instance.get(); host && host->loadLevel > 0) {
    level = host->loadLevel;
  }
  if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(level);
  ShowCaption(true, true);
}

void UIGamePlay::UpdateCoin() {
  if (txtCoins) txtCoins->text = std::to_string(Store().GetInt(KeySave::Gold, 0));
  if (!ImgBgCoin) return;
  engine::Transform& coin = ImgBgCoin->transform();
  // Real-time updates let the pulse play while the game is frozen. The end sets the scale to
  // exactly 1 instead of a remembered value, so pulses that overlap cannot leave the icon
  // enlarged.
  engine::Tween::Scale(coin, 1.2f, 0.1f)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::UpdateMode::Realtime)
      .OnComplete([target = engine::Ref<engine::SceneObject>(ImgBgCoin)] {
        if (target) target->transform().SetLocalScale(glm::vec3(1.0f));
      });
}

void UIGamePlay::ChangeUI(bool isPlaying) {
  SetShown(UIPlay, isPlaying);
  SetShown(UIBeforePlay, !isPlaying);
  if (!isPlaying) return;
  if (MusicManager* music = MusicManager::instance.get()) music->PlayRunMusic();
  // The pause button appears after four seconds of game time, so time spent frozen does not count.
  // The captured copy number keeps a wait begun in one run from showing the button in the next,
  // and a run that is over or a tutorial not yet done leaves it hidden.
  Later(4.0f, false, [copy = RunPhase::Current().copy()](UIGamePlay& hud) {
    const RunPhase& run = RunPhase::Current();
    if (run.copy() != copy || run.over()) return;
    if (Store().GetInt(KeySave::IsDoneTutorial, 0) > 0 && hud.BtnPause) {
      hud.BtnPause->gameObject().SetActive(true);
    }
  });
  if (Store().GetInt(KeySave::CurrentLevelUI, 0) == 1 &&
      Store().GetInt(KeySave::IsDoneTutorial, 0) <= 0) {
    LoadTutorial();
  }
}

void UIGamePlay::TabToStart() {
  // The phase is told before the event is posted, so listeners that ask for the phase find the run
  // already started.
  RunPhase::Current().StartFlight();
  EventDispatcherExtension::PostEvent(*this, EventID::TabToStart);
  ChangeUI(true);
}

engine::SceneObject* UIGamePlay::OpenPanel(const char* path) {
  engine::SceneObject* panel = world().Instantiate(path, &gameObject());
  // Drops dead entries before adding the new one, so the list does not grow with panels long
  // closed. Entries can still die between calls, which is why the readers of openPanels_ test each
  // one again.
  std::erase_if(openPanels_,
                [](const engine::Ref<engine::SceneObject>& p) { return !p || p->isDestroying(); });
  if (panel != nullptr) openPanels_.emplace_back(panel);
  return panel;
}

bool UIGamePlay::HasOpenPanel() const {
  for (const engine::Ref<engine::SceneObject>& panel : openPanels_) {
    if (panel && !panel->isDestroying()) return true;
  }
  return false;
}

void UIGamePlay::OnApplicationPause(bool paused) {
  appAway_ = paused;
  if (!paused) {
    // When a panel was opened for the background, the music waits for Update to see that panel
    // gone. If the game was already paused, no panel was added and the music returns with the app.
    if (!pausedRun_) ResumeMusic();
    return;
  }
  MusicManager* music = MusicManager::instance.get();
  if (music != nullptr && !musicRests_) {
    music->PauseBGMusic();
    musicRests_ = true;
  }
  engine::SceneObject* pause = nullptr;
  // A countdown still holds the pause it came from, so it is swapped for a pause panel instead of
  // being left to run out while the app is away.
  if (countingDown_) {
    PauseAgain();
    pause = openPanels_.empty() ? nullptr : openPanels_.back().get();
  } else if (!RunPhase::Current().paused()) {
    // Whatever the phase, and over whatever panel is open: nothing moves while the app is away.
    pause = CanPause() ? OpenPauseUi() : OpenPanel(kPanelPauseCard);
  }
  if (pause == nullptr) return;
  backgroundPause_ = pause;
  pausedRun_ = true;
}

engine::SceneObject* UIGamePlay::OpenPauseUi() {
  const RunPhase& run = RunPhase::Current();
  const bool panel = run.playing() && !run.over() && Store().GetInt(KeySave::IsDoneTutorial, 0) > 0;
  return OpenPanel(panel ? kPanelPause : kPanelPauseCard);
}

// The pause stays held during the countdown and is given back by its last step. With
// kCountdownFrom 3 and kCountdownStep 0.6, "3" shows at once, "2" after 0.6 s, "1" after 1.2 s,
// and the run moves after 1.8 s. The steps use real time because game time is stopped.
void UIGamePlay::ResumeAfterPause() {
  const RunPhase& run = RunPhase::Current();
  if (!run.playing() || run.over() || !txtCountdown) {
    PanelPause::Give();
    return;
  }
  StopCountdown();
  countingDown_ = true;
  // Read after StopCountdown has raised the number, so steps left from an earlier countdown carry
  // a smaller one and do nothing.
  const int serial = countdown_;
  txtCountdown->text = std::to_string(kCountdownFrom);
  txtCountdown->gameObject().SetActive(true);
  for (int n = kCountdownFrom - 1; n >= 0; --n) {
    Later(kCountdownStep * static_cast<float>(kCountdownFrom - n), true, [serial, n](UIGamePlay& h) {
      if (h.countdown_ != serial || !h.countingDown_) return;
      if (n > 0) {
        if (h.txtCountdown) h.txtCountdown->text = std::to_string(n);
        return;
      }
      h.StopCountdown();
      PanelPause::Give();
    });
  }
}

// Does not release the pause. The caller must either call PanelPause::Give or open a panel that
// takes the pause over, or the game stays frozen.
void UIGamePlay::StopCountdown() {
  countingDown_ = false;
  ++countdown_;
  if (txtCountdown) txtCountdown->gameObject().SetActive(false);
}

void UIGamePlay::PauseAgain() {
  StopCountdown();  // the pause is still held: the new panel takes it over
  OpenPauseUi();
}

void UIGamePlay::Update() {
  ShowSettingsAfterRate();
  ShowLevelName();
  if (const engine::Input* input = world().FindSystem<engine::Input>();
      input != nullptr &&
      (input->GetKeyDown(engine::Key::Escape) || input->GetKeyDown(engine::Key::Back))) {
    OnBack();
  }
  if (const engine::Input* input = world().FindSystem<engine::Input>();
      input != nullptr && input->GetKeyDown(engine::Key::Start)) {
    OnStart();
  }
  // The player continued (or left) the run paused for the background: its music comes back.
  if (pausedRun_ && !appAway_ && (!backgroundPause_ || backgroundPause_->isDestroying())) {
    pausedRun_ = false;
    ResumeMusic();
  }
}

// The first case that applies takes the press: top panel, countdown, level being rebuilt, play
// screen, then quitting.
void UIGamePlay::OnBack() {
  engine::SceneObject* top = nullptr;
  for (const engine::Ref<engine::SceneObject>& panel : openPanels_) {
    if (panel && !panel->isDestroying()) top = panel.get();
  }
  if (top != nullptr) {
    // A top panel without a BackTarget still swallows the press, so nothing beneath it reacts.
    if (BackTarget* target = top->GetBehaviour<BackTarget>()) target->OnBack();
    return;
  }
  if (countingDown_) {
    PauseAgain();
    return;
  }
  if (ImageWait && ImageWait->activeInHierarchy()) return;  // a level is being rebuilt
  if (UIPlay && UIPlay->activeInHierarchy()) {
    // A run that is over has nothing to pause: its result is on its way.
    PressPause();
    return;
  }
  const double now = engine::Time::unscaledTime;
  // lastBackAt_ starts far in the past, so a first press cannot quit. After a press at 10.0 s, one
  // at 11.5 s quits, while one at 12.5 s counts as a first press again.
  if (now - lastBackAt_ <= kQuitWindow) {
    engine::Device::Current().Quit();
    return;
  }
  lastBackAt_ = now;
  if (!quitHint) return;
  quitHint->SetActive(true);
  Later(kQuitWindow, true, [at = now](UIGamePlay& hud) {
    if (hud.lastBackAt_ == at && hud.quitHint) hud.quitHint->SetActive(false);
  });
}

// Takes the same order as OnBack, but a top panel other than PanelPause ignores the press, and on
// the before-play screen nothing happens.
void UIGamePlay::OnStart() {
  engine::SceneObject* top = nullptr;
  for (const engine::Ref<engine::SceneObject>& panel : openPanels_) {
    if (panel && !panel->isDestroying()) top = panel.get();
  }
  if (top != nullptr) {
    if (PanelPause* pause = top->GetBehaviour<PanelPause>()) pause->Continue();
    return;
  }
  if (countingDown_) {
    PauseAgain();
    return;
  }
  if (ImageWait && ImageWait->activeInHierarchy()) return;
  if (UIPlay && UIPlay->activeInHierarchy()) PressPause();
}

bool UIGamePlay::CanPause() const {
  const RunPhase& run = RunPhase::Current();
  if (!run.playing() || run.paused() || run.over()) return false;
  if (ImageWait && ImageWait->activeInHierarchy()) return false;
  return !HasOpenPanel();
}

void UIGamePlay::HidePauseButton() {
  if (BtnPause) BtnPause->gameObject().SetActive(false);
}

void UIGamePlay::ResumeMusic() {
  if (!musicRests_) return;
  musicRests_ = false;
  if (MusicManager* music = MusicManager::instance.get()) music->UnPauseBGMusic();
}

void UIGamePlay::LoadTutorial() {
  // Each retry of the first run brings its own overlay: the last one's dim goes first.
  if (tutorial_) engine::Destroy(tutorial_.get());
  tutorial_.Reset(world().Instantiate(kTutorial, &gameObject()));
}
void UIGamePlay::ShowPause() {
  // Two presses in one frame, or a press while paused, open no second panel.
  if (RunPhase::Current().paused()) return;
  OpenPanel(kPanelPause);
}

void UIGamePlay::PressPause() {
  if (CanPause()) OpenPauseUi();
}
void UIGamePlay::ShowSetting() {
  OpenPanel(kPanelSetting);
}
void UIGamePlay::ShowRate() {
  // One card at a time: the settings card waits hidden under the rating and comes back when the
  // rating closes, instead of showing its own ribbon and close button around it.
  HideSettingsUnderRate();
  // The rating has to enter openPanels_ before the next Update, or ShowSettingsAfterRate would
  // bring the settings back at once. That same check restores them if the rating could not be
  // created.
  OpenPanel(kPanelRate);
}

// Waits in game time, then shows the result unless the run is being left or has been replaced. The
// path is held as a bare pointer, so it must outlive the wait, as the string constants passed here
// do.
void UIGamePlay::ShowPanelLater(float seconds, const char* path) {
  Later(seconds, false, [path, copy = RunPhase::Current().copy()](UIGamePlay& hud) {
    // Nothing a level scheduled outlives its copy.
    if (RunPhase::Current().leaving() || RunPhase::Current().copy() != copy) return;
    RunPhase::Current().ShowResult();
    hud.OpenPanel(path);
    if (MusicManager* music = MusicManager::instance.get()) music->PlayMainMusic(2.0f);
  });
}

void UIGamePlay::ShowWin() {
  ShowPanelLater(3.5f, kPanelWin);
}
void UIGamePlay::ShowLose() {
  ShowPanelLater(1.5f, kPanelLose);
}

void UIGamePlay::HitEffectUI() {
  engine::Image* flash = ImageHit.get();
  if (flash == nullptr) return;
  auto get = [image = engine::Ref<engine::Image>(flash)] {
    return image ? image->color : glm::vec4(0.0f);
  };
  auto set = [image = engine::Ref<engine::Image>(flash)](const glm::vec4& c) {
    if (image) image->color = c;
  };
  engine::Tween::Alpha(*flash, get, set, Comfort::FlashScale(), 0.35f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([flash = engine::Ref<engine::Image>(flash), get, set] {
        if (flash)
          engine::Tween::Alpha(*flash, get, set, 0.0f, 0.15f).SetEase(engine::Ease::Linear);
      });
}

void UIGamePlay::SetHPBarHero(std::array<float, 2> valueArr) {
  if (heroHpBar) heroHpBar->fillAmount = valueArr[0] / valueArr[1];
  if (txtHeroHp) txtHeroHp->text = GeneralNumber(valueArr[0]);
}

void UIGamePlay::SetHPBarBoss(float value) {
  // Maps health from 0..1 onto kBossBarFloor..1: full health fills the bar, 0.5 gives 0.575 and 0
  // leaves 0.15.
  if (bossHpBar) bossHpBar->fillAmount = value + (1.0f - value) * kBossBarFloor;
}

void UIGamePlay::HpBarView(bool isShow) {
  SetShown(HPBar, isShow);
}

void UIGamePlay::Pause() {
  if (isPause) {
    PanelPause::Give();
  } else {
    PanelPause::Take();
  }
  isPause = !isPause;
}

void UIGamePlay::BackHome() {
  Restart(false);
}
void UIGamePlay::RePlay() {
  Restart(true);
}

void UIGamePlay::Restart(bool rePlay) {
  // Tested before Leave, so that without a host the run is not marked as left with nothing to
  // rebuild it.
  if (!GamePlayManager::instance) return;
  // One restart at a time: further taps of whatever posted it change nothing.
  if (!RunPhase::Current().Leave()) return;
  // A win left by another way than its panel still counts, once.
  GamePlayManager::instance->SettleWin();
  if (tutorial_) engine::Destroy(tutorial_.get());
  if (countingDown_) {
    StopCountdown();
    // The countdown's last step would have given the pause back; now that it is stopped, this has
    // to do so or the next run would start frozen.
    PanelPause::Give();
  }
  SetShown(ImageWait, true);
  GamePlayManager::instance->DestroyLevel();
  Later(0.1f, true, [rePlay](UIGamePlay& hud) { hud.BuildRun(rePlay); });
}

// Counted from here in real time, the caption is set at 0.15 s, the cover lifts at 0.5 s and a
// replay posts PlayerReady at 0.7 s, once the level is visible. Keep that order when changing a
// delay.
void UIGamePlay::BuildRun(bool rePlay) {
  // Registered before the level loads, so events posted while it is being built already reach the
  // HUD.
  RegisterLevelEvents();
  // Going home returns to the level of the player's progress; a replay keeps the flag and so stays
  // on a chosen level.
  if (!rePlay) GameStatus::isChooseLevel = false;
  if (GamePlayManager* host = GamePlayManager::instance.get()) {
    // Set before LoadCurrentLevel, since it describes the copy that call is about to make.
    host->nextCopyCause =
        rePlay ? GamePlayManager::CopyCause::RePlay : GamePlayManager::CopyCause::BackHome;
    host->LoadCurrentLevel();
  }
  Later(0.15f, true, [](UIGamePlay& h) { h.SetUIStt(); });
  ChangeUI(rePlay);
  HpBarView(false);
  if (bossHpBar) bossHpBar->fillAmount = 1.0f;
  Later(0.5f, true, [rePlay](UIGamePlay& h) {
    SetShown(h.ImageWait, false);
    if (rePlay) return;
    if (MusicManager* music = MusicManager::instance.get()) music->PlayMainMusic(0.3f);
  });
  if (rePlay) {
    Later(0.7f, true,
          [](UIGamePlay& h) { EventDispatcherExtension::PostEvent(h, EventID::PlayerReady); });
  }
}

}  // namespace game
