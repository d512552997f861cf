/*
 * Keeps a renderer listed in its world's RenderScene from OnEnable to OnDisable, skipping removal
 * when that system is gone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshRenderer::OnEnable() {
  world().GetSystem<RenderScene>().meshes.Add(this);
}

void MeshRenderer::OnDisable() {
  if (auto* scene = world().FindSystem<RenderScene>()) scene->meshes.Remove(this);
}

}  // namespace engine
