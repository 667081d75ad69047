/*
 * Turns a yard's JSON text into a complete setup or refuses it at the first bad field. Reading
 * goes from file to text to checked fields, and the reader object carries the failure until it is
 * reported once at the end. The yard's size is read first because the bounds for the runner, spots
 * and doors are worked out from it. The built-in yard is made directly, without these checks.
 */
#include "scenes/gold_yard_file.h"

#include <cmath>

#include "scenes/level_file.h"
#include "state/json_reader.h"

namespace flurry {

namespace {
using Json = JsonReader::Json;
using L = GoldYardLimits;

// A list of [x, z] spots inside the yard, kept clear of its fences by `margin`.
bool readSpots(JsonReader& r, const Json& doc, const std::string& key, std::size_t minSize, std::size_t maxSize,
               const GoldYardSetup& y, std::vector<YardSpot>& out) {
  const Json* list = r.array(doc, key, "", minSize, maxSize);
  if (!list) return false;
  // One unit inside the fences: a 26 by 22 yard allows x from -12 to 12 and z from -10 to 10. The
  // size in `y` must already be read.
  const float hx = y.width * 0.5f - 1.0f, hz = y.depth * 0.5f - 1.0f;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string p = JsonReader::index(key, i);
    const Json& pt = (*list)[i];
    // The shape is checked before indexing, so the two reads below always have an element to look
    // at.
    if (!pt.is_array() || pt.size() != 2) return r.fail(p, "wrong type: expected [x, z]");
    YardSpot s;
    if (!r.numberAt(pt[0], p + "[0]", s.x, -hx, hx) || !r.numberAt(pt[1], p + "[1]", s.z, -hz, hz)) return false;
    out.push_back(s);
  }
  return true;
}

// Fills `y` in an order that later checks depend on: size before positions, carry limit before the
// paths' steps. On failure `y` is left half filled and must be dropped.
bool readYard(JsonReader& r, const Json& doc, GoldYardSetup& y) {
  const Json* yard = r.object(doc, "yard", "");
  if (!yard || !r.number(*yard, "width", "yard", y.width, 16.0f, 60.0f) ||
      !r.number(*yard, "depth", "yard", y.depth, 14.0f, 60.0f))
    return false;
  const Json* runner = r.object(doc, "runner", "");
  if (!runner) return false;
  const float hx = y.width * 0.5f - 1.0f, hz = y.depth * 0.5f - 1.0f;
  if (!r.number(*runner, "x", "runner", y.start.x, -hx, hx) || !r.number(*runner, "z", "runner", y.start.z, -hz, hz) ||
      !r.number(*runner, "speed", "runner", y.speed, 2.0f, 15.0f) || !r.integer(*runner, "carry", "runner", y.carry, 4, 99))
    return false;
  if (!r.integer(doc, "clock", "", y.clock, 5, 300, false)) return false;
  if (!readSpots(r, doc, "batteries", L::kMinBatteries, L::kMaxBatteries, y, y.batteries)) return false;
  if (!readSpots(r, doc, "bars", 1, 12, y, y.bars)) return false;
  // The minimum of 0 lets a yard have no monsters, while at least one bar is required.
  if (!readSpots(r, doc, "monsters", 0, L::kMaxMonsters, y, y.monsters)) return false;
  if (!r.number(doc, "monsterSpeed", "", y.monsterSpeed, 1.0f, 12.0f, false)) return false;
  const Json* paths = r.array(doc, "paths", "", L::kMinPaths, L::kMaxPaths);
  if (!paths) return false;
  // Doors stay two units from the side fences. The narrowest yard, 16 wide, gives -6 to 6, room
  // for four doors 4 apart; five need a width of at least 20.
  const float edge = y.width * 0.5f - 2.0f;
  for (std::size_t i = 0; i < paths->size(); ++i) {
    const std::string p = JsonReader::index("paths", i);
    const Json& pj = (*paths)[i];
    if (!pj.is_object()) return r.fail(p, "wrong type: expected an object");
    YardPath path;
    if (!r.number(pj, "x", p, path.x, -edge, edge) || !r.integer(pj, "steps", p, path.steps, L::kMinSteps, L::kMaxSteps) ||
        !r.integer(pj, "price", p, path.price, L::kMinPrice, L::kMaxPrice))
      return false;
    // Comparing with the paths accepted so far covers each pair once, and the later path gets the
    // blame. Doors exactly 4 apart pass.
    for (const YardPath& other : y.paths)
      if (std::fabs(other.x - path.x) < L::kPathSpacing)
        return r.fail(JsonReader::join(p, "x"), "stands within 4 units of another path's door");
    y.paths.push_back(path);
  }
  // A path no runner can build in one trip would still be built over several, but a price above
  // the carry limit could never be paid by a runner who stops with a full pile.
  for (std::size_t i = 0; i < y.paths.size(); ++i)
    if (y.paths[i].steps > y.carry)
      return r.fail(JsonReader::join(JsonReader::index("paths", i), "steps"), "more steps than the runner carries");
  return true;
}
}  // namespace

std::optional<GoldYardSetup> parseGoldYardFile(const std::string& text, const std::string& fileName, std::string* error) {
  JsonReader r(fileName);
  Json doc;
  GoldYardSetup out;
  out.file = fileName;
  // The fields are read only if the text parsed; either failure ends in the same report.
  if (!r.parse(text, doc) || !readYard(r, doc, out)) {
    r.reportTo(error);
    return std::nullopt;
  }
  return out;
}

std::optional<GoldYardSetup> readGoldYardFile(const std::string& path, std::string* error) {
  std::string name, text;
  // The helper supplies both the text and the name that later errors and the setup carry.
  if (!readLevelsFolderFile(path, name, text, error)) return std::nullopt;
  return parseGoldYardFile(text, name, error);
}

// Nothing checks these values on the way out, so edits must keep to the file's limits by hand.
GoldYardSetup defaultGoldYard() {
  GoldYardSetup y;
  y.file = "(built in)";
  // Doors at -8, 0 and 8 lie within the 11 allowed at the default width, and the longest path, 12
  // steps, is under the default carry of 20.
  y.paths = {{-8.0f, 8, 10}, {0.0f, 10, 15}, {8.0f, 12, 20}};
  // Gives 24 batteries, 6 across and 4 deep. Odd rows shift by 1.2, so x runs from -8.75 to 9.95
  // and z from -5.5 to 3.5.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      y.batteries.push_back({-8.75f + 3.5f * float(col) + (row % 2) * 1.2f, -5.5f + 3.0f * float(row)});
  y.bars = {{-5.0f, -8.5f}, {5.0f, -8.5f}, {10.5f, -8.5f}};
  // The monsters start at the far end, well away from the runner's default start at z = -7.
  y.monsters = {{-11.0f, 9.0f}, {11.0f, 9.0f}, {0.0f, 9.5f}};
  return y;
}

}  // namespace flurry
