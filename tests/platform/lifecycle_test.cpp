/*
 * Checks the order in which the engine calls component hooks, and how objects, scenes and systems
 * come and go. Probe writes each of its hooks to a shared log, and the tests empty the log with
 * take() after a step and compare it with the exact expected sequence. Scene loads and Destroy
 * only queue work, which a flush or the next frame carries out, so many checks are made on both
 * sides of that point. Frame length matters too: 0.02 seconds contains a physics step, 0.001
 * seconds does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"

using namespace flurry;

namespace {
// Shared by all probes and longer-lived than the engine in a test, so tests that compare its
// contents clear it first.
std::vector<std::string> gLog;

struct Probe : Component {
  std::string id;
  bool spawnOnUpdate = false;
  void Awake() override { gLog.push_back(id + ".Awake"); }
  void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
  void Start() override { gLog.push_back(id + ".Start"); }
  void FixedUpdate() override { gLog.push_back(id + ".FixedUpdate"); }
  void Update() override {
    gLog.push_back(id + ".Update");
    // The flag is cleared before the new object is made, so only one late probe ever appears. Its
    // own flag stays false, so it makes no further ones.
    if (spawnOnUpdate) {
      spawnOnUpdate = false;
      auto* p = GameObject::create("late")->AddComponent<Probe>();
      p->id = "late";  // Awake already ran with an empty id: AddComponent wakes at once
    }
  }
  void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
  void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Returns the log and empties it, so the next check sees only the hooks called since this one.
std::vector<std::string> take() {
  auto v = gLog;
  gLog.clear();
  return v;
}
}  // namespace

TEST(Lifecycle, BuilderObjectsWakeAfterFieldsAreSetAndStartBeforeFirstUpdate) {
  Engine e;
  // The ids are set after AddComponent, yet the log expects them in Awake. Inside a scene builder
  // waking is therefore put off until the builder is done, unlike AddComponent outside it, which
  // wakes at once.
  SceneManager::registerScene("LifeA", [](Scene&) {
    auto* parent = GameObject::create("parent");
    auto* a = parent->AddComponent<Probe>();
    a->id = "a";
    auto* b = GameObject::create("child", parent->transform())->AddComponent<Probe>();
    b->id = "b";
  });
  gLog.clear();
  ASSERT_TRUE(SceneManager::LoadScene("LifeA"));
  // LoadScene only queues the scene; the flush builds it and wakes its objects without running a
  // frame. That lets Awake and OnEnable be checked apart from Start. The parent's component gets
  // both calls before the child's gets any.
  e.flushSceneLoads();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  // A 1/50 s frame holds exactly one physics step.
  e.frame(0.02f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, ComponentCreatedMidFrameStartsNextFrame) {
  Engine e;
  gLog.clear();
  e.createScene("Yard");
  auto* a = GameObject::create("a")->AddComponent<Probe>();
  a->id = "a";
  a->spawnOnUpdate = true;
  e.frame(0.001f);  // no physics step in so short a frame
  // The probe made during Update wakes within the same frame but gets no Start, Update or
  // LateUpdate in it. In the next frame its Start comes before any Update, including that of the
  // older probe.
  auto first = take();
  // AddComponent wakes at once, before the caller can set fields: the ids are still empty.
  EXPECT_EQ(first, (std::vector<std::string>{".Awake", ".OnEnable", "a.Start", "a.Update", ".Awake", ".OnEnable",
                                              "a.LateUpdate"}));
  e.frame(0.001f);
  EXPECT_EQ(take(), (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationAndDeactivationDisables) {
  Engine e;
  gLog.clear();
  e.createScene("Yard");
  auto* go = GameObject::create("go");
  go->SetActive(false);
  // A component added to an inactive object is not woken, so its id can be set before the first
  // Awake.
  auto* p = go->AddComponent<Probe>();
  p->id = "p";
  EXPECT_TRUE(take().empty());
  go->SetActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnDisable"}));
  // This frame is long enough for a physics step, so an empty log also rules out FixedUpdate.
  e.frame(0.02f);
  EXPECT_TRUE(take().empty()) << "an inactive object gets no Start or updates";
  go->SetActive(true);
  e.frame(0.001f);
  // Awake ran on the first activation and is not repeated. Start has not run yet, because no frame
  // passed while the object was active, so it comes now, ahead of the first Update.
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredAndHandlesReadNull) {
  Engine e;
  gLog.clear();
  e.createScene("Yard");
  auto* parent = GameObject::create("parent");
  auto* child = GameObject::create("child", parent->transform());
  auto* p = child->AddComponent<Probe>();
  p->id = "c";
  Ref<GameObject> parentRef(parent);
  Ref<Probe> probeRef(p);
  take();
  // Only the parent is destroyed; the child and its probe must go with it. The handles stay valid
  // until the end of the frame and then read null, so code may hold a Ref across frames but not a
  // raw pointer.
  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_TRUE(take().empty());
  e.frame(0.001f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  auto log = take();
  // It still got this frame's Start/Update, then the farewells.
  ASSERT_GE(log.size(), 2u);
  // Only the last two entries are compared: OnDisable must come before OnDestroy, and nothing may
  // follow them.
  EXPECT_EQ(log[log.size() - 2], "c.OnDisable");
  EXPECT_EQ(log.back(), "c.OnDestroy");
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

// A scene opened between a Destroy and the end of the frame frees the queued objects with the old
// scene; the deferred destroy must then find nothing left to do.
TEST(Lifecycle, ObjectsQueuedForDestroyAndFreedByASceneChangeAreSkipped) {
  Engine e;
  SceneManager::registerScene("LifeNext", [](Scene&) { GameObject::create("next"); });
  e.createScene("Old");
  auto* g = GameObject::create("old");
  auto* c = g->AddComponent<Probe>();
  // Queues a single component and a whole object, so both kinds of pending destroy meet the scene
  // change. The old scene is freed by the flush, and the frame after it then works through the
  // queue.
  Destroy(c);
  Destroy(GameObject::create("alsoOld"));
  ASSERT_TRUE(SceneManager::LoadScene("LifeNext"));
  e.flushSceneLoads();
  e.frame(0.01f);
  EXPECT_NE(GameObject::Find("next"), nullptr);
  EXPECT_EQ(GameObject::Find("old"), nullptr);
}

namespace {
struct Holder : Component {
  Ref<Transform> inside;   // points into the copied tree
  Ref<GameObject> outside; // points outside: stays
  int hp = 3;
};
}  // namespace

TEST(Lifecycle, InstantiateCopiesTreeFieldsAndRepointsInnerHandles) {
  Engine e;
  e.createScene("Yard");
  auto* world = GameObject::create("world");
  auto* tpl = GameObject::create("enemy");
  auto* hand = GameObject::create("hand", tpl->transform());
  hand->transform()->localPosition = {1, 2, 3};
  auto* h = tpl->AddComponent<Holder>();
  h->inside = hand->transform();
  h->outside = world;
  h->hp = 7;
  // The copy is placed at x = 10, and its hand keeps the local offset of 1, so the hand's world x
  // is 11. The copied handle must lead to the copy's own child; if it still pointed at the
  // template, moving one would affect the other.
  GameObject* copy = Instantiate(tpl, Vector3{10, 0, 0}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->hp, 7);
  ASSERT_TRUE(ch->inside);
  EXPECT_NE(ch->inside.get(), hand->transform());
  EXPECT_EQ(ch->inside.get(), copy->transform()->GetChild(0));
  EXPECT_EQ(ch->outside.get(), world);
  EXPECT_FLOAT_EQ(copy->transform()->GetChild(0)->position().x, 11.0f);
}

TEST(Lifecycle, AdditiveLoadAndKeptObjects) {
  Engine e;
  SceneManager::registerScene("Menu", [](Scene&) { GameObject::create("menuThing"); });
  SceneManager::registerScene("Level", [](Scene&) { GameObject::create("levelThing"); });
  // Gives the scenes their numbers: Menu is 0 and Level is 1, so the additive load by number below
  // opens Level.
  SceneManager::setBuildList({"Menu", "Level"});
  SceneManager::LoadScene("Menu");
  e.frame(0.001f);
  auto* keeper = GameObject::create("audio");
  SceneManager::DontDestroyOnLoad(keeper);
  SceneManager::LoadScene(1, LoadSceneMode::Additive);
  e.frame(0.001f);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu") << "an additive load leaves the active scene";
  EXPECT_NE(GameObject::Find("levelThing"), nullptr);
  Ref<GameObject> level(GameObject::Find("levelThing"));
  // A load without a mode replaces all open scenes. The level's object is freed and its handle
  // reads null, while the kept object survives and a new menu object is built.
  SceneManager::LoadScene("Menu");
  e.frame(0.001f);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(level);
  EXPECT_NE(GameObject::Find("audio"), nullptr) << "kept across a single load";
  EXPECT_NE(GameObject::Find("menuThing"), nullptr);
  EXPECT_FALSE(SceneManager::LoadScene(7)) << "outside the build list";
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

namespace {
struct LateSystem : EngineSystem {
  int calls = 0;
  void afterLateUpdate(float) override { ++calls; }
};
// Makes many systems from inside its own hook, as a first particle burst inside a contact
// notice would; the walk over the system list must not see it change.
struct SpawningSystem : EngineSystem {
  void afterLateUpdate(float) override { Engine::current().system<LateSystem>(); }
};
}  // namespace

TEST(Lifecycle, SystemMadeInsideAHookJoinsAfterTheWalk) {
  Engine e;
  e.createScene("T");
  e.system<SpawningSystem>();
  // The new system is created while the list is being walked for this very hook. It can be found
  // straight away, but its count stays 0 until the second frame calls the hook on it once.
  e.frame(0.01f);
  ASSERT_NE(e.findSystem<LateSystem>(), nullptr) << "it exists at once";
  EXPECT_EQ(e.findSystem<LateSystem>()->calls, 0) << "and is walked from the next hook on";
  e.frame(0.01f);
  EXPECT_EQ(e.findSystem<LateSystem>()->calls, 1);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentTakesTheObjectOffline) {
  Engine e;
  e.createScene("T");
  auto* shelf = GameObject::create("shelf");
  shelf->SetActive(false);
  auto* box = GameObject::create("box");
  auto* p = box->AddComponent<Probe>();
  p->id = "p";
  gLog.clear();
  // Changing the parent alone is enough to disable the component. The box keeps its own active
  // flag, so moving it back to the root enables it again with OnEnable only, without a second
  // Awake.
  box->transform()->SetParent(shelf->transform());
  EXPECT_FALSE(box->activeInHierarchy());
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnDisable"}));
  box->transform()->SetParent(nullptr);
  EXPECT_TRUE(box->activeInHierarchy());
  EXPECT_EQ(take(), (std::vector<std::string>{"p.OnEnable"}));
}

// The engine asked for is the one made last; with none made, asking is a mistake in the caller,
// which stops a test build right there instead of quietly making an engine nobody frees.
TEST(LifecycleDeathTest, CurrentIsTheLatestEngineAndNoneIsAnError) {
  // Needs every earlier test to have freed its engine; a leftover one would make the rest of this
  // test meaningless, so the check is fatal.
  ASSERT_FALSE(Engine::hasCurrent());
  {
    Engine outer;
    {
      Engine inner;
      EXPECT_EQ(&Engine::current(), &inner);
    }
    // Destroying the inner engine makes the outer one current again, so engines can be nested as
    // long as they end in reverse order.
    EXPECT_EQ(&Engine::current(), &outer);
  }
  EXPECT_FALSE(Engine::hasCurrent());
  // gtest runs the statement in a child process, so the abort does not end the test run, and it
  // looks for the given text in that process's error output.
  EXPECT_DEATH(Engine::current(), "no engine current");
}
