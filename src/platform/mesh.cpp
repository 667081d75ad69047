/*
 * Generates the primitive shapes as vertex and index lists. Each generator adds vertices with
 * outward normals first, then joins them through addTriangle(), which reads those vertices back to
 * settle the winding, so the normals must be right by then. sphere() and capsule() build rings of
 * vertices and leave the joining to stitchRings(). primitive() builds the whole set once and hands
 * out references to it.
 */
#include "platform/mesh.h"

#include <array>
#include <cmath>

namespace flurry {

// The returned index is what the triangles store, so vertices may be appended but not reordered.
std::uint32_t Mesh::addVertex(Vector3 p, Vector3 n) {
  vertices.push_back({p, n.normalized()});
  return std::uint32_t(vertices.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Wind by the normals rather than by hand, so every generator gets the same rule for free.
  const Vector3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  // Its direction shows which way the given order winds, and its length is twice the triangle's
  // area.
  Vector3 face = Vector3::Cross(pb - pa, pc - pa);
  Vector3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole of a sphere)
  // Swapping two corners reverses the winding. Summing three normals gives one outward direction
  // even on curved surfaces, where they differ.
  if (Vector3::Dot(face, n) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

// Corners go round the edge in either direction, since the split along a-c needs only that order.
// The quad gets four vertices of its own, so flat faces meet at sharp edges.
void Mesh::addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  std::uint32_t i0 = addVertex(a, n), i1 = addVertex(b, n), i2 = addVertex(c, n), i3 = addVertex(d, n);
  addTriangle(i0, i1, i2);
  addTriangle(i0, i2, i3);
}

Mesh Mesh::box(bool top) {
  Mesh m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      // Axis 1 with sign 1 is the upper face; skipping it leaves five faces, or ten triangles.
      if (!top && axis == 1 && sign == 1) continue;
      // Puts the face's fixed coordinate on its axis and u, w on the next two, wrapping round: for
      // axis 1, u goes to z and w to x.
      auto v = [&](float u, float w) {
        float c[3];
        c[axis] = h * float(sign);
        c[(axis + 1) % 3] = u;
        c[(axis + 2) % 3] = w;
        return Vector3{c[0], c[1], c[2]};
      };
      float nc[3] = {0, 0, 0};
      nc[axis] = float(sign);
      m.addQuad(v(-h, -h), v(h, -h), v(h, h), v(-h, h), {nc[0], nc[1], nc[2]});
    }
  }
  return m;
}

// Each ring must hold `segments` consecutive vertices, with the rings listed from top to bottom
// and at least one present. R rings yield 2 x segments x R triangles: 5 rings of 8 make 80.
void Mesh::stitchRings(std::uint32_t top, std::uint32_t bottom, const std::vector<std::uint32_t>& ringStart,
                       int segments) {
  // A fan at each pole and a band of quads between neighbouring rings.
  auto at = [&](int r, int s) { return ringStart[size_t(r)] + std::uint32_t(s % segments); };
  // at() wraps s, so the last segment joins back to the first vertex.
  for (int s = 0; s < segments; ++s) addTriangle(top, at(0, s), at(0, s + 1));
  for (int r = 0; r + 1 < int(ringStart.size()); ++r)
    for (int s = 0; s < segments; ++s) {
      addTriangle(at(r, s), at(r + 1, s), at(r + 1, s + 1));
      addTriangle(at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  int last = int(ringStart.size()) - 1;
  for (int s = 0; s < segments; ++s) addTriangle(bottom, at(last, s + 1), at(last, s));
}

Mesh Mesh::sphere(int segments, int rings) {
  Mesh m;
  // Three segments are the fewest that enclose an area, and two rings leave one circle of vertices
  // at the equator.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  // Poles are single vertices so the triangle count stays 2 × segments × (rings − 1).
  std::uint32_t top = m.addVertex({0, 0.5f, 0}, {0, 1, 0});
  std::vector<std::uint32_t> ringStart;
  // Starts at 1 and stops before `rings` because the poles are added separately: rings = 4 gives
  // 45, 90 and 135 degrees.
  for (int r = 1; r < rings; ++r) {
    float phi = kPi * float(r) / float(rings);
    ringStart.push_back(std::uint32_t(m.vertices.size()));
    for (int s = 0; s < segments; ++s) {
      float th = 2 * kPi * float(s) / float(segments);
      Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      m.addVertex(n * 0.5f, n);
    }
  }
  std::uint32_t bottom = m.addVertex({0, -0.5f, 0}, {0, -1, 0});
  m.stitchRings(top, bottom, ringStart, segments);
  return m;
}

Mesh Mesh::capsule(int segments, int capRings) {
  Mesh m;
  segments = std::max(3, segments);
  capRings = std::max(1, capRings);
  // Rings from the top pole down: the upper hemisphere (centre y = 0.5), then the lower one
  // (centre y = −0.5); the straight side is the band between the two equators.
  std::vector<std::uint32_t> ringStart;
  std::uint32_t top = m.addVertex({0, 1, 0}, {0, 1, 0});
  auto ring = [&](float phi, float centreY) {
    ringStart.push_back(std::uint32_t(m.vertices.size()));
    for (int s = 0; s < segments; ++s) {
      float th = 2 * kPi * float(s) / float(segments);
      Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      m.addVertex(Vector3{n.x * 0.5f, centreY + n.y * 0.5f, n.z * 0.5f}, n);
    }
  };
  // Ends on the upper equator: capRings = 2 gives 45 and 90 degrees.
  for (int r = 1; r <= capRings; ++r) ring(0.5f * kPi * float(r) / float(capRings), 0.5f);
  // Starts on the lower equator and stops short of the pole: capRings = 2 gives 90 and 135
  // degrees. Both equators have horizontal normals, so the side between them shades as a straight
  // wall.
  for (int r = 0; r < capRings; ++r) ring(0.5f * kPi + 0.5f * kPi * float(r) / float(capRings), -0.5f);
  std::uint32_t bottom = m.addVertex({0, -1, 0}, {0, -1, 0});
  m.stitchRings(top, bottom, ringStart, segments);
  return m;
}

// Every segment makes its own ten vertices and four triangles. Neighbours repeat positions with
// matching side normals, so the wall looks round, while the caps use separate vertices with
// vertical normals to keep the rim sharp.
Mesh Mesh::cylinder(int segments) {
  Mesh m;
  segments = std::max(3, segments);
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * float(s) / float(segments), a1 = 2 * kPi * float(s + 1) / float(segments);
    Vector3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    std::uint32_t b0 = m.addVertex(p0 + Vector3{0, -1, 0}, n0), b1 = m.addVertex(p1 + Vector3{0, -1, 0}, n1);
    std::uint32_t t0 = m.addVertex(p0 + Vector3{0, 1, 0}, n0), t1 = m.addVertex(p1 + Vector3{0, 1, 0}, n1);
    m.addTriangle(b0, t0, t1);
    m.addTriangle(b0, t1, b1);
    std::uint32_t ct = m.addVertex({0, 1, 0}, {0, 1, 0});
    // The two addVertex calls may run in either order; each returns its own index and
    // addTriangle() fixes the winding, so the surface is the same.
    m.addTriangle(ct, m.addVertex(p0 + Vector3{0, 1, 0}, {0, 1, 0}), m.addVertex(p1 + Vector3{0, 1, 0}, {0, 1, 0}));
    std::uint32_t cb = m.addVertex({0, -1, 0}, {0, -1, 0});
    m.addTriangle(cb, m.addVertex(p0 + Vector3{0, -1, 0}, {0, -1, 0}), m.addVertex(p1 + Vector3{0, -1, 0}, {0, -1, 0}));
  }
  return m;
}

Mesh Mesh::plane() {
  Mesh m;
  // A single quad facing up, with no underside.
  m.addQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  return m;
}

Mesh Mesh::wedge() {
  Mesh m;
  const float h = 0.5f;
  // Slope from the low back edge (z = −0.5, y = 0) up to the high front edge (z = +0.5, y = 1).
  Vector3 slopeN = Vector3{0, 1, -1}.normalized();
  // The slope runs along (0, 1, 1), to which (0, 1, -1) is perpendicular, pointing up and back.
  m.addQuad({-h, 0, -h}, {h, 0, -h}, {h, 1, h}, {-h, 1, h}, slopeN);
  m.addQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, -1, 0});
  m.addQuad({-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}, {0, 0, 1});
  // Both triangular ends use the same corner order; their opposite normals make addTriangle() wind
  // them differently.
  for (float x : {-h, h}) {
    Vector3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
    std::uint32_t a = m.addVertex({x, 0, -h}, n), b = m.addVertex({x, 0, h}, n), c = m.addVertex({x, 1, h}, n);
    m.addTriangle(a, b, c);
  }
  return m;
}

const Mesh& Mesh::primitive(PrimitiveShape shape) {
  // The list order must match the PrimitiveShape values, because the shape is used as the index.
  // The set is built on the first call and lives until exit, so the returned references stay
  // valid.
  static const std::array<Mesh, size_t(PrimitiveShape::Count)> meshes = {box(), sphere(), capsule(), cylinder(), plane(), wedge(), box(false)};
  size_t i = size_t(shape);
  // A value outside the list falls back to the full box.
  return meshes[i < meshes.size() ? i : 0];
}

}  // namespace flurry
