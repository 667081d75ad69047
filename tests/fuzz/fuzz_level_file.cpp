// Feeds any text to the level-file, Gold Rush yard and catalogue checks: whatever the bytes, each either reads
// or is refused with one line, and nothing crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "scenes/gold_yard_file.h"
#include "scenes/level_file.h"
#include "state/levels_number_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (flurry::Log::setQuiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto level = flurry::parseLevelFile(text, "fuzz.json", &error)) {
    // A level that reads stays inside the limits the builder relies on.
    if (level->stages.empty() || level->stages.size() > std::size_t(flurry::LevelLimits::kMaxStages)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  error.clear();
  if (auto yard = flurry::parseGoldYardFile(text, "goldrush.json", &error)) {
    // A yard that reads has its paths, each buildable by one pile.
    if (yard->paths.size() < std::size_t(flurry::GoldYardLimits::kMinPaths)) __builtin_trap();
    for (const flurry::YardPath& p : yard->paths)
      if (p.steps > yard->carry || p.price < flurry::GoldYardLimits::kMinPrice) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  flurry::LevelsNumberManager catalogue;
  error.clear();
  if (catalogue.parse(text, "catalogue.json", &error)) {
    for (int offset : catalogue.levels)
      if (offset < 0 || offset >= catalogue.sceneCount()) __builtin_trap();
    for (const std::string& f : catalogue.levelFiles)
      if (!flurry::LevelsNumberManager::plainFileName(f)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
