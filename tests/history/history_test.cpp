/*
 * Exercises a game's history file end to end: years are recorded through a writable History, and
 * many checks read them back through a second, read-only one on the same path, so that the
 * comparison is with the file and not with what the writer still holds in memory. Where the
 * History interface does not show how contents are stored, queries on the blob table count the
 * pieces, and one test edits a stored hash directly. The last two tests cover finding the history
 * that belongs to a map and moving a history file to a free name. Each test or table case works in
 * its own TempDir, so none depends on another having run.
 */
#include "history/history.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "history/compression.h"
#include "history/sha256.h"
#include "history_fixture.h"
#include "support/fixtures.h"

namespace corvane::history {
namespace {

using corvane::testing::readAll;
using corvane::testing::TempDir;
using namespace corvane::history::testing;
namespace fs = std::filesystem;

// Equal contents share one row and the map has a row too, so a rise in this count means that bytes
// not stored before were added, not merely that a year names more files.
long long blobCount(const std::string& path) { return queryNumber(path, "SELECT count(*) FROM blob"); }

TEST(History, KeepsAYearAsItWasRecorded) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  const std::string map = mapText();
  YearRecord year = yearOf(2410);
  year.files.push_back({"GAME.F2", FileKind::Fleet, 2, 2410, "Fleet Name\tX\tY\r\n"});
  // The explicit length of 8 is needed because the bytes begin with a NUL: built from the literal
  // alone, the string would be empty and the test would say nothing about binary contents.
  year.files.push_back({"GAME.M2", FileKind::TurnFile, 2, 0, std::string("\0\0J3J3\0\x01", 8)});
  // Taken on either side of the recording, in whole seconds; the bounds checked below include both
  // ends, since all three times can fall in the same second.
  const int64_t before = std::time(nullptr);
  {
    // The writer is destroyed at the end of this block, before the reader opens the file, so the
    // year has to be complete on disk by then.
    History h = History::openForWriting(path, map);
    EXPECT_EQ(h.record(year), RecordOutcome::Added);
  }
  const int64_t after = std::time(nullptr);
  const History h = History::openForReading(path);
  EXPECT_FALSE(h.writable());
  EXPECT_EQ(h.mapBytes(), map);
  EXPECT_EQ(h.year(2410), year);
  EXPECT_EQ(h.year(2411), std::nullopt);
  const std::vector<YearSummary> years = h.years();
  ASSERT_EQ(years.size(), 1u);
  EXPECT_EQ(years[0].gameYear, 2410);
  EXPECT_EQ(years[0].mode, Mode::NewStyle);
  EXPECT_EQ(years[0].players, (std::vector<int>{1, 2, 3, 4}));  // the fleet's player is no report's
  EXPECT_EQ(years[0].mapChecksum, hexDigest(sha256(map)));
  EXPECT_GE(years[0].recordedAt, before);
  EXPECT_LE(years[0].recordedAt, after);
}

TEST(History, ListsTheYearsInOrderWithTheirModesAndPlayers) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  YearRecord old;
  old.gameYear = 2405;
  old.mode = Mode::OldStyle;
  // The report and the fleet file both belong to player 3, and the summary is expected to name
  // that player once.
  old.files = {{"GAME.PLA", FileKind::OldStyleReport, 3, 2405, reportText(3, 2405, 10)},
               {"GAME.FLE", FileKind::OldStyleFleet, 3, 2405, "fleets"}};
  // Recorded as 2412, 2405, 2408, so the ascending list expected below cannot come from the order
  // of insertion.
  h.record(yearOf(2412, 2));
  h.record(old);
  h.record(yearOf(2408, 5));
  std::vector<std::tuple<int, Mode, std::vector<int>>> seen;
  for (const YearSummary& y : History::openForReading(path).years())
    seen.emplace_back(y.gameYear, y.mode, y.players);
  EXPECT_EQ(seen, (std::vector<std::tuple<int, Mode, std::vector<int>>>{{2405, Mode::OldStyle, {3}},
                                                                        {2408, Mode::NewStyle, {1, 2, 3, 4, 5}},
                                                                        {2412, Mode::NewStyle, {1, 2}}}));
  EXPECT_STREQ(modeName(Mode::OldStyle), "old-style");
  EXPECT_STREQ(modeName(Mode::NewStyle), "new-style");
}

// A run of years kept at once is kept whole or not at all: one year that cannot be kept
// leaves every year of the run out, and the years already there as they were.
TEST(History, YearsRecordedTogetherAreKeptAllOrNone) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  EXPECT_EQ(h.recordAll({yearOf(2401), yearOf(2402)}),
            (std::vector<RecordOutcome>{RecordOutcome::Added, RecordOutcome::Added}));
  // The same file appended again gives the record two entries of one name, which is what makes it
  // impossible to keep.
  YearRecord twice = yearOf(2404);
  twice.files.push_back(twice.files.front());
  // 2403 is sound and comes before the refused 2404: if years were committed one by one, it would
  // stay behind and appear in the list of kept years below.
  EXPECT_THROW(h.recordAll({yearOf(2403), twice}), std::invalid_argument);
  // Outcomes stand in the order of the years passed in. The run also shows that the writer is
  // still usable after the exception, with 2401 unchanged by the failed call.
  EXPECT_EQ(h.recordAll({yearOf(2401), yearOf(2402, 4, 200, 1)}),
            (std::vector<RecordOutcome>{RecordOutcome::Unchanged, RecordOutcome::Replaced}));
  std::vector<int> kept;
  for (const YearSummary& y : History::openForReading(path).years()) kept.push_back(y.gameYear);
  EXPECT_EQ(kept, (std::vector<int>{2401, 2402}));
}

TEST(History, TheSameYearAgainIsReplacedOnlyWhenItsFilesDiffer) {
  struct Case {
    const char* what;
    // Applied to a fresh yearOf(2410) for each case, so that an outcome is due to this one edit
    // alone.
    std::function<void(YearRecord&)> change;
    RecordOutcome outcome;
  };
  const Case cases[] = {
      {"the same files", [](YearRecord&) {}, RecordOutcome::Unchanged},
      {"a report's bytes", [](YearRecord& y) { y.files[1].bytes += "x"; }, RecordOutcome::Replaced},
      {"a report's year", [](YearRecord& y) { y.files[1].reportYear = 2409; }, RecordOutcome::Replaced},
      {"a report's player", [](YearRecord& y) { y.files[1].player = 9; }, RecordOutcome::Replaced},
      {"a file's name", [](YearRecord& y) { y.files[1].name = "game.p2"; }, RecordOutcome::Replaced},
      {"a file's kind", [](YearRecord& y) { y.files.back().kind = FileKind::TurnFile; }, RecordOutcome::Replaced},
      {"the mode", [](YearRecord& y) { y.mode = Mode::OldStyle; }, RecordOutcome::Replaced},
      {"the user's own player", [](YearRecord& y) { y.myRace = 2; }, RecordOutcome::Replaced},
      {"a race placed by hand", [](YearRecord& y) { y.assignments[0].player = 9; }, RecordOutcome::Replaced},
      {"no race placed by hand", [](YearRecord& y) { y.assignments.clear(); }, RecordOutcome::Replaced},
      {"a report fewer", [](YearRecord& y) { y.files.erase(y.files.begin()); }, RecordOutcome::Replaced},
      {"a report more",
       [](YearRecord& y) {
         y.files.push_back({"GAME.P9", FileKind::Report, 9, 2410, "r"});
       },
       RecordOutcome::Replaced},
      {"no files", [](YearRecord& y) { y.files.clear(); }, RecordOutcome::Replaced},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("GAME.CVH");
    History h = History::openForWriting(path, mapText());
    // The year under test gets a neighbour on each side, so that replacing it happens among other
    // years' stored contents; 2411 is read back afterwards to show that it did not suffer.
    h.record(yearOf(2409));
    ASSERT_EQ(h.record(yearOf(2410)), RecordOutcome::Added);
    h.record(yearOf(2411));
    const std::string bytesBefore = readAll(path);
    // No case brings in more than one new content: the changed report, or the added "r". Cases
    // that edit only names, players, kinds or the mode bring none. The count may therefore grow by
    // one at most, even if an old content has to stay for another year's sake.
    const long long blobsBefore = blobCount(path);
    YearRecord again = yearOf(2410);
    c.change(again);
    EXPECT_EQ(h.record(again), c.outcome) << c.what;
    EXPECT_EQ(History::openForReading(path).year(2410), again) << c.what;
    EXPECT_EQ(History::openForReading(path).year(2411), yearOf(2411)) << c.what;
    if (c.outcome == RecordOutcome::Unchanged) {
      // Compares the raw file, which is stricter than comparing records: even rewriting the same
      // year with a new time of recording would show here.
      EXPECT_EQ(readAll(path), bytesBefore) << c.what << ": nothing is written";
    } else {
      // What the year held before and nothing else needs is gone.
      EXPECT_LE(blobCount(path), blobsBefore + 1) << c.what;
    }
  }
}

TEST(History, KeepsBytesSharedByYearsOrFilesOnce) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  h.record(yearOf(2410));
  const long long once = blobCount(path);
  EXPECT_EQ(once, 1 + 5);  // the map, four reports and the years file
  // The next year with the same reports and another years file, and a report under two names.
  YearRecord next = yearOf(2410);
  next.gameYear = 2411;
  next.files.back().bytes = "2411\r\n";
  // These bytes are already stored for the first report, so a new name and player add no row. Of
  // the whole year only the years file is new, which takes the count from 6 to 7.
  next.files.push_back({"GAME.P1.COPY", FileKind::Report, 5, 2411, next.files[0].bytes});
  h.record(next);
  EXPECT_EQ(blobCount(path), once + 1);
  EXPECT_EQ(History::openForReading(path).year(2411), next);
}

// Two files whose hashes match are not taken for the same without comparing their bytes: a
// kept file's hash is set to another file's, as if the two collided.
TEST(History, AMatchingHashAloneDoesNotMakeTheSameFile) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  const std::string first(5000, 'a');
  std::string second = first;
  // One byte differs in the middle while the length stays 5000, so neither the size nor the
  // beginning or end of the contents tells the two apart.
  second[2500] = 'b';
  YearRecord y1{2410, Mode::NewStyle, {{"GAME.P1", FileKind::Report, 1, 2410, first}}, 1, {}};
  YearRecord y2{2411, Mode::NewStyle, {{"GAME.P1", FileKind::Report, 1, 2411, second}}, 1, {}};
  // The temporary History is gone at the end of this statement, before the table is edited behind
  // its back.
  History::openForWriting(path, mapText()).record(y1);
  ASSERT_TRUE(execute(path, "UPDATE blob SET sha256 = x'" + hexDigest(sha256(second)) + "' WHERE size = 5000"));
  History::openForWriting(path, mapText()).record(y2);
  const History h = History::openForReading(path);
  // The first year must still read back although its stored hash no longer fits its bytes. Had the
  // second file been matched by hash alone, 2411 would return the first one's contents.
  EXPECT_EQ(h.year(2410), y1);
  EXPECT_EQ(h.year(2411), y2);
}

// A hundred years of reports that change a little each year: each read back exactly, while the
// file keeps only the changes (whole copies now and then as the changes add up).
TEST(History, KeepsYearsOfChangingReportsAsTheirDifferences) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History h = History::openForWriting(path, mapText());
  size_t whole = 0;  // the years' files, each compressed on its own
  for (int year = 2401; year <= 2500; ++year) {
    const YearRecord y = yearOf(year, 3, 300);
    for (const StoredFile& f : y.files) whole += compressFrame(f.bytes).size();
    h.record(y);
  }
  // A replaced year whose old version is the base of later ones.
  h.record(yearOf(2401, 3, 300, 1));
  const History r = History::openForReading(path);
  for (int year = 2402; year <= 2500; ++year) ASSERT_EQ(r.year(year), yearOf(year, 3, 300)) << year;
  EXPECT_EQ(r.year(2401), yearOf(2401, 3, 300, 1));
  EXPECT_GT(queryNumber(path, "SELECT count(*) FROM blob WHERE base IS NOT NULL"), 200);
  // One whole copy each of the map and the three first reports would make four; more than that
  // shows that chains of differences are restarted with whole copies.
  EXPECT_GT(queryNumber(path, "SELECT count(*) FROM blob WHERE base IS NULL"), 3 + 1);
  // The stored frames together must take less than half of what compressing each file on its own
  // would.
  EXPECT_LT(queryNumber(path, "SELECT sum(length(frame)) FROM blob") * 2, static_cast<long long>(whole));
}

TEST(History, RefusesTheMapOfAnotherGame) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  History::openForWriting(path, mapText(40)).record(yearOf(2410));
  const std::string bytes = readAll(path);
  try {
    History::openForWriting(path, mapText(41));
    FAIL() << "another map was taken";
  } catch (const HistoryError& e) {
    EXPECT_EQ(e.kind(), HistoryError::Kind::OtherMap);
    EXPECT_EQ(e.file(), path);
    // The message starts with the file's path, so it can be shown to a user as it is.
    EXPECT_STREQ(e.what(), (path + ": the history of another game (its map is not this game's map)").c_str());
  }
  EXPECT_EQ(readAll(path), bytes);
  // The map of the game it belongs to opens it as before.
  EXPECT_EQ(History::openForWriting(path, mapText(40)).year(2410), yearOf(2410));
}

TEST(History, ANewFileIsAHistoryWithoutYears) {
  TempDir dir;
  const std::string path = dir.write("GAME.CVH", "");
  // This reader stays open until the test ends, so the writer below has to succeed beside it.
  const History empty = History::openForReading(path);
  EXPECT_TRUE(empty.years().empty());
  EXPECT_EQ(empty.year(2400), std::nullopt);
  EXPECT_EQ(empty.mapBytes(), "");
  EXPECT_EQ(History::openForWriting(path, mapText()).record(yearOf(2400)), RecordOutcome::Added);
  EXPECT_EQ(History::openForReading(path).mapBytes(), mapText());
}

TEST(History, OpensOnlyWhatIsThereForReading) {
  TempDir dir;
  const std::string path = dir.file("GAME.CVH");
  try {
    History::openForReading(path);
    FAIL() << "a missing history was opened";
  } catch (const HistoryError& e) {
    EXPECT_EQ(e.kind(), HistoryError::Kind::Missing);
    EXPECT_STREQ(e.what(), (path + ": there is no such file").c_str());
  }
  // A file left behind by the failed open would be taken for a history without years the next
  // time.
  EXPECT_FALSE(fs::exists(path));
}

TEST(History, RefusesARecordOfTwoFilesOfOneName) {
  TempDir dir;
  History h = History::openForWriting(dir.file("GAME.CVH"), mapText());
  YearRecord y = yearOf(2410);
  // The copy is identical in bytes as well, so the name alone is reason enough to refuse; the
  // empty list afterwards shows that no part of the year was kept.
  y.files.push_back(y.files[0]);
  EXPECT_THROW(h.record(y), std::invalid_argument);
  EXPECT_TRUE(h.years().empty());
}

// The argument is the map's path. With no history there, the upper-case name is returned for a
// file yet to be made; with several spellings there, the upper-case one wins over the others.
TEST(HistoryPath, FindsTheHistoryWhateverItsCase) {
  struct Case {
    std::vector<const char*> files;
    const char* found;
  };
  const Case cases[] = {
      {{}, "GAME.CVH"},
      {{"GAME.CVH"}, "GAME.CVH"},
      {{"game.cvh"}, "game.cvh"},
      {{"Game.Cvh", "GAME.CVH"}, "GAME.CVH"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const char* f : c.files) dir.write(f, "");
    EXPECT_EQ(historyPath(dir.file("GAME.map")), dir.file(c.found)) << c.found;
  }
}

// SQLite finds a rollback journal by the database's name plus "-journal", so the two must move
// together, and a name counts as free only if its journal name is free too. Otherwise the moved
// file would come to lie beside a stranger's journal, as in the last case, where
// "GAME.CVH.damaged" itself is free but "-2" is chosen.
TEST(SetAside, MovesTheFileAndItsJournalToAFreeName) {
  struct Case {
    const char* what;
    std::vector<const char*> there;  // besides GAME.CVH
    const char* to;
    std::vector<const char*> after;  // every file afterwards
  };
  const Case cases[] = {
      {"alone", {}, "GAME.CVH.damaged", {"GAME.CVH.damaged"}},
      {"with its journal",
       {"GAME.CVH-journal"},
       "GAME.CVH.damaged",
       {"GAME.CVH.damaged", "GAME.CVH.damaged-journal"}},
      {"set aside before", {"GAME.CVH.damaged"}, "GAME.CVH.damaged-2", {"GAME.CVH.damaged", "GAME.CVH.damaged-2"}},
      {"a journal of that name there",
       {"GAME.CVH.damaged-journal"},
       "GAME.CVH.damaged-2",
       {"GAME.CVH.damaged-2", "GAME.CVH.damaged-journal"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("GAME.CVH", "history");
    // Each file holds its own name, so finding "history" under the new name proves that the moved
    // file is there and not one that was there before.
    for (const char* f : c.there) dir.write(f, f);
    EXPECT_EQ(setAside(dir.file("GAME.CVH")), dir.file(c.to)) << c.what;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; the lists in the table are written in sorted order
    // to match.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>(c.after.begin(), c.after.end())) << c.what;
    EXPECT_EQ(readAll(dir.file(c.to)), "history") << c.what;
  }
  // With no file to move, the call throws instead of returning a name.
  TempDir dir;
  EXPECT_THROW(setAside(dir.file("GAME.CVH")), HistoryError);
}

}  // namespace
}  // namespace corvane::history
