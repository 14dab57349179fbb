/*
 * Checks how race colours are kept between loads. colourFileText writes one record for each named
 * race, holding its name, player number, red, green and blue; saveRaceColours stores that text and
 * readRaceColourFile applies it to a game. Reading goes by name alone, so the races must be named
 * before the file is read. A record that cannot be used leaves the colours as they were.
 */
#include "model/colour_file.h"

#include <gtest/gtest.h>

#include "base/file_writer.h"
#include "model/load_error.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using testing::gameAt;
using testing::nameRace;
using testing::TempDir;

// The number in a record also picks the colour. Eels sit in slot 5 but carry player number 7, so
// they are written with 7 and player 7's colour. Crows have no number and Odd has 40, beyond the
// 16 players, so both fall back on their slots, 3 and 6.
TEST(ColourFile, OneRecordPerNamedRaceInThePlayersColour) {
  Game g;
  nameRace(g, 1, "Ants");
  g.races.at(Attr::PlayerNo, 1) = Cell::fromInt16(1);
  nameRace(g, 3, "Crows");  // not numbered yet: its own index
  nameRace(g, 5, "Eels");
  g.races.at(Attr::PlayerNo, 5) = Cell::fromDouble(7);  // drawn in player 7's colour
  nameRace(g, 6, "Odd");
  g.races.at(Attr::PlayerNo, 6) = Cell::fromDouble(40);  // no such player: its own index
  g.colours.set(3, {10, 20, 30});
  EXPECT_EQ(colourFileText(g),
            "\"Ants\",1,255,0,0\r\n"
            "\"Crows\",3,10,20,30\r\n"
            "\"Eels\",7,200,200,255\r\n"
            "\"Odd\",6,0,255,255\r\n");
}

// The comma and quotes in the name must survive the trip, and slot 16 is the last player there is.
TEST(ColourFile, SavedColoursComeBackOnTheNextLoad) {
  TempDir dir;
  Game g = gameAt(dir);
  nameRace(g, 2, "Ants, \"the\" first");
  nameRace(g, 16, "Crows");
  g.colours.set(2, {1, 2, 3});
  g.colours.set(16, {250, 0, 128});
  saveRaceColours(g);

  // A fresh game starts with the default colours, so the two changed ones can only come from the
  // file.
  Game next = gameAt(dir);
  nameRace(next, 2, "Ants, \"the\" first");
  nameRace(next, 16, "Crows");
  readRaceColourFile(next);
  EXPECT_EQ(next.colours, g.colours);
}

TEST(ColourFile, RecordsColourTheRaceOfTheirName) {
  struct Case {
    const char* what;
    const char* file;
    Rgb ants;  // colour of player 2 ("Ants") afterwards; its default is 0, 255, 0
  };
  const Rgb dflt{0, 255, 0};
  // Here a record ends with its line, unlike an annotation: "3,4" on the next line does not
  // complete a record of four fields. A colour part must be a whole number in 0..255, so 1.0
  // passes while 3.5, 256 and -2 reject the whole record, not just that part. The name must match
  // in case too.
  for (Case c : {
           Case{"plain record", "\"Ants\",2,1,2,3\r\n", {1, 2, 3}},
           {"player field not used", "\"Ants\",9,1,2,3\r\n", {1, 2, 3}},
           {"blanks and LF", "  \"Ants\" , 2 , 4 , 5 , 6 \n", {4, 5, 6}},
           {"lone CR and no quotes", "Ants,2,7,8,9\r", {7, 8, 9}},
           {"later record wins", "\"Ants\",2,1,1,1\r\n\"Ants\",2,9,9,9\r\n", {9, 9, 9}},
           {"extra fields ignored", "\"Ants\",2,1,2,3,4\r\n", {1, 2, 3}},
           {"whole number written with a point", "\"Ants\",2,1.0,2,3\r\n", {1, 2, 3}},
           {"other race", "\"Bees\",2,1,2,3\r\n", dflt},
           {"name differs in case", "\"ants\",2,1,2,3\r\n", dflt},
           {"above 255", "\"Ants\",2,256,2,3\r\n", dflt},
           {"negative", "\"Ants\",2,1,-2,3\r\n", dflt},
           {"fraction", "\"Ants\",2,1,2,3.5\r\n", dflt},
           {"not a number", "\"Ants\",2,1,x,3\r\n", dflt},
           {"four fields", "\"Ants\",2,1,2\r\n", dflt},
           {"four fields and the next line", "\"Ants\",2,1,2\r\n3,4\r\n", dflt},
           {"bad record then good", "\"Ants\",2,1,2\r\n\r\n\"Ants\",2,5,5,5\r\n", {5, 5, 5}},
           {"unterminated quote", "\"Ants,2,1,2,3\r\n", dflt},
       }) {
    TempDir dir;
    Game g = gameAt(dir);
    nameRace(g, 2, "Ants");
    dir.write("GAME.CVC", c.file);
    readRaceColourFile(g);
    EXPECT_EQ(g.colours.of(2), c.ants) << c.what;
    // A record, good or bad, must not touch another player's colour.
    for (int p = 1; p <= 16; ++p)
      if (p != 2) {
        EXPECT_EQ(g.colours.of(p), RaceColours::defaults().of(p)) << c.what << " " << p;
      }
  }
}

// A name longer than any race's can colour no race: the record is skipped and told, and the
// records around it still colour theirs. A file that cannot be read leaves the defaults.
TEST(ColourFile, WhatColoursNobodyIsToldNotFatal) {
  TempDir dir;
  Game g = gameAt(dir);
  nameRace(g, 2, "Ants");
  // One character more than the 255 a race name may have.
  const std::string longName(256, 'N');
  dir.write("GAME.CVC", "\"" + longName + "\",1,1,2,3\r\n\"Ants\",2,4,5,6\r\n" + longName + ",3,7,8,9\r\n");
  readRaceColourFile(g);
  EXPECT_EQ(g.colours.of(2), (Rgb{4, 5, 6}));
  EXPECT_EQ(g.colours.of(1), RaceColours::defaults().of(1));
  EXPECT_EQ(g.warnings,
            (std::vector<LoadWarning>{{g.colourPath, 1,
                                       "the race name is longer than 255 characters: no race has it, so "
                                       "the record is skipped (2 such lines, this the first)"}}));

  // Not each system can make a file unreadable, so the rest is skipped where the helper reports
  // failure.
  if (!testing::writeUnreadable(dir, "GAME.CVC")) GTEST_SKIP() << "no unreadable file on this system";
  Game next = gameAt(dir);
  nameRace(next, 2, "Ants");
  readRaceColourFile(next);
  EXPECT_EQ(next.colours, RaceColours::defaults());
  ASSERT_EQ(next.warnings.size(), 1u);
  EXPECT_EQ(next.warnings[0].file, next.colourPath);
  EXPECT_TRUE(next.warnings[0].fault.starts_with("the file cannot be read")) << next.warnings[0].fault;
}

// The record's player field says 8, yet race 4 gets the colour: the name decides, and the lowest
// slot with that name is taken.
TEST(ColourFile, TheFirstRaceOfASharedNameTakesTheColour) {
  TempDir dir;
  Game g = gameAt(dir);
  nameRace(g, 4, "Twins");
  nameRace(g, 8, "Twins");
  dir.write("GAME.CVC", "\"Twins\",8,1,2,3\r\n");
  readRaceColourFile(g);
  EXPECT_EQ(g.colours.of(4), (Rgb{1, 2, 3}));
  EXPECT_EQ(g.colours.of(8), RaceColours::defaults().of(8));
}

TEST(ColourFile, NoFileKeepsTheDefaultsAndSavingNeedsAGame) {
  TempDir dir;
  Game g = gameAt(dir);
  nameRace(g, 1, "Ants");
  readRaceColourFile(g);
  EXPECT_EQ(g.colours, RaceColours::defaults());
  // An empty name in the file is no race, not an unnamed player.
  dir.write("GAME.CVC", "\"\",3,1,2,3\r\n");
  readRaceColourFile(g);
  EXPECT_EQ(g.colours, RaceColours::defaults());
  // A game that was never loaded has no colour file to write to, which must be thrown and not
  // passed over in silence.
  Game none;
  EXPECT_THROW(saveRaceColours(none), base::WriteError);
}

}  // namespace
}  // namespace corvane::model
