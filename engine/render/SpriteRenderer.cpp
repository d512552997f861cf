/*
 * Keeps an enabled sprite listed in its world's RenderScene, where the renderer finds it without
 * searching for objects.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void SpriteRenderer::OnEnable() {
  world().GetSystem<RenderScene>().sprites.Add(this);
}

void SpriteRenderer::OnDisable() {
  if (auto* scene = world().FindSystem<RenderScene>()) scene->sprites.Remove(this);
}

}  // namespace engine
