/*
 * Turns game events into overlapping one-shot sounds. The named methods all end in Play, either
 * directly, through PlayAt for a given index or through PlayRandom for a drawn one, so a missing
 * source, clip or index is caught in those helpers and gives silence. The stored volume is set on
 * the two sources, while a per-sound scale travels with the clip. Only the gold pick-up keeps
 * state between calls: its place in the sequence and the time of its last sound.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "game/shell/KeySave.h"

namespace game {

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::Ref;

engine::WorldRef<SoundManager> SoundManager::instance;

namespace {

constexpr float kDefaultVolume = 1.0f;
constexpr double kGoldSequenceReset = 1.7;
constexpr float kWhooshScale = 0.35f;
constexpr float kEnemyDieScale = 0.3f;
constexpr int kSwishChoices = 10;
constexpr int kAttackChoices = 4;
constexpr int kHitChoices = 4;
constexpr int kJumpChoices = 2;

}  // namespace

void SoundManager::Start() {
  // A second manager stays alive but unregistered.
  if (!instance) instance = this;
  SetVolume();
}

// The stored value is read at Start and on each call here, so a changed setting reaches the
// sources only when this runs again. With nothing stored, both get 1.0.
void SoundManager::SetVolume() {
  const float volume =
      engine::SettingsStore::Current().GetFloat(KeySave::SoundVolume, kDefaultVolume);
  if (audioFX) audioFX->SetVolume(volume);
  if (audioFX1) audioFX1->SetVolume(volume);
}

void SoundManager::Play(const Ref<AudioSource>& source, const AudioClipPtr& clip,
                        float volumeScale) {
  if (source && clip) source->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayAt(const Ref<AudioSource>& source, const std::vector<AudioClipPtr>& clips,
                          int index, float volumeScale) {
  // A bad index or an empty list gives silence instead of a read past the end.
  if (index < 0 || static_cast<size_t>(index) >= clips.size()) return;
  Play(source, clips[static_cast<size_t>(index)], volumeScale);
}

void SoundManager::PlayRandom(const Ref<AudioSource>& source,
                              const std::vector<AudioClipPtr>& clips, int choices) {
  // Entries past `choices` are never played; a short list narrows the choice.
  const int count = std::min<int>(choices, static_cast<int>(clips.size()));
  // With two clips and ten choices the count is 2; with no clips it is 0 and no random number is
  // drawn.
  if (count > 0) PlayAt(source, clips, engine::Random::Range(0, count));
}

void SoundManager::PlayClickIn() {
  Play(audioFX, clickIn);
}

void SoundManager::PlayCustomAudio(const AudioClipPtr& clip) {
  Play(audioFX, clip);
}

void SoundManager::PlayClickOut() {
  Play(audioFX, clickOut);
}

void SoundManager::PlayDoneUpgrade() {
  Play(audioFX, doneUpgrade);
}

void SoundManager::PlayCheckPoint() {
  Play(audioFX, checkPoint);
}

void SoundManager::PlayWin() {
  Play(audioFX, win);
}

void SoundManager::PlayLose() {
  Play(audioFX, lose);
}

void SoundManager::PlayCoin() {
  Play(audioFX, coin);
}

// The tiny allowance lets a gap of 1.7 s count as expired even when the subtraction of two doubles
// lands just below it.
bool SoundManager::GoldSequenceExpired() const {
  return engine::Time::time - timePlayGoldSound >= kGoldSequenceReset - 1e-9;
}

// goldNumSound holds the next index. With three clips, pick-ups in quick succession play 0, 1, 2,
// 2, and a gap of 1.7 s or more starts again at 0.
void SoundManager::PlayGold() {
  int i = 0;
  if (goldNumSound != 0) {
    if (GoldSequenceExpired()) {
      goldNumSound = 0;
    } else {
      i = goldNumSound;
    }
  }
  PlayAt(audioFX, gold, i);
  // Stops at the last index, so a long run repeats the top clip. With an empty list the limit is
  // -1 and the counter stays at 0.
  if (goldNumSound < static_cast<int>(gold.size()) - 1) ++goldNumSound;
  timePlayGoldSound = engine::Time::time;
}

void SoundManager::CheckResetSoundGold() {
  if (goldNumSound != 0 && GoldSequenceExpired()) goldNumSound = 0;
}

void SoundManager::PlaySword(int index) {
  PlayAt(audioFX, sword, index);
}

void SoundManager::PlayWhoosh() {
  Play(audioFX, whoosh, kWhooshScale);
}

void SoundManager::PlayPlayerSwish() {
  PlayRandom(audioFX, swish, kSwishChoices);
}

void SoundManager::PlayPlayerAtk() {
  PlayRandom(audioFX, playerAtk, kAttackChoices);
}

void SoundManager::PlayPlayerHit() {
  PlayRandom(audioFX, playerHit, kHitChoices);
}

void SoundManager::PlayPlayerHitObstacle() {
  Play(audioFX, playerHitObstacle);
}

void SoundManager::PlayPlayerJump() {
  PlayRandom(audioFX, playerJump, kJumpChoices);
}

void SoundManager::PlayPlayerJumped() {
  Play(audioFX, playerJumped);
}

// Uses the playerHyperJump clip; the playerJump list belongs to PlayPlayerJump.
void SoundManager::PlayJump() {
  Play(audioFX, playerHyperJump);
}

void SoundManager::PlaySlide() {
  Play(audioFX, slide);
}

void SoundManager::PlayPlayerDie() {
  Play(audioFX, playerdie);
}

void SoundManager::PlayEnemyDie(int index) {
  PlayAt(audioFX, enemyDie, index, kEnemyDieScale);
}

void SoundManager::PlaySpawnBossGolem() {
  Play(audioFX1, bossGolemSpawn);
}

void SoundManager::PlayBossGolemAtk1() {
  Play(audioFX1, bossGolemAtk1);
}

void SoundManager::PlayBossGolemAtk2() {
  Play(audioFX1, bossGolemAtk2);
}

void SoundManager::PlayBossGolemEndAtk() {
  Play(audioFX1, bossGolemEndAtk);
}

void SoundManager::PlayBoss3EndAtk() {
  Play(audioFX1, boss3EndAtk);
}

void SoundManager::PlayBossGolemDie() {
  Play(audioFX1, bossGolemDie);
}

void SoundManager::PlayBossGolemEndDie() {
  Play(audioFX1, bossGolemEndDie);
}

}  // namespace game
