/*
 * Switches the background music by fading one source out while another fades in, with a routine
 * per fade that moves the volume frame by frame. Menu music has its own source; run and boss music
 * share the second, so a boss track waits for the old one to fade before the clip is swapped. A
 * fade-in counts itself in fadeIns_, and a fade-out that sees its source's count change leaves
 * that source alone.
 */
#include "game/audio/MusicManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

using engine::AudioSource;
using engine::Ref;
using engine::Routine;

engine::WorldRef<MusicManager> MusicManager::instance;

namespace {

constexpr float kDefaultVolume = 0.6f;
constexpr float kFadeOutTime = 0.5f;
constexpr float kFadeInTime = 1.5f;
constexpr float kBossFadeOutTime = 0.4f;
constexpr float kRunMusicDelay = 1.0f;
constexpr float kBossMusicWait = 0.5f;  // real time
constexpr float kBossMusicDelay = 0.3f;
constexpr int kTrackChoices = 4;
constexpr float kSilent = 0.01f;

}  // namespace

void MusicManager::Start() {
  // A second manager stays alive but unregistered.
  if (!instance) instance = this;
  SetVolume();
}

// Null covers both a list that is too short and an empty reference, so callers need one test. A
// non-null Source(1) also proves that audioBG[0] can be indexed.
AudioSource* MusicManager::Source(size_t index) const {
  return index < audioBG.size() ? audioBG[index].get() : nullptr;
}

engine::AudioClipPtr MusicManager::PickOfFirstFour(const std::vector<engine::AudioClipPtr>& clips) {
  // Six clips give min(4, 6) = 4 and two give 2, which keeps the draw inside the list; an empty
  // list yields a null clip.
  const int count = std::min<int>(kTrackChoices, static_cast<int>(clips.size()));
  if (count == 0) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Range(0, count))];
}

void MusicManager::SetVolume() {
  // Fades copy this value when they start, so a change is the target only of fades started later.
  currentVolume = engine::SettingsStore::Current().GetFloat(KeySave::MusicVolume, kDefaultVolume);
  for (const Ref<AudioSource>& source : audioBG) {
    if (source) source->SetVolume(currentVolume);
  }
}

void MusicManager::PlayMainMusic(float delay) {
  AudioSource* menu = Source(0);
  if (menu == nullptr) return;
  if (Source(1) != nullptr) FadeSoundOff(audioBG[1], kFadeOutTime, 0.0f, currentVolume);
  if (menu->isPlaying()) menu->Stop();
  FadeSoundOn(audioBG[0], kFadeInTime, 0.0f, currentVolume);
  menu->clip = clipsBG;
  menu->loop = true;
  menu->PlayDelayed(delay);
}

void MusicManager::PlayRunMusic() {
  AudioSource* run = Source(1);
  if (run == nullptr) return;
  FadeSoundOff(audioBG[0], kFadeOutTime, 0.0f, currentVolume);
  if (run->isPlaying()) run->Stop();
  FadeSoundOn(audioBG[1], kFadeInTime, 0.0f, currentVolume);
  run->clip = PickOfFirstFour(clipsRun);
  run->loop = true;
  run->PlayDelayed(kRunMusicDelay);
}

void MusicManager::PlayBossMusic(int /*type*/) {
  if (Source(1) == nullptr) return;
  // At volume 0.6 this fade lasts 0.4 * 0.6 = 0.24 s, shorter than the wait in _StartBossMusic
  // before it reuses the source.
  FadeSoundOff(audioBG[1], kBossFadeOutTime, 0.0f, currentVolume);
  StartRoutine(_StartBossMusic());
}

Routine MusicManager::_StartBossMusic() {
  co_await engine::Wait::Realtime{kBossMusicWait};
  AudioSource* boss = Source(1);
  if (boss == nullptr) co_return;
  FadeSoundOn(audioBG[1], kFadeInTime, 0.0f, currentVolume);
  boss->clip = PickOfFirstFour(clipsBoss);
  boss->loop = true;
  boss->PlayDelayed(kBossMusicDelay);
}

void MusicManager::StopBGMusic() {
  for (const Ref<AudioSource>& source : audioBG) {
    if (source) source->Stop();
  }
}

void MusicManager::PauseBGMusic() {
  for (const Ref<AudioSource>& source : audioBG) {
    if (source) source->Pause();
  }
}

void MusicManager::UnPauseBGMusic() {
  for (const Ref<AudioSource>& source : audioBG) {
    if (source) source->UnPause();
  }
}

void MusicManager::StopBGMainMusic() {
  if (AudioSource* menu = Source(0)) menu->Stop();
}

void MusicManager::PauseBGMainMusic() {
  if (AudioSource* menu = Source(0)) menu->Pause();
}

void MusicManager::UnPauseBGMainMusic() {
  if (AudioSource* menu = Source(0)) menu->UnPause();
}

// The routine outlives this call, so it holds its own Ref rather than a reference into audioBG.
void MusicManager::FadeSoundOn(Ref<AudioSource> source, float f, float m, float M) {
  StartRoutine(_FadeIn(std::move(source), f, m, M));
}

void MusicManager::FadeSoundOff(Ref<AudioSource> source, float f, float m, float M) {
  StartRoutine(_FadeOut(std::move(source), f, m, M));
}

int MusicManager::FadeInCount(const AudioSource& source) const {
  for (const auto& [id, count] : fadeIns_) {
    if (id == source.GetInstanceID()) return count;
  }
  return 0;
}

Routine MusicManager::_FadeOut(Ref<AudioSource> source, float f, float m, float M) {
  // t counts down in seconds and t / f is the volume: f = 0.5 and M = 0.6 start it at 0.3, so f is
  // the time a fade from full volume 1 would take.
  float t = f * M;
  // If the count is 2 here and a later _FadeIn makes it 3, the loop quits before touching the
  // volume.
  const int fadeInsAtStart = source ? FadeInCount(*source) : 0;
  while (m < t) {
    co_await engine::Wait::NextFrame();
    if (!source) co_return;
    if (FadeInCount(*source) != fadeInsAtStart) co_return;  // a newer track owns the source now
    t -= engine::Time::deltaTime;
    source->SetVolume(t / f);
    if (source->volume() < kSilent) source->Stop();
  }
}

Routine MusicManager::_FadeIn(Ref<AudioSource> source, float f, float m, float M) {
  float t = m;
  if (source) {
    auto it = std::find_if(fadeIns_.begin(), fadeIns_.end(), [&](const auto& entry) {
      return entry.first == source->GetInstanceID();
    });
    if (it == fadeIns_.end()) {
      fadeIns_.emplace_back(source->GetInstanceID(), 1);
    } else {
      ++it->second;
    }
  }
  // With f = 1.5 and M = 0.6 the loop ends once t reaches 0.9, where t / f is 0.6.
  while (t < f * M) {
    co_await engine::Wait::NextFrame();
    if (!source) co_return;
    t += engine::Time::deltaTime;
    source->SetVolume(t / f);
  }
}

}  // namespace game
