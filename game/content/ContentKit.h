#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
class World;
class ParticleSystem;
}  // namespace engine

namespace game::content {

// Unit meshes shared by the parts of one build, so renderers of a mesh draw in one call.
struct SharedMeshes {
  engine::MeshPtr box;
  engine::MeshPtr cylinder;
  engine::MeshPtr cone;
  engine::MeshPtr sphere;
  engine::MeshPtr coin;
  engine::MeshPtr coinFar;  // the coin with fewer sides, for far away
  engine::MeshPtr wedge;

  SharedMeshes();
};

engine::MaterialPtr Paint(const glm::vec3& rgb, float alpha = 1.0f);
engine::MaterialPtr Glow(const glm::vec3& rgb, const glm::vec3& emission);

// An object with a mesh renderer, placed in its parent's space.
engine::SceneObject& Part(engine::World& world, std::string name, const engine::MeshPtr& mesh,
                          const engine::MaterialPtr& material, const glm::vec3& position,
                          const glm::vec3& scale, engine::SceneObject* parent,
                          const glm::vec3& euler = glm::vec3(0.0f));

// An empty object placed in its parent's space.
engine::SceneObject& Node(engine::World& world, std::string name, engine::SceneObject* parent,
                          const glm::vec3& position = glm::vec3(0.0f),
                          const glm::vec3& euler = glm::vec3(0.0f));

// A one-shot burst of camera-facing particles (`additive` for glows and sparks).
engine::ParticleSystem& Burst(engine::SceneObject& object, int count, const glm::vec4& color,
                              const glm::vec4& color2, bool additive);

}  // namespace game::content
