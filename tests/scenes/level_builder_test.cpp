/*
 * Follows a level from its file to a course that can be walked. Parsed files are checked against
 * the design sizes and, when broken, against the single error line they must log; built layouts
 * are checked for the child order, tags and references that the race code relies on. Later tests
 * run the engine on a built layout: a ball sweeps up snow, a racer touches a ramp's filler, and a
 * nav mesh agent walks to the finish. Error counts are compared as before and after, since the log
 * keeps counting through a test.
 */
#include "scenes/level_builder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <string>
#include <vector>

#include "flow/level_complete_anim.h"
#include "flow/level_complete_anim1.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/trail.h"
#include "race/ball_trigger.h"
#include "race/eliminater.h"
#include "race/finishtrigger.h"
#include "race/lift_manager.h"
#include "race/stairs.h"
#include "scenes/level_file.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"

using namespace flurry;

namespace {

struct LevelBuild : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::setQuiet(true);
    e.createScene("Level");
  }
  void TearDown() override { Log::setQuiet(false); }

  // Gathers main levels, tutorial, boss and hurdles files from the shipped catalogue, so a file
  // added to one of those lists is checked without a change here.
  static std::vector<std::string> everyFile() {
    const auto& cat = LevelsNumberManager::shipped();
    std::vector<std::string> all = cat.levelFiles;
    all.push_back(cat.tutorialFile);
    all.insert(all.end(), cat.bossFiles.begin(), cat.bossFiles.end());
    all.insert(all.end(), cat.hurdlesFiles.begin(), cat.hurdlesFiles.end());
    return all;
  }
  // A file that fails to read is reported with the logged reason but does not stop the test: the
  // caller gets a default setup and goes on to its next file.
  static LevelSetup load(const std::string& file) {
    auto s = readLevelFile(LevelsNumberManager::levelsDir() + "/" + file);
    EXPECT_TRUE(s.has_value()) << file << ": " << Log::last(LogLevel::Error);
    return s ? *s : LevelSetup{};
  }
  // Searches depth first and tests the starting transform itself before its children, so the first
  // match in child order wins. Gives null when nothing below carries the tag.
  static Transform* findTagged(Transform* t, const std::string& tag) {
    if (t->gameObject()->CompareTag(tag)) return t;
    for (Transform* c : t->children())
      if (Transform* f = findTagged(c, tag)) return f;
    return nullptr;
  }
};

TEST_F(LevelBuild, CatalogueAndEveryAuthoredFileLoadAndMatchTheDesignSizes) {
  const auto& cat = LevelsNumberManager::shipped();
  ASSERT_GE(cat.sceneCount(), 10);
  ASSERT_EQ(cat.bossFiles.size(), 2u);
  ASSERT_EQ(cat.hurdlesFiles.size(), 6u);
  int before = Log::errorCount();
  for (const std::string& f : everyFile()) {
    LevelSetup s = load(f);
    for (const StageSetup& st : s.stages) {
      // Snow is measured as ground area, the tile count times the area of one tile, so the limits
      // below hold whatever shape the stage has.
      const float snow = float(st.cols * st.rows) * LevelBuilder::kTile * LevelBuilder::kTile;
      EXPECT_GE(snow, 25.0f) << f;
      EXPECT_LE(snow, 100.0f) << f;
    }
  }
  EXPECT_EQ(Log::errorCount(), before);
  // Main levels: 2..4 stages, both gate kinds among them, never getting easier overall.
  bool sawStairs = false, sawRamps = false;
  // Starts at 0 so the first level passes the comparison below; from then on it holds the work of
  // the level before.
  float previousWork = 0;
  for (int i = 0; i < cat.sceneCount(); ++i) {
    LevelSetup s = load(cat.levelFiles[size_t(i)]);
    EXPECT_GE(s.stages.size(), 2u) << i;
    EXPECT_LE(s.stages.size(), 4u) << i;
    float work = 0;
    for (const StageSetup& st : s.stages) {
      sawStairs |= st.gate.type == 0;
      sawRamps |= st.gate.type == 1;
      // A rough measure of effort: one per tile and four per unit of gate length. A stage of 8 by
      // 8 tiles with a gate 6 long counts 64 + 24 = 88. Levels of equal work are accepted, only a
      // drop fails.
      work += float(st.cols * st.rows) + st.gate.length * 4.0f;
    }
    EXPECT_GE(work, previousWork) << "level " << i + 1 << " is easier than the one before";
    previousWork = work;
  }
  EXPECT_TRUE(sawStairs && sawRamps);
  EXPECT_EQ(load(cat.tutorialFile).stages.size(), 1u);
}

TEST_F(LevelBuild, BuiltTreeHasTheShapeTheRaceWalks) {
  LevelSetup s = load("level_05.json");
  GameObject* root = LevelBuilder::build(s, "Layout");
  auto* lb = root->GetComponent<LevelBehaiour>();
  ASSERT_NE(lb, nullptr);
  ASSERT_EQ(lb->tilesManager.size(), s.stages.size());
  ASSERT_EQ(lb->eliminaters.size(), s.stages.size());
  ASSERT_TRUE(lb->startPoint);
  ASSERT_EQ(lb->startPoint->startPositions.size(), 4u);
  ASSERT_TRUE(lb->levelCompleteAnim);
  for (std::size_t k = 0; k < s.stages.size(); ++k) {
    SCOPED_TRACE("stage " + std::to_string(k));
    ColorPlacer* tiles = lb->tilesManager[k];
    ASSERT_EQ(int(tiles->tiles.size()), s.stages[k].cols * s.stages[k].rows);
    // The order of the two colliders matters, as they are told apart by index: the solid one that
    // is walked on and marked as snow comes first, the trigger second.
    for (auto& t : tiles->tiles) {
      ASSERT_EQ(t->gameObject()->tag, "cude");
      auto cols = t->gameObject()->GetComponents<BoxCollider>();
      ASSERT_EQ(cols.size(), 2u);
      EXPECT_TRUE(!cols[0]->isTrigger && cols[0]->walkable && cols[0]->snow);
      EXPECT_TRUE(cols[1]->isTrigger);
    }
    Eliminater* gate = lb->eliminaters[k];
    EXPECT_EQ(gate->type, s.stages[k].gate.type);
    ASSERT_GE(gate->Stairs_.size(), 4u);
    for (int lane = 0; lane < 4; ++lane) {
      Stairs* st = gate->Stairs_[size_t(lane)];
      // Both looks are built on each lane whatever the gate's type, the staircase as child 0 and
      // the ramp as child 1. The gate's type only decides which of them is active, so the
      // staircase's steps can be measured on a ramp gate too.
      Transform* looks = st->transform()->child(0);
      ASSERT_EQ(st->stairs.get(), looks->child(0));
      ASSERT_EQ(st->fillers.get(), looks->child(1));
      // The ramp body sits under the ramp look and starts empty.
      ASSERT_TRUE(st->fillerScalerParent->IsChildOf(st->fillers));
      // The z scale of this transform is the ramp's fill, 0 for empty and 1 for full. Spending
      // snow grows it, so these gates must be built at 0.
      EXPECT_EQ(st->fillerScalerParent->localScale.z, 0.0f);
      ASSERT_TRUE(st->FillerCollider);
      EXPECT_EQ(st->FillerCollider->tag(), "SnowFiller");
      // The filler hangs two levels below the scaled transform, which is why it travels along the
      // ramp as the fill grows.
      EXPECT_EQ(st->FillerCollider->transform()->parent()->parent(), st->fillerScalerParent.get());
      // Staircase: child 1 holds the steps; markers as child 0; the top step is "nth".
      Transform* steps = st->stairs->child(1);
      ASSERT_GE(steps->childCount(), 2);
      Transform* last = steps->child(steps->childCount() - 1);
      EXPECT_EQ(last->gameObject()->tag, "nth");
      EXPECT_TRUE(last->IsChildOf(gate->transform()));
      // Heights are taken between the markers of the first and last step, not between the steps
      // themselves, so the climb from marker to marker must equal the rise the file asks for.
      Vector3 foot = steps->child(0)->child(0)->position(), top = last->child(0)->position();
      EXPECT_NEAR(top.y - foot.y, s.stages[k].gate.rise, 0.01f);
      const bool shown = s.stages[k].gate.type == 0;
      EXPECT_EQ(st->stairs->gameObject()->activeSelf(), shown);
      EXPECT_EQ(st->fillers->gameObject()->activeSelf(), !shown);
    }
    // The ride of stage 1 stands on every lane.
    if (k == 1)
      for (auto& st : gate->Stairs_) {
        EXPECT_TRUE(st->isEndRide);
        ASSERT_TRUE(st->rideManager);
        EXPECT_TRUE(st->rideManager->playerStopPos);
      }
  }
  // The ramp's filler moves out as the body grows.
  Stairs* st = lb->eliminaters[0]->Stairs_[1];
  // Going from fill 0 to 1 must carry the filler by about the gate's length along z and its rise
  // along y. The margins leave room for the filler's own offset from the ramp's end.
  Vector3 at0 = st->FillerCollider->transform()->position();
  st->fillerScalerParent->localScale.z = 1.0f;
  Vector3 at1 = st->FillerCollider->transform()->position();
  EXPECT_NEAR(at1.z - at0.z, s.stages[0].gate.length, 0.5f);
  EXPECT_NEAR(at1.y - at0.y, s.stages[0].gate.rise, 0.3f);

  EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("gate").size()), int(s.stages.size()));
  Transform* finish = findTagged(root->transform(), "Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->gameObject()->GetComponent<BoxCollider>()->isTrigger);
  // Bots set no phase after the last gate, so the end of every last climb or crossing (the top
  // step's marker, a full ramp's filler) must lie inside the Finish trigger.
  Vector3 mn, mx;
  finish->gameObject()->GetComponent<BoxCollider>()->bounds(mn, mx);
  // The comparison is strict on all three axes, so a point lying exactly on a face of the trigger
  // counts as outside.
  auto inside = [&](Vector3 p) { return p.x > mn.x && p.x < mx.x && p.y > mn.y && p.y < mx.y && p.z > mn.z && p.z < mx.z; };
  for (auto& lane : lb->eliminaters.back()->Stairs_) {
    Transform* steps = lane->stairs->child(1);
    EXPECT_TRUE(inside(steps->child(steps->childCount() - 1)->child(0)->position()));
    // The ramp has to be filled before its filler is tested, because the filler reaches the far
    // end only at fill 1. The staircase needs no such step, its top marker being fixed.
    lane->fillerScalerParent->localScale.z = 1.0f;
    EXPECT_TRUE(inside(lane->FillerCollider->transform()->position()));
  }
  LevelCompleteAnim* end = lb->levelCompleteAnim;
  ASSERT_TRUE(end->splinePath && end->playerEndPos);
  ASSERT_FALSE(end->splinePath->triggerGroups.empty());
  EXPECT_EQ(end->splinePath->triggerGroups[0].triggers.size(), 5u);
  EXPECT_EQ(end->particlesystem.size(), 5u);
  EXPECT_GT(end->splinePath->CalculateLength(), 10.0f);
  // The player's end position must lie beyond the finish, so the closing sequence carries on in
  // the direction of the race.
  EXPECT_GT(end->playerEndPos->transform()->position().z, finish->position().z);
}

TEST_F(LevelBuild, BossLayoutEndsAtTheGorilla) {
  GameObject* root = LevelBuilder::build(load("boss_1.json"), "Boss");
  auto* lb = root->GetComponent<LevelBehaiour>();
  EXPECT_FALSE(lb->levelCompleteAnim) << "a Boss layout has no main-race end";
  EXPECT_EQ(findTagged(root->transform(), "Finish"), nullptr);
  auto* anim = root->GetComponentInChildren<LevelCompleteAnim1>();
  ASSERT_NE(anim, nullptr);
  // Building the layout must be enough to set the static instance, and it must point at the
  // component in this very tree.
  EXPECT_EQ(LevelCompleteAnim1::instance.get(), anim);
  ASSERT_TRUE(anim->Gorilla_Monster && anim->splinePath && anim->playerEndPos);
  EXPECT_NE(anim->Gorilla_Monster->GetComponentInChildren<Ball_trigger>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<finishtrigger>(), nullptr);
}

// Every rule a file is checked against, one bad file each: refused with one error line that
// names the file and the field.
TEST_F(LevelBuild, BadFilesAreRefusedWithOneLineNamingFileAndField) {
  const std::string stage = R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}})";
  // Supplies a valid finish and end around the given stages. The extra text goes in just before
  // the closing brace and must start with a comma.
  auto doc = [&](const std::string& stages, const std::string& extra = "") {
    return R"({"stages": [)" + stages + R"(], "finish": {"length": 8}, "end": {"markers": 5, "length": 14})" + extra + "}";
  };
  // The gate under test goes into a second stage behind a good one, so its errors must be reported
  // under stages[1]. A parser that always named index 0 would fail here.
  auto withGate = [&](const std::string& gate) {
    return doc(stage + R"(, {"tiles": {"cols": 8, "rows": 8}, "gate": )" + gate + "}");
  };
  struct Case {
    const char* what;
    std::string text;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"stages\": [", "(document)"},
      {"not an object", "[1, 2]", "(document)"},
      {"missing stages", R"({"finish": {"length": 8}, "end": {"markers": 5, "length": 14}})", "stages"},
      {"too few stages", doc(""), "stages"},
      {"too many stages", doc(stage + "," + stage + "," + stage + "," + stage + "," + stage + "," + stage + "," + stage), "stages"},
      {"stage of wrong type", doc(stage + ", 7"), "stages[1]"},
      {"missing tiles", doc(R"({"gate": {"type": 1, "length": 6, "rise": 2.5}})"), "stages[0].tiles"},
      {"tile count of wrong type", doc(R"({"tiles": {"cols": "8", "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}})"),
       "stages[0].tiles.cols"},
      {"fractional tile count", doc(R"({"tiles": {"cols": 8.5, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}})"),
       "stages[0].tiles.cols"},
      {"too many rows", doc(R"({"tiles": {"cols": 8, "rows": 40}, "gate": {"type": 1, "length": 6, "rise": 2.5}})"),
       "stages[0].tiles.rows"},
      {"missing gate", doc(R"({"tiles": {"cols": 8, "rows": 8}})"), "stages[0].gate"},
      {"bad gate type", withGate(R"({"type": 2, "length": 6, "rise": 2.5})"), "stages[1].gate.type"},
      {"ramp too short", withGate(R"({"type": 1, "length": 4, "rise": 2.5})"), "stages[1].gate.length"},
      {"rise too high", withGate(R"({"type": 1, "length": 6, "rise": 3.5})"), "stages[1].gate.rise"},
      {"missing rise", withGate(R"({"type": 1, "length": 6})"), "stages[1].gate.rise"},
      {"overfull ramp", withGate(R"({"type": 1, "length": 6, "rise": 2.5, "fill": 1.5})"), "stages[1].gate.fill"},
      {"unknown ride", withGate(R"({"type": 1, "length": 6, "rise": 2.5, "ride": {"kind": "rocket"}})"),
       "stages[1].gate.ride.kind"},
      {"ride on a staircase", withGate(R"({"type": 0, "length": 6, "rise": 2.5, "ride": {"kind": "lift"}})"),
       "stages[1].gate.ride"},
      {"hazard off the stage",
       doc(R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}, "hazards": [{"kind": "roller", "x": 9, "z": 1}]})"),
       "stages[0].hazards[0].x"},
      {"power-up without its power",
       doc(R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}, "hazards": [{"kind": "powerup", "x": 0, "z": 4}]})"),
       "stages[0].hazards[0].power"},
      {"unknown power",
       doc(R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}, "hazards": [{"kind": "powerup", "x": 0, "z": 4, "power": "fly"}]})"),
       "stages[0].hazards[0].power"},
      {"a power on a hazard",
       doc(R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 6, "rise": 2.5}, "hazards": [{"kind": "roller", "x": 0, "z": 4, "power": "grow"}]})"),
       "stages[0].hazards[0].power"},
      {"three start points", doc(stage, R"(, "start": [[0, 1], [1, 1], [2, 1]])"), "start"},
      {"missing finish", R"({"stages": [)" + stage + R"(], "end": {"markers": 5, "length": 14}})", "finish"},
      {"too few markers", R"({"stages": [)" + stage + R"(], "finish": {"length": 8}, "end": {"markers": 1, "length": 14}})",
       "end.markers"},
      {"boss flag of wrong type", doc(stage, R"(, "boss": "yes")"), "boss"},
      {"bots of wrong type", doc(stage, R"(, "bots": 1)"), "bots"},
      {"bots at a standstill", doc(stage, R"(, "bots": {"pace": 0})"), "bots.pace"},
      {"a pace range backwards", doc(stage, R"(, "bots": {"pace": [1.2, 0.8]})"), "bots.pace[1]"},
      {"a pace range of one", doc(stage, R"(, "bots": {"pace": [1.0]})"), "bots.pace"},
      {"no tiles a trip", doc(stage, R"(, "bots": {"tiles": [0, 4]})"), "bots.tiles[0]"},
      {"a tile range backwards", doc(stage, R"(, "bots": {"tiles": [9, 4]})"), "bots.tiles[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One refusal must add exactly one error: neither silence nor a second line for the same file
    // is accepted.
    const int before = Log::errorCount();
    EXPECT_FALSE(parseLevelFile(c.text, "bad.json").has_value());
    EXPECT_EQ(Log::errorCount(), before + 1);
    const std::string line = Log::last(LogLevel::Error);
    EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
    // The colons on both sides pin the whole path. Without the closing one, a case expecting
    // "stages" would also accept a message about "stages[1].gate.type".
    EXPECT_NE(line.find(std::string(": ") + c.field + ": "), std::string::npos) << line;
  }
  // The good base passes, so each case above fails for its own reason only.
  EXPECT_TRUE(parseLevelFile(doc(stage), "good.json").has_value());
  // A pair gives the two ends of a range, and a single number, as in the pace of 0.8 below, fills
  // both ends with the same value.
  auto paced = parseLevelFile(doc(stage, R"(, "bots": {"pace": [0.6, 0.9], "tiles": [3, 16]})"), "good.json");
  ASSERT_TRUE(paced.has_value());
  EXPECT_FLOAT_EQ(paced->botPaceFrom, 0.6f);
  EXPECT_FLOAT_EQ(paced->botPaceTo, 0.9f);
  EXPECT_EQ(paced->botTilesFrom, 3);
  EXPECT_EQ(paced->botTilesTo, 16);
  auto one = parseLevelFile(doc(stage, R"(, "bots": {"pace": 0.8})"), "good.json");
  ASSERT_TRUE(one.has_value());
  EXPECT_FLOAT_EQ(one->botPaceFrom, 0.8f);
  EXPECT_FLOAT_EQ(one->botPaceTo, 0.8f);
  EXPECT_TRUE(parseLevelFile(withGate(R"({"type": 1, "length": 6, "rise": 2.5, "ride": {"kind": "lift", "lanes": "all"}})"),
                             "good.json").has_value());
}

// A limit is the float the field is kept as, so a value written as the limit passes; a refused
// value is reported as the file wrote it.
TEST_F(LevelBuild, NumbersAtTheirLimitsPassAndRefusedOnesReadAsWritten) {
  // COLS and LEN are placeholders that doc replaces. They are in capitals so that find cannot hit
  // the keys "cols" and "length", and the 4 and 3 passed to replace are the lengths of the
  // placeholders.
  const std::string stage = R"({"tiles": {"cols": COLS, "rows": 8}, "gate": {"type": 1, "length": LEN, "rise": 2.5}})";
  auto doc = [&](const std::string& cols, const std::string& len, const std::string& z) {
    std::string st = stage;
    st.replace(st.find("COLS"), 4, cols);
    st.replace(st.find("LEN"), 3, len);
    return R"({"stages": [)" + st + R"(], "start": [[0, )" + z + R"(], [1, 1], [-1, 1], [2, 1]], "finish": {"length": 8}, "end": {"markers": 5, "length": 14}})";
  };
  // As a double, 0.3 is a little less than the float 0.3, which is about 0.300000012, so comparing
  // the parsed double with the float limit would refuse a file that writes the limit itself. The
  // large counts guard the narrowing to int: 4294967304 is 2^32 + 8 and would become a valid 8 if
  // it were cut to 32 bits before the range check. Likewise 1e300 does not fit a float but must be
  // reported as written.
  struct Case {
    std::string text;
    const char* refusal;  // "" when it must pass
  } cases[] = {
      {doc("8", "6", "0.3"), ""},
      {doc("12", "10", "2.2"), ""},
      {doc("8", "6", "0.29"), "start[0][1]: out of range: 0.29, expected 0.3..2.2"},
      {doc("8", "6", "2.2001"), "start[0][1]: out of range: 2.2001, expected 0.3..2.2"},
      {doc("8", "1e300", "1"), "stages[0].gate.length: out of range: 1e+300, expected 6..10"},
      {doc("18446744073709551615", "6", "1"), "stages[0].tiles.cols: out of range: 18446744073709551615, expected 8..12"},
      {doc("-9223372036854775808", "6", "1"), "stages[0].tiles.cols: out of range: -9223372036854775808, expected 8..12"},
      {doc("4294967304", "6", "1"), "stages[0].tiles.cols: out of range: 4294967304, expected 8..12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = Log::errorCount();
    const bool ok = parseLevelFile(c.text, "edge.json").has_value();
    EXPECT_EQ(ok, !*c.refusal);
    // An accepted document must log no error at all, and a refused one exactly one.
    EXPECT_EQ(Log::errorCount(), before + (ok ? 0 : 1));
    if (*c.refusal) {
      EXPECT_EQ(Log::last(LogLevel::Error), std::string("refused file edge.json: ") + c.refusal);
    }
  }
}

// Only a small regular file is a level file: a FIFO would block the read, a device never ends.
TEST_F(LevelBuild, ReadLevelFileRefusesAnythingButASmallRegularFile) {
  // mkdtemp writes the unique name over the X characters in place, so this has to be a writable
  // array and not a pointer to a literal. The path is made from it only afterwards.
  char pattern[] = "/tmp/flurry-level-files-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  // The link leads to a device, so the check has to look at what the link points to, not at the
  // link itself.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_directory(dir / "folder.json");
  // The padding alone is as long as the limit, and the text around it takes the file just past.
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read.
  std::ofstream(dir / "huge.json") << "{\"stages\": [" << std::string(LevelLimits::kMaxFileBytes, ' ') << "]}";
  struct Case {
    const char* file;
    const char* why;
  } cases[] = {
      {"fifo.json", "not a regular file"},
      {"zero.json", "not a regular file"},
      {"folder.json", "a folder, not a file"},
      {"huge.json", "larger than 4194304 bytes"},
      {"missing.json", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int before = Log::errorCount();
    EXPECT_FALSE(readLevelFile((dir / c.file).string()).has_value());
    EXPECT_EQ(Log::errorCount(), before + 1);
    // The message carries the bare file name without its folder, which is what lets it be compared
    // in full although the folder's name is random.
    EXPECT_EQ(Log::last(LogLevel::Error), std::string("refused file ") + c.file + ": (document): cannot be read (" + c.why + ")");
  }
  // Removes the link to the device, not the device: remove_all does not follow symbolic links.
  std::filesystem::remove_all(dir);
}

TEST_F(LevelBuild, ARefusedFileBuildsTheFallbackCourse) {
  const int before = Log::errorCount();
  GameObject* root = LevelBuilder::buildFile("no_such_level.json", "Layout");
  // The failed read is logged once, yet a root still comes back, so a caller gets a playable
  // course of one gate with a start and an end.
  EXPECT_EQ(Log::errorCount(), before + 1);
  EXPECT_NE(Log::last(LogLevel::Error).find("no_such_level.json"), std::string::npos);
  auto* lb = root->GetComponent<LevelBehaiour>();
  EXPECT_EQ(lb->eliminaters.size(), 1u);
  EXPECT_TRUE(lb->startPoint && lb->levelCompleteAnim);
}

// A ball sweeping stage 0 in lines a ball's width apart rolls up a little over 1.0 of snow;
// the bare slab in front of the gate gives none.
TEST_F(LevelBuild, SweepingAStagesSnowDrawsALittleOverOneRamp) {
  LevelSetup s = load("level_02.json");
  GameObject* root = LevelBuilder::build(s, "Layout");
  ColorPlacer* tiles = root->GetComponent<LevelBehaiour>()->tilesManager[0];
  GameObject* ball = GameObject::create("Ball");
  auto* trail = ball->AddComponent<SnowTrail>();
  const Vector3 first = tiles->tiles.front()->position(), last = tiles->tiles.back()->position();
  // Moves the ball in steps of at most about 0.08 with one frame each, so the trail follows the
  // path instead of seeing one jump. A distance of 1 gives int(12.5) + 1 = 13 steps; the added 1
  // also keeps the division below valid when the ball is already there.
  auto rollTo = [&](Vector3 to) {
    Vector3 from = ball->transform()->position();
    const int steps = int(Vector3::Distance(from, to) / 0.08f) + 1;
    for (int i = 1; i <= steps; ++i) {
      ball->transform()->setPosition(Vector3::Lerp(from, to, float(i) / float(steps)));
      e.frame(1 / 60.f);
    }
  };
  const float y = first.y + 0.07f;
  ball->transform()->setPosition({first.x - 0.3f, y, first.z - 0.3f});
  e.frame(1 / 60.f);
  bool right = true;
  // A serpentine sweep: cross the stage, move up by 1 on the same side, then cross back. The move
  // up is capped at 0.3 past the last tile so the ball does not run on towards the gate.
  for (float z = first.z - 0.3f; z <= last.z + 0.4f; z += 1.0f) {
    rollTo({right ? last.x + 0.3f : first.x - 0.3f, y, z});
    rollTo({right ? last.x + 0.3f : first.x - 0.3f, y, std::min(z + 1.0f, last.z + 0.3f)});
    right = !right;
  }
  const float swept = trail->totalLengthDrawn;
  EXPECT_GT(swept, 1.0f);
  EXPECT_LT(swept, 1.5f);
  // The apron before the gate is plain ground.
  rollTo({0, y - 0.04f, last.z + 1.2f});
  // Read only after the ball has reached the apron, because the way there may still cross snow.
  // What follows must add nothing.
  const float before = trail->totalLengthDrawn;
  rollTo({2.0f, y - 0.04f, last.z + 1.2f});
  EXPECT_FALSE(trail->onSnow());
  EXPECT_EQ(trail->totalLengthDrawn, before);
}

// Counts the filler whether it is met as a solid or as a trigger, so the test does not depend on
// which kind it is. Enter is passed on to Stay so that a first contact counts too.
struct ContactLog : Component {
  int fillerSteps = 0;
  void OnCollisionStay(const Collision& c) override {
    if (c.gameObject && c.gameObject->CompareTag("SnowFiller")) ++fillerSteps;
  }
  void OnCollisionEnter(const Collision& c) override { OnCollisionStay(c); }
  void OnTriggerStay(Collider* c) override {
    if (c->CompareTag("SnowFiller")) ++fillerSteps;
  }
};

// A racer pushing into its lane meets the filler whatever the fill, an empty ramp included.
TEST_F(LevelBuild, ARacerAtTheGateTouchesItsFillerAtEveryFill) {
  for (float fill : {0.0f, 0.5f}) {
    SCOPED_TRACE(fill);
    // A separate engine and scene for each fill, so the layout and racer of the first round are
    // not there in the second.
    Engine engine;
    engine.createScene("Level");
    LevelSetup s = LevelBuilder::fallback();
    s.stages[0].gate.fill = fill;
    GameObject* root = LevelBuilder::build(s, "Layout");
    Stairs* st = root->GetComponent<LevelBehaiour>()->eliminaters[0]->Stairs_[1];
    Vector3 tip = st->FillerCollider->transform()->position();
    GameObject* racer = GameObject::create("Racer");
    racer->tag = "Player";
    // The racer stands 0.45 short of the filler's position with a radius of 0.5, so along z its
    // capsule reaches about 0.05 past that point. As the position is read from the built ramp,
    // this holds for either fill.
    racer->transform()->setPosition({tip.x, tip.y - 0.3f, tip.z - 0.45f});
    racer->AddComponent<CapsuleCollider>()->radius = 0.5f;
    racer->AddComponent<Rigidbody>()->isKinematic = true;
    auto* log = racer->AddComponent<ContactLog>();
    for (int i = 0; i < 10; ++i) engine.frame(1 / 60.f);
    EXPECT_GT(log->fillerSteps, 0);
  }
}

// Walks an agent from start point 0 towards the Finish trigger of a freshly built layout, in an
// engine of its own; true when it stands inside the trigger within 40 s.
struct Walk {
  bool reached = false;
  // Starts far above the course so the first frame's height replaces it. It keeps this value if
  // the walk ends before a frame has run, so it means something only together with reached.
  float lowest = 1e9f;
  float lastZ = 0, finishZ = 0;
  int polys = 0;
  double buildMs = 0, meshMs = 0;
};
// Prepares the ramps and lifts first, then builds the nav mesh, then steers the agent frame by
// frame. The order matters: the mesh must be built from the filled ramps. A layout without a
// Finish, or a mesh that cannot be built, returns early with reached still false.
Walk walkToFinish(const LevelSetup& s, bool fullRamps) {
  Walk w;
  Engine engine;
  engine.createScene("Level");
  auto t0 = std::chrono::steady_clock::now();
  GameObject* root = LevelBuilder::build(s, "Layout");
  w.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  auto* lb = root->GetComponent<LevelBehaiour>();
  // A lane ending in a lift is ridden, not walked: the walker arriving in the cabin is put out
  // where the lift, left at the top, lets it step off.
  struct Lift {
    Vector3 stop, out;
    bool boarding = false;
  };
  std::vector<Lift> lifts;
  if (fullRamps)
    for (auto& gate : lb->eliminaters)
      for (auto& st : gate->Stairs_) {
        st->fillerScalerParent->localScale.z = 1.0f;
        st->FillerCollider->setEnabled(false);
        if (LiftManager* lift = st->isEndLift ? st->liftManager.get() : nullptr) {
          // The stop is read before the cabin is raised, so it stays at boarding height even if
          // the point moves with the cabin. The exit is read afterwards.
          Vector3 stop = lift->playerStopPos->position();
          lift->liftMoveable->localPosition.y = LiftManager::kCabinTopY;
          lifts.push_back({stop, lift->liftEndPoint->position()});
        }
      }
  Transform* finish = LevelBuild::findTagged(root->transform(), "Finish");
  if (!finish) return w;
  w.finishZ = finish->position().z;
  auto* fc = finish->gameObject()->GetComponent<BoxCollider>();
  Navigation& nav = engine.system<Navigation>();
  if (!nav.rebuild()) return w;
  w.polys = nav.polygonCount();
  w.meshMs = nav.stats().lastBuildMs;
  GameObject* walker = GameObject::create("Walker");
  walker->transform()->setPosition(lb->startPoint->startPositions[0]->position());
  auto* agent = walker->AddComponent<NavMeshAgent>();
  agent->speed = 8.0f;
  agent->acceleration = 30.0f;
  // Without a way through, the agent is sent to the nearest reachable spot instead.
  agent->SetDestination(finish->position() + Vector3{0, -1.0f, 1.0f});
  // At most 2400 frames of 1/60 s, which is 40 s of game time however fast the machine is.
  for (int f = 0; f < 60 * 40 && !w.reached; ++f) {
    engine.frame(1.0f / 60.0f);
    Vector3 p = walker->transform()->position();
    // A walker counts as stuck at a lift when it has all but stopped, is within 0.5 of the stop's
    // height and is less than 12 short of it in z. The first 60 frames are left out, since an
    // agent that has not yet picked up speed looks the same. The boarding flag keeps a lift from
    // being chosen again.
    for (Lift& l : lifts) {
      // Stopped short of a gate whose lanes all end in lifts: board the nearest.
      if (!l.boarding && std::abs(p.y - l.stop.y) < 0.5f && p.z < l.stop.z && l.stop.z - p.z < 12.0f &&
          f > 60 && agent->velocity().magnitude() < 0.01f) {
        l.boarding = true;
        agent->SetDestination(l.stop);
      }
      // Arriving within 1.2 of the stop replaces the ride: the agent is put at the exit and sent
      // on to the finish, as its destination may still be the cabin. Updating p makes the checks
      // below use the new place.
      if (Vector3::Distance(p, l.stop) < 1.2f) {
        agent->Warp(l.out);
        agent->SetDestination(finish->position() + Vector3{0, -1.0f, 1.0f});
        p = l.out;
      }
    }
    Vector3 mn, mx;
    fc->bounds(mn, mx);
    // The height may be up to 0.5 below the trigger, because the walker's position is taken near
    // the ground, while x and z must be strictly inside.
    w.reached = p.x > mn.x && p.x < mx.x && p.z > mn.z && p.z < mx.z && p.y > mn.y - 0.5f && p.y < mx.y;
    w.lowest = std::min(w.lowest, p.y);
    w.lastZ = p.z;
  }
  return w;
}

// With every ramp full, an agent at start point 0 walks to the finish of each main level: the
// course is walkable end to end and the mesh keeps it on the course.
TEST_F(LevelBuild, EveryMainLevelIsWalkableFromStartToFinishWithFullRamps) {
  const auto& cat = LevelsNumberManager::shipped();
  // Turned on so the timing lines logged for each level are printed; it goes quiet again after the
  // loop.
  Log::setQuiet(false);
  for (int i = 0; i < cat.sceneCount(); ++i) {
    SCOPED_TRACE(cat.levelFiles[size_t(i)]);
    Walk w = walkToFinish(load(cat.levelFiles[size_t(i)]), true);
    EXPECT_TRUE(w.reached) << "stopped at z " << w.lastZ << ", finish at " << w.finishZ;
    // Reaching the finish is not enough: a walker that dropped below the course on the way and
    // came back would show here, with 0.2 allowed for small dips.
    EXPECT_GT(w.lowest, -0.2f) << "the walker left the course";
    Log::info("level " + std::to_string(i + 1) + ": built in " + std::to_string(w.buildMs) + " ms, nav mesh " +
              std::to_string(w.polys) + " polys in " + std::to_string(w.meshMs) + " ms");
  }
  Log::setQuiet(true);
}

TEST_F(LevelBuild, AnEmptyRampCutsTheCourse) {
  LevelSetup s = load("level_02.json");
  // The level must open with a ramp for this to mean anything, as a staircase could be climbed
  // without snow.
  ASSERT_EQ(s.stages[0].gate.type, 1);
  Walk w = walkToFinish(s, false);
  EXPECT_FALSE(w.reached);
  // Stopping more than 10 short shows that the walker was held back well before the end, not that
  // it narrowly missed the trigger.
  EXPECT_LT(w.lastZ, w.finishZ - 10.0f);
}

}  // namespace
