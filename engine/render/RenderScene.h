#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;

// The enabled drawables of a world, kept by the drawables themselves (they join when enabled
// and leave when disabled), so the renderer never searches the object tree. Holds no GL state:
// a headless world has one too.
class RenderScene : public System {
 public:
  // An unordered set of pointers with O(1) add and remove.
  template <class T>
  class Registry {
   public:
    void Add(T* item) {
      if (slots_.count(item) != 0) return;
      slots_[item] = items_.size();
      items_.push_back(item);
    }
    void Remove(T* item) {
      const auto it = slots_.find(item);
      if (it == slots_.end()) return;
      const size_t slot = it->second;
      slots_.erase(it);
      if (slot + 1 != items_.size()) {
        items_[slot] = items_.back();
        slots_[items_[slot]] = slot;
      }
      items_.pop_back();
    }
    const std::vector<T*>& items() const { return items_; }

   private:
    std::vector<T*> items_;
    std::unordered_map<T*, size_t> slots_;
  };

  explicit RenderScene(World& world) : System(world) {}

  Registry<Camera> cameras;
  Registry<Light> lights;
  Registry<MeshRenderer> meshes;
  Registry<ParticleSystem> particles;
  Registry<TrailRenderer> trails;
  Registry<TextMesh> texts;
  Registry<SpriteRenderer> sprites;

  // When set, the renderer draws this other scene (a world beside this one: a replay) in place
  // of this one's; the 2D layer stays this world's. Whoever sets it clears it before that world
  // goes.
  RenderScene* shownInstead = nullptr;
  // A scene about to be shown instead (a replay still loading): the renderer copies its meshes
  // to the GPU a few a frame meanwhile, so its first frame does not. Cleared like shownInstead.
  RenderScene* shownNext = nullptr;
};

}  // namespace engine
