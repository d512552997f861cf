/*
 * Builds low-poly triangle meshes from sizes and segment counts. The shapes work out their corners
 * and hand them to AddFace with a rough outward direction, from which it picks the winding;
 * corners may therefore run either way round, as long as they follow the outline. Finish comes
 * last because adding triangles does not update the bounds.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::Primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 OnCircle(float angle, float radius, float y) {
  // Angle 0 is +z; positive angles turn towards +x, like a positive yaw.
  return glm::vec3(std::sin(angle) * radius, y, std::cos(angle) * radius);
}

MeshPtr Finish(MeshPtr mesh) {
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

// Only the sign of the dot product matters, so outward need not be unit length or exactly
// perpendicular, just on the outer side of the face. A result of zero, as for a triangle with no
// area, keeps the given order.
void AddFace(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& outward, const glm::vec4& color) {
  // The renderer treats counter-clockwise on screen as front; in this left-handed space that is
  // the winding whose plain cross product points inwards.
  if (glm::dot(glm::cross(b - a, c - a), outward) > 0.0f) {
    mesh.AddTriangle(a, c, b, color);
  } else {
    mesh.AddTriangle(a, b, c, color);
  }
}

void AddFace(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec3& outward, const glm::vec4& color) {
  // Split along the a-c diagonal, so the four corners must go round a convex outline in order.
  // Each half gets its own winding test.
  AddFace(mesh, a, b, c, outward, color);
  AddFace(mesh, a, c, d, outward, color);
}

MeshPtr Box(const glm::vec3& size, const glm::vec4& color) {
  return BoxFaces(kAllFaces, size, color);
}

MeshPtr BoxFaces(unsigned faces, const glm::vec3& size, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      // Bit axis * 2 is the negative side and the next bit the positive one, matching BoxFace:
      // axis 1 with sign +1 tests bit 3, kTop.
      if ((faces & (1u << (axis * 2 + (sign > 0.0f ? 1 : 0)))) == 0) continue;
      glm::vec3 n(0.0f);
      n[axis] = sign;
      // The two axes that span the face; su and sv below step round its outline, as the
      // four-corner AddFace needs.
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      glm::vec3 corners[4];
      const float su[4] = {-1, 1, 1, -1};
      const float sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        corners[i][axis] = sign * h[axis];
        corners[i][u] = su[i] * h[u];
        corners[i][v] = sv[i] * h[v];
      }
      AddFace(*mesh, corners[0], corners[1], corners[2], corners[3], n, color);
    }
  }
  return Finish(mesh);
}

MeshPtr Cylinder(float radius, float height, int segments, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  // Fewer than three sides would enclose no volume.
  segments = std::max(segments, 3);
  const glm::vec3 top(0, height, 0);
  const glm::vec3 bottom(0.0f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * i / segments;
    const float a1 = 2.0f * kPi * (i + 1) / segments;
    const glm::vec3 b0 = OnCircle(a0, radius, 0), b1 = OnCircle(a1, radius, 0);
    const glm::vec3 t0 = OnCircle(a0, radius, height), t1 = OnCircle(a1, radius, height);
    // The wall's outward direction is taken at the angle halfway between its two edges, where the
    // flat side faces.
    AddFace(*mesh, b0, b1, t1, t0, OnCircle((a0 + a1) * 0.5f, 1.0f, 0.0f), color);
    AddFace(*mesh, top, t0, t1, glm::vec3(0, 1, 0), color);
    AddFace(*mesh, bottom, b1, b0, glm::vec3(0, -1, 0), color);
  }
  return Finish(mesh);
}

MeshPtr Cone(float radius, float height, int segments, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  const glm::vec3 apex(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * i / segments;
    const float a1 = 2.0f * kPi * (i + 1) / segments;
    const glm::vec3 b0 = OnCircle(a0, radius, 0), b1 = OnCircle(a1, radius, 0);
    const glm::vec3 mid = OnCircle((a0 + a1) * 0.5f, 1.0f, 0.0f);
    // The side moves in by radius while it rises by height, so height outwards and radius upwards
    // is at right angles to it: for radius 3 and height 4 the slant is (-3, 4) and the normal (4,
    // 3), with a dot product of 0.
    AddFace(*mesh, b0, b1, apex, mid * height + glm::vec3(0, radius, 0), color);
    AddFace(*mesh, glm::vec3(0.0f), b1, b0, glm::vec3(0, -1, 0), color);
  }
  return Finish(mesh);
}

MeshPtr Sphere(float radius, int rings, int segments, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  // Two rings are the least that give the top and bottom caps a ring each, which the pole cases
  // below rely on.
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto point = [&](int ring, int seg) {
    const float polar = kPi * ring / rings;
    const float azimuth = 2.0f * kPi * seg / segments;
    return glm::vec3(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                     std::sin(polar) * std::cos(azimuth)) *
           radius;
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = point(r, s), b = point(r, s + 1);
      const glm::vec3 c = point(r + 1, s + 1), d = point(r + 1, s);
      // The sphere is centred on the origin, so the sum of a patch's corners points away from its
      // centre.
      const glm::vec3 out = a + b + c + d;
      // At a pole two corners of the patch meet in one point, a and b at the top, c and d at the
      // bottom, so a single triangle covers it and no empty one is added.
      if (r == 0) {
        AddFace(*mesh, a, c, d, out, color);
      } else if (r == rings - 1) {
        AddFace(*mesh, a, b, d, out, color);
      } else {
        AddFace(*mesh, a, b, c, d, out, color);
      }
    }
  }
  return Finish(mesh);
}

MeshPtr Sector(float angleDegrees, float outerRadius, float innerRadius, int segmentsPer360,
               float height, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  const float angle = std::clamp(angleDegrees, 0.0f, 360.0f) * kPi / 180.0f;
  // Segments scale with the angle and round up: 100 degrees at 48 per circle is 13.3, so 14. At
  // least one is kept for tiny angles.
  const int segments = std::max(1, static_cast<int>(std::ceil(segmentsPer360 * angle / (2 * kPi))));
  innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
  const bool full = angleDegrees >= 360.0f;
  const glm::vec3 up(0, 1, 0);
  for (int i = 0; i < segments; ++i) {
    // Angles start half the span before +z, so a 90 degree sector runs from -45 to 45.
    const float a0 = -angle * 0.5f + angle * i / segments;
    const float a1 = -angle * 0.5f + angle * (i + 1) / segments;
    const glm::vec3 o0 = OnCircle(a0, outerRadius, height), o1 = OnCircle(a1, outerRadius, height);
    const glm::vec3 i0 = OnCircle(a0, innerRadius, height), i1 = OnCircle(a1, innerRadius, height);
    // With no inner radius i0 and i1 are both the centre, and a triangle is enough.
    if (innerRadius > 0.0f) {
      AddFace(*mesh, i0, o0, o1, i1, up, color);
    } else {
      AddFace(*mesh, i0, o0, o1, up, color);
    }
    // A flat sector is only its top face. A thick one also gets walls down to y = 0, but no
    // underside.
    if (height <= 0.0f) continue;
    const glm::vec3 drop(0, height, 0);
    AddFace(*mesh, o0 - drop, o1 - drop, o1, o0, OnCircle((a0 + a1) * 0.5f, 1, 0), color);
    if (innerRadius > 0.0f) {
      AddFace(*mesh, i0 - drop, i1 - drop, i1, i0, -OnCircle((a0 + a1) * 0.5f, 1, 0), color);
    }
    // A full circle has no open ends. Otherwise the first segment closes the start, facing a
    // quarter turn back from a0, and the last closes the end, facing a quarter turn on from a1.
    if (!full && i == 0) {
      AddFace(*mesh, i0 - drop, o0 - drop, o0, i0, OnCircle(a0 - kPi * 0.5f, 1, 0), color);
    }
    if (!full && i == segments - 1) {
      AddFace(*mesh, i1 - drop, o1 - drop, o1, i1, OnCircle(a1 + kPi * 0.5f, 1, 0), color);
    }
  }
  return Finish(mesh);
}

MeshPtr Wedge(const glm::vec3& size, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 lb(-h.x, -h.y, -h.z), rb(h.x, -h.y, -h.z);  // low edge at the back
  const glm::vec3 lf(-h.x, -h.y, h.z), rf(h.x, -h.y, h.z);    // floor at the front
  const glm::vec3 lt(-h.x, h.y, h.z), rt(h.x, h.y, h.z);      // top edge at the front
  AddFace(*mesh, lb, rb, rf, lf, glm::vec3(0, -1, 0), color);
  AddFace(*mesh, lf, rf, rt, lt, glm::vec3(0, 0, 1), color);
  // The slope runs along (0, size.y, size.z), so this direction is at right angles to it, pointing
  // up and towards the back.
  AddFace(*mesh, lb, rb, rt, lt, glm::vec3(0, size.z, -size.y), color);
  AddFace(*mesh, lb, lf, lt, glm::vec3(-1, 0, 0), color);
  AddFace(*mesh, rb, rf, rt, glm::vec3(1, 0, 0), color);
  return Finish(mesh);
}

MeshPtr Plane(float width, float depth, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  const float x = width * 0.5f, z = depth * 0.5f;
  AddFace(*mesh, glm::vec3(-x, 0, -z), glm::vec3(x, 0, -z), glm::vec3(x, 0, z), glm::vec3(-x, 0, z),
          glm::vec3(0, 1, 0), color);
  return Finish(mesh);
}

}  // namespace engine::Primitives
