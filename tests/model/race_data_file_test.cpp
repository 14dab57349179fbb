/*
 * Checks how race data travels between a game's race table and its GAME.CVD file. The table is
 * turned into records of 26 lines, one for each named race, and a load lays those records over a
 * table whose race names are already set, because a record finds its row by name and not by
 * position. Faults met while loading end up in the game's warnings and leave the other records
 * usable, while saving without a game throws.
 */
#include "model/race_data_file.h"

#include <gtest/gtest.h>

#include "base/file_writer.h"
#include "model/load_error.h"
#include "model/text_file.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using testing::gameAt;
using testing::TempDir;

// A race as the empire statistics leave it: ranges, immunities, traits, notes.
void fillRace(RaceTable& t, int r, const char* name, const char* notes) {
  t.at(Attr::RaceName, r) = Cell::fromText(name);
  t.at(Attr::MinGrav, r) = Cell::fromDouble(0.22);
  t.at(Attr::MaxGrav, r) = Cell::fromDouble(4.4);
  t.at(Attr::MinTemp, r) = Cell::fromDouble(-140);
  t.at(Attr::MaxTemp, r) = Cell::fromInt16(60);
  t.at(Attr::MinRad, r) = Cell::fromDouble(15);
  t.at(Attr::MaxRad, r) = Cell::fromDouble(85.5);
  t.at(Attr::GravImmune, r) = Cell::fromInt16(1);
  t.at(Attr::TempImmune, r) = Cell::fromInt16(0);
  // RadImmune left Empty
  t.at(Attr::PRT, r) = Cell::fromText("JoaT");
  // Traits 3, 6, 9 and 12 get 1 and the other ten get 0, so a list shifted by one line fails the
  // comparisons.
  for (int k = 1; k <= 14; ++k) t.at(lrt(k), r) = Cell::fromDouble(k % 3 == 0 ? 1 : 0);
  t.at(Attr::RaceNotes, r) = Cell::fromText(notes);
}

// A record is the name, six limits, three immunities, the PRT, fourteen lrt values and the notes:
// 1 + 6 + 3 + 1 + 14 + 1 = 26 lines. An Empty cell still takes a blank line, since an item is
// known only by its place in the record.
TEST(RaceDataFile, WritesTwentySixLinesPerNamedRace) {
  RaceTable t;
  fillRace(t, 2, "Ants", "Allies, for now");
  t.at(Attr::RaceName, 5) = Cell::fromText("Bears");   // nothing else known
  t.at(Attr::TotalPlanets, 2) = Cell::fromDouble(12);  // totals are never saved
  std::string expected =
      "\"Ants\"\r\n0.22\r\n4.4\r\n-140\r\n60\r\n15\r\n85.5\r\n1\r\n0\r\n\r\n\"JoaT\"\r\n"
      "0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n"
      "\"Allies, for now\"\r\n"
      "\"Bears\"\r\n";
  for (int i = 0; i < 25; ++i) expected += "\r\n";
  EXPECT_EQ(raceDataFileText(t), expected);
  // Two records of 26 lines; the last CR LF ends a line and does not open a 53rd.
  EXPECT_EQ(splitLines(expected).size(), 52u);
}

TEST(RaceDataFile, SavedRacesReadBackExactly) {
  TempDir dir;
  Game g = gameAt(dir);
  fillRace(g.races, 1, "Ants", "Say \"hello\"\r\nsecond line\nthird, \"\" end");
  fillRace(g.races, 3, "Crows", "");
  g.races.at(Attr::RaceNotes, 3) = Cell();  // Empty notes stay Empty
  writeRaceDataFile(g);

  Game next = gameAt(dir);
  // The names must stand before the load, as they decide which row a record goes to.
  next.races.at(Attr::RaceName, 1) = Cell::fromText("Ants");
  next.races.at(Attr::RaceName, 3) = Cell::fromText("Crows");
  next.races.at(Attr::MinGrav, 1) = Cell::fromDouble(99);      // computed by the load, replaced
  next.races.at(Attr::TotalPlanets, 1) = Cell::fromDouble(7);  // not in the file, kept
  readRaceDataFile(next);

  for (int r : {1, 3}) {
    for (int a = 8; a <= 13; ++a)
      EXPECT_DOUBLE_EQ(next.races.num(attrAt(a), r), g.races.num(attrAt(a), r)) << r << " " << a;
    for (int a = 19; a <= 37; ++a) {
      const Cell& saved = g.races.at(attrAt(a), r);
      const Cell& read = next.races.at(attrAt(a), r);
      EXPECT_EQ(read.isEmpty(), saved.isEmpty()) << r << " " << a;
      // Only text against non-text is compared: quotes mark a text in the file, but nothing there
      // tells an Int16 from a Double.
      EXPECT_EQ(read.kind() == Cell::Kind::Text, saved.kind() == Cell::Kind::Text) << r << " " << a;
      EXPECT_EQ(read.textValue(), saved.textValue()) << r << " " << a;
    }
  }
  EXPECT_EQ(next.races.at(Attr::GravImmune, 1), Cell::fromDouble(1));  // a number again
  EXPECT_EQ(next.races.at(Attr::PRT, 1), Cell::fromText("JoaT"));
  EXPECT_EQ(next.races.num(Attr::TotalPlanets, 1), 7);
  EXPECT_TRUE(next.races.at(Attr::MinGrav, 2).isEmpty());
}

// Quotes decide the kind: the quoted 1.5 stays text although it looks like a number, while the
// bare -3 with blanks around it and 1e2 become the numbers -3 and 100.
TEST(RaceDataFile, ItemsAreStoredAsRead) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 4) = Cell::fromText("Ants");
  // Quoted number, plain number, empty, bare word, blanks around a number; LF line ends.
  std::string record = "\"Ants\"\n\"1.5\"\n2.5\n\nabc\n  -3  \n1e2\n";
  // Seven lines stand above, so 19 blank ones complete the 26 of a record.
  for (int i = 0; i < 19; ++i) record += "\n";
  dir.write("GAME.CVD", record);
  readRaceDataFile(g);
  EXPECT_EQ(g.races.at(Attr::MinGrav, 4), Cell::fromText("1.5"));
  EXPECT_EQ(g.races.at(Attr::MaxGrav, 4), Cell::fromDouble(2.5));
  EXPECT_TRUE(g.races.at(Attr::MinTemp, 4).isEmpty());
  EXPECT_EQ(g.races.at(Attr::MaxTemp, 4), Cell::fromText("abc"));
  EXPECT_EQ(g.races.at(Attr::MinRad, 4), Cell::fromDouble(-3));
  EXPECT_EQ(g.races.at(Attr::MaxRad, 4), Cell::fromDouble(100));
  EXPECT_TRUE(g.races.at(Attr::RaceNotes, 4).isEmpty());
}

// Builds one whole record: name, nine lines of 1, the PRT, fourteen lines of 0, notes. The notes
// repeat the name, which shows whose record landed in a row.
std::string recordFor(const std::string& name, const char* prt) {
  std::string s = "\"" + std::string(name) + "\"\r\n";
  for (int i = 0; i < 9; ++i) s += "1\r\n";
  s += "\"" + std::string(prt) + "\"\r\n";
  for (int i = 0; i < 14; ++i) s += "0\r\n";
  return s + "\"notes of " + name + "\"\r\n";
}

TEST(RaceDataFile, RecordsFindTheirRaceByName) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 2) = Cell::fromText("Twins");
  g.races.at(Attr::RaceName, 9) = Cell::fromText("Twins");
  g.races.at(Attr::RaceName, 3) = Cell::fromText("Crows");
  // An unknown race's record is skipped whole; the record after it still lands.
  dir.write("GAME.CVD", recordFor("Renamed", "HE") + recordFor("Twins", "SS") + recordFor("Crows", "WM"));
  readRaceDataFile(g);
  // Two races are called Twins; the record goes to row 9 alone and row 2 gets nothing.
  EXPECT_TRUE(g.races.at(Attr::PRT, 2).isEmpty());
  EXPECT_EQ(g.races.at(Attr::PRT, 9), Cell::fromText("SS"));  // the last race of a name
  EXPECT_EQ(g.races.at(Attr::PRT, 3), Cell::fromText("WM"));
  EXPECT_EQ(g.races.at(Attr::RaceNotes, 3), Cell::fromText("notes of Crows"));
  for (int r = 1; r <= 16; ++r)
    if (r != 3 && r != 9) {
      EXPECT_TRUE(g.races.at(Attr::PRT, r).isEmpty()) << r;
    }
}

// A record under a name longer than any race's is passed over whole and told; the records
// after it land. A file that cannot be read changes nothing and is told.
TEST(RaceDataFile, WhatFitsNoRaceIsToldNotFatal) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 3) = Cell::fromText("Crows");
  // 256 characters is one more than a race name may have.
  dir.write("GAME.CVD", recordFor(std::string(256, 'N'), "HE") + recordFor("Crows", "WM"));
  readRaceDataFile(g);
  EXPECT_EQ(g.races.at(Attr::PRT, 3), Cell::fromText("WM"));
  EXPECT_EQ(g.warnings,
            (std::vector<LoadWarning>{{g.raceDataPath, 1,
                                       "the race name is longer than 255 characters: no race has it, so "
                                       "the record is skipped"}}));

  if (!testing::writeUnreadable(dir, "GAME.CVD")) GTEST_SKIP() << "no unreadable file on this system";
  Game next = gameAt(dir);
  next.races.at(Attr::RaceName, 3) = Cell::fromText("Crows");
  const RaceTable before = next.races;
  readRaceDataFile(next);
  EXPECT_EQ(next.races, before);
  ASSERT_EQ(next.warnings.size(), 1u);
  EXPECT_EQ(next.warnings[0].file, next.raceDataPath);
  EXPECT_TRUE(next.warnings[0].fault.starts_with("the file cannot be read")) << next.warnings[0].fault;
}

TEST(RaceDataFile, ShortOrMissingFilesAreReadAsFarAsTheyGo) {
  TempDir dir;
  Game g = gameAt(dir);
  g.races.at(Attr::RaceName, 1) = Cell::fromText("Ants");
  RaceTable before = g.races;
  readRaceDataFile(g);  // no file
  // A missing file is no error for the load, and the table stays as it was.
  EXPECT_EQ(g.races, before);

  std::string full = recordFor("Ants", "IS");
  std::string cut = full.substr(0, full.find("\"IS\""));  // ends after the immunities
  // The cut leaves the name and nine numbers, so the text without a closing quote becomes item
  // eleven, the PRT. Nothing is left for the traits after it.
  dir.write("GAME.CVD", cut + "\"unterminated");
  readRaceDataFile(g);
  EXPECT_EQ(g.races.at(Attr::RadImmune, 1), Cell::fromDouble(1));
  EXPECT_EQ(g.races.at(Attr::PRT, 1), Cell::fromText("unterminated"));
  EXPECT_TRUE(g.races.at(lrt(1), 1).isEmpty());
}

TEST(RaceDataFile, WritingNeedsAGame) {
  Game none;
  EXPECT_THROW(writeRaceDataFile(none), base::WriteError);
}

}  // namespace
}  // namespace corvane::model
