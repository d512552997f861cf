/*
 * Small builders for scenes made from code: Paint and Glow make materials, Node makes a placed
 * empty object, Part adds scale and a renderer to a Node, and Burst adds particles to an object
 * that already exists. The round meshes are one unit across and high, so a part's scale reads
 * directly as its size.
 */
#include "game/content/ContentKit.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"

namespace game::content {

SharedMeshes::SharedMeshes()
    : box(engine::Primitives::Box()),
      cylinder(engine::Primitives::Cylinder(0.5f, 1.0f, 10)),
      cone(engine::Primitives::Cone(0.5f, 1.0f, 8)),
      sphere(engine::Primitives::Sphere(0.5f, 5, 8)),
      coin(engine::Primitives::Cylinder(0.5f, 1.0f, 14)),
      coinFar(engine::Primitives::Cylinder(0.5f, 1.0f, 8)),
      wedge(engine::Primitives::Wedge()) {}

// An alpha below 1 also sets the second argument of Make, so 0.45 gives a see-through material and
// 1 an opaque one.
engine::MaterialPtr Paint(const glm::vec3& rgb, float alpha) {
  return engine::Material::Make(glm::vec4(rgb, alpha), alpha < 1.0f);
}

engine::MaterialPtr Glow(const glm::vec3& rgb, const glm::vec3& emission) {
  engine::MaterialPtr m = Paint(rgb);
  m->emissionColor = emission;
  // The emission colour shows only with this keyword on, so both are set together.
  m->EnableKeyword(engine::Material::kEmissionKeyword);
  return m;
}

engine::SceneObject& Part(engine::World& world, std::string name, const engine::MeshPtr& mesh,
                          const engine::MaterialPtr& material, const glm::vec3& position,
                          const glm::vec3& scale, engine::SceneObject* parent,
                          const glm::vec3& euler) {
  engine::SceneObject& object = Node(world, std::move(name), parent, position, euler);
  object.transform().SetLocalScale(scale);
  object.AddBehaviour<engine::MeshRenderer>(mesh, material);
  return object;
}

engine::SceneObject& Node(engine::World& world, std::string name, engine::SceneObject* parent,
                          const glm::vec3& position, const glm::vec3& euler) {
  engine::SceneObject& object = world.CreateObject(std::move(name), parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalEulerAngles(euler);
  return object;
}

engine::ParticleSystem& Burst(engine::SceneObject& object, int count, const glm::vec4& color,
                              const glm::vec4& color2, bool additive) {
  auto& fx = object.AddBehaviour<engine::ParticleSystem>();
  fx.duration = 0.5f;
  fx.bursts = {{0.0f, count}};
  // Room for two bursts: with a count of 20 the limit is 40, so a replay can start while the first
  // 20 are still alive.
  fx.maxParticles = count * 2;
  fx.startColor = color;
  fx.startColor2 = color2;
  fx.blend = additive ? engine::ParticleBlend::Additive : engine::ParticleBlend::Alpha;
  return fx;
}

}  // namespace game::content
