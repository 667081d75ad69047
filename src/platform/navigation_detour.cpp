// Navigation behind Recast (mesh building) and Detour (queries and the crowd of agents).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace flurry {

namespace {

constexpr unsigned short kWalkFlag = 1;
// Set on the polygons of an enabled obstacle; the query filter refuses them.
constexpr unsigned short kBlockedFlag = 2;
// Area ids 1..62 name obstacle patches; 63 is plain ground.
constexpr int kMaxPatches = RC_WALKABLE_AREA - 1;
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2.0f;
// How far a destination, a warp target or an agent's own spot may lie from the mesh.
constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};
// Standing on the mesh: the mesh within this box around the feet.
constexpr float kOnMeshExtents[3] = {0.5f, 1.0f, 0.5f};
// A new destination at most this far from the last one moves the path's end instead of
// planning again.
constexpr float kNudge = 1.0f;
// Code that moved a transform by more than this moved it on purpose.
constexpr float kMovedEpsilon = 1e-3f;

using Clock = std::chrono::steady_clock;

Vector3 toVec(const float* p) { return {p[0], p[1], p[2]}; }
void fromVec(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
std::string fmt(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// The 8 corners of a box, index bits (x, y, z) picking the + side.
void boxCorners(const NavBox& b, Vector3 grow, Vector3 out[8]) {
  Vector3 h = b.halfExtents + grow;
  for (int i = 0; i < 8; ++i) {
    Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    out[i] = b.center + b.rotation * local;
  }
}

// Finite and within a million units: anything else is a broken transform, not a level.
bool sane(const NavBox& b) {
  const float f[] = {b.center.x,      b.center.y,      b.center.z,  b.halfExtents.x, b.halfExtents.y,
                     b.halfExtents.z, b.rotation.x,    b.rotation.y, b.rotation.z,    b.rotation.w};
  return std::all_of(std::begin(f), std::end(f), [](float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; });
}

// Convex hull in the xz plane (monotone chain), counter-clockwise seen from above.
int hullXZ(Vector3 pts[8], int n, Vector3 out[16]) {
  std::sort(pts, pts + n, [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
    out[k++] = pts[i];
  }
  for (int i = n - 2, t = k + 1; i >= 0; --i) {
    while (k >= t && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
    out[k++] = pts[i];
  }
  return k - 1;
}

struct AgentRec {
  Ref<NavMeshAgent> owner;
  int crowd = -1;          // crowd index while the agent has a path
  bool hasDest = false;
  bool arrived = false;    // reached its destination; stands still until told otherwise
  bool failing = false;    // a failure was logged and nothing has succeeded since
  Vector3 dest{};          // on the mesh
  Vector3 lastWritten{};   // where the agent last left its transform
  long remFrame = -1;      // remaining distance, cached for the frame it was computed in
  float rem = 0.0f;
};

// Frees what Detour allocated with Detour's own calls.
struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
  void operator()(unsigned char* p) const { dtFree(p); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

// Made while building (below).
struct TileResult;
struct TileGrid;

struct Patch {
  Ref<NavMeshObstacle> obstacle;
  bool fixed = false;  // built from a box without a component: always blocked
  bool blocked = false;
  std::vector<dtPolyRef> polys;
};

}  // namespace

struct Navigation::Impl {
  // The query and the crowd point into the mesh, so they go first (in reverse of this order).
  DetourPtr<dtNavMesh> mesh;
  DetourPtr<dtNavMeshQuery> query;
  DetourPtr<dtCrowd> crowd;
  dtQueryFilter filter;
  bool dirty = true;   // no mesh yet, or a scene load since the last build
  bool replan = false; // an obstacle switched since the last update
  std::vector<AgentRec> agents;
  std::vector<int> freeSlots;
  std::vector<Patch> patches;  // patch i is area id i + 1

  Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(kBlockedFlag);
  }
  ~Impl() { clearMesh(); }

  void clearMesh() {
    crowd.reset();
    query.reset();
    mesh.reset();
    patches.clear();
  }

  AgentRec* rec(const NavMeshAgent* a) {
    int i = a->slot_.index;
    if (i < 0 || i >= int(agents.size()) || agents[size_t(i)].owner.get() != a) return nullptr;
    return &agents[size_t(i)];
  }

  dtPolyRef nearest(Vector3 p, const float* ext, Vector3& out) const {
    if (!query) return 0;
    float c[3], pt[3];
    fromVec(p, c);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, pt)) || !ref) return 0;
    out = toVec(pt);
    return ref;
  }

  dtCrowdAgentParams paramsFor(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // No velocity-obstacle avoidance: the mesh is already a radius in from every edge, and the
    // avoidance would keep a radius off the mesh's edges once more, which leaves a 1-unit ramp
    // lane no room to walk at speed. Agents still part when they come close and never overlap.
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }

  void dropFromCrowd(AgentRec& r) {
    if (r.crowd >= 0 && crowd) crowd->removeAgent(r.crowd);
    r.crowd = -1;
    r.arrived = false;
  }

  void fail(AgentRec* r, const std::string& line) {
    if (r) {
      dropFromCrowd(*r);
      if (r->failing) return;
      r->failing = true;
    }
    Log::error(line);
  }

  // Puts the agent into the crowd at the mesh point nearest its transform and asks for a path
  // to `destRef`/`dest`. False when it stands too far from the mesh or the crowd is full.
  bool place(AgentRec& r, dtPolyRef destRef, Vector3 dest) {
    NavMeshAgent* a = r.owner.get();
    dropFromCrowd(r);
    Vector3 here = a->transform()->position();
    Vector3 start;
    if (!nearest(here, kSnapExtents, start)) {
      fail(&r, "NavMeshAgent '" + a->gameObject()->name + "' at " + fmt(here) + " is off the navigation mesh");
      return false;
    }
    float sp[3], dp[3];
    fromVec(start, sp);
    fromVec(dest, dp);
    dtCrowdAgentParams params = paramsFor(*a);
    int idx = crowd->addAgent(sp, &params);
    if (idx < 0) {
      fail(&r, "NavMeshAgent '" + a->gameObject()->name + "': more than " + std::to_string(kMaxAgents) +
                   " agents walk at once");
      return false;
    }
    crowd->requestMoveTarget(idx, destRef, dp);
    r.crowd = idx;
    r.lastWritten = here;
    r.arrived = false;
    r.remFrame = -1;
    return true;
  }

  // Builds a new mesh from the input and puts it in place of the old one; false (with a log
  // line) leaves the old one as it was.
  bool buildMesh(const NavBuildInput& in, const NavBuildSettings& s);
  // The tiles joined into a mesh with its query and crowd, taking the old mesh's place.
  bool assemble(std::vector<TileResult>& tiles, const rcConfig& cfg, const TileGrid& grid, std::vector<Patch> newPatches);
  // Each patch's polygons found in the mesh, their flags set by the obstacles' switches.
  void indexPatches();
  void applyPatch(Patch& p, bool on) {
    bool block = p.fixed || on;
    p.blocked = block;
    for (dtPolyRef ref : p.polys) mesh->setPolyFlags(ref, block ? (kWalkFlag | kBlockedFlag) : kWalkFlag);
  }
  void update(float dt);
  float remaining(AgentRec& r);
};

// -------------------------------------------------------------------------------------------
// Building

namespace {

// Cells along a tile's side. Tiles are built side by side on worker threads.
constexpr int kTileCells = 256;

// The ground as triangles, with each triangle's walkability and its xz bounds for the tiles.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> triBounds;  // minx, minz, maxx, maxz per triangle
};

struct ObstaclePoly {
  std::vector<float> verts;
  float hmin = 0, hmax = 0;
  unsigned char area = 0;
  float bmin[2] = {0, 0}, bmax[2] = {0, 0};
};

// Frees what Recast allocated with Recast's own calls.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct TileResult {
  int tx = 0, ty = 0;
  DetourPtr<unsigned char> data;  // until the mesh takes it
  int size = 0;
  const char* failedStep = nullptr;
};

// How the ground's bounds are cut into tiles.
struct TileGrid {
  int width = 1, height = 1;  // tiles along x and z
  int bits = 1;                // tile index bits in a polygon reference
  float tileWorld = 0;         // a tile's side in world units
};

// Builds one tile's nav mesh data (none when no walkable ground falls in it).
void buildTile(const Geometry& geo, const std::vector<ObstaclePoly>& obstacles, rcConfig cfg, const float* origin,
               const NavBuildSettings& s, TileResult& out) {
  rcContext ctx(false);
  const float tileWorld = float(kTileCells) * cfg.cs;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = kTileCells + cfg.borderSize * 2;
  cfg.bmin[0] = origin[0] + float(out.tx) * tileWorld;
  cfg.bmin[2] = origin[2] + float(out.ty) * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  const float pad = float(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= pad;
  cfg.bmin[2] -= pad;
  cfg.bmax[0] += pad;
  cfg.bmax[2] += pad;

  std::vector<int> tris;
  std::vector<unsigned char> areas;
  const int nt = int(geo.tris.size() / 3);
  for (int i = 0; i < nt; ++i) {
    const float* b = &geo.triBounds[size_t(i) * 4];
    if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
    tris.insert(tris.end(), {geo.tris[size_t(i) * 3], geo.tris[size_t(i) * 3 + 1], geo.tris[size_t(i) * 3 + 2]});
    areas.push_back(geo.areas[size_t(i)]);
  }
  if (tris.empty()) return;

  struct Scratch {
    RecastPtr<rcHeightfield> hf{rcAllocHeightfield()};
    RecastPtr<rcCompactHeightfield> chf{rcAllocCompactHeightfield()};
    RecastPtr<rcContourSet> cset{rcAllocContourSet()};
    RecastPtr<rcPolyMesh> pmesh{rcAllocPolyMesh()};
    RecastPtr<rcPolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  } sc;
  const int nv = int(geo.verts.size() / 3);
  if (!sc.hf || !sc.chf || !sc.cset || !sc.pmesh || !sc.dmesh) {
    out.failedStep = "memory";
    return;
  }
  if (!rcCreateHeightfield(&ctx, *sc.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.failedStep = "heightfield";
    return;
  }
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nv, tris.data(), areas.data(), int(areas.size()), *sc.hf,
                            cfg.walkableClimb)) {
    out.failedStep = "rasterize";
    return;
  }
  // No ledge filter: the erosion below already treats a drop higher than a step as an edge.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *sc.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *sc.hf);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *sc.hf, *sc.chf)) {
    out.failedStep = "compact heightfield";
    return;
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *sc.chf)) {
    out.failedStep = "erode";
    return;
  }
  for (const ObstaclePoly& ob : obstacles) {
    if (ob.bmin[0] > cfg.bmax[0] || ob.bmax[0] < cfg.bmin[0] || ob.bmin[1] > cfg.bmax[2] || ob.bmax[1] < cfg.bmin[2])
      continue;
    rcMarkConvexPolyArea(&ctx, ob.verts.data(), int(ob.verts.size() / 3), ob.hmin, ob.hmax, ob.area, *sc.chf);
  }
  // Monotone partitioning: fast, and the funnel of the path query straightens the long
  // polygons it makes.
  if (!rcBuildRegionsMonotone(&ctx, *sc.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    out.failedStep = "regions";
    return;
  }
  if (!rcBuildContours(&ctx, *sc.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *sc.cset)) {
    out.failedStep = "contours";
    return;
  }
  if (sc.cset->nconts == 0) return;
  if (!rcBuildPolyMesh(&ctx, *sc.cset, cfg.maxVertsPerPoly, *sc.pmesh)) {
    out.failedStep = "polygons";
    return;
  }
  if (!rcBuildPolyMeshDetail(&ctx, *sc.pmesh, *sc.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *sc.dmesh)) {
    out.failedStep = "detail mesh";
    return;
  }
  if (sc.pmesh->npolys == 0) return;
  for (int i = 0; i < sc.pmesh->npolys; ++i)
    sc.pmesh->flags[i] = sc.pmesh->areas[i] != RC_NULL_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = sc.pmesh->verts;
  params.vertCount = sc.pmesh->nverts;
  params.polys = sc.pmesh->polys;
  params.polyAreas = sc.pmesh->areas;
  params.polyFlags = sc.pmesh->flags;
  params.polyCount = sc.pmesh->npolys;
  params.nvp = sc.pmesh->nvp;
  params.detailMeshes = sc.dmesh->meshes;
  params.detailVerts = sc.dmesh->verts;
  params.detailVertsCount = sc.dmesh->nverts;
  params.detailTris = sc.dmesh->tris;
  params.detailTriCount = sc.dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  params.tileX = out.tx;
  params.tileY = out.ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, sc.pmesh->bmin);
  rcVcopy(params.bmax, sc.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &out.size)) out.failedStep = "mesh data";
  out.data.reset(data);
}

// Runs fn(i) for i in [0, n) on a few worker threads, or here when threads are unavailable.
void parallelFor(int n, const std::function<void(int)>& fn) {
  unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  int workers = std::min({int(hw), n, 8});
  std::atomic<int> next{0};
  auto loop = [&] {
    for (int i = next++; i < n; i = next++) fn(i);
  };
  std::vector<std::thread> pool;
  try {
    for (int w = 1; w < workers; ++w) pool.emplace_back(loop);
  } catch (const std::exception&) {
    // No threads to be had: the remaining jobs run on this one.
  }
  loop();
  for (auto& t : pool) t.join();
}

// Walkable ground as triangles: 12 per box, wound so each face's normal points outwards.
// False (with a log line) when there is none.
bool groundTriangles(const std::vector<NavBox>& ground, Geometry& geo) {
  geo.verts.reserve(ground.size() * 24);
  geo.tris.reserve(ground.size() * 36);
  static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  bool warnedBad = false;
  for (const NavBox& b : ground) {
    if (!sane(b)) {
      if (!warnedBad) Log::error("Navigation: a ground box with a broken pose or size is left out");
      warnedBad = true;
      continue;
    }
    // A ramp not grown yet has no length: nothing to walk on.
    if (!(b.halfExtents.x > 0 && b.halfExtents.y >= 0 && b.halfExtents.z > 0)) continue;
    Vector3 c[8];
    boxCorners(b, {}, c);
    int base = int(geo.verts.size() / 3);
    for (auto& v : c) geo.verts.insert(geo.verts.end(), {v.x, v.y, v.z});
    for (auto& f : kFaces) {
      Vector3 faceMid = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
      Vector3 outward = faceMid - b.center;
      for (int t = 0; t < 2; ++t) {
        int i0 = f[0], i1 = f[1 + t], i2 = f[2 + t];
        Vector3 n = Vector3::Cross(c[i1] - c[i0], c[i2] - c[i0]);
        if (Vector3::Dot(n, outward) < 0) std::swap(i1, i2);
        geo.tris.insert(geo.tris.end(), {base + i0, base + i1, base + i2});
        geo.triBounds.insert(geo.triBounds.end(),
                             {std::min({c[i0].x, c[i1].x, c[i2].x}), std::min({c[i0].z, c[i1].z, c[i2].z}),
                              std::max({c[i0].x, c[i1].x, c[i2].x}), std::max({c[i0].z, c[i1].z, c[i2].z})});
      }
    }
  }
  if (geo.tris.empty()) {
    Log::error("Navigation: no walkable ground to build a mesh from");
    return false;
  }
  return true;
}

// Recast's settings for the racers the mesh is for, with the bounds of the ground (plus
// headroom) and each triangle marked walkable or not by its slope.
rcConfig configureFor(const NavBuildSettings& s, Geometry& geo) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 89.0f);
  cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
  // One cell of slack: span tops are rounded to whole cells, so a step of exactly the climb
  // height can come out one cell higher.
  cfg.walkableClimb = std::max(0, int(std::floor(s.agentClimb / cfg.ch + 1e-3f)) + 1);
  cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs - 1e-3f)));
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 16;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const int nv = int(geo.verts.size() / 3);
  const int nt = int(geo.tris.size() / 3);
  rcCalcBounds(geo.verts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;
  geo.areas.assign(size_t(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nv, geo.tris.data(), nt, geo.areas.data());
  return cfg;
}

// The tiles that cover the ground. False (with a log line) when polygon references have too
// few bits left for that many.
bool tileGridFor(const rcConfig& cfg, TileGrid& grid) {
  grid.tileWorld = float(kTileCells) * cfg.cs;
  grid.width = std::max(1, int(std::ceil((cfg.bmax[0] - cfg.bmin[0]) / grid.tileWorld)));
  grid.height = std::max(1, int(std::ceil((cfg.bmax[2] - cfg.bmin[2]) / grid.tileWorld)));
  grid.bits = std::max(1, int(std::ceil(std::log2(double(grid.width) * grid.height))));
  if (grid.bits > 14) {
    Log::error("Navigation: the walkable ground spans too many tiles (" + std::to_string(grid.width) + " x " +
               std::to_string(grid.height) + "); no mesh");
    return false;
  }
  return true;
}

// Obstacle patches, grown by the radius so an agent's body keeps out of the box itself: a patch
// per obstacle (its switch) and the outline Recast marks its area with.
void cutObstacles(const std::vector<NavObstacleBox>& obstacles, const NavBuildSettings& s, std::vector<Patch>& patches,
                  std::vector<ObstaclePoly>& polys) {
  for (const NavObstacleBox& ob : obstacles) {
    if (int(patches.size()) >= kMaxPatches) {
      Log::error("Navigation: more than " + std::to_string(kMaxPatches) +
                 " obstacles; the rest are left out of the mesh");
      break;
    }
    if (!sane(ob.box)) {
      Log::error("Navigation: an obstacle with a broken pose or size is left out");
      continue;
    }
    Vector3 c[8], hull[16];
    boxCorners(ob.box, {s.agentRadius, 0, s.agentRadius}, c);
    ObstaclePoly poly;
    poly.hmin = poly.hmax = c[0].y;
    for (auto& v : c) {
      poly.hmin = std::min(poly.hmin, v.y);
      poly.hmax = std::max(poly.hmax, v.y);
    }
    poly.hmin -= s.agentClimb;
    int n = hullXZ(c, 8, hull);
    if (n < 3) continue;
    poly.bmin[0] = poly.bmax[0] = hull[0].x;
    poly.bmin[1] = poly.bmax[1] = hull[0].z;
    for (int i = 0; i < n; ++i) {
      poly.verts.insert(poly.verts.end(), {hull[i].x, poly.hmin, hull[i].z});
      poly.bmin[0] = std::min(poly.bmin[0], hull[i].x);
      poly.bmax[0] = std::max(poly.bmax[0], hull[i].x);
      poly.bmin[1] = std::min(poly.bmin[1], hull[i].z);
      poly.bmax[1] = std::max(poly.bmax[1], hull[i].z);
    }
    Patch p;
    p.obstacle = ob.obstacle;
    p.fixed = ob.obstacle == nullptr;
    patches.push_back(std::move(p));
    poly.area = (unsigned char)patches.size();
    polys.push_back(std::move(poly));
  }
}

// Every tile's mesh data, built side by side. False (with a log line) when one failed.
bool buildTiles(const Geometry& geo, const std::vector<ObstaclePoly>& polys, const rcConfig& cfg,
                const NavBuildSettings& s, const TileGrid& grid, std::vector<TileResult>& tiles) {
  tiles.resize(size_t(grid.width) * size_t(grid.height));
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      tiles[size_t(y * grid.width + x)].tx = x;
      tiles[size_t(y * grid.width + x)].ty = y;
    }
  parallelFor(int(tiles.size()), [&](int i) { buildTile(geo, polys, cfg, cfg.bmin, s, tiles[size_t(i)]); });
  for (const TileResult& t : tiles)
    if (t.failedStep) {
      Log::error(std::string("Navigation: mesh build failed at ") + t.failedStep);
      return false;
    }
  return true;
}

}  // namespace

bool Navigation::Impl::buildMesh(const NavBuildInput& in, const NavBuildSettings& s) {
  Geometry geo;
  if (!groundTriangles(in.ground, geo)) return false;
  const rcConfig cfg = configureFor(s, geo);
  TileGrid grid;
  if (!tileGridFor(cfg, grid)) return false;
  std::vector<Patch> newPatches;
  std::vector<ObstaclePoly> obstaclePolys;
  cutObstacles(in.obstacles, s, newPatches, obstaclePolys);
  std::vector<TileResult> tiles;
  if (!buildTiles(geo, obstaclePolys, cfg, s, grid, tiles)) return false;
  return assemble(tiles, cfg, grid, std::move(newPatches));
}

bool Navigation::Impl::assemble(std::vector<TileResult>& tiles, const rcConfig& cfg, const TileGrid& grid,
                                std::vector<Patch> newPatches) {
  dtNavMeshParams np{};
  rcVcopy(np.orig, cfg.bmin);
  np.tileWidth = np.tileHeight = grid.tileWorld;
  np.maxTiles = 1 << grid.bits;
  np.maxPolys = 1 << (22 - grid.bits);
  DetourPtr<dtNavMesh> newMesh(dtAllocNavMesh());
  if (!newMesh || dtStatusFailed(newMesh->init(&np))) {
    Log::error("Navigation: mesh build failed at mesh init");
    return false;
  }
  int added = 0;
  for (TileResult& t : tiles) {
    if (!t.data) continue;
    // The mesh frees the data of a tile it took; one it refused is freed here.
    if (dtStatusSucceed(newMesh->addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      t.data.release();
      ++added;
    }
    t.data.reset();
  }
  DetourPtr<dtNavMeshQuery> newQuery(dtAllocNavMeshQuery());
  DetourPtr<dtCrowd> newCrowd(dtAllocCrowd());
  if (added == 0 || !newQuery || dtStatusFailed(newQuery->init(newMesh.get(), 2048)) || !newCrowd ||
      !newCrowd->init(kMaxAgents, kMaxAgentRadius, newMesh.get())) {
    Log::error(added == 0 ? "Navigation: the walkable ground leaves no room for an agent; no mesh"
                          : "Navigation: mesh build failed at crowd");
    return false;
  }
  *newCrowd->getEditableFilter(0) = filter;

  clearMesh();
  mesh = std::move(newMesh);
  query = std::move(newQuery);
  crowd = std::move(newCrowd);
  patches = std::move(newPatches);
  indexPatches();
  return true;
}

void Navigation::Impl::indexPatches() {
  const dtNavMesh* cm = mesh.get();
  for (int ti = 0; ti < cm->getMaxTiles(); ++ti) {
    const dtMeshTile* tile = cm->getTile(ti);
    if (!tile || !tile->header) continue;
    dtPolyRef base = mesh->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      int area = tile->polys[i].getArea();
      if (area >= 1 && area <= int(patches.size())) patches[size_t(area - 1)].polys.push_back(base | dtPolyRef(i));
    }
  }
  for (Patch& p : patches) applyPatch(p, p.obstacle && p.obstacle->isActiveAndEnabled());
}

// -------------------------------------------------------------------------------------------
// Moving the agents

float Navigation::Impl::remaining(AgentRec& r) {
  NavMeshAgent* a = r.owner.get();
  if (!a || r.crowd < 0 || !crowd) return 0.0f;
  if (r.remFrame == Time::frameCount) return r.rem;
  const dtCrowdAgent* ag = crowd->getAgent(r.crowd);
  Vector3 here = toVec(ag->npos);
  float d = 0.0f;
  if (r.arrived) {
    d = Vector3::Distance(a->transform()->position(), r.dest);
  } else if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    d = Vector3::Distance(a->transform()->position(), r.dest);
  } else {
    // Along the corners the crowd keeps (the whole rest of the path once its end is among
    // them), then straight on to the end: exact where arrival is judged, and cheap while the
    // end is still far, where bots ask every frame.
    Vector3 prev = here;
    for (int i = 0; i < ag->ncorners; ++i) {
      Vector3 c = toVec(&ag->cornerVerts[i * 3]);
      d += Vector3::Distance(prev, c);
      prev = c;
    }
    if (!(ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)))
      d += Vector3::Distance(prev, toVec(ag->corridor.getTarget()));
  }
  r.rem = d;
  r.remFrame = Time::frameCount;
  return d;
}

void Navigation::Impl::update(float dt) {
  // 1. Bring the crowd in line with what the game did since the last frame.
  for (AgentRec& r : agents) {
    if (r.crowd < 0) continue;
    NavMeshAgent* a = r.owner.get();
    if (!a) {
      dropFromCrowd(r);
      continue;
    }
    Vector3 here = a->transform()->position();
    if ((here - r.lastWritten).sqrMagnitude() > kMovedEpsilon * kMovedEpsilon) {
      // Code moved the object while it had a path: walk on from where it is now.
      Vector3 dest;
      dtPolyRef ref = nearest(r.dest, kSnapExtents, dest);
      if (!ref || !place(r, ref, dest)) {
        if (!ref) fail(&r, "NavMeshAgent '" + a->gameObject()->name + "': destination left the navigation mesh");
        continue;
      }
    } else if (replan && !r.arrived) {
      const dtCrowdAgent* ag = crowd->getAgent(r.crowd);
      Vector3 dest;
      if (dtPolyRef ref = nearest(r.dest, kSnapExtents, dest)) {
        float dp[3];
        fromVec(dest, dp);
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
          crowd->requestMoveTarget(r.crowd, ref, dp);
      }
    }
    if (r.arrived) continue;
    dtCrowdAgentParams p = paramsFor(*a);
    // The crowd brakes over the last two radii in proportion to the distance left, which
    // crawls the last stretch; keep the set speed up to the goal and stop there instead.
    const dtCrowdAgent* ag = crowd->getAgent(r.crowd);
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      const float* end = &ag->cornerVerts[(ag->ncorners - 1) * 3];
      float toGoal = dtVdist2D(ag->npos, end);
      float slow = p.radius * 2.0f;
      if (toGoal < slow) p.maxSpeed *= slow / std::max(toGoal, slow * 0.05f);
    }
    crowd->updateAgentParameters(r.crowd, &p);
  }
  replan = false;

  crowd->update(dt, nullptr);

  // 2. Move the transforms; stop the agents that got there.
  for (AgentRec& r : agents) {
    if (r.crowd < 0 || r.arrived) continue;
    NavMeshAgent* a = r.owner.get();
    dtCrowdAgent* ag = crowd->getEditableAgent(r.crowd);
    // Only a path whose end is among the next corners can be about to end.
    bool endInSight = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !a->isStopped && endInSight) {
      r.remFrame = -1;
      float left = remaining(r) - std::max(a->stoppingDistance, 0.0f);
      float step = dtVlen(ag->vel) * dt + 0.01f;
      if (left <= step) {
        if (a->stoppingDistance <= 0.01f && ag->ncorners <= 1) {
          ag->corridor.movePosition(ag->corridor.getTarget(), query.get(), &filter);
          dtVcopy(ag->npos, ag->corridor.getPos());
        }
        crowd->resetMoveTarget(r.crowd);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        r.arrived = true;
      }
    }
    Transform* t = a->transform();
    Vector3 p = toVec(ag->npos);
    t->setPosition(p);
    r.lastWritten = t->position();
    r.remFrame = -1;
    Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    if (a->updateRotation && flat.sqrMagnitude() > 0.01f) {
      Quaternion want = Quaternion::LookRotation(flat);
      t->setRotation(Quaternion::RotateTowards(t->rotation(), want, std::max(a->angularSpeed, 0.0f) * dt));
    }
  }
}

// -------------------------------------------------------------------------------------------
// Navigation

Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;

NavBuildInput Navigation::collect() const {
  NavBuildInput in;
  Engine::current().forEachObject([&](GameObject* g) {
    for (NavMeshObstacle* ob : g->GetComponents<NavMeshObstacle>()) in.obstacles.push_back({ob->worldBox(), ob});
    if (!g->activeInHierarchy()) return;
    for (BoxCollider* c : g->GetComponents<BoxCollider>()) {
      if (!c->walkable || !c->enabled()) continue;
      const Transform* t = g->transform();
      Vector3 sc = t->lossyScale();
      NavBox b;
      b.center = t->TransformPoint(c->center);
      b.halfExtents = {std::fabs(c->size.x * sc.x) * 0.5f, std::fabs(c->size.y * sc.y) * 0.5f,
                       std::fabs(c->size.z * sc.z) * 0.5f};
      b.rotation = t->rotation();
      in.ground.push_back(b);
    }
  });
  return in;
}

bool Navigation::build(const NavBuildInput& input) {
  Impl& m = *impl_;
  auto t0 = Clock::now();
  // Agents walking now keep their destinations across the rebuild.
  std::vector<int> walking;
  for (size_t i = 0; i < m.agents.size(); ++i)
    if (m.agents[i].crowd >= 0) walking.push_back(int(i));
  for (int i : walking) m.agents[size_t(i)].crowd = -1;  // the old crowd goes with the old mesh
  m.dirty = false;
  bool ok = m.buildMesh(input, settings);
  if (!ok) m.clearMesh();
  stats_.lastBuildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  ++stats_.builds;
  for (int i : walking) {
    AgentRec& r = m.agents[size_t(i)];
    r.arrived = false;
    if (!r.owner || !ok) continue;  // a failed build has said so already
    Vector3 dest;
    dtPolyRef ref = m.nearest(r.dest, kSnapExtents, dest);
    if (!ref) {
      m.fail(&r, "NavMeshAgent '" + r.owner->gameObject()->name + "' lost its path with the rebuilt mesh");
      continue;
    }
    if (m.place(r, ref, dest)) r.dest = dest;
  }
  return ok;
}

bool Navigation::hasMesh() const { return impl_->mesh != nullptr; }

bool Navigation::ensureMesh() {
  if (impl_->dirty) rebuild();
  return hasMesh();
}

bool Navigation::SamplePosition(Vector3 point, Vector3& hit, float maxDistance) {
  if (!ensureMesh() || !(maxDistance > 0)) return false;
  float ext[3] = {maxDistance, maxDistance, maxDistance};
  Vector3 p;
  if (!impl_->nearest(point, ext, p) || Vector3::Distance(p, point) > maxDistance) return false;
  hit = p;
  return true;
}

int Navigation::polygonCount() const {
  if (!impl_->mesh) return 0;
  const dtNavMesh* cm = impl_->mesh.get();
  int n = 0;
  for (int i = 0; i < cm->getMaxTiles(); ++i)
    if (const dtMeshTile* t = cm->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

void Navigation::beforeUpdate(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0.0f)) return;  // frozen: nothing walks
  bool any = false;
  for (const AgentRec& r : m.agents) any = any || r.crowd >= 0;
  if (!any) return;
  auto t0 = Clock::now();
  if (m.dirty) rebuild();
  if (m.crowd) m.update(dt);
  stats_.updateUsTotal += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  ++stats_.updates;
}

void Navigation::onSceneLoaded(Scene&, LoadSceneMode) { impl_->dirty = true; }

void Navigation::onDestroyObject(GameObject* go) {
  if (impl_->dirty || !impl_->mesh) return;
  for (BoxCollider* c : go->GetComponents<BoxCollider>())
    if (c->walkable) impl_->dirty = true;
}

// -------------------------------------------------------------------------------------------
// NavMeshAgent

void NavMeshAgent::OnEnable() {
  Navigation& nav = Engine::current().system<Navigation>();
  Navigation::Impl& m = *nav.impl_;
  int i;
  if (!m.freeSlots.empty()) {
    i = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    i = int(m.agents.size());
    m.agents.emplace_back();
  }
  AgentRec& r = m.agents[size_t(i)];
  r = AgentRec{};
  r.owner = this;
  r.dest = transform()->position();
  r.lastWritten = r.dest;
  slot_.index = i;
}

void NavMeshAgent::OnDisable() {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  if (!nav) return;
  Navigation::Impl& m = *nav->impl_;
  if (AgentRec* r = m.rec(this)) {
    m.dropFromCrowd(*r);
    *r = AgentRec{};
    m.freeSlots.push_back(slot_.index);
  }
  slot_.index = -1;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  Navigation& nav = Engine::current().system<Navigation>();
  Navigation::Impl& m = *nav.impl_;
  AgentRec* r = m.rec(this);
  if (!r) {
    if (!slot_.warned)
      Log::error("NavMeshAgent '" + gameObject()->name + "': SetDestination on an agent that is not active");
    slot_.warned = true;
    return false;
  }
  slot_.warned = false;
  if (!nav.ensureMesh()) {
    m.fail(r, "NavMeshAgent '" + gameObject()->name + "': no navigation mesh");
    return false;
  }
  Vector3 dest;
  dtPolyRef ref = m.nearest(target, kSnapExtents, dest);
  if (!ref) {
    m.fail(r, "NavMeshAgent '" + gameObject()->name + "': destination " + fmt(target) + " is off the navigation mesh");
    return false;
  }
  Vector3 here = transform()->position();
  bool moved = (here - r->lastWritten).sqrMagnitude() > kMovedEpsilon * kMovedEpsilon;
  if (r->crowd >= 0 && !moved) {
    // The same destination again (bots ask every frame) keeps the path it has, unless that
    // path could not be found.
    bool failed = m.crowd->getAgent(r->crowd)->targetState == DT_CROWDAGENT_TARGET_FAILED;
    if ((dest - r->dest).sqrMagnitude() < 1e-8f && !failed) return true;
    float dp[3];
    fromVec(dest, dp);
    dtCrowdAgent* ag = m.crowd->getEditableAgent(r->crowd);
    // A destination that crept a little (a chased runner) drags the end of the path along the
    // surface instead of planning anew every frame.
    if (!r->arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        (dest - r->dest).sqrMagnitude() < kNudge * kNudge && ag->corridor.moveTargetPosition(dp, m.query.get(), &m.filter) &&
        dtVdist(ag->corridor.getTarget(), dp) < 1e-3f) {
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
    } else {
      m.crowd->requestMoveTarget(r->crowd, ref, dp);
    }
    r->arrived = false;
    r->remFrame = -1;
  } else if (!m.place(*r, ref, dest)) {
    return false;
  }
  r->hasDest = true;
  r->dest = dest;
  r->failing = false;
  return true;
}

void NavMeshAgent::ResetPath() {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  if (!nav) return;
  if (AgentRec* r = nav->impl_->rec(this)) nav->impl_->dropFromCrowd(*r);
}

bool NavMeshAgent::Warp(Vector3 position) {
  Navigation& nav = Engine::current().system<Navigation>();
  Navigation::Impl& m = *nav.impl_;
  AgentRec* r = m.rec(this);
  if (!r) {
    if (!slot_.warned) Log::error("NavMeshAgent '" + gameObject()->name + "': Warp on an agent that is not active");
    slot_.warned = true;
    return false;
  }
  slot_.warned = false;
  Vector3 p;
  if (!nav.ensureMesh() || !m.nearest(position, kSnapExtents, p)) {
    m.fail(r, "NavMeshAgent '" + gameObject()->name + "': warp target " + fmt(position) +
                  " is off the navigation mesh");
    return false;
  }
  m.dropFromCrowd(*r);
  transform()->setPosition(p);
  r->lastWritten = transform()->position();
  r->failing = false;
  return true;
}

Vector3 NavMeshAgent::destination() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  return r && r->hasDest ? r->dest : transform()->position();
}

bool NavMeshAgent::isOnNavMesh() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  if (!r || !nav->ensureMesh()) return false;
  if (r->crowd >= 0) return true;
  Vector3 p;
  return nav->impl_->nearest(transform()->position(), kOnMeshExtents, p) != 0;
}

Vector3 NavMeshAgent::velocity() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  if (!r || r->crowd < 0 || r->arrived) return {};
  return toVec(nav->impl_->crowd->getAgent(r->crowd)->vel);
}

float NavMeshAgent::remainingDistance() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  return r ? nav->impl_->remaining(*r) : 0.0f;
}

bool NavMeshAgent::pathPending() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  if (!r || r->crowd < 0 || r->arrived) return false;
  unsigned char s = nav->impl_->crowd->getAgent(r->crowd)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
  Navigation* nav = Engine::current().findSystem<Navigation>();
  AgentRec* r = nav ? nav->impl_->rec(this) : nullptr;
  if (!r || r->crowd < 0) return false;
  return r->arrived || nav->impl_->crowd->getAgent(r->crowd)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// -------------------------------------------------------------------------------------------
// NavMeshObstacle

NavBox NavMeshObstacle::worldBox() const {
  const Transform* t = transform();
  Vector3 s = t->lossyScale();
  NavBox b;
  b.center = t->TransformPoint(center);
  b.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  b.rotation = t->rotation();
  return b;
}

void Navigation::obstacleSwitched(NavMeshObstacle* ob, bool on) {
  Impl& m = *impl_;
  if (!m.mesh) return;  // the next build reads the switch
  for (Patch& p : m.patches) {
    if (p.obstacle.get() != ob) continue;
    if (p.blocked != on) {
      m.applyPatch(p, on);
      m.replan = true;
    }
    return;
  }
  // An obstacle the mesh has no patch for yet: cut it at the next build.
  if (on) m.dirty = true;
}

void NavMeshObstacle::OnEnable() {
  if (Navigation* nav = Engine::current().findSystem<Navigation>()) nav->obstacleSwitched(this, true);
}
void NavMeshObstacle::OnDisable() {
  if (Navigation* nav = Engine::current().findSystem<Navigation>()) nav->obstacleSwitched(this, false);
}

}  // namespace flurry
