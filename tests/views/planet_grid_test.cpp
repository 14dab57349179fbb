/*
 * Checks the model behind the planet grid without any window: which columns it has, what its cells
 * say, how rows are coloured and in what order they stand. Tests put values into the one-based
 * planet and race tables of a MapFixture, call build() with its game, and read the result by
 * zero-based row and column. Sorting changes only which planet stands in which row, and
 * planetRow() leads from a shown row back to the table row. Texts, colours and sort orders are
 * tested through tables of named cases, each run as a test of its own.
 */
#include "views/planet_grid.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/habitability.h"
#include "model/numbers.h"
#include "support/demo_game.h"
#include "support/map_fixture.h"

namespace corvane::views {
using model::Attr;
using model::Cell;
using model::Col;
using tables::kGridPlanetColumns;
namespace {

using testing::MapFixture;

// Gives UTF-8, so it suits plain ASCII expectations; the cell tests with Latin-1 letters compare
// as QString instead.
std::string str(const QString& s) { return s.toStdString(); }

// A race no environment troubles: every planet with a known environment is 100% for it.
void nameImmuneRace(MapFixture& f, int race, const std::string& name) {
  f.name(race, name);
  // All three are needed: with one left out, the planet's value for that part would count again
  // and the result might no longer be 100.
  for (Attr a : {Attr::GravImmune, Attr::TempImmune, Attr::RadImmune}) f.setRace(race, a, Cell::fromInt16(1));
}

// ---- columns and headings -----------------------------------------------------------------

TEST(PlanetGridColumns, PlanetHeadingsAreTheGridsOwnTexts) {
  // No race is named, so the model has the planet columns and nothing after them.
  MapFixture f(1);
  PlanetGridModel model;
  model.build(f.game);
  ASSERT_EQ(model.columnCount(), kGridPlanetColumns);
  EXPECT_EQ(str(model.headingText(0)), "#");
  EXPECT_EQ(str(model.headingText(8)), "SOI ");  // the trailing blank is the grid's own
  EXPECT_EQ(str(model.headingText(23)), "Stargate");
  EXPECT_EQ(str(model.headingText(24)), "Empire Exp. Value");
  // For a heading without a line break, the text for the view is the same as headingText().
  EXPECT_EQ(str(model.headerData(24, Qt::Horizontal).toString()), "Empire Exp. Value");
}

TEST(PlanetGridColumns, OneColumnPerNamedRaceInPlayerOrder) {
  MapFixture f(1);
  f.set(1, Col::Rad, Cell::fromInt16(50));
  // Race 5 is named before race 2 on purpose: the columns must follow the player numbers, not the
  // order in which names were given.
  f.name(5, "Fifth");
  nameImmuneRace(f, 2, "Second");
  f.setRace(9, Attr::RaceName, Cell::fromText(""));  // a blank name is no race
  f.setRace(5, Attr::MinRad, Cell::fromInt16(90));   // 50 mR is far below Fifth's range
  f.setRace(5, Attr::MaxRad, Cell::fromInt16(100));
  PlanetGridModel model;
  model.build(f.game);

  // 25 planet columns and two races; the blank name of race 9 adds none.
  ASSERT_EQ(model.columnCount(), 27);
  EXPECT_EQ(str(model.headingText(25)), "Second\r\nEst Hab %");
  EXPECT_EQ(str(model.headingText(26)), "Fifth\r\nEst Hab %");
  // The heading row breaks the line where the heading has its line break.
  EXPECT_EQ(str(model.headerData(26, Qt::Horizontal).toString()), "Fifth\nEst Hab %");
  EXPECT_EQ(str(model.text(0, 25)), "100");
  // Race 5, planet row 1. The expected value comes from the calculation itself, so the test is
  // about how the model shows it; the assertion below makes sure the case is really a negative
  // one.
  const int fifth = analysis::calcHabValue(f.game.races, f.game.planets, 5, 1);
  ASSERT_LT(fifth, 0);  // hostile planets show their penalty, no "%" sign
  EXPECT_EQ(str(model.text(0, 26)), std::to_string(fifth));
}

TEST(PlanetGridColumns, RaceColumnsShowNotAvailableWhereTheEnvironmentIsUnknown) {
  MapFixture f(2);
  nameImmuneRace(f, 1, "One");
  nameImmuneRace(f, 4, "Four");
  // 16 is the highest player number, so the last race is covered as well as the first.
  nameImmuneRace(f, 16, "Sixteen");
  // Radiation alone is enough here for planet 2 to count as known, and an immune race then finds
  // it 100%.
  f.set(2, Col::Rad, Cell::fromInt16(50));  // planet 1 was never scanned
  PlanetGridModel model;
  model.build(f.game);
  ASSERT_EQ(model.columnCount(), 28);
  for (int c = 25; c < 28; ++c) {
    EXPECT_EQ(str(model.text(0, c)), "N/A") << c;
    EXPECT_EQ(str(model.text(1, c)), "100") << c;
  }
}

TEST(PlanetGridColumns, HabColumnsFollowARaceEditInTheShownOrder) {
  MapFixture f(3);
  nameImmuneRace(f, 2, "Two");
  for (int r = 1; r <= 3; ++r) {
    // 'd' minus the row gives c, b, a for rows 1, 2, 3, so sorting by name turns the rows round.
    f.set(r, Col::PlanetName, Cell::fromText(std::string(1, static_cast<char>('d' - r))));  // c, b, a
    f.set(r, Col::Rad, Cell::fromInt16(50));
  }
  PlanetGridModel model;
  model.build(f.game);
  // Sorted before the races are edited, so that the refresh has to find the right planet for each
  // row: the first row is now table row 3.
  model.sortByColumn(3, true);
  ASSERT_EQ(model.planetRow(0), 3);
  ASSERT_EQ(str(model.text(0, 25)), "100");

  // Without its immunities the race finds every planet too heavy and too hot.
  for (int r = 1; r <= 3; ++r) {
    f.set(r, Col::Grav, Cell::fromDouble(6));
    f.set(r, Col::Temp, Cell::fromInt16(150));
  }
  // Recalculates the race columns only. The planets have changed but the race is still immune to
  // everything, so the value must stay at 100.
  model.refreshHabColumns(f.game);
  ASSERT_EQ(str(model.text(0, 25)), "100");  // immune still
  f.setRace(2, Attr::MinGrav, Cell::fromDouble(0.5));
  f.setRace(2, Attr::MaxGrav, Cell::fromDouble(1.5));
  f.setRace(2, Attr::MinTemp, Cell::fromInt16(-50));
  f.setRace(2, Attr::MaxTemp, Cell::fromInt16(50));
  // The immunities are taken away only after both ranges are set. Gravity 6 is then above 1.5 and
  // temperature 150 above 50, which makes each planet hostile.
  f.setRace(2, Attr::GravImmune, Cell::fromInt16(0));
  f.setRace(2, Attr::TempImmune, Cell::fromInt16(0));
  model.refreshHabColumns(f.game);
  for (int r = 0; r < 3; ++r) {
    // The refresh must keep the sorted order: rows 0, 1, 2 are still table rows 3, 2, 1, and each
    // cell is compared with the text for that planet.
    EXPECT_EQ(model.planetRow(r), 3 - r);
    EXPECT_EQ(str(model.text(r, 25)), tables::habText(f.game, 2, 3 - r));
  }
  EXPECT_LT(std::stoi(str(model.text(0, 25))), 0);
}

// ---- row colours ----------------------------------------------------------------------------

struct RowColourCase {
  const char* name;
  // The raw cell of the owner's number, so that an empty cell and numbers outside the players can
  // be tried as well.
  Cell ownerNo;
  model::Rgb background;
};

// CTest lists each case with its parameter: printed as its name, not as the struct's bytes.
void PrintTo(const RowColourCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the base class but the parameter type and a suite name that TEST_P and the
// instantiation share.
class PlanetGridRowColour : public ::testing::TestWithParam<RowColourCase> {};

TEST_P(PlanetGridRowColour, IsAThirdOfTheOwnersColourWithWhiteText) {
  MapFixture f(1);
  // Naming a race adds column 25, which the loop over the cells needs.
  f.name(3, "Three");
  // Each part is divided by three and rounded: 255 gives 85, 128 gives 42.67 and so 43, and 0
  // stays 0.
  f.game.colours.set(3, {255, 128, 0});
  f.game.colours.set(4, {9, 9, 9});  // slot 3 of the colour layout: must not be used for player 3
  // Chosen so that cutting off and rounding differ: 2/3 becomes 1, 4/3 becomes 1 and 5/3 becomes
  // 2, where cutting off would give 0, 1, 1.
  f.game.colours.set(16, {2, 4, 5});
  f.set(1, Col::OwnerNo, GetParam().ownerNo);
  PlanetGridModel model;
  model.build(f.game);

  const model::Rgb want = GetParam().background;
  // The same colour is asked for twice, here by row and below through the role that a view uses to
  // paint a cell.
  EXPECT_EQ(model.rowBackground(0), QColor(want.red, want.green, want.blue));
  // Every cell of the row has both colours, the "#" cell and the race column included.
  for (int c : {0, 12, 25}) {
    const QModelIndex i = model.index(0, c);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(want.red, want.green, want.blue)) << c;
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255)) << c;
  }
}

// An empty cell, 0, 17 and -1 are not players and give black. The last argument makes test names
// from the case names, which therefore must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(Owners, PlanetGridRowColour,
                         ::testing::Values(RowColourCase{"Player3", Cell::fromInt16(3), {85, 43, 0}},
                                           RowColourCase{
                                               "Player16RoundsEachThird", Cell::fromInt16(16), {1, 1, 2}},
                                           RowColourCase{"Unowned", Cell(), {0, 0, 0}},
                                           RowColourCase{"NoPlayer", Cell::fromInt16(0), {0, 0, 0}},
                                           RowColourCase{"BeyondThePlayers", Cell::fromInt16(17), {0, 0, 0}},
                                           RowColourCase{"Negative", Cell::fromInt16(-1), {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cell texts -----------------------------------------------------------------------------

struct CellCase {
  const char* name;
  int column;
  // The table column that is filled. It is given apart from the grid column because the two are
  // numbered differently.
  Col source;
  Cell value;
  // Latin-1 bytes, as in the table cells.
  std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class PlanetGridCellText : public ::testing::TestWithParam<CellCase> {};

TEST_P(PlanetGridCellText, ShowsTheTableCell) {
  MapFixture f(1, 2000);
  // The expected Y coordinate depends on this size, so a fixture that came out otherwise should
  // stop the test here and not look like a wrong text.
  ASSERT_EQ(f.game.geometry.maxCoord, 2000);
  f.set(1, GetParam().source, GetParam().value);
  PlanetGridModel model;
  model.build(f.game);
  // Turned into a QString from Latin-1, because the expected names hold single bytes above 127
  // that are not valid UTF-8.
  EXPECT_EQ(model.text(0, GetParam().column), QString::fromLatin1(GetParam().shown.c_str()));
}

// X is shown 1000 higher, 250 as 1250, and Y is counted down from the largest coordinate, 2000 -
// 300 = 1700. The text "Unknown" becomes "0" before any of this, so an unknown X is "0" and not
// "1000". Only the whole word counts: "Unknown age" is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Columns, PlanetGridCellText,
    ::testing::Values(
        CellCase{"UnknownPopulationIsZero", 7, Col::Population, Cell::fromText("Unknown"), "0"},
        CellCase{"UnknownNameIsZero", 3, Col::PlanetName, Cell::fromText("Unknown"), "0"},
        CellCase{"UnknownInTheLastTableColumn", 22, Col::GermMC, Cell::fromText("Unknown"), "0"},
        CellCase{"UnknownBeatsTheCoordinate", 1, Col::PosX, Cell::fromText("Unknown"), "0"},
        CellCase{"OtherTextsUnchanged", 5, Col::Starbase, Cell::fromText("Space Dock"), "Space Dock"},
        CellCase{"TextOnlyStartingUnknown", 6, Col::AgeText, Cell::fromText("Unknown age"), "Unknown age"},
        CellCase{"MapX", 1, Col::PosX, Cell::fromInt32(250), "1250"},
        CellCase{"MapYCountsDownFromMaxCoord", 2, Col::PosY, Cell::fromInt32(300), "1700"},
        CellCase{"NumberInShortestForm", 7, Col::Population, Cell::fromDouble(12.5), "12.5"},
        CellCase{"EmptyCell", 10, Col::Mines, Cell(), ""},
        CellCase{"Latin1Name", 3, Col::PlanetName, Cell::fromText("\xC6r\xF8"), "\xC6r\xF8"},
        CellCase{"RemoteMining", 17, Col::IronMR, Cell::fromText("Remote"), "Remote"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GateCase {
  const char* name;
  // Range comes first here, but the shown text has the mass first, so take care when adding a
  // case.
  Cell range, mass;
  std::string shown;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class PlanetGridGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(PlanetGridGate, ShowsMassAndRange) {
  MapFixture f(1);
  f.set(1, Col::GateRange, GetParam().range);
  f.set(1, Col::GateMass, GetParam().mass);
  PlanetGridModel model;
  model.build(f.game);
  EXPECT_EQ(str(model.text(0, 23)), GetParam().shown);
}

// 10000 stands for no limit, in the mass as in the range, and is shown as "Inf" whether the cell
// holds a number or a text. A range that is empty, zero or negative means there is no gate, and
// the cell stays blank even where a mass is given.
INSTANTIATE_TEST_SUITE_P(
    Gates, PlanetGridGate,
    ::testing::Values(
        GateCase{"UnlimitedRange", Cell::fromDouble(10000), Cell::fromDouble(300), "300 Kt / Inf l.y."},
        GateCase{"LimitedRange", Cell::fromDouble(250), Cell::fromDouble(100), "100 Kt / 250 l.y."},
        GateCase{"UnlimitedMassAndRange", Cell::fromDouble(10000), Cell::fromDouble(10000), "Inf Kt / Inf l.y."},
        GateCase{"UnlimitedMass", Cell::fromDouble(250), Cell::fromDouble(10000), "Inf Kt / 250 l.y."},
        GateCase{"UnlimitedMassAsText", Cell::fromDouble(250), Cell::fromText("10000"), "Inf Kt / 250 l.y."},
        GateCase{"TextsLoseTheirBlanks", Cell::fromText(" 250 "), Cell::fromText(" 100 "), "100 Kt / 250 l.y."},
        GateCase{"NoGate", Cell::fromDouble(0), Cell::fromDouble(300), ""},
        GateCase{"NothingReported", Cell(), Cell(), ""},
        GateCase{"NegativeRange", Cell::fromDouble(-5), Cell::fromDouble(300), ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExpansionCase {
  const char* name;
  // Three concentrations and the planet's own hab value, in the order the test puts them into the
  // table.
  Cell iron, bora, germ, hab;
  std::string shown;
};

void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.name; }

class PlanetGridExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(PlanetGridExpansion, WeighsTheConcentrationsByHab) {
  MapFixture f(1);
  f.set(1, Col::IronMC, GetParam().iron);
  f.set(1, Col::BoraMC, GetParam().bora);
  f.set(1, Col::GermMC, GetParam().germ);
  f.set(1, Col::Hab, GetParam().hab);
  PlanetGridModel model;
  model.build(f.game);
  EXPECT_EQ(str(model.text(0, 24)), GetParam().shown);
}

// The expected values fit (3 x iron + 2 x bora + 4 x germ) / 9 x hab / 100. For the typical planet
// that is (270 + 120 + 120) / 9 = 56.67, and half of it 28.33. With iron unknown it is 240 / 9 x
// 0.5 = 13.33, and with hab -20 the sign carries through to -11.33. Results have at most two
// decimals, and "100" and "0" are shown without any. Empty cells count as zero.
INSTANTIATE_TEST_SUITE_P(
    Values, PlanetGridExpansion,
    ::testing::Values(ExpansionCase{"Typical", Cell::fromInt16(90), Cell::fromInt16(60), Cell::fromInt16(30),
                                    Cell::fromInt16(50), "28.33"},
                      ExpansionCase{"Best", Cell::fromInt16(100), Cell::fromInt16(100), Cell::fromInt16(100),
                                    Cell::fromInt16(100), "100"},
                      ExpansionCase{"IronOnly", Cell::fromInt16(1), Cell(), Cell(), Cell::fromInt16(100), "0.33"},
                      ExpansionCase{"HostilePlanet", Cell::fromInt16(90), Cell::fromInt16(60), Cell::fromInt16(30),
                                    Cell::fromInt16(-20), "-11.33"},
                      ExpansionCase{"UnknownConcentrationCountsZero", Cell::fromText("Unknown"),
                                    Cell::fromInt16(60), Cell::fromInt16(30), Cell::fromInt16(50), "13.33"},
                      ExpansionCase{"NoData", Cell(), Cell(), Cell(), Cell(), "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- sorting --------------------------------------------------------------------------------

struct SortCase {
  const char* name;
  int column;
  Col source;
  bool ascending;
  std::vector<std::string> texts;  // table rows 1..n
  // The same texts in the order the column should show after the sort.
  std::vector<std::string> sorted;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class PlanetGridSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(PlanetGridSort, OrdersTheRowsByTheColumn) {
  const SortCase& p = GetParam();
  MapFixture f(static_cast<int>(p.texts.size()));
  // Values go in as texts even for number columns, so the cases also show that digits in a text
  // are sorted by their value.
  for (size_t i = 0; i < p.texts.size(); ++i) f.set(static_cast<int>(i) + 1, p.source, Cell::fromText(p.texts[i]));
  PlanetGridModel model;
  model.build(f.game);
  model.sortByColumn(p.column, p.ascending);
  std::vector<std::string> shown;
  // Reads the sorted column itself, so ties can only be told apart by case, as with "Ant" and
  // "ant".
  for (int r = 0; r < model.rowCount(); ++r) shown.push_back(str(model.text(r, p.column)));
  EXPECT_EQ(shown, p.sorted);
}

// Name and owner ignore case, age is compared as text, and the other columns put numbers first by
// value and then texts by character code. Descending is not simply the ascending list turned
// round: "Ant" was entered before "ant" and stays in front of it both ways, whereas a reversed
// list would swap them.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlanetGridSort,
    ::testing::Values(
        SortCase{"NameIgnoresCase",
                 3,
                 Col::PlanetName,
                 true,
                 {"beta", "Alpha", "alpha2", "Gamma"},
                 {"Alpha", "alpha2", "beta", "Gamma"}},
        // Equal keys keep their order, ascending and descending alike.
        SortCase{"OwnerIgnoresCaseAndKeepsTies",
                 4,
                 Col::Owner,
                 true,
                 {"zorg", "Ant", "Bee", "ant"},
                 {"Ant", "ant", "Bee", "zorg"}},
        SortCase{
            "OwnerDescending", 4, Col::Owner, false, {"zorg", "Ant", "Bee", "ant"}, {"zorg", "Bee", "Ant", "ant"}},
        SortCase{"AgeIsTextEvenWhenNumeric", 6, Col::AgeText, true, {"2", "10", "1"}, {"1", "10", "2"}},
        SortCase{
            "PopulationAsNumbers", 7, Col::Population, true, {"10", "9", "100", "0"}, {"0", "9", "10", "100"}},
        SortCase{
            "PopulationDescending", 7, Col::Population, false, {"10", "9", "100", "0"}, {"100", "10", "9", "0"}},
        SortCase{
            "NegativeAndDecimalNumbers", 9, Col::Hab, true, {"-5", "2.5", "-12", "2"}, {"-12", "-5", "2", "2.5"}},
        SortCase{
            "TextsAfterNumbers", 13, Col::Defenses, true, {"N/A", "45", "-5", "100"}, {"-5", "45", "100", "N/A"}},
        SortCase{"OtherTextsCaseSensitive", 10, Col::Mines, true, {"b", "B", "a", "A"}, {"A", "B", "a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanetGridSorting, RaceColumnsPutNumbersInOrderBeforeNotAvailable) {
  const model::Game& game = testing::demoGame();
  PlanetGridModel model;
  model.build(game);
  // Without a named race there would be no column to sort by.
  ASSERT_GT(model.columnCount(), kGridPlanetColumns);
  const int c = kGridPlanetColumns;
  model.sortByColumn(c, true);
  bool seenNotAvailable = false, seenNumber = false;
  // Lower than any percentage, so the first number always passes.
  double last = -1e9;
  for (int r = 0; r < model.rowCount(); ++r) {
    const std::string t = str(model.text(r, c));
    if (t == "N/A") {
      seenNotAvailable = true;
      continue;
    }
    // Once one "N/A" has been seen, a number further down means the two groups are mixed.
    ASSERT_FALSE(seenNotAvailable) << "number after N/A at row " << r;
    const double v = *model::wholeNumber(t);
    // Equal values may follow each other, since many planets can share a percentage.
    EXPECT_LE(last, v) << r;
    last = v;
    seenNumber = true;
  }
  // Both kinds have to occur, or the loop would have passed without ever testing the border
  // between them.
  EXPECT_TRUE(seenNumber);
  EXPECT_TRUE(seenNotAvailable);
}

TEST(PlanetGridSorting, EachRowKeepsItsCellsColoursAndSelection) {
  MapFixture f(3);
  const char* names[] = {"Cyan", "Alpha", "Bravo"};
  for (int r = 1; r <= 3; ++r) {
    f.set(r, Col::PlanetName, Cell::fromText(names[r - 1]));
    f.set(r, Col::Population, Cell::fromInt32(r * 100));
    // The owner is the same as the table row, so a row's colour shows which planet it belongs to.
    f.set(r, Col::OwnerNo, Cell::fromInt16(static_cast<int16_t>(r)));
  }
  PlanetGridModel model;
  model.build(f.game);
  // Points at Cyan's population. A persistent index is updated by the model when rows move, which
  // a plain index is not.
  const QPersistentModelIndex cyan(model.index(0, 7));
  QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);

  model.sortByColumn(3, true);

  // Views keep selection and current cell through a reorder by means of this pair of signals, so a
  // sort must send both, once each.
  EXPECT_EQ(about.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(str(model.text(0, 3)), "Alpha");
  EXPECT_EQ(str(model.text(0, 7)), "200");
  // The number column shows the planet's table row, not its place on screen.
  EXPECT_EQ(str(model.text(0, 0)), "2");
  EXPECT_EQ(model.planetRow(0), 2);
  const model::Rgb two = f.game.colours.of(2);
  EXPECT_EQ(model.rowBackground(0), QColor(two.red / 3, two.green / 3, two.blue / 3));
  // What points at a cell (the view's selection, its current cell) goes with the row.
  EXPECT_EQ(cyan.row(), 2);
  EXPECT_EQ(cyan.column(), 7);
  EXPECT_EQ(str(model.text(cyan.row(), 3)), "Cyan");
}

TEST(PlanetGridSorting, BuildingAgainRestoresTheTableOrder) {
  MapFixture f(3);
  PlanetGridModel model;
  model.build(f.game);
  model.sortByColumn(0, false);
  // Descending by number puts the last planet first, which shows that the order has really changed
  // before the model is built again.
  ASSERT_EQ(model.planetRow(0), 3);
  model.build(f.game);
  // The model keeps nothing of the earlier sort: after the second build row 0 is table row 1
  // again.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(model.planetRow(r), r + 1);
}

}  // namespace
}  // namespace corvane::views
