/*
 * Builds the music and sound managers with their audio sources and fills their clip fields from
 * .ogg files found by name. BuildAudioManagers makes one ClipFolder and passes it to both
 * builders; the folder notes each clip it hands out, and that list is what gets prepared at the
 * end. Beneath it, LoadShared keeps one table for the whole process, so a later build can take
 * clips that are still alive. A name or count changed here must match the files on disk.
 */
#include "game/content/audio/AudioContent.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AssetFiles.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

// Clips are immutable, so a second set of managers (a replay's, built beside the game's) takes
// the clips the first one still holds instead of reading every file again in its build frame.
AudioClipPtr LoadShared(const std::filesystem::path& path) {
  // The table holds weak pointers, so it never keeps a clip alive: once the last holder lets go,
  // the entry expires and the next request reads the file again.
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const AudioClip>> held;
  const std::string where = engine::AssetFiles::Where(path);
  {
    // The lock covers the lookup but not the file read below, so a slow load does not block other
    // threads. Two threads missing the same clip may both load it; the later store wins, and both
    // copies stay valid.
    const std::lock_guard<std::mutex> lock(mutex);
    // A path seen for the first time gets an empty entry here, whose lock() is null, so it falls
    // through to the load.
    if (AudioClipPtr clip = held[where].lock()) return clip;
  }
  AudioClipPtr clip = AudioClip::Load(path);
  const std::lock_guard<std::mutex> lock(mutex);
  held[where] = clip;
  return clip;
}

// File names match what tools/synth writes.
class ClipFolder {
 public:
  explicit ClipFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Clips must be fetched through here or Numbered to end up in loaded(); one loaded another way
  // would miss the preparation step.
  AudioClipPtr One(const std::string& name) const {
    AudioClipPtr clip = LoadShared(folder_ / (name + ".ogg"));
    loaded_.push_back(clip);
    return clip;
  }
  const std::vector<AudioClipPtr>& loaded() const { return loaded_; }

  // Numbering starts at 1 and keeps its order: "gold" with 8 gives gold_1 to gold_8.
  std::vector<AudioClipPtr> Numbered(const std::string& prefix, int count) const {
    std::vector<AudioClipPtr> clips;
    for (int i = 1; i <= count; ++i) clips.push_back(One(prefix + "_" + std::to_string(i)));
    return clips;
  }

 private:
  std::filesystem::path folder_;
  // Mutable because the builders take the folder by const reference, yet each fetch must be
  // recorded.
  mutable std::vector<AudioClipPtr> loaded_;
};

// The source sits on a child object of its manager, so the two move together in the hierarchy.
AudioSource& AddSource(engine::World& world, engine::SceneObject& parent, std::string name,
                       bool loop) {
  engine::SceneObject& object = world.CreateObject(std::move(name), &parent);
  AudioSource& source = object.AddBehaviour<AudioSource>();
  source.loop = loop;
  return source;
}

MusicManager& BuildMusic(engine::World& world, engine::SceneObject* parent,
                         const ClipFolder& clips) {
  engine::SceneObject& object = world.CreateObject("MusicManager", parent);
  MusicManager& music = object.AddBehaviour<MusicManager>();
  music.audioBG = {&AddSource(world, object, "MusicMenu", true),
                   &AddSource(world, object, "MusicPlay", true)};
  music.clipsBG = clips.One("music_menu");
  music.clipsRun = clips.Numbered("music_run", 4);
  music.clipsBoss = clips.Numbered("music_boss", 4);
  return music;
}

SoundManager& BuildSound(engine::World& world, engine::SceneObject* parent,
                         const ClipFolder& clips) {
  engine::SceneObject& object = world.CreateObject("SoundManager", parent);
  SoundManager& sound = object.AddBehaviour<SoundManager>();
  sound.audioFX = &AddSource(world, object, "SoundFX", false);
  sound.audioFX1 = &AddSource(world, object, "SoundBoss", false);

  sound.clickIn = clips.One("ui_click_in");
  sound.clickOut = clips.One("ui_click_out");
  sound.doneUpgrade = clips.One("ui_upgrade");
  sound.win = clips.One("ui_win");
  sound.lose = clips.One("ui_lose");
  sound.checkPoint = clips.One("ui_checkpoint");
  sound.coin = clips.One("ui_coin");
  sound.gold = clips.Numbered("gold", 8);

  sound.sword = clips.Numbered("sword", 3);
  sound.swish = clips.Numbered("swish", 10);
  sound.playerAtk = clips.Numbered("hero_attack", 4);
  sound.playerHit = clips.Numbered("hero_hurt", 4);
  sound.playerJump = clips.Numbered("hero_jump", 2);
  sound.playerHyperJump = clips.One("hero_hyper_jump");
  sound.whoosh = clips.One("hero_whoosh");
  sound.slide = clips.One("hero_slide");
  sound.playerHitObstacle = clips.One("hero_hit_obstacle");
  sound.playerJumped = clips.One("hero_land");
  sound.playerdie = clips.One("hero_die");

  sound.bossGolemSpawn = clips.One("boss_spawn");
  sound.bossGolemAtk1 = clips.One("boss_attack_1");
  sound.bossGolemAtk2 = clips.One("boss_attack_2");
  sound.bossGolemEndAtk = clips.One("boss_strike");
  sound.boss3EndAtk = clips.One("boss3_strike");
  sound.bossGolemDie = clips.One("boss_die");
  sound.bossGolemEndDie = clips.One("boss_die_end");
  sound.enemyDie = clips.Numbered("enemy_die", 4);
  return sound;
}

}  // namespace

std::filesystem::path GeneratedAudioFolder() {
  return "audio";
}

AudioManagers BuildAudioManagers(engine::World& world, engine::SceneObject* parent,
                                 const std::filesystem::path& folder) {
  // Stays open until the return, so both managers are created, wired and have their clips prepared
  // inside one build scope.
  engine::World::BuildScope scope(world);
  const ClipFolder clips(folder);
  AudioManagers managers;
  managers.music = &BuildMusic(world, parent, clips);
  managers.sound = &BuildSound(world, parent, clips);
  // Converted ahead where sound is heard, so no effect's first play holds up its frame.
  engine::AudioSystem& audio = world.GetSystem<engine::AudioSystem>();
  // Must follow both builders, since they fill the list: 9 music clips and 55 effects, 64 entries
  // in all.
  for (const AudioClipPtr& clip : clips.loaded()) audio.Prepare(clip);
  return managers;
}

}  // namespace game
