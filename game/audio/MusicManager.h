#pragma once

#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"

namespace game {

// Background music on two looping sources: [0] the menu theme, [1] run and boss music.
// Switching cross-fades: the outgoing source fades out and stops, the incoming one fades in.
class MusicManager : public engine::Behaviour {
 public:
  static engine::WorldRef<MusicManager> instance;

  std::vector<engine::Ref<engine::AudioSource>> audioBG;
  engine::AudioClipPtr clipsBG;
  std::vector<engine::AudioClipPtr> clipsRun;   // one of the first four is picked
  std::vector<engine::AudioClipPtr> clipsBoss;  // one of the first four is picked
  float currentVolume = 0.6f;

  void Start() override;

  void SetVolume();
  void PlayMainMusic(float delay);
  void PlayRunMusic();
  void PlayBossMusic(int type);
  void StopBGMusic();
  void PauseBGMusic();
  void UnPauseBGMusic();
  void StopBGMainMusic();
  void PauseBGMainMusic();
  void UnPauseBGMainMusic();
  void FadeSoundOn(engine::Ref<engine::AudioSource> source, float f, float m, float M);
  void FadeSoundOff(engine::Ref<engine::AudioSource> source, float f, float m, float M);

 private:
  engine::AudioSource* Source(size_t index) const;
  static engine::AudioClipPtr PickOfFirstFour(const std::vector<engine::AudioClipPtr>& clips);
  engine::Routine _FadeIn(engine::Ref<engine::AudioSource> source, float f, float m, float M);
  engine::Routine _FadeOut(engine::Ref<engine::AudioSource> source, float f, float m, float M);
  engine::Routine _StartBossMusic();
  int FadeInCount(const engine::AudioSource& source) const;

  // Fade-ins started per source (by instance id): a fade-out that a newer fade-in overtook
  // must not stop the track that fade-in is bringing up.
  std::vector<std::pair<int, int>> fadeIns_;
};

}  // namespace game
