/*
 * Declares the sound player that other game code reaches through one static reference. Sources and
 * clips are plain public fields, and one left unset makes its sounds silent rather than failing.
 * Callers use the named methods, and the private helpers check source, clip and index for them.
 */
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace game {

// Every sound effect as an overlapping one-shot: `audioFX` for the hero, enemies and interface,
// `audioFX1` for the boss.
class SoundManager : public engine::Behaviour {
 public:
  // Filled by the first Start to run and empty before that, so callers test it before use.
  static engine::WorldRef<SoundManager> instance;

  engine::Ref<engine::AudioSource> audioFX;
  engine::Ref<engine::AudioSource> audioFX1;

  engine::AudioClipPtr clickIn, clickOut, doneUpgrade, win, lose, checkPoint, coin;
  std::vector<engine::AudioClipPtr> gold;  // the rising pick-up sequence
  // Index of the next clip in gold; 0 also means that no sequence is under way.
  int goldNumSound = 0;
  double timePlayGoldSound = 0.0;  // game time of the last gold sound
  std::vector<engine::AudioClipPtr> sword, swish, playerAtk, playerHit, playerJump;
  engine::AudioClipPtr playerHyperJump, whoosh, slide, playerHitObstacle, playerJumped, playerdie;
  engine::AudioClipPtr bossGolemSpawn, bossGolemAtk1, bossGolemEndAtk, bossGolemAtk2,
      bossGolemEndDie, bossGolemDie, boss3EndAtk;
  std::vector<engine::AudioClipPtr> enemyDie;

  void Start() override;

  void SetVolume();
  void PlayClickIn();
  void PlayCustomAudio(const engine::AudioClipPtr& clip);
  void PlayClickOut();
  void PlayDoneUpgrade();
  void PlayCheckPoint();
  void PlayWin();
  void PlayLose();
  void PlayCoin();
  void PlayGold();
  // PlayGold makes the same expiry test itself, so this only brings the counter back to 0 sooner,
  // without a sound.
  void CheckResetSoundGold();
  void PlaySword(int index);
  void PlayWhoosh();
  void PlayPlayerSwish();
  void PlayPlayerAtk();
  void PlayPlayerHit();
  void PlayPlayerHitObstacle();
  void PlayPlayerJump();
  void PlayPlayerJumped();
  void PlayJump();
  void PlaySlide();
  void PlayPlayerDie();
  void PlayEnemyDie(int index);
  void PlaySpawnBossGolem();
  void PlayBossGolemAtk1();
  void PlayBossGolemAtk2();
  void PlayBossGolemEndAtk();
  void PlayBoss3EndAtk();
  void PlayBossGolemDie();
  void PlayBossGolemEndDie();

 private:
  static void Play(const engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip,
                   float volumeScale = 1.0f);
  // The index is checked against the list, so callers may pass one that is out of range and hear
  // nothing.
  static void PlayAt(const engine::Ref<engine::AudioSource>& source,
                     const std::vector<engine::AudioClipPtr>& clips, int index,
                     float volumeScale = 1.0f);
  static void PlayRandom(const engine::Ref<engine::AudioSource>& source,
                         const std::vector<engine::AudioClipPtr>& clips, int choices);
  bool GoldSequenceExpired() const;
};

}  // namespace game
