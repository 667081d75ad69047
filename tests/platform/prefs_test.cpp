/*
 * Exercises the preference store from outside: values go in through the static PlayerPrefs calls,
 * and the results are checked through the same calls, through the raw bytes on disk, or through a
 * separate SQLite connection. The store and the log counters are shared by the whole process, so
 * tests compare Log::errorCount() with a value taken just before the step under test, and close
 * the store before they replace its file. The fixture supplies the folder, the file path and
 * reopen(). Tests about sudden death or a refused write run the writer in a child process, and the
 * parent judges what is left.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/temp_prefs_fixture.h"

using namespace flurry;
namespace fs = std::filesystem;

namespace {

using PrefsTest = test::TempPrefsFixture;

// Reads in binary so that two files can be compared byte for byte. A file that can't be opened
// gives an empty string, not a failure.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is flushed and closed when it goes out of scope, so
// the bytes are in place before the caller opens the store on them.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Matches on the start of the name, so "prefs.db" also finds "prefs.db-wal" and
// "prefs.db.corrupt-...", while "prefs.db.corrupt-" leaves out a moved log. The paths are
// collected before returning, which lets callers delete them while looping. Directory order is
// unspecified.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  return found;
}

// Leaves the type alone: it relies on a new PrefEntry starting out as Int, unlike the two helpers
// below, which set theirs.
PrefEntry intEntry(std::string key, int v) {
  PrefEntry e;
  e.key = std::move(key);
  e.intValue = v;
  return e;
}
PrefEntry floatEntry(std::string key, float v) {
  PrefEntry e;
  e.key = std::move(key);
  e.type = PrefEntry::Type::Float;
  e.floatValue = v;
  return e;
}
PrefEntry stringEntry(std::string key, std::string v) {
  PrefEntry e;
  e.key = std::move(key);
  e.type = PrefEntry::Type::String;
  e.stringValue = std::move(v);
  return e;
}

// Picks the setter from the entry's type, so one table of mixed entries can drive a whole test.
void store(const PrefEntry& e) {
  switch (e.type) {
    case PrefEntry::Type::Int: PlayerPrefs::SetInt(e.key, e.intValue); break;
    case PrefEntry::Type::Float: PlayerPrefs::SetFloat(e.key, e.floatValue); break;
    case PrefEntry::Type::String: PlayerPrefs::SetString(e.key, e.stringValue); break;
  }
}

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveReopeningTheFile) {
  // Values at the edges of each type: both int limits, a float below the smallest normal one,
  // negative zero, an empty string, and text with a NUL inside. The explicit lengths 7 and 18
  // count that NUL; without them the string would end at it.
  const std::vector<PrefEntry> values = {
      intEntry("PlayerEarning", 500),
      intEntry("intMin", std::numeric_limits<int>::min()),
      intEntry("intMax", std::numeric_limits<int>::max()),
      floatEntry("carFillAmount", 0.1f),
      floatEntry("tiny", 1e-38f),
      floatEntry("negZero", -0.0f),
      stringEntry("Previous Level", "Gold Level"),
      stringEntry("empty", ""),
      stringEntry("bytes", std::string("a\0b\"\n\xc3\xa9", 7)),
      stringEntry(std::string("odd key \0 with nul", 18), "x"),
  };
  ASSERT_TRUE(PlayerPrefs::open(file));
  EXPECT_TRUE(PlayerPrefs::isOpen());
  EXPECT_EQ(PlayerPrefs::path(), file);
  for (const auto& e : values) store(e);
  reopen();

  // The defaults passed below (-1, -1.0f, "?") differ from the stored values, so a lost entry
  // can't pass for a good read.
  for (const auto& e : values) {
    SCOPED_TRACE(e.key);
    EXPECT_TRUE(PlayerPrefs::HasKey(e.key));
    switch (e.type) {
      case PrefEntry::Type::Int: EXPECT_EQ(PlayerPrefs::GetInt(e.key, -1), e.intValue); break;
      case PrefEntry::Type::Float: {
        float got = PlayerPrefs::GetFloat(e.key, -1.0f);
        EXPECT_EQ(got, e.floatValue);
        // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(e.floatValue));
        break;
      }
      case PrefEntry::Type::String: EXPECT_EQ(PlayerPrefs::GetString(e.key, "?"), e.stringValue); break;
    }
  }
}

TEST_F(PrefsTest, AbsentKeysReadTheCallersDefault) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  // One real entry makes sure the lookups below miss in a store that isn't empty.
  PlayerPrefs::SetInt("anInt", 3);
  const int errors = Log::errorCount();
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetInt("missing", -9), -9);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", -9.5f), -9.5f);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "default"), "default");
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  // A missing key is an ordinary case, with or without a default given, and must not add an error
  // line.
  EXPECT_EQ(Log::errorCount(), errors);

  // Storing another type under a key replaces the entry rather than adding a second one.
  PlayerPrefs::SetString("anInt", "now text");
  EXPECT_EQ(PlayerPrefs::GetString("anInt"), "now text");
  EXPECT_EQ(PlayerPrefs::entries().size(), 1u);
}

// Writes one value as SQL (any storage class: what an older build, a tool or a hand edit might
// have left) straight into the store file.
void storeRaw(const std::string& file, const std::string& key, const std::string& sqlValue) {
  // The prefs table must exist already, so callers open and close the store first. Key and value
  // are pasted into the SQL as they are: the key can't hold a single quote, and the value must be
  // a literal such as x'0102' or '1'. A failed ASSERT here leaves this helper, not the calling
  // test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = "INSERT OR REPLACE INTO prefs(key, value) VALUES('" + key + "', " + sqlValue + ")";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Rows of a query on the file, one "a|b|..." string each (quote() keeps the storage class).
std::vector<std::string> rawRows(const std::string& file, const std::string& sql) {
  // Opens read-only, so looking at the file can't change what a test goes on to compare, even
  // while PlayerPrefs has it open.
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* st = nullptr;
  // A query that doesn't compile gives no rows, the same as an empty result. Tests use this to ask
  // for prefs_unread where that table may not exist.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        // SQL NULL comes back as a null pointer and turns into empty text here; quote() in the
        // query turns it into the word NULL instead.
        const unsigned char* t = sqlite3_column_text(st, c);
        row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// A stored value of another class than the one read is read when its meaning survives; one that
// cannot be read is kept in prefs_unread before the default is read, so the next write over it
// loses nothing. Either way one line per key, and the file's value stays as it was until written.
TEST_F(PrefsTest, ValuesOfAnotherClassReadByMeaningOrAreKeptAside) {
  // Both outcomes log one line; the difference is whether prefs_unread receives a copy and whether
  // the caller gets the value or the default.
  enum class Outcome { Read, KeptAside };
  struct Case {
    const char* stored;  // as SQL
    PrefEntry::Type read;
    Outcome outcome;
    const char* value;  // what the read gives, as the dump prints it
  };
  using T = PrefEntry::Type;
  // The kept cases are those where converting would change the value. 4294967296 is 2^32 and would
  // wrap to 0 in a 32-bit int; 16777217 is 2^24 + 1, which a float rounds to 16777216; 1e300 is
  // beyond a float's range. '2500.0' still reads as an int because it is whole, while 2.5 does
  // not. -1 and "?" are the defaults the loop passes.
  const Case cases[] = {
      {"'2500'", T::Int, Outcome::Read, "2500"},
      {"2500.0", T::Int, Outcome::Read, "2500"},
      {"'-7'", T::Int, Outcome::Read, "-7"},
      {"'2500.0'", T::Int, Outcome::Read, "2500"},
      {"'1'", T::Int, Outcome::Read, "1"},
      {"2.5", T::Int, Outcome::KeptAside, "-1"},
      {"'2500 coins'", T::Int, Outcome::KeptAside, "-1"},
      {"' 12'", T::Int, Outcome::KeptAside, "-1"},
      {"'4294967296'", T::Int, Outcome::KeptAside, "-1"},
      {"8589934592", T::Int, Outcome::KeptAside, "-1"},
      {"x'2500'", T::Int, Outcome::KeptAside, "-1"},
      {"NULL", T::Int, Outcome::KeptAside, "-1"},
      {"3", T::Float, Outcome::Read, "3"},
      {"'0.25'", T::Float, Outcome::Read, "0.25"},
      {"16777217", T::Float, Outcome::KeptAside, "-1"},
      {"'nan'", T::Float, Outcome::KeptAside, "-1"},
      {"1e300", T::Float, Outcome::KeptAside, "-1"},
      {"x'00'", T::Float, Outcome::KeptAside, "-1"},
      {"7", T::String, Outcome::Read, "\"7\""},
      {"0.5", T::String, Outcome::Read, "\"0.5\""},
      {"x'6869'", T::String, Outcome::KeptAside, "\"?\""},
      {"NULL", T::String, Outcome::KeptAside, "\"?\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case starts from an empty folder as far as the store goes: log files and files moved
    // aside match this prefix too.
    for (const auto& p : filesStartingWith(dir, "prefs.db")) fs::remove(p);
    // Opening and closing once creates the prefs table that storeRaw inserts into.
    ASSERT_TRUE(PlayerPrefs::open(file));
    PlayerPrefs::close();
    storeRaw(file, "PlayerEarning", c.stored);
    // Taken with quote(), so the text '2500' and the integer 2500 look different and a silent
    // change of class would show up.
    const auto before = rawRows(file, "SELECT quote(value) FROM prefs");
    ASSERT_TRUE(PlayerPrefs::open(file));
    const int errors = Log::errorCount();
    std::string got;
    // The second pass must give the same answer as the first without a second log line or a second
    // row kept aside.
    for (int twice = 0; twice < 2; ++twice) {
      switch (c.read) {
        case T::Int: got = std::to_string(PlayerPrefs::GetInt("PlayerEarning", -1)); break;
        case T::Float: got = PlayerPrefs::toJson(floatEntry("k", PlayerPrefs::GetFloat("PlayerEarning", -1.0f))); break;
        case T::String: got = PlayerPrefs::toJson(stringEntry("k", PlayerPrefs::GetString("PlayerEarning", "?"))); break;
      }
      // Cuts the value out of the JSON line. In {"key":"k","type":"float","value":3} the search
      // finds "value": and 8 steps past those characters; the length is 9 less than what remains
      // from there, which also drops the closing brace and leaves 3.
      if (c.read != T::Int) got = got.substr(got.find("\"value\":") + 8, got.size() - got.find("\"value\":") - 9);
      EXPECT_EQ(got, c.value);
    }
    EXPECT_EQ(Log::errorCount(), errors + 1) << "one line per key, however often it is read";
    EXPECT_NE(Log::last(LogLevel::Error).find("\"PlayerEarning\" holds "), std::string::npos);
    EXPECT_EQ(rawRows(file, "SELECT quote(value) FROM prefs"), before) << "a read writes nothing over it";
    // For the cases that read well this is empty whether prefs_unread is missing or merely has no
    // rows.
    const auto aside = rawRows(file, "SELECT key, quote(value) FROM prefs_unread");
    if (c.outcome == Outcome::KeptAside) {
      EXPECT_EQ(aside, std::vector<std::string>{"PlayerEarning|" + before.at(0)});
    } else {
      EXPECT_TRUE(aside.empty());
    }
    // The next save of that key (a win paying out) goes over it; the unread value is still there.
    switch (c.read) {
      case T::Int: PlayerPrefs::SetInt("PlayerEarning", 1000); break;
      case T::Float: PlayerPrefs::SetFloat("PlayerEarning", 1.5f); break;
      case T::String: PlayerPrefs::SetString("PlayerEarning", "x"); break;
    }
    // The write neither removes the kept copy nor adds another, since the reads above already put
    // it aside.
    EXPECT_EQ(rawRows(file, "SELECT key, quote(value) FROM prefs_unread"), aside);
    PlayerPrefs::close();
  }
}

// A value never read before a write is kept too: nothing the game cannot read is written over.
TEST_F(PrefsTest, AWriteOverAnUnreadableValueKeepsItFirst) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  PlayerPrefs::close();
  // No read comes between opening and writing in this test, so keeping the blob is up to the write
  // itself.
  storeRaw(file, "PlayerEarning", "x'0102'");
  storeRaw(file, "Tutorial", "'1'");
  ASSERT_TRUE(PlayerPrefs::open(file));
  const int errors = Log::errorCount();
  PlayerPrefs::SetInt("PlayerEarning", 1000);
  PlayerPrefs::SetInt("Tutorial", 1);
  EXPECT_EQ(Log::errorCount(), errors + 1) << "the text '1' reads as an int: nothing to keep";
  EXPECT_EQ(rawRows(file, "SELECT key, quote(value) FROM prefs_unread"), std::vector<std::string>{"PlayerEarning|X'0102'"});
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 1000);
  // The store with its side table opens again as a store of ours.
  reopen();
  // prefs_unread is a second table in the file, and it must not make the store look like another
  // program's database, which would be moved aside.
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_TRUE(filesStartingWith(dir, "prefs.db.corrupt-").empty());
}

// A sound database that is not a preference store is moved aside exactly as it was: no table
// added, no switch to WAL, no byte changed.
TEST_F(PrefsTest, ADatabaseThatIsNotAPreferenceStoreIsMovedAsideUntouched) {
  // The text in says is the start of the reason given in brackets in the log line. The last two
  // cases hold a proper prefs table, so finding that table is not enough: whatever lies beside it
  // counts as well.
  struct Case {
    const char* name;
    const char* sql;
    const char* says;
  } cases[] = {
      {"another program's table", "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);",
       "it holds table scores"},
      {"a prefs table of other columns", "CREATE TABLE prefs(name TEXT, v); INSERT INTO prefs VALUES('a', 1);",
       "it holds a prefs table of another shape"},
      {"a prefs table without its key", "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('a', 1);",
       "it holds a prefs table of another shape"},
      {"ours beside another table",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; CREATE TABLE notes(t);",
       "it holds table notes"},
      {"an index of its own",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; CREATE INDEX byValue ON prefs(value);",
       "it holds index byValue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : filesStartingWith(dir, "prefs.db")) fs::remove(p);
    sqlite3* db = nullptr;
    // Built through SQLite directly, so PlayerPrefs has had no hand in the file before the open
    // under test.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Copied after the connection is closed and before PlayerPrefs sees the file; the moved file
    // must equal it byte for byte.
    const std::string bytes = readBytes(file);
    const int errors = Log::errorCount();
    // Opening still succeeds, because a fresh empty store takes the place of the file moved aside.
    EXPECT_TRUE(PlayerPrefs::open(file));
    EXPECT_EQ(Log::errorCount(), errors + 1);
    const std::string line = Log::last(LogLevel::Error);
    EXPECT_NE(line.find("is not a preference store (" + std::string(c.says)), std::string::npos) << c.name << ": " << line;
    auto moved = filesStartingWith(dir, "prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u) << line;
    EXPECT_EQ(readBytes(moved[0]), bytes);
    EXPECT_TRUE(filesStartingWith(dir, "prefs.db-wal.corrupt-").empty()) << "never switched to WAL";
    EXPECT_TRUE(PlayerPrefs::entries().empty());
    PlayerPrefs::close();
  }
}

TEST_F(PrefsTest, EntriesAreSortedAndPrintAsJsonLines) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  PlayerPrefs::SetString("b \"quoted\"", "line\nbreak\t\"q\"\\");
  PlayerPrefs::SetInt("PlayerEarning", 500);
  PlayerPrefs::SetFloat("carFillAmount", 0.1f);
  PlayerPrefs::SetFloat("big", 3.0e38f);

  std::vector<std::string> lines;
  for (const auto& e : PlayerPrefs::entries()) lines.push_back(PlayerPrefs::toJson(e));
  // The order is by byte: capital P comes before the small letters, and "b " before "big" because
  // a space sorts below i. 0.1f prints as 0.1, not as the longer digits of its double value.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"key":"PlayerEarning","type":"int","value":500})",
                       R"({"key":"b \"quoted\"","type":"string","value":"line\nbreak\t\"q\"\\"})",
                       R"({"key":"big","type":"float","value":3e+38})",
                       R"({"key":"carFillAmount","type":"float","value":0.1})",
                   }));

  // Invalid UTF-8 still gives a line, and a float prints digits that read back exactly.
  EXPECT_EQ(PlayerPrefs::toJson(stringEntry("k", "\xff")),
            "{\"key\":\"k\",\"type\":\"string\",\"value\":\"\xef\xbf\xbd\"}");
  // The fixed seed gives the same floats on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-1e6f, 1e6f);
  for (int i = 0; i < 200; ++i) {
    float v = any(rng);
    std::string json = PlayerPrefs::toJson(floatEntry("f", v));
    std::string number = json.substr(json.find("\"value\":") + 8);
    // Drops the closing brace so that only the digits are left for strtof.
    number.pop_back();
    ASSERT_EQ(std::strtof(number.c_str(), nullptr), v) << json;
  }
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndTheOldValueKept) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  PlayerPrefs::SetFloat("PlayerFill", 0.25f);
  int errors = Log::errorCount();
  PlayerPrefs::SetFloat("PlayerFill", std::nanf(""));
  PlayerPrefs::SetFloat("PlayerFill", std::numeric_limits<float>::infinity());
  // One line for the NaN and one for the infinity; neither replaces the 0.25 saved before them.
  EXPECT_EQ(Log::errorCount(), errors + 2);
  EXPECT_EQ(PlayerPrefs::GetFloat("PlayerFill"), 0.25f);
}

TEST_F(PrefsTest, WorksInMemoryBeforeOpenAndWhenNoFileCanBeMade) {
  // Nothing has opened a store yet, and values must still work from memory.
  EXPECT_FALSE(PlayerPrefs::isOpen());
  EXPECT_EQ(PlayerPrefs::path(), "");
  PlayerPrefs::SetInt("selectedPlayer", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("selectedPlayer"), 2);
  PlayerPrefs::deleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("selectedPlayer"));

  // A regular file named "plain" can't serve as a folder, so no store can be made below it, and
  // "folder.db" is a directory where a file is wanted. Together with the empty path these give
  // three ways for open to fail.
  writeBytes(dir / "plain", "x");
  fs::create_directory(dir / "folder.db");
  for (const std::string& impossible : {std::string(), (dir / "plain" / "prefs.db").string(),
                                        (dir / "folder.db").string()}) {
    SCOPED_TRACE(impossible);
    int errors = Log::errorCount();
    EXPECT_FALSE(PlayerPrefs::open(impossible));
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_NE(Log::last(LogLevel::Error).find(impossible), std::string::npos);
    EXPECT_FALSE(PlayerPrefs::isOpen());
    // After a failed open the store goes on in memory, so a set is followed by a working get.
    PlayerPrefs::SetInt("PlayerEarning", 40);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 40);
  }
  // A directory at the path is not a damaged store and must stay where it is.
  EXPECT_TRUE(fs::is_directory(dir / "folder.db"));
  EXPECT_TRUE(filesStartingWith(dir, "folder.db.corrupt-").empty());
}

// A write that the file system refuses (here: over the file-size limit, as a full disk would)
// costs that one write and one error line; what was saved before stays readable. The limit is
// set in a forked child (sharing this test's folder), so the test process keeps its own.
TEST_F(PrefsTest, RefusedWriteLogsOnceAndKeepsWhatWasSaved) {
  // The child ignores SIGXFSZ because its default action would end the process; ignored, the write
  // fails with an error instead. 200 values of 8 KiB come to 1600 KiB, far over the 256 KiB limit,
  // so a refusal is due well before the loop ends. Exit codes 10 to 13 tell which check failed,
  // and _exit leaves without running the parent's cleanup. The log line goes to stderr because the
  // pattern at the end is matched against that.
  EXPECT_EXIT(
      {
        if (!PlayerPrefs::open(file)) ::_exit(10);
        PlayerPrefs::SetInt("PlayerEarning", 500);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 256 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(8 * 1024, 'x');
        int refused = -1;
        for (int i = 0; i < 200 && refused < 0; ++i) {
          // Exactly one new line marks the refused write, no new line means it was saved, and
          // another count ends the child with 11. The check after the loop wants refused to be at
          // least 1, so that big0 is a saved value to compare with.
          int errors = Log::errorCount();
          PlayerPrefs::SetString("big" + std::to_string(i), big);
          if (Log::errorCount() == errors + 1) refused = i;
          else if (Log::errorCount() != errors) ::_exit(11);
        }
        if (refused < 1) ::_exit(12);
        std::fprintf(stderr, "%s\n", Log::last(LogLevel::Error).c_str());
        int errors = Log::errorCount();
        bool kept = PlayerPrefs::GetString("big" + std::to_string(refused), "none") == "none" &&
                    PlayerPrefs::GetString("big0") == big &&
                    PlayerPrefs::GetString("big" + std::to_string(refused - 1)) == big &&
                    PlayerPrefs::GetInt("PlayerEarning") == 500;
        ::_exit(kept && Log::errorCount() == errors ? 0 : 13);
      },
      ::testing::ExitedWithCode(0), "saving \"big[0-9]+\" failed");
}

// A pipe may deliver fewer bytes than asked for, so this loops until the int is full. It returns
// false at end of file or on an error, possibly with value half written; callers therefore copy it
// to last only after true.
bool readInt(int fd, int& value) {
  char* p = reinterpret_cast<char*>(&value);
  size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = ::read(fd, p + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST_F(PrefsTest, KilledWriterLosesNoWriteThatReturned) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The fork comes before the store is opened, as a SQLite connection must not be carried across
  // one. The parent also has to close its copy of the write end, or its reads after the kill would
  // never reach end of file.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    if (!PlayerPrefs::open(file)) ::_exit(2);
    for (int i = 0;; ++i) {
      // The number goes into the pipe only after both sets have returned, so a number the parent
      // reads stands for writes that must survive.
      PlayerPrefs::SetInt("write" + std::to_string(i), i * 7);
      PlayerPrefs::SetString("lastWrite", std::to_string(i));
      if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
    }
  }
  ::close(fds[1]);
  // The kill waits until number 400 or later has been reported, so it hits a writer in full flow
  // with many finished writes behind it.
  int last = -1, reported;
  while (last < 400 && readInt(fds[0], reported)) last = reported;
  ::kill(child, SIGKILL);
  // Writes reported between our last read and the kill count too.
  while (readInt(fds[0], reported)) last = reported;
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Makes sure the child died from the signal; leaving by itself with 2 or 3 means the open or the
  // pipe failed and the test proved nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
  ASSERT_GE(last, 400);

  int errors = Log::errorCount();
  ASSERT_TRUE(PlayerPrefs::open(file));
  // What a killed writer leaves behind is a normal state: the open recovers it without an error
  // line and without moving the file aside.
  EXPECT_EQ(Log::errorCount(), errors);
  EXPECT_TRUE(filesStartingWith(dir, "prefs.db.corrupt-").empty());
  int lost = 0;
  for (int i = 0; i <= last; ++i)
    if (PlayerPrefs::GetInt("write" + std::to_string(i), -1) != i * 7) ++lost;
  EXPECT_EQ(lost, 0) << "of " << last + 1 << " reported writes";
  // May be greater than last: the child can be killed after saving 412 but before reporting it,
  // which leaves last at 411.
  EXPECT_GE(std::stoi(PlayerPrefs::GetString("lastWrite", "-1")), last);
}

// Entries written together are found together after a kill, whenever it came: the pair always
// matches, and the last pair reported is there.
TEST_F(PrefsTest, EntriesSavedTogetherSurviveAKillTogether) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    if (!PlayerPrefs::open(file)) ::_exit(2);
    for (int i = 1;; ++i) {
      // The three values are tied together by i: for i = 300 they are 99700, 300 and 600. Had only
      // part of a set been saved, the sums below would not agree.
      if (!PlayerPrefs::SetInts({{"coins", 100000 - i}, {"paid", i}, {"paidTwice", 2 * i}})) ::_exit(4);
      if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
    }
  }
  ::close(fds[1]);
  int last = -1, reported;
  while (last < 300 && readInt(fds[0], reported)) last = reported;
  ::kill(child, SIGKILL);
  while (readInt(fds[0], reported)) last = reported;
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
  ASSERT_TRUE(PlayerPrefs::open(file));
  // The expected values come from the saved paid, not from last, since a set may have been stored
  // without being reported. The default -1 fails the next check if the entry is missing.
  const int paid = PlayerPrefs::GetInt("paid", -1);
  EXPECT_GE(paid, last);
  EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 100000 - paid);
  EXPECT_EQ(PlayerPrefs::GetInt("paidTwice", -1), 2 * paid);
}

TEST_F(PrefsTest, EntriesSavedTogetherReadBackAndReplaceWhatWasThere) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  PlayerPrefs::SetString("b", "text");
  // Key b held text before, so this also covers a change of type. An empty list counts as success.
  EXPECT_TRUE(PlayerPrefs::SetInts({{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(PlayerPrefs::SetInts({}));
  reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

// A real store file with enough entries to span many pages.
std::string makeRealDatabase(const std::string& file) {
  // EXPECT is used because gtest's ASSERT macros can't be used in a function that returns a value.
  EXPECT_TRUE(PlayerPrefs::open(file));
  for (int i = 0; i < 600; ++i)
    PlayerPrefs::SetString("entry" + std::to_string(i), std::string(100, char('a' + i % 26)));
  PlayerPrefs::close();  // the last close folds the log into the file and removes it
  EXPECT_FALSE(fs::exists(file + "-wal"));
  return readBytes(file);
}

// The same size and seed give the same bytes, so the damage is repeatable; the cast keeps the low
// eight bits of each random number.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// damage gets the bytes of a sound store and returns what to put in its place. A plain function
// pointer is enough because the lambdas below capture nothing.
struct DamageCase {
  const char* name;
  std::string (*damage)(const std::string& realDatabase);
  bool withWal;  // leave a log file beside it, which must move with it
};

// The cases reach different depths. Garbage after the first 4096 bytes leaves the SQLite header
// sound, so the damage lies in later pages, while 60 bytes is less than the 100-byte header.
const DamageCase kDamageCases[] = {
    {"garbage over the whole file",
     [](const std::string& db) { return randomBytes(db.size(), 1); }, false},
    {"garbage after the first page",
     [](const std::string& db) { return db.substr(0, 4096) + randomBytes(db.size() - 4096, 2); },
     false},
    {"truncated to half", [](const std::string& db) { return db.substr(0, db.size() / 2); },
     false},
    {"truncated inside the header", [](const std::string& db) { return db.substr(0, 60); },
     false},
    {"text file with a log beside it",
     [](const std::string&) { return std::string("selectedPlayer=3\nPlayerEarning=500\n"); },
     true},
};

TEST_F(PrefsTest, DamagedFileIsMovedAsideIntactAndAFreshStoreOpens) {
  const std::string realDatabase = makeRealDatabase(file);
  // Guards the cuts in the table: with more than eight pages there is something to spoil after the
  // first one, and half the file still spans several.
  ASSERT_GT(realDatabase.size(), 8u * 4096u);
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : filesStartingWith(dir, "prefs.db")) fs::remove(p);
    const std::string damaged = c.damage(realDatabase);
    writeBytes(file, damaged);
    const std::string walBytes = randomBytes(5000, 3);
    if (c.withWal) writeBytes(file + "-wal", walBytes);

    int errors = Log::errorCount();
    // The name of the moved file carries a time in seconds; taking the clock on both sides of open
    // gives the range it must lie in.
    long long before = std::time(nullptr);
    EXPECT_TRUE(PlayerPrefs::open(file));
    long long after = std::time(nullptr);
    // One line covers the whole event, even when a log file is moved along with the store.
    EXPECT_EQ(Log::errorCount(), errors + 1);
    const std::string line = Log::last(LogLevel::Error);
    if (std::getenv("FLURRY_SHOW_LOG")) std::printf("%s\n", line.c_str());

    auto moved = filesStartingWith(dir, "prefs.db.corrupt-");
    ASSERT_EQ(moved.size(), 1u) << line;
    // Removing "prefs.db" from prefs.db.corrupt-123 leaves .corrupt-123, and the number after the
    // dash is the stamp. The log file must carry the same suffix, as prefs.db-wal.corrupt-123, so
    // that the two can be matched up again.
    const std::string suffix = moved[0].filename().string().substr(std::string("prefs.db").size());
    long long stamp = std::stoll(suffix.substr(std::string(".corrupt-").size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(readBytes(moved[0]), damaged);
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(moved[0].string()), std::string::npos) << line;
    if (c.withWal) {
      EXPECT_EQ(readBytes(file + "-wal" + suffix), walBytes);
      EXPECT_NE(line.find("-wal"), std::string::npos) << line;
    }

    EXPECT_TRUE(PlayerPrefs::isOpen());
    EXPECT_TRUE(PlayerPrefs::entries().empty());
    // The replacement must be a lasting store: the value has to survive a reopen, with no second
    // error line.
    PlayerPrefs::SetInt("PlayerEarning", 500);
    reopen();
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 500);
    PlayerPrefs::close();
  }
}

// Two moves within one second would get the same stamp, so the second needs another name to spare
// the first. The check on contents also holds if the clock ticks over in between.
TEST_F(PrefsTest, SecondDamagedFileInOneSecondDoesNotReplaceTheFirst) {
  writeBytes(file, "first broken file");
  EXPECT_TRUE(PlayerPrefs::open(file));
  PlayerPrefs::close();
  writeBytes(file, "second broken file");
  EXPECT_TRUE(PlayerPrefs::open(file));

  std::vector<std::string> contents;
  for (const auto& p : filesStartingWith(dir, "prefs.db.corrupt-")) contents.push_back(readBytes(p));
  // Sorted because the directory may list the two files in either order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

}  // namespace
