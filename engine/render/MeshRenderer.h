#pragma once

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform. Renderers that share a mesh are drawn
// together in one instanced call, so share meshes (the primitives are cheap to share) and let
// materials differ.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh(std::move(mesh)), material(std::move(material)) {}

  MeshPtr mesh;
  MaterialPtr material;
  bool castShadows = true;
  // A coarser mesh drawn instead once the camera is over `farFrom` metres from the mesh's
  // bounds: far away, fine detail costs as much to draw as near and shows as a few pixels.
  MeshPtr farMesh;
  float farFrom = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
