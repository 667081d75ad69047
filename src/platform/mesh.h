#pragma once
// Procedural low-poly meshes: the primitives every object of the game is drawn with. Built once
// on the CPU (headless, so tests can count triangles and check normals); app/ uploads them.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace flurry {

/// The primitive shapes a MeshRenderer can draw. Sizes match the engine the game assumes:
/// box, wedge and plane are 1 unit across, sphere 1 unit in diameter, capsule and cylinder
/// 2 units tall and 1 unit wide, all centred on the origin (the wedge and plane sit on y = 0).
/// An open box is a box without its top face, for a solid whose top something else always
/// covers (a platform under its snow lip): a software rasteriser pays for hidden pixels too.
enum class PrimitiveShape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Wedge, OpenBox, Count };

/// One vertex: object-space position and unit normal.
struct MeshVertex {
  Vector3 position;  ///< object space, units
  Vector3 normal;    ///< unit length
};

/// An indexed triangle list. Every triangle winds so that cross(b - a, c - a) points along its
/// outward normal.
/// (The mesh's own data; primitive() shares one per shape.)
class Mesh {
 public:
  std::vector<MeshVertex> vertices;    ///< owned by the mesh
  std::vector<std::uint32_t> indices;  ///< three per triangle, into vertices

  /// Number of triangles.
  int triangleCount() const { return int(indices.size() / 3); }

  /// The shared mesh of a primitive (built on first use, lives for the run).
  static const Mesh& primitive(PrimitiveShape shape);

  /// Unit cube, flat-shaded (12 triangles); without its top face (+y) when `top` is false (10).
  static Mesh box(bool top = true);
  /// Sphere of diameter 1 with `segments` around and `rings` from pole to pole
  /// (2 × segments × (rings − 1) triangles; the default gives the 100 of a race ball).
  static Mesh sphere(int segments = 10, int rings = 6);
  /// Capsule 2 tall, radius 0.5, smooth-shaded.
  static Mesh capsule(int segments = 10, int capRings = 3);
  /// Cylinder 2 tall, radius 0.5, flat caps.
  static Mesh cylinder(int segments = 12);
  /// Flat 1 × 1 square on y = 0 facing up (2 triangles).
  static Mesh plane();
  /// A ramp 1 × 1 × 1: flat on y = 0, rising from height 0 at z = −0.5 to 1 at z = +0.5.
  static Mesh wedge();

 private:
  void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Closes a stack of rings of `segments` vertices each between two pole vertices.
  void stitchRings(std::uint32_t top, std::uint32_t bottom, const std::vector<std::uint32_t>& ringStart, int segments);
  std::uint32_t addVertex(Vector3 p, Vector3 n);
  void addQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n);
};

}  // namespace flurry
