#pragma once
// Navigation: a walkable mesh built from the level's ground, agents that walk it, and obstacles
// they route around. Recast builds the mesh and Detour's crowd steers the agents behind this
// header (navigation_detour.cpp); game code never sees either.
//
// The mesh. Built from the enabled walkable box colliders of every loaded scene (their world
// pose: centre, size times the world scale, rotation) and from every NavMeshObstacle, on first
// use (the first destination or query), again at the first use after any scene load, and on
// Navigation::rebuild(); ground that is destroyed makes it stale too. A collider or obstacle
// that moves or grows later is not seen until a rebuild.
//
// Agents. An agent with a path moves its transform along the path once per frame, before
// Update, by the scaled frame time (nothing moves at time scale 0). Its transform's y follows
// the mesh surface (the racer's feet) and it turns to face the way it walks. An agent without
// a path leaves its transform alone, so code may glide or tween the object freely; a new
// destination starts from wherever the transform is then (the nearest point on the mesh), and
// so does a path whose transform was moved by code while it walked. Agents part when they meet
// and never overlap, but do not steer round each other ahead of time.
//
// Obstacles. Each obstacle's box (grown by the agent radius) is cut out of the mesh as its own
// patch when the mesh is built; enabling or disabling the component only switches that patch
// off or on for path finding, and agents with a path plan again. Agents never plan through an
// enabled obstacle and walk straight through a disabled one.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace flurry {

class NavMeshAgent;
class NavMeshObstacle;

/// A box in world space, as the mesh builder takes it.
struct NavBox {
  /// Centre in world units.
  Vector3 center{};
  /// Half edge lengths along the box's own axes, in world units.
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  /// Orientation of the box's axes.
  Quaternion rotation{};
};

/// An obstacle box and the component that switches it (null: a fixed box that is always on).
struct NavObstacleBox {
  /// The obstacle's box as it stands (not yet grown by the radius).
  NavBox box;
  /// The switch of the patch; read at build time and on every enable / disable after.
  NavMeshObstacle* obstacle = nullptr;
};

/// Everything one build of the mesh reads.
struct NavBuildInput {
  /// Walkable ground boxes: their tops (up to the slope limit) become the mesh.
  std::vector<NavBox> ground;
  /// Patches cut out of the mesh that can be switched off for path finding.
  std::vector<NavObstacleBox> obstacles;
};

/// How the mesh is shaped for the racers that walk it. World units and degrees.
struct NavBuildSettings {
  /// Clearance kept from the mesh's edges (the racer's radius).
  float agentRadius = 0.4f;
  /// Headroom a spot needs to be walkable.
  float agentHeight = 1.8f;
  /// Highest step walked up without a ramp (a staircase step).
  float agentClimb = 0.4f;
  /// Steepest walkable ground, in degrees.
  float maxSlope = 45.0f;
  /// Horizontal cell size: small enough that a 1-unit lane keeps a walkable middle once the
  /// radius is taken off both sides.
  float cellSize = 0.1f;
  /// Vertical cell size.
  float cellHeight = 0.05f;
};

/// What the navigation has spent so far (wall-clock time).
struct NavStats {
  /// Meshes built so far.
  int builds = 0;
  /// Milliseconds the last build took.
  double lastBuildMs = 0.0;
  /// Per-frame updates that moved agents.
  long updates = 0;
  /// Microseconds those updates took in all.
  double updateUsTotal = 0.0;
  /// Mean microseconds per update (0 before the first).
  double meanUpdateUs() const { return updates > 0 ? updateUsTotal / double(updates) : 0.0; }
};

/// The engine system that owns the mesh, the crowd of agents and the obstacle patches.
/// Reach it with `Engine::current().system<Navigation>()`.
class Navigation final : public EngineSystem {
 public:
  /// An empty navigation; the mesh comes at the first use.
  Navigation();
  ~Navigation() override;

  /// Shape of the next build (a change takes effect at the next build).
  NavBuildSettings settings;

  /// The build input from the loaded scenes: enabled walkable box colliders on active objects
  /// and every obstacle component (enabled or not).
  NavBuildInput collect() const;
  /// Builds the mesh from `input`, replacing the current one. Agents that had a path keep
  /// their destination and plan again from where they stand. False (one log line, no mesh)
  /// when the input has no walkable ground.
  bool build(const NavBuildInput& input);
  /// Builds the mesh from the loaded scenes now.
  bool rebuild() { return build(collect()); }
  /// True once a mesh exists (built on demand: ask through ensureMesh or any query).
  bool hasMesh() const;
  /// Builds from the loaded scenes when there is no mesh yet or a scene load made it stale.
  /// Returns hasMesh().
  bool ensureMesh();
  /// Nearest point of the mesh within `maxDistance` of `point` (enabled obstacles excluded).
  bool SamplePosition(Vector3 point, Vector3& hit, float maxDistance);
  /// Polygons of the current mesh (0 without one).
  int polygonCount() const;
  /// Timings so far.
  const NavStats& stats() const { return stats_; }

  /// Moves the agents by `dt` seconds of scaled time (none at time scale 0).
  void beforeUpdate(float dt) override;
  /// Any load makes the mesh stale; it is rebuilt at its next use.
  void onSceneLoaded(Scene& scene, LoadSceneMode mode) override;
  /// So does freeing walkable ground (a scene unloaded, a piece destroyed).
  void onDestroyObject(GameObject* go) override;

  /// The Recast / Detour side, in navigation_detour.cpp.
  struct Impl;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  void obstacleSwitched(NavMeshObstacle* ob, bool on);
  std::unique_ptr<Impl> impl_;
  NavStats stats_;
};

namespace detail {
/// Per-component bookkeeping of the navigation that a copy (Instantiate) must not share.
struct NavSlot {
  int index = -1;
  bool warned = false;  // a call on the inactive agent was logged
  NavSlot() = default;
  NavSlot(const NavSlot&) {}
  NavSlot& operator=(const NavSlot&) { return *this; }
};
}  // namespace detail

/// Walks its object over the mesh to a destination, steering around other agents.
class NavMeshAgent final : public Component {
 public:
  /// Top speed in units per second.
  float speed = 3.5f;
  /// Units per second squared, to speed up and to brake.
  float acceleration = 8.0f;
  /// Turning rate towards the direction of travel, in degrees per second.
  float angularSpeed = 120.0f;
  /// The agent stops once its remaining path is this short (units).
  float stoppingDistance = 0.0f;
  /// Radius used to keep clear of other agents (units).
  float radius = 0.4f;
  /// Height, for other agents' avoidance (units).
  float height = 1.8f;
  /// Holds the agent where it is while keeping its path; clear it to walk on.
  bool isStopped = false;
  /// When false the agent walks but leaves its transform's rotation to the game.
  bool updateRotation = true;

  /// Plans a path to the nearest mesh point of `target`, starting from where the transform is
  /// now. False (one log line) when the agent is disabled or inactive, there is no mesh, or
  /// `target` or the agent is too far from the mesh; the agent then has no path.
  bool SetDestination(Vector3 target);
  /// Drops the path; the agent stops at once and leaves its transform alone from then on.
  void ResetPath();
  /// Moves the agent and its transform to the nearest mesh point of `position`, without a
  /// path. False (one log line) when that is too far from the mesh.
  bool Warp(Vector3 position);

  /// The destination on the mesh of the current or last path (the transform's position before
  /// any).
  Vector3 destination() const;
  /// True while the agent is enabled on an active object and stands on (or right above) the mesh.
  bool isOnNavMesh() const;
  /// World units per second (zero without a path).
  Vector3 velocity() const;
  /// Units still to walk along the path (past the next four corners counted as straight on to
  /// the end); the straight distance to the destination while the path is being planned; 0
  /// without a path.
  float remainingDistance() const;
  /// True from SetDestination until the path is planned.
  bool pathPending() const;
  /// True while the agent has a planned path (also once it has arrived, until ResetPath).
  bool hasPath() const;

  /// Joins the navigation (no path yet).
  void OnEnable() override;
  /// Leaves the navigation; the path is dropped.
  void OnDisable() override;

 private:
  friend class Navigation;
  friend struct Navigation::Impl;
  detail::NavSlot slot_;
};

/// A box that agents route around while the component is enabled and walk through while it
/// is disabled. Its pose is read when the mesh is built.
class NavMeshObstacle final : public Component {
 public:
  /// Centre of the box in the object's local space.
  Vector3 center{};
  /// Full edge lengths in local units (scaled by the object's world scale).
  Vector3 size{1, 1, 1};

  /// The box in world space as it stands now.
  NavBox worldBox() const;

  /// Closes the patch to path finding; agents with a path plan again.
  void OnEnable() override;
  /// Opens the patch again; agents with a path plan again.
  void OnDisable() override;

 private:
  friend class Navigation;
  friend struct Navigation::Impl;
};

}  // namespace flurry
