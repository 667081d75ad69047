/*
 * Turns the JSON text of a level file into a checked LevelSetup. One JsonReader travels through
 * the nested readers; each returns false at its first problem, so a bad field ends the whole read
 * and parseLevelFile hands over that one error. Fields are read in dependency order: a stage's
 * columns and rows bound its hazards, and the first stage's columns bound the start spots. Loading
 * from disk is a separate step in front, which reports its failures through the same kind of
 * reader.
 */
#include "scenes/level_file.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"
#include "state/json_reader.h"

namespace flurry {

namespace {
using Json = JsonReader::Json;
using L = LevelLimits;

// Fills `g` from the stage's "gate" object. Type, length and rise are required, while a missing
// "fill" keeps the struct's default. `path` is carried along only so that an error can name the
// exact field.
bool readGate(JsonReader& r, const Json& stage, const std::string& path, GateSetup& g) {
  const Json* gate = r.object(stage, "gate", path);
  if (!gate) return false;
  const std::string p = JsonReader::join(path, "gate");
  if (!r.integer(*gate, "type", p, g.type, 0, 1) ||
      !r.number(*gate, "length", p, g.length, L::kMinRampLength, L::kMaxRampLength) ||
      !r.number(*gate, "rise", p, g.rise, L::kMinRise, L::kMaxRise) || !r.number(*gate, "fill", p, g.fill, 0.0f, 1.0f, false))
    return false;
  if (const Json* ride = r.optionalObject(*gate, "ride", p)) {
    const std::string rp = JsonReader::join(p, "ride");
    std::string kind;
    if (!r.text(*ride, "kind", rp, kind)) return false;
    if (kind == "lift") g.ride.kind = RideKind::Lift;
    else if (kind == "ride") g.ride.kind = RideKind::Ride;
    else if (kind == "slide") g.ride.kind = RideKind::Slide;
    else return r.fail(JsonReader::join(rp, "kind"), "unknown kind '" + kind + "', expected lift, ride or slide");
    std::string lanes = "player";
    if (!r.text(*ride, "lanes", rp, lanes, false)) return false;
    if (lanes != "player" && lanes != "all")
      return r.fail(JsonReader::join(rp, "lanes"), "unknown value '" + lanes + "', expected player or all");
    g.ride.allLanes = lanes == "all";
    // Checked after the ride's own fields, so a misspelt kind or lanes value is reported before
    // the mismatch with the gate type.
    if (g.type != 1) return r.fail(rp, "only a gate of ramps (type 1) ends in a ride");
  } else if (!r.ok()) {
    // A null ride means either that the gate has none, which is fine, or that the entry is
    // malformed. Only the second leaves the reader in error, so its state tells them apart.
    return false;
  }
  return true;
}

// Needs `s.cols` and `s.rows` already read, since both position ranges come from them. `out` must
// arrive with its default power of -1.
bool readHazard(JsonReader& r, const Json& h, const std::string& hp, int stageIndex, const StageSetup& s, HazardSetup& out) {
  if (!h.is_object()) return r.fail(hp, "wrong type: expected an object");
  // Half of the tile field's width: 10 columns of 0.8 units are 8 units across, so x may run from
  // -4 to 4.
  const float halfWidth = float(s.cols) * 0.4f;
  if (!r.text(h, "kind", hp, out.kind)) return false;
  if (!HazardKinds::known(out.kind)) {
    std::string all;
    for (const char* k : HazardKinds::kAll) all += std::string(all.empty() ? "" : ", ") + k;
    return r.fail(JsonReader::join(hp, "kind"), "unknown kind '" + out.kind + "', expected one of " + all);
  }
  // This z range is the loose one that holds for every kind: with 8 rows it ends at 9.4. Kinds
  // that stand on the snow get the tighter check below.
  if (!r.number(h, "x", hp, out.x, -halfWidth, halfWidth) || !r.number(h, "z", hp, out.z, 0.0f, float(s.rows) * 0.8f + 3.0f))
    return false;
  const bool powerup = out.kind == "powerup";
  // Refuses both mismatches at once: a powerup without a power, and a power on another kind.
  if (powerup != h.contains("power"))
    return r.fail(JsonReader::join(hp, "power"), powerup ? "missing: a powerup names its power (grow, shrink or slow)"
                                                         : "only a powerup has a power");
  if (powerup) {
    std::string power;
    if (!r.text(h, "power", hp, power)) return false;
    for (const PowerKinds::Entry& e : PowerKinds::kAll)
      if (power == e.name) out.power = e.type;
    // No match in the table leaves the default -1, which is how an unknown name shows; every
    // listed type is 0 or more.
    if (out.power < 0) return r.fail(JsonReader::join(hp, "power"), "unknown power '" + power + "', expected grow, shrink or slow");
  }
  float from = 0.0f, to = 0.0f;
  HazardKinds::snowField(stageIndex, s.rows, from, to);
  // Both ends of the range are allowed. On a later stage with 8 rows, a roller at z 7.4 passes and
  // one at 7.5 is refused, while a pond, lightning or powerup skips this test.
  if (HazardKinds::onTheField(out.kind) && (out.z < from || out.z > to)) {
    char range[64];
    std::snprintf(range, sizeof range, "%.1f to %.1f", double(from), double(to));
    return r.fail(JsonReader::join(hp, "z"), "a " + out.kind + " must stand on the snow tiles (z " + range +
                                                 "), clear of the start line and the gate's lanes");
  }
  return true;
}

bool readStage(JsonReader& r, const Json& stage, const std::string& path, int stageIndex, StageSetup& s) {
  if (!stage.is_object()) return r.fail(path, "wrong type: expected an object");
  const Json* tiles = r.object(stage, "tiles", path);
  if (!tiles) return false;
  const std::string tp = JsonReader::join(path, "tiles");
  if (!r.integer(*tiles, "cols", tp, s.cols, L::kMinCols, L::kMaxCols) ||
      !r.integer(*tiles, "rows", tp, s.rows, L::kMinRows, L::kMaxRows) || !readGate(r, stage, path, s.gate))
    return false;
  // Hazards are optional: without the key the list stays empty. When present it must be an array
  // of at most 8 entries.
  if (!stage.contains("hazards")) return true;
  const Json* hz = r.array(stage, "hazards", path, 0, 8);
  if (!hz) return false;
  for (std::size_t i = 0; i < hz->size(); ++i) {
    // A fresh setup for each entry, so the power of one hazard can't carry over to the next.
    HazardSetup out;
    if (!readHazard(r, (*hz)[i], JsonReader::index(JsonReader::join(path, "hazards"), i), stageIndex, s, out)) return false;
    s.hazards.push_back(out);
  }
  return true;
}

bool readLevel(JsonReader& r, const Json& doc, LevelSetup& out) {
  const Json* stages = r.array(doc, "stages", "", L::kMinStages, L::kMaxStages);
  if (!stages) return false;
  for (std::size_t i = 0; i < stages->size(); ++i) {
    StageSetup s;
    if (!readStage(r, (*stages)[i], JsonReader::index("stages", i), int(i), s)) return false;
    out.stages.push_back(s);
  }
  // Start spots are all or nothing: exactly four [x, z] pairs, or no key and an empty list.
  if (doc.contains("start")) {
    const Json* st = r.array(doc, "start", "", 4, 4);
    if (!st) return false;
    // Indexing the first stage is valid because the array read above demands at least kMinStages
    // entries.
    const float halfWidth = float(out.stages[0].cols) * 0.4f;
    for (std::size_t i = 0; i < st->size(); ++i) {
      const std::string sp = JsonReader::index("start", i);
      const Json& pt = (*st)[i];
      if (!pt.is_array() || pt.size() != 2) return r.fail(sp, "wrong type: expected [x, z]");
      Vector2 v;
      // The vector's y holds the spot's z. Its limit of 2.2 keeps racers in front of the first
      // stage's snow, which begins at 2.4.
      if (!r.numberAt(pt[0], sp + "[0]", v.x, -halfWidth, halfWidth) || !r.numberAt(pt[1], sp + "[1]", v.y, 0.3f, 2.2f))
        return false;
      out.starts.push_back(v);
    }
  }
  const Json* finish = r.object(doc, "finish", "");
  if (!finish || !r.number(*finish, "length", "finish", out.finishLength, 6.0f, 14.0f)) return false;
  const Json* end = r.object(doc, "end", "");
  if (!end || !r.integer(*end, "markers", "end", out.endMarkers, L::kMinMarkers, L::kMaxMarkers) ||
      !r.number(*end, "length", "end", out.endLength, 8.0f, 30.0f))
    return false;
  if (end->contains("wall")) {
    if (!(*end)["wall"].is_boolean()) return r.fail("end.wall", "wrong type: expected true or false");
    out.endWall = (*end)["wall"].get<bool>();
  }
  if (doc.contains("bots")) {
    const Json* bots = r.object(doc, "bots", "");
    if (!bots) return false;
    if (bots->contains("pace")) {
      // One pace, or a range [from, to] to draw each race's from.
      const Json& pace = (*bots)["pace"];
      if (pace.is_array()) {
        const Json* range = r.array(*bots, "pace", "bots", 2, 2);
        // The lower end is read first and then serves as the minimum of the upper one, so [0.9,
        // 1.2] passes and [1.2, 0.9] is refused. The order of the two reads matters.
        if (!range || !r.numberAt((*range)[0], "bots.pace[0]", out.botPaceFrom, 0.5f, 1.5f) ||
            !r.numberAt((*range)[1], "bots.pace[1]", out.botPaceTo, out.botPaceFrom, 1.5f))
          return false;
      } else {
        if (!r.number(*bots, "pace", "bots", out.botPaceFrom, 0.5f, 1.5f)) return false;
        // A single number becomes a range of zero width, so later code can treat both forms alike.
        out.botPaceTo = out.botPaceFrom;
      }
    }
    if (bots->contains("tiles")) {
      const Json* tiles = r.array(*bots, "tiles", "bots", 2, 2);
      // Same scheme as the pace range: the second count may equal the first but not be lower.
      if (!tiles || !r.integerAt((*tiles)[0], "bots.tiles[0]", out.botTilesFrom, 1, 30) ||
          !r.integerAt((*tiles)[1], "bots.tiles[1]", out.botTilesTo, out.botTilesFrom, 30))
        return false;
    }
  }
  if (doc.contains("boss")) {
    if (!doc["boss"].is_boolean()) return r.fail("boss", "wrong type: expected true or false");
    out.boss = doc["boss"].get<bool>();
  }
  return true;
}
}  // namespace

bool HazardKinds::known(const std::string& kind) {
  for (const char* k : kAll)
    if (kind == k) return true;
  return false;
}

bool HazardKinds::onTheField(const std::string& kind) {
  return kind == "roller" || kind == "swing" || kind == "sweeper" || kind == "spikes" || kind == "blocker";
}

// Used for both the position check and the range quoted in its error. Stage 0 with 8 rows gives
// 2.4 to 8.8.
void HazardKinds::snowField(int stageIndex, int rows, float& fromZ, float& toZ) {
  // The builder leaves 2.4 units for the start line on stage 0 and a 1-unit landing on the others.
  fromZ = stageIndex == 0 ? 2.4f : 1.0f;
  toZ = fromZ + float(rows) * 0.8f;
}

// `out` may be half filled when a read fails; it is dropped then, so callers get a complete setup
// or nullopt.
std::optional<LevelSetup> parseLevelFile(const std::string& text, const std::string& fileName, std::string* error) {
  JsonReader r(fileName);
  Json doc;
  LevelSetup out;
  out.file = fileName;
  if (!r.parse(text, doc) || !readLevel(r, doc, out)) {
    r.reportTo(error);
    return std::nullopt;
  }
  return out;
}

bool readLevelsFolderFile(const std::string& path, std::string& name, std::string& text, std::string* error) {
  // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path becomes the
  // name.
  name = path.substr(path.find_last_of('/') + 1);
  std::string why;
  if (Files::readRegular(path, LevelLimits::kMaxFileBytes, text, why)) return true;
  // A reader is made just to word the failure, so an unreadable file is reported in the same form
  // as a badly written one.
  JsonReader r(name);
  r.fail("(document)", "cannot be read (" + why + ")");
  r.reportTo(error);
  return false;
}

std::optional<LevelSetup> readLevelFile(const std::string& path, std::string* error) {
  std::string name, text;
  if (!readLevelsFolderFile(path, name, text, error)) return std::nullopt;
  return parseLevelFile(text, name, error);
}

}  // namespace flurry
