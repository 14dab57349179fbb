// What becomes of the history when its file is not what it should be, when it cannot be
// written, and when the process writing it is killed or another one writes at the same time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "history/history.h"
#include "history_fixture.h"
#include "support/fixtures.h"

namespace corvane::history {
namespace {

using corvane::testing::readAll;
using corvane::testing::TempDir;
using namespace corvane::history::testing;
namespace fs = std::filesystem;
using Kind = HistoryError::Kind;

std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// SQLite's own check of the file: "ok" when sound.
std::string quickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

// A sound history of three years.
std::string goodHistory(const TempDir& dir) {
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  for (int y = 2401; y <= 2403; ++y) h.record(yearOf(y, 4, 400));
  return path;
}

void overwrite(const std::string& path, std::streamoff at, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The kind of the HistoryError `open` throws, and its message; nothing when it throws none.
std::optional<std::pair<Kind, std::string>> failureOf(const std::function<void()>& open) {
  try {
    open();
  } catch (const HistoryError& e) {
    return std::pair{e.kind(), std::string(e.what())};
  }
  return std::nullopt;
}

TEST(HistoryFaults, AFileThatIsNoSoundHistoryIsToldAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir&)> make;  // the history's path
    std::optional<Kind> reading;                      // nothing: it is read
    Kind writing;
    const char* fault;   // the message's fault, after the file's name
    bool asRoot = true;  // false: the system lets the superuser write it anyway
  };
  const Case cases[] = {
      {"a text file", [](const TempDir& d) { return d.write("GAME.CVH", "Planet Name\tOwner\r\nAlpha\tMe\r\n"); },
       Kind::NotAHistory, Kind::NotAHistory, "not a Corvane history (not an SQLite database)"},
      {"a few bytes", [](const TempDir& d) { return d.write("GAME.CVH", "SQL"); }, Kind::NotAHistory,
       Kind::NotAHistory, "not a Corvane history (not an SQLite database)"},
      {"another program's database",
       [](const TempDir& d) {
         const std::string p = d.file("GAME.CVH");
         execute(p, "CREATE TABLE planets (name TEXT); INSERT INTO planets VALUES ('Alpha')");
         return p;
       },
       Kind::NotAHistory, Kind::NotAHistory, "not a Corvane history (an SQLite database of another program)"},
      {"a newer version's",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         execute(p, "PRAGMA user_version = 3");
         return p;
       },
       Kind::NewerSchema, Kind::NewerSchema,
       "written by a newer version of Corvane (history version 3, this version reads up to 2)"},
      {"cut to half its length",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         fs::resize_file(p, fs::file_size(p) / 2);
         return p;
       },
       Kind::Damaged, Kind::Damaged, "the history is damaged ("},
      {"cut to its header",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         fs::resize_file(p, 100);
         return p;
       },
       Kind::Damaged, Kind::Damaged, "the history is damaged ("},
      {"a page overwritten",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         overwrite(p, 4096, std::string(4096, '\xaa'));
         return p;
       },
       Kind::Damaged, Kind::Damaged, "the history is damaged ("},
      {"a read-only file",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         fs::permissions(p, fs::perms(0444));
         return p;
       },
       std::nullopt, Kind::ReadOnly, "the file is read-only"},
      {"in a read-only folder",
       [](const TempDir& d) {
         const std::string p = goodHistory(d);
         fs::permissions(d.path(), fs::perms(0555));
         return p;
       },
       std::nullopt, Kind::ReadOnly, "its folder cannot be written (Permission denied)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.asRoot && ::geteuid() == 0) {
      std::printf("skipped as the superuser: %s\n", c.what);
      continue;
    }
    TempDir dir;
    const std::string path = c.make(dir);
    const std::string bytes = readAll(path);
    const std::set<std::string> entries = entriesOf(dir.path());
    const auto read = failureOf([&] { History::openForReading(path).years(); });
    if (c.reading) {
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->first, *c.reading);
      EXPECT_EQ(read->second.rfind(path + ": " + c.fault, 0), 0u) << read->second;
    } else {
      EXPECT_FALSE(read.has_value()) << read->second;
      EXPECT_EQ(History::openForReading(path).year(2402), yearOf(2402, 4, 400));
    }
    const auto write = failureOf([&] { History::openForWriting(path, mapText()).record(yearOf(2404)); });
    ASSERT_TRUE(write.has_value());
    EXPECT_EQ(write->first, c.writing);
    EXPECT_EQ(write->second.rfind(path + ": " + c.fault, 0), 0u) << write->second;
    EXPECT_EQ(readAll(path), bytes) << "the file is left as it was";
    EXPECT_EQ(entriesOf(dir.path()), entries) << "nothing is made beside it";
    fs::permissions(dir.path(), fs::perms(0755));
  }
}

// A kept file whose bytes were damaged where SQLite's check does not look (inside the
// stored frames): the year holding it is refused as damaged, the others are read.
TEST(HistoryFaults, AYearWithADamagedFileIsRefused) {
  struct Case {
    const char* what;
    const char* change;       // SQL on the history
    bool othersWhole = true;  // false: the years based on the same whole file are refused as well
  };
  // Year 2402's report of player 1 is kept as its differences from year 2401's.
  const char* const report = "(SELECT blob FROM year_file WHERE game_year = 2402 AND player = 1)";
  const Case cases[] = {
      {"a byte changed", "UPDATE blob SET frame = substr(frame, 1, 20) || x'00' || substr(frame, 22) WHERE id = "},
      {"cut short", "UPDATE blob SET frame = substr(frame, 1, length(frame) - 10) WHERE id = "},
      {"another length recorded", "UPDATE blob SET size = size + 1 WHERE id = "},
      {"its base gone", "DELETE FROM blob WHERE id = (SELECT base FROM blob WHERE id = ", false},
      {"itself gone", "DELETE FROM blob WHERE id = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = goodHistory(dir);
    ASSERT_EQ(queryNumber(path, std::string("SELECT base IS NOT NULL FROM blob WHERE id = ") + report), 1);
    const std::string sql =
        c.change + std::string(report) + (std::string(c.change).find("(SELECT") != std::string::npos ? ")" : "");
    ASSERT_TRUE(execute(path, sql));
    const History h = History::openForReading(path);
    const auto failure = failureOf([&] { h.year(2402); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->first, Kind::Damaged);
    EXPECT_EQ(failure->second.rfind(path + ": the history is damaged (", 0), 0u) << failure->second;
    EXPECT_EQ(h.years().size(), 3u);
    if (c.othersWhole) {
      EXPECT_EQ(h.year(2403), yearOf(2403, 4, 400));
    }
  }
}

TEST(HistoryFaults, AHistoryOpenedForReadingIsNotWritten) {
  TempDir dir;
  const std::string path = goodHistory(dir);
  const std::string bytes = readAll(path);
  History h = History::openForReading(path);
  const auto failure = failureOf([&] { h.record(yearOf(2404)); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->first, Kind::ReadOnly);
  EXPECT_EQ(failure->second, path + ": the history was opened for reading only");
  EXPECT_EQ(readAll(path), bytes);
}

// The years of the killed writers: each year's files in one of two versions, big enough that
// a kill often lands in the middle of writing one.
YearRecord killedYear(int year, int variant) { return yearOf(year, 6, 1500, variant); }

// A writer killed at random moments, again and again, over one history: after each kill
// the history passes SQLite's check, its years run without a gap from the first, and every
// year holds exactly the files of one of its versions.
TEST(HistoryFaults, AKilledWriterLeavesNoHalfYear) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  std::mt19937 random(2026);
  int lastYear = 2400;
  for (int round = 0; round < 16; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        History h = History::openForWriting(path, mapText());
        const int first = h.years().empty() ? 2401 : h.years().back().gameYear + 1;
        for (int y = first; y < first + 500; ++y) {
          h.record(killedYear(y, 0));
          if (y > 2401) h.record(killedYear(y - 1, 1));  // a year replaced
        }
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer ended by itself, status " << status;

    SCOPED_TRACE("round " + std::to_string(round));
    if (!fs::exists(path)) continue;                  // killed before it made the file
    const History h = History::openForReading(path);  // rolls back what the kill cut short
    ASSERT_EQ(quickCheck(path), "ok");
    const std::vector<YearSummary> years = h.years();
    for (size_t i = 0; i < years.size(); ++i) {
      const int y = years[i].gameYear;
      ASSERT_EQ(y, 2401 + static_cast<int>(i)) << "a gap in the years";
      const std::optional<YearRecord> kept = h.year(y);
      ASSERT_TRUE(kept.has_value());
      EXPECT_TRUE(*kept == killedYear(y, 0) || *kept == killedYear(y, 1)) << "year " << y << " is not whole";
    }
    if (!years.empty()) {
      EXPECT_GE(years.back().gameYear, lastYear) << "a year was lost";
      lastYear = years.back().gameYear;
    }
  }
}

// A write stopped after it changed the file and before it ended, leaving its journal: a
// history the user may write is read as it was before that write (SQLite rolls the journal
// back), a read-only one is refused as such and left as it is.
TEST(HistoryFaults, AWriteStoppedHalfWayIsUndoneWhenRead) {
  struct Case {
    const char* what;
    fs::perms mode;
    std::optional<Kind> reading;  // nothing: it is read
  };
  const Case cases[] = {
      {"a history the user may write", fs::perms(0644), std::nullopt},
      {"a read-only history", fs::perms(0444), Kind::ReadOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = goodHistory(dir);
    const std::string before = readAll(path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A cache of a few pages makes SQLite write changed pages into the file before the end.
      sqlite3* db = nullptr;
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE blob SET frame = zeroblob(length(frame));", nullptr,
                   nullptr, nullptr);
      ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(path + "-journal"));
    ASSERT_NE(readAll(path), before) << "the write did not reach the file";
    fs::permissions(path, c.mode);
    const std::string bytes = readAll(path);
    const auto read = failureOf([&] { History::openForReading(path).years(); });
    if (c.reading) {
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->first, *c.reading);
      EXPECT_EQ(read->second, path + ": a write was stopped half-way and cannot be undone in a read-only history");
      EXPECT_EQ(readAll(path), bytes);
      EXPECT_TRUE(fs::exists(path + "-journal"));
    } else {
      EXPECT_FALSE(read.has_value()) << read->second;
      const History h = History::openForReading(path);
      for (int y = 2401; y <= 2403; ++y) EXPECT_EQ(h.year(y), yearOf(y, 4, 400));
      EXPECT_FALSE(fs::exists(path + "-journal"));
    }
  }
}

// Two processes recording into one history at once, the first of them making it: both
// wait for each other, and every year of both is whole.
TEST(HistoryFaults, TwoWritersAtOnceBothKeepTheirYears) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      try {
        History h = History::openForWriting(path, mapText());
        for (int i = 0; i < 15; ++i) h.record(killedYear(2401 + 2 * i + w, w));
      } catch (...) {
        ::_exit(3);
      }
      ::_exit(0);
    }
  }
  for (pid_t w : writers) {
    int status = 0;
    ::waitpid(w, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed, status " << status;
  }
  EXPECT_EQ(quickCheck(path), "ok");
  const History h = History::openForReading(path);
  ASSERT_EQ(h.years().size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(h.year(2401 + i), killedYear(2401 + i, i % 2)) << 2401 + i;
}

// A disk that fills in the middle of a year (the file size limit of the writing process
// stands for it, failing the write as a full disk does, with another reason): the year is
// not kept, the message says why, the years before are whole.
TEST(HistoryFaults, AFullDiskKeepsTheYearsBefore) {
  TempDir dir;
  const std::string path = goodHistory(dir);
  const std::string bytes = readAll(path);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes.size() + 8192), RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Bytes that do not compress, so the year cannot fit.
    std::mt19937 random(7);
    YearRecord big = yearOf(2404);
    big.files[0].bytes.clear();
    for (int i = 0; i < 200000; ++i) big.files[0].bytes += static_cast<char>(random());
    try {
      History::openForWriting(path, mapText()).record(big);
    } catch (const HistoryError& e) {
      const std::string told = path + ": the history cannot be read or written (disk I/O error)";
      if (e.kind() == Kind::Io && e.what() == told) ::_exit(0);
      std::fprintf(stderr, "%s\n", e.what());
      ::_exit(4);
    }
    ::_exit(5);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: another failure; 5: the year was kept";
  EXPECT_EQ(quickCheck(path), "ok");
  const History h = History::openForReading(path);
  ASSERT_EQ(h.years().size(), 3u);
  for (int y = 2401; y <= 2403; ++y) EXPECT_EQ(h.year(y), yearOf(y, 4, 400));
  EXPECT_EQ(entriesOf(dir.path()), std::set<std::string>{"GAME.CVH"});
}

}  // namespace
}  // namespace corvane::history
