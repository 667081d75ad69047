// The Gold Rush yard file is checked as the race levels are: a bad one names its field and is
// refused, and the shipped one reads.
#include "scenes/gold_yard_file.h"

#include <gtest/gtest.h>

#include <string>

#include "state/levels_number_manager.h"

using namespace flurry;

namespace {

// Wraps a paths array in a document whose other fields stay the same, so a case varies one thing.
// The extra text is pasted straight after the array and must bring its own leading comma.
std::string yard(const std::string& paths, const std::string& extra = "") {
  return R"({"yard": {"width": 26, "depth": 22}, "runner": {"x": 0, "z": -7, "speed": 7, "carry": 20},
             "batteries": [[0, 0], [1, 1], [2, 2], [3, 3]], "bars": [[5, -8]], "monsters": [[0, 9]],
             "paths": )" + paths + extra + "}";
}
const std::string kThree = R"([{"x": -8, "steps": 8, "price": 10}, {"x": 0, "steps": 10, "price": 15}, {"x": 8, "steps": 12, "price": 20}])";

TEST(GoldYardFile, TheShippedYardReads) {
  std::string error;
  auto y = readGoldYardFile(LevelsNumberManager::levelsDir() + "/goldrush.json", &error);
  // An assert rather than an expect, because the lines below dereference y.
  ASSERT_TRUE(y) << error;
  EXPECT_GE(y->paths.size(), 3u);
  EXPECT_EQ(y->clock, 20);
  auto def = defaultGoldYard();
  EXPECT_EQ(def.paths.size(), y->paths.size()) << "the built-in yard is the shipped one";
}

TEST(GoldYardFile, BadFilesNameTheFieldAndAreRefused) {
  struct Case {
    std::string text, field;
  } cases[] = {
      {"{", "(document)"},
      {yard(R"([{"x": -8, "steps": 8, "price": 10}, {"x": 0, "steps": 10, "price": 15}])"), "paths"},
      {yard(R"([{"x": -8, "steps": 8, "price": 10}, {"x": -6, "steps": 10, "price": 15}, {"x": 8, "steps": 12, "price": 20}])"), "paths[1].x"},
      {yard(R"([{"x": -8, "steps": 30, "price": 10}, {"x": 0, "steps": 10, "price": 15}, {"x": 8, "steps": 12, "price": 20}])"), "paths[0].steps"},
      {yard(R"([{"x": -8, "steps": 8, "price": 0}, {"x": 0, "steps": 10, "price": 15}, {"x": 8, "steps": 12, "price": 20}])"), "paths[0].price"},
      {yard(R"([{"x": -30, "steps": 8, "price": 10}, {"x": 0, "steps": 10, "price": 15}, {"x": 8, "steps": 12, "price": 20}])"), "paths[0].x"},
      {yard(kThree, R"(, "clock": 0)"), "clock"},
      {yard(kThree, R"(, "monsterSpeed": "fast")"), "monsterSpeed"},
      {R"({"yard": {"width": 26, "depth": 22}, "runner": {"x": 0, "z": -7, "speed": 7, "carry": 20},
          "batteries": [[0, 40]], "bars": [[5, -8]], "paths": [] })", "batteries"},
  };
  // The cases change a single value where they can: with a yard 26 wide, a path at x -30 lies
  // outside it, and the second path at -6 stands only 2 from the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(parseGoldYardFile(c.text, "goldrush.json", &error));
    // The field is matched as a prefix, so a message that goes on to name one battery inside the
    // list still counts as naming batteries.
    EXPECT_NE(error.find("goldrush.json: " + c.field), std::string::npos) << error;
  }
  // The unchanged base has to pass, or the refusals above could come from the shared part of the
  // document.
  std::string error;
  EXPECT_TRUE(parseGoldYardFile(yard(kThree), "goldrush.json", &error)) << error;
}

}  // namespace
