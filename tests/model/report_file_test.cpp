/*
 * Checks the way of a planet report from its bytes to the planet table and to the warnings shown
 * to the user. A file is read into a header and lines, each line is cut into at most 37 fields,
 * and the merge writes the fields into every planet row of that name, claiming planets and naming
 * races on the way. The merge depends on the game's year, the report's year, the influence setting
 * and the planet names, which must be set beforehand, and on the order of the reports, since each
 * one meets what earlier ones left. What the merge returns is then combined with the lines to tell
 * what could not be used.
 */
#include "model/report_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/load_error.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using Fields = std::map<int, std::string>;

// A new-style report line: 37 fields, each followed by a tab; unset fields are empty.
std::string line37(const Fields& set) {
  std::string s;
  for (int i = 1; i <= 37; ++i) {
    auto it = set.find(i);
    if (it != set.end()) s += it->second;
    // Field 37 is followed by a tab too, so a line built here never ends in "%" and is never
    // padded as a short one.
    s += '\t';
  }
  return s;
}

// A game whose map holds the given planet names, advanced data unless told otherwise.
Game gameWith(const std::vector<std::string>& names, LoadMode loadMode = {DataMode::Advanced, false}) {
  Game g;
  g.loadMode = loadMode;
  g.gameYear = 2410;
  g.soiSetting = 100;
  g.planetCount = static_cast<int32_t>(names.size());
  g.planets = PlanetTable(static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    // Planet rows count from 1: names[0] goes to row 1, and the tests look their planets up by
    // that rule.
    int k = static_cast<int>(i) + 1;
    g.planets.at(k, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(k));
    g.planets.at(k, Col::PlanetName) = Cell::fromText(names[i]);
  }
  // Each file gets the game's own year, which makes the age correction 2410 - 2410 = 0 until a
  // test changes one of the two.
  for (int s = 1; s <= kMaxPlayers; ++s) g.fileSet[s].year = "2410";
  return g;
}

ReportLines reportOf(std::vector<std::string> lines) { return testing::reportOf("GAME.P1", std::move(lines)); }

// Merges the lines as the report of player slot, with own as the user's player number. Repeated
// calls on one game build on each other, so their order matters wherever two views of a planet
// compete.
void merge(Game& g, int slot, const std::vector<std::string>& lines, int16_t own) {
  ReportLines r = reportOf(lines);
  readPlanetReport(g, slot, r, countReportLines(r), own);
}

std::string text(const Game& g, int row, Col c) { return g.planets.at(row, c).textValue(); }
double num(const Game& g, int row, Col c) { return g.planets.num(row, c); }
Cell::Kind kind(const Game& g, int row, Col c) { return g.planets.at(row, c).kind(); }

// ---------------------------------------------------------------- cutting lines into fields

TEST(CutReportLine, FieldsAreCutAtTabs) {
  // A tab ends a field rather than separating two, so "a\t\t" holds the two fields "a" and "", not
  // three.
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  const std::vector<std::string> eightZeros(8, "0");
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"a\tb\tc\t", {"a", "b", "c"}},
      // Non-empty text after the last tab is a field (the old-style dump's last column).
      {"a\tb\tc", {"a", "b", "c"}},
      {"a\t\t c \t", {"a", "", " c "}},
      {"Alpha", {"Alpha"}},
      {"", {}},
      {"\t", {""}},
      {"a\t\t", {"a", ""}},
      // A short line ending in "%": the percentage, then eight "0" (the ninth "0" of the
      // repair has no tab behind it).
      {"a\tb\t45%", with({"a", "b", "45%"}, eightZeros)},
      {"a\t\t-4%", with({"a", "", "-4%"}, eightZeros)},
      // Ending in a tab after the percentage is not a short line.
      {"a\t50%\t", {"a", "50%"}},
      // A double quote is ordinary text.
      {"Kirra\t*\"   1Mines\t", {"Kirra", "*\"   1Mines"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cutReportLine(c.line), c.fields) << c.line;
}

// Tabs are found eight bytes at a time: random lines of tabs, text and bytes that differ
// from a tab only in their high bit cut as a byte-by-byte reading of the rule cuts them.
TEST(CutReportLine, AsTheRuleReadsByteByByte) {
  std::mt19937 rng(2024);
  // Four of the ten characters are tabs, so lines of up to 199 characters fall on both sides of
  // the limit of 37 fields. \x89 is the tab 0x09 with its top bit set, which a search that ignores
  // that bit would take for a tab.
  const std::string alphabet = std::string("\t\t\tab %") + "\x89\x09\xC9";
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const size_t length = rng() % 200;
    for (size_t i = 0; i < length; ++i) line += alphabet[rng() % alphabet.size()];
    std::vector<std::string> expected;
    std::string piece;
    for (char c : line) {
      if (c != '\t') {
        piece += c;
      } else if (expected.size() < 37) {
        expected.push_back(piece);
        piece.clear();
      }
    }
    // Text after the last tab counts only if it is not empty and there is still room for it.
    if (expected.size() < 37 && !piece.empty()) expected.push_back(piece);
    // The padding depends on the last byte of the whole line, and it too stops once 37 fields are
    // there.
    if (!line.empty() && line.back() == '%')
      for (int k = 0; k < 8 && expected.size() < 37; ++k) expected.push_back("0");
    ASSERT_EQ(cutReportLine(line), expected) << round;
  }
}

TEST(CutReportLine, NoMoreThanThirtySevenFields) {
  std::string forty;
  for (int i = 1; i <= 40; ++i) forty += std::to_string(i) + "\t";
  std::vector<std::string> f = cutReportLine(forty);
  // Fields 38 to 40 are dropped, not joined to the last one kept.
  ASSERT_EQ(f.size(), 37u);
  EXPECT_EQ(f.back(), "37");

  // Padding of a short line stops at 37 too.
  std::string shortLine;
  for (int i = 1; i <= 33; ++i) shortLine += std::to_string(i) + "\t";
  shortLine += "12%";
  // 33 fields and the percentage make 34, which leaves room for three of the eight zeros.
  f = cutReportLine(shortLine);
  ASSERT_EQ(f.size(), 37u);
  EXPECT_EQ(f[33], "12%");
  EXPECT_EQ(f[36], "0");
}

TEST(CutReportLine, AShortLineGetsEightFieldsZeroAfterItsPercentage) {
  // Lines as the game writes them when a planet's figures stop at a percentage field.
  struct Case {
    int lastField;  // the field holding the percentage
  };
  // For 6 the line is Alexander, two empty fields, 0, an empty field and -15%: six fields, padded
  // to 14. Even 27 + 8 = 35 stays below 37, so all eight zeros appear in each case.
  for (const Case c : {Case{6}, Case{10}, Case{27}}) {
    std::string line = "Alexander";
    for (int i = 2; i < c.lastField; ++i) line += i == 4 ? "\t0" : "\t";
    line += "\t-15%";
    const std::vector<std::string> f = cutReportLine(line);
    const size_t last = static_cast<size_t>(c.lastField);
    ASSERT_EQ(f.size(), last + 8) << line;
    EXPECT_EQ(f[last - 1], "-15%");
    for (size_t i = last; i < last + 8; ++i) EXPECT_EQ(f[i], "0") << "field " << i + 1;
  }
}

// The named fields stand where the game's own header line names them.
TEST(ReportField, NumbersAreThoseOfTheGamesHeader) {
  const ReportLines report = readReportLines(testing::repoPath("tests/data/reports/newstyle.P3"));
  // The header is cut by the same function as the planet lines, so its entry at index n - 1 names
  // field n. ReportField values count from 1, hence the - 1 in the comparison at the end.
  const std::vector<std::string> header = cutReportLine(report.header);
  ASSERT_EQ(header.size(), static_cast<size_t>(kReportFields));
  using F = ReportField;
  const std::vector<std::pair<F, const char*>> named = {
      {F::PlanetName, "Planet Name"},
      {F::Owner, "Owner"},
      {F::Starbase, "Starbase Type"},
      {F::ReportAge, "Report Age"},
      {F::Population, "Population"},
      {F::HabValue, "Value"},
      {F::ProductionQueue, "Production Queue"},
      {F::Mines, "Mines"},
      {F::Factories, "Factories"},
      {F::Defences, "Def %"},
      {F::SurfaceIron, "S Iron"},
      {F::SurfaceGerm, "S Germ"},
      {F::IronMR, "Iron MR"},
      {F::GermMR, "Germ MR"},
      {F::IronMC, "Iron MC"},
      {F::GermMC, "Germ MC"},
      {F::Resources, "Resources"},
      {F::Grav, "Grav"},
      {F::Rad, "Rad"},
      {F::OrigGrav, "Orig Grav"},
      {F::OrigRad, "Orig Rad"},
      {F::TerraValue, "Terra %"},
      {F::CapPercent, "Cap %"},
      {F::Scan, "Scan"},
      {F::PenScan, "Pen Scan"},
      {F::Driver, "Driver"},
      {F::GateRange, "Gate Range"},
      {F::GateMass, "Gate Mass"},
      {F::PctDamage, "Pct Damage"},
      {F::LastField, "Col"},
  };
  for (const auto& [field, name] : named) EXPECT_EQ(header[static_cast<size_t>(field) - 1], name);
}

// Only the first field is looked at. A line that starts with a tab has an empty name even if text
// follows, and a percentage at the end of a name is left in it.
TEST(ReportPlanetName, IsTrimmedFieldOne) {
  EXPECT_EQ(reportPlanetName("  Beta \tx\t"), "Beta");
  EXPECT_EQ(reportPlanetName("Beta"), "Beta");
  EXPECT_EQ(reportPlanetName("Beta 5%"), "Beta 5%");
  EXPECT_EQ(reportPlanetName("\tBeta\t"), "");
  EXPECT_EQ(reportPlanetName(""), "");
}

// ---------------------------------------------------------------- reading the file

TEST(ReadReportLines, HeaderIsTheFirstLineAndAnyLineEndCounts) {
  testing::TempDir dir;
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // CR LF, a lone LF and a lone CR each end a line, and two CRs in a row enclose an empty line,
  // which is kept. A line end at the close of the file opens no further line. An empty file gives
  // no lines and is not refused here.
  const std::vector<Case> cases = {
      {"Planet Name\tOwner\r\nA\t\r\nB\t\r\n", {"A\t", "B\t"}},
      {"H\nA\nB", {"A", "B"}},
      {"H\rA\r\rB\r", {"A", "", "B"}},
      {"H, with, commas and \"quotes\"\r\nA\r\n", {"A"}},
      {"H\r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ReportLines r = readReportLines(dir.write("GAME.P1", c.content));
    EXPECT_EQ(r.lines, c.lines) << c.content;
    EXPECT_EQ(countReportLines(r), static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(r.path, dir.file("GAME.P1"));
  }
}

// A report has to exist, unlike the race data file, whose absence changes nothing: the caller must
// be ready for the exception.
TEST(ReadReportLines, MissingFileIsALoadError) {
  testing::TempDir dir;
  EXPECT_THROW(readReportLines(dir.file("GAME.P9")), LoadError);
}

// ---------------------------------------------------------------- age of the news

TEST(ReadPlanetReport, AgeIsCorrectedToTheGameYear) {
  struct Case {
    const char* reportYear;
    int16_t gameYear;
    const char* field4;
    double age;
    const char* ageText;
  };
  // The age is field 4 plus the game year minus the report year: 3 + 2407 - 2405 = 5. An empty
  // report year counts as 0, hence 1 + 2410 = 2411. A report from a later year gives a negative
  // age, which is kept.
  const Case cases[] = {
      {"2405", 2407, "3", 5, "   5 years old"},
      {"2410", 2410, "12", 12, "  12 years old"},
      {"2410", 2410, "0", 0, "Current"},
      {"2410", 2410, "", 0, "Current"},  // "Unknown" reads as 0
      {"2412", 2410, "0", -2, "  -2 years old"},
      {"2410", 2410, "2.5", 2.5, " 2.5 years old"},
      {"2410", 2410, "12345", 12345, " 12345 years old"},
      {"2410", 2410, "-1234", -1234, "-1234 years old"},
      {"", 2410, "1", 2411, " 2411 years old"},
  };
  for (const Case& c : cases) {
    Game g = gameWith({"Alpha"});
    g.gameYear = c.gameYear;
    // The correction takes the year from the entry of the reporting slot, so it must be set before
    // the merge and for the same slot.
    g.fileSet[2].year = c.reportYear;
    merge(g, 2, {line37({{1, "Alpha"}, {4, c.field4}})}, 1);
    EXPECT_EQ(num(g, 1, Col::AgeYears), c.age) << c.field4;
    EXPECT_EQ(kind(g, 1, Col::AgeYears), Cell::Kind::Double);
    // The number keeps one place for its sign, a blank when positive, and is padded on the left to
    // at least four characters: 5 gets three blanks, while 2411 needs five characters. An age of 0
    // has its own word.
    EXPECT_EQ(text(g, 1, Col::AgeText), c.ageText) << c.field4;
  }
}

// Names are compared without the blanks around them, so the one line reaches rows 1 and 3. The two
// years of correction must be added once for the line: added again for the second row, they would
// give 7 there instead of 5.
TEST(ReadPlanetReport, EveryPlanetOfTheNameGetsTheSameCorrectedAge) {
  Game g = gameWith({"Twin", "Other", " Twin "});
  g.gameYear = 2407;
  g.fileSet[2].year = "2405";
  merge(g, 2, {line37({{1, "Twin"}, {4, "3"}})}, 1);
  EXPECT_EQ(num(g, 1, Col::AgeYears), 5);
  EXPECT_EQ(num(g, 3, Col::AgeYears), 5);
  EXPECT_EQ(text(g, 3, Col::AgeText), "   5 years old");
  EXPECT_TRUE(g.planets.at(2, Col::AgeYears).isEmpty());
}

// ---------------------------------------------------------------- which view wins

TEST(ReadPlanetReport, FresherNewsWinsTiesKeepTheEarlierFile) {
  struct Case {
    const char* ownAge;
    const char* otherAge;
    const char* otherField7;
    const char* winner;
  };
  // Without a filled field 7 the later report must be strictly fresher to replace the row: 1 beats
  // 2, but 2 against 2 changes nothing. With field 7 filled the ages do not count, so 4 replaces
  // 1.
  const Case cases[] = {
      {"2", "1", "", "Player3View"},         // newer news from player 3
      {"2", "2", "", "MyView"},              // a tie keeps the user's line
      {"1", "2", "", "MyView"},              // older news never replaces
      {"1", "4", "Factory", "Player3View"},  // a filled field 7 always overwrites
  };
  for (const Case& c : cases) {
    Game g = gameWith({"Alpha"});
    // Field 20 is empty here, so player 1 does not claim the planet. A claimed planet would keep
    // the user's view, and player 3 could not win any of these cases.
    merge(g, 1, {line37({{1, "Alpha"}, {2, "MyView"}, {4, c.ownAge}})}, 1);
    merge(g, 3, {line37({{1, "Alpha"}, {2, "Player3View"}, {4, c.otherAge}, {7, c.otherField7}})}, 1);
    EXPECT_EQ(text(g, 1, Col::Owner), c.winner) << c.ownAge << " vs " << c.otherAge;
    EXPECT_EQ(num(g, 1, Col::SourcePlayer), std::string(c.winner) == "MyView" ? 1 : 3);
  }
}

TEST(ReadPlanetReport, TheUsersOwnPlanetsKeepTheUsersView) {
  Game g = gameWith({"Home"});
  merge(g, 1, {line37({{1, "Home"}, {2, "Humanoid"}, {4, "0"}, {5, "50000"}, {20, "30"}})}, 1);
  // The protection checked below rests on this owner number being the user's own, so there is no
  // point in going on without it.
  ASSERT_EQ(num(g, 1, Col::OwnerNo), 1);
  // A later file with a filled field 7 would otherwise overwrite the row.
  merge(g, 2, {line37({{1, "Home"}, {2, "Spy"}, {4, "0"}, {7, "Queue"}})}, 1);
  EXPECT_EQ(text(g, 1, Col::Owner), "Humanoid");
  EXPECT_EQ(num(g, 1, Col::SourcePlayer), 1);
}

TEST(ReadPlanetReport, AShortLineWithoutFieldSevenIsAlwaysApplied) {
  // Field 7 has three states: filled, the line overwrites; present but empty, the ages decide;
  // absent, the line overwrites again. The short line below has four fields, and its age 5
  // replaces the fresher 0.
  Game g = gameWith({"Alpha"});
  merge(g, 1, {line37({{1, "Alpha"}, {2, "MyView"}, {4, "0"}})}, 1);
  // Older news, but the line stops before field 7.
  merge(g, 2, {"Alpha\tOld\t\t5\t"}, 1);
  EXPECT_EQ(text(g, 1, Col::Owner), "Old");
  EXPECT_EQ(num(g, 1, Col::AgeYears), 5);
  // The same line with field 7 present but empty ("Unknown") is not.
  Game h = gameWith({"Alpha"});
  merge(h, 1, {line37({{1, "Alpha"}, {2, "MyView"}, {4, "0"}})}, 1);
  merge(h, 2, {line37({{1, "Alpha"}, {2, "Old"}, {4, "5"}, {7, ""}})}, 1);
  EXPECT_EQ(text(h, 1, Col::Owner), "MyView");
}

// ---------------------------------------------------------------- population and influence

TEST(ReadPlanetReport, StarbaseDefaultsAndInfluenceRadius) {
  struct Case {
    const char* owner;
    const char* starbase;
    const char* population;
    const char* defences;
    int16_t soiSetting;
    Cell populationCell;
    int32_t soi;
  };
  // The influence radius grows with the population as a share of soiSetting: 250000 people at 0%
  // defences give 12.5, cut to 12. A planet with an owner or with people gets at least 5, one with
  // neither gets 0, and the setting itself is the upper limit.
  const Case cases[] = {
      {"Bob", "Space Station", "0", "40%", 100, Cell::fromInt32(1000000), 88},
      {"", "", "250000", "0%", 100, Cell::fromText("250000"), 12},
      {"", "", "40000", "0%", 100, Cell::fromText("40000"), 5},
      {"", "", "5000000", "100%", 100, Cell::fromText("5000000"), 100},  // cut to the setting
      {"", "", "1000000", "40%", 250, Cell::fromText("1000000"), 145},
      {"Bob", "", "", "", 100, Cell::fromText("Uninhabited"), 5},  // owned, no people
      {"", "", "", "", 100, Cell::fromText("Uninhabited"), 0},
      {"Bob", "Orbital Fort", "0.0", "0%", 100, Cell::fromInt32(250000), 20},
      {"Bob", "Starter Colony", " 0 ", "0%", 100, Cell::fromInt32(250000), 20},
      {"Bob", "Space Dock", "0", "0%", 100, Cell::fromInt32(500000), 40},
      {"Bob", "Ultra Station", "0", "0%", 100, Cell::fromInt32(2000000), 100},
      {"Bob", "Death Star", "0", "0%", 500, Cell::fromInt32(3000000), 500},
      {"Bob", "Big Bertha", "0", "0%", 100, Cell::fromInt32(1350000), 100},
      // Only a field that is wholly the number 0 takes the starbase default.
      {"Bob", "Space Dock", "", "0%", 100, Cell::fromText("Uninhabited"), 5},
      {"Bob", "Space Dock", "0abc", "0%", 100, Cell::fromText("0abc"), 5},
      {"", "None", "0", "0%", 100, Cell::fromText("0"), 0},
      // "Unknown" defences count as 0%.
      {"", "", "250000", "", 100, Cell::fromText("250000"), 12},
  };
  for (const Case& c : cases) {
    Game g = gameWith({"Alpha"});
    // The setting has to be in the game before the merge, which works out the radius and stores
    // it.
    g.soiSetting = c.soiSetting;
    merge(g, 2, {line37({{1, "Alpha"}, {2, c.owner}, {3, c.starbase}, {5, c.population}, {10, c.defences}})}, 1);
    // The expected cell is an Int32 where a starbase's default takes the place of a reported 0,
    // and a text where the report's own field is kept, even one that is no number such as 0abc.
    EXPECT_EQ(g.planets.at(1, Col::Population), c.populationCell) << c.starbase << " " << c.population;
    // Defences widen the radius: 1000000 people at 40% and a setting of 250 give 145, where half
    // the setting would be 125. A starbase does so as well: 250000 people give 12 without one and
    // 20 with an Orbital Fort.
    EXPECT_EQ(g.planets.at(1, Col::SOI), Cell::fromInt32(c.soi)) << c.starbase << " " << c.population;
  }
}

TEST(ReadPlanetReport, KnownOwnerKeepsPopulationButSoiFollowsTheLine) {
  Game g = gameWith({"Home"});
  // This line sets player 1 as the known owner. The user is player 2, so the planet is not
  // protected as the user's own and fresher news can still replace its other columns.
  merge(g, 1, {line37({{1, "Home"}, {2, "Humanoid"}, {4, "3"}, {5, "250000"}, {10, "0%"}, {20, "30"}})}, 2);
  ASSERT_EQ(num(g, 1, Col::OwnerNo), 1);
  ASSERT_EQ(num(g, 1, Col::SOI), 12);
  merge(g, 3, {line37({{1, "Home"}, {2, "Humanoid"}, {4, "1"}, {5, "1000000"}, {10, "0%"}})}, 2);
  // The row now mixes two reports: the population is that of the owner's line, the radius that of
  // the 1000000 people in player 3's line. SOI can therefore not be worked out again from the
  // Population column.
  EXPECT_EQ(text(g, 1, Col::Population), "250000");
  EXPECT_EQ(num(g, 1, Col::SOI), 50);  // Int(0.5 * 100)
  EXPECT_EQ(num(g, 1, Col::SourcePlayer), 3);
}

// ---------------------------------------------------------------- ownership and fields

TEST(ReadPlanetReport, ResourcesNameTheReportingRace) {
  Game g = gameWith({"Home", "Colony", "Foreign"});
  merge(g, 4,
        {line37({{1, "Home"}, {2, "Humanoid"}, {20, "120"}}), line37({{1, "Colony"}, {2, "Humanoid"}, {20, "0"}}),
         line37({{1, "Foreign"}, {2, "Rabbitoid"}})},
        1);
  // A resources figure above 0 shows that the reporting player owns the planet, and the owner
  // field of that line then names the player's race. The 0 for Colony and the missing figure for
  // Foreign claim nothing.
  EXPECT_EQ(g.races.at(Attr::RaceName, 4), Cell::fromText("Humanoid"));
  EXPECT_EQ(g.planets.at(1, Col::OwnerNo), Cell::fromInt16(4));
  EXPECT_TRUE(g.planets.at(2, Col::OwnerNo).isEmpty());
  EXPECT_TRUE(g.planets.at(3, Col::OwnerNo).isEmpty());
  EXPECT_EQ(g.planets.at(1, Col::SourcePlayer), Cell::fromInt16(4));
  EXPECT_EQ(g.planets.at(1, Col::HasReport), Cell::fromInt16(1));
  // A planet whose owner is already known is not claimed by a later reader.
  merge(g, 5, {line37({{1, "Home"}, {2, "Impostor"}, {4, "-5"}, {20, "999"}})}, 1);
  // With age -5 the later line is the fresher one, yet it neither moves the planet to player 5 nor
  // gives race 5 a name.
  EXPECT_EQ(g.planets.at(1, Col::OwnerNo), Cell::fromInt16(4));
  EXPECT_TRUE(g.races.at(Attr::RaceName, 5).isEmpty());
}

// Several reports merged in one go (on several threads, the planet rows in bands) make the
// very table and race names that merging them one by one makes: random lines over 1300
// planets, some names shared by rows far apart, fresher and older news, first-hand views,
// starbases, and several lines of one report showing resources (the last names the race).
TEST(ReadPlanetReports, TogetherAsOneByOne) {
  std::mt19937 rng(20260);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<std::string> names;
  for (int k = 0; k < 1300; ++k) names.push_back("P" + std::to_string(k));
  for (int k : {7, 100, 640, 1250}) names[static_cast<size_t>(k)] = "Twin";  // rows in different bands
  // Row 1300 shares its name with row 6, so a single line has to reach both ends of the table.
  names[1299] = "P5";
  std::vector<std::string> owners = {"", "Humanoid", "Rabbitoid", "Insectoid", "Silicanoid"};
  std::vector<std::string> starbases = {"", "None", "Orbital Fort", "Space Station", "Death Star"};
  std::vector<ReportLines> reports;
  // The reports are not merged in the order of player numbers. Ties go to the earlier report, so
  // both ways of merging must follow this sequence to agree.
  const std::vector<int> slots = {3, 1, 2, 4, 7};
  for (size_t r = 0; r < slots.size(); ++r) {
    std::vector<std::string> lines;
    for (int n = 0; n < 1100; ++n) {
      // Each 97th line names a planet the map does not hold, which gives the unmatched counts
      // something to compare: 12 of the 1100 lines, starting with the very first.
      Fields f{{1, n % 97 == 0 ? "Nowhere" : names[static_cast<size_t>(pick(1300))]},
               {2, owners[static_cast<size_t>(pick(5))]},
               {3, starbases[static_cast<size_t>(pick(5))]},
               {4, std::to_string(pick(6))},
               {5, pick(3) == 0 ? "0" : std::to_string(pick(90000))},
               {6, std::to_string(pick(200) - 100) + "%"},
               {7, pick(4) == 0 ? "Factory" : ""},
               {10, std::to_string(pick(100)) + "%"},
               {20, pick(10) == 0 ? std::to_string(1 + pick(500)) : ""},
               {29, std::to_string(pick(300))},
               {34, pick(8) == 0 ? "-1" : std::to_string(pick(900))}};
      // About one line in 50 stops after field 4. It has no field 7, so the usual comparison of
      // ages does not apply to it.
      lines.push_back(pick(50) == 0 ? f[1] + "\t" + f[2] + "\t\t2\t" : line37(f));
    }
    reports.push_back(testing::reportOf("GAME.P" + std::to_string(slots[r]), lines));
  }
  // With 3 the first report is the user's own, which brings in habitability and the protection of
  // the user's planets. With 0 no report is the user's, so neither comes into play.
  for (const int16_t own : {int16_t{3}, int16_t{0}}) {
    SCOPED_TRACE(::testing::Message() << "own player " << own);
    Game oneByOne = gameWith(names), together = gameWith(names);
    std::vector<ReportReading> expected;
    std::vector<ReportMerge> merges;
    for (size_t r = 0; r < slots.size(); ++r) {
      // Index 2 is player 2's report, of which 700 of the 1100 lines are read. The limit belongs
      // to each merge and must work the same in both ways.
      const int32_t n = r == 2 ? 700 : countReportLines(reports[r]);  // one report only in part
      expected.push_back(readPlanetReport(oneByOne, slots[r], reports[r], n, own));
      // A merge holds only a pointer to its report, so the reports vector must neither grow nor go
      // away before readPlanetReports has returned.
      merges.push_back({slots[r], &reports[r], n});
    }
    const std::vector<ReportReading> readings = readPlanetReports(together, merges, own);
    // The result may not depend on which thread finishes first: the whole tables are compared,
    // then the readings one by one in the order of the merges.
    EXPECT_TRUE(together.planets == oneByOne.planets);
    EXPECT_TRUE(together.races == oneByOne.races);
    ASSERT_EQ(readings.size(), expected.size());
    for (size_t r = 0; r < readings.size(); ++r) {
      EXPECT_EQ(readings[r].planetLines, expected[r].planetLines);
      EXPECT_EQ(readings[r].unmatched.count, expected[r].unmatched.count);
      EXPECT_EQ(readings[r].unmatched.first, expected[r].unmatched.first);
    }
    EXPECT_FALSE(together.races.at(Attr::RaceName, 3).isEmpty());  // the reports named races
  }
}

// Both lines carry a percentage in field 6, but only the report whose slot equals own, here 2, may
// set Hab. It is stored as a number, without its percent sign.
TEST(ReadPlanetReport, HabitabilityOnlyFromTheUsersOwnFile) {
  Game g = gameWith({"Alpha", "Beta"});
  merge(g, 2, {line37({{1, "Alpha"}, {6, "78%"}})}, 2);
  merge(g, 3, {line37({{1, "Beta"}, {6, "-45%"}})}, 2);
  EXPECT_EQ(g.planets.at(1, Col::Hab), Cell::fromDouble(78));
  EXPECT_TRUE(g.planets.at(2, Col::Hab).isEmpty());
}

TEST(ReadPlanetReport, EmptyFieldsAreReplacedMissingFieldsStayEmpty) {
  Game g = gameWith({"Alpha", "Beta"});
  // Alpha's line has all 37 fields with only the name filled, while Beta's ends after field 2. The
  // two must not be treated alike: an empty field is replaced by a text that fits its column,
  // whereas a missing one leaves a text column Empty.
  merge(g, 2, {line37({{1, "Alpha"}}), "Beta\tOwner\t"}, 1);
  // An empty field: "", "None", "Uninhabited", "Unknown"; 31..37 read as 0.
  EXPECT_EQ(g.planets.at(1, Col::Owner), Cell::fromText(""));
  EXPECT_EQ(g.planets.at(1, Col::Starbase), Cell::fromText("None"));
  EXPECT_EQ(g.planets.at(1, Col::Population), Cell::fromText("Uninhabited"));
  for (Col c : {Col::Mines, Col::Factories, Col::Resources, Col::Defenses, Col::StoredGerm, Col::GermMR,
                Col::IronMC, Col::Grav, Col::OrigRad})
    EXPECT_EQ(g.planets.at(1, c), Cell::fromText("Unknown")) << columnName(c);
  EXPECT_EQ(g.planets.at(1, Col::GateRange), Cell::fromDouble(0));
  EXPECT_EQ(g.planets.at(1, Col::GateMass), Cell::fromDouble(0));
  EXPECT_EQ(g.planets.at(1, Col::SOI), Cell::fromInt32(0));
  // A line that stops after field 2: the rest is Empty, numbers read as 0.
  EXPECT_EQ(g.planets.at(2, Col::Owner), Cell::fromText("Owner"));
  for (Col c : {Col::Starbase, Col::Population, Col::Mines, Col::Resources, Col::Defenses, Col::IronMR,
                Col::GermMC, Col::Grav, Col::OrigRad})
    EXPECT_TRUE(g.planets.at(2, c).isEmpty()) << columnName(c);
  // The age and TerraValue are kept as numbers, so even a missing field fills them: the age
  // becomes 0, which reads as Current.
  EXPECT_EQ(g.planets.at(2, Col::AgeText), Cell::fromText("Current"));
  EXPECT_EQ(g.planets.at(2, Col::TerraValue), Cell::fromDouble(0));
  EXPECT_EQ(g.planets.at(2, Col::SOI), Cell::fromInt32(5));  // owned
}

TEST(ReadPlanetReport, RemoteMiningAndUnlimitedGates) {
  struct Case {
    const char* rate;
    const char* shown;
  };
  // The rate is compared by its value, so -1, -1.0 and -1 with blanks around it all become Remote.
  // The text -1x is not wholly a number and stays as written.
  const Case rates[] = {{"-1", "Remote"}, {"-1.0", "Remote"}, {" -1 ", "Remote"}, {"-1x", "-1x"},
                        {"", "Unknown"},  {"-10", "-10"},     {"7", "7"}};
  for (const Case& c : rates) {
    Game g = gameWith({"Alpha"});
    merge(g, 2, {line37({{1, "Alpha"}, {14, c.rate}, {15, c.rate}, {16, c.rate}})}, 1);
    for (Col col : {Col::IronMR, Col::BoraMR, Col::GermMR})
      EXPECT_EQ(g.planets.at(1, col), Cell::fromText(c.shown)) << c.rate;
  }
  Game g = gameWith({"Alpha", "Beta"});
  merge(g, 2, {line37({{1, "Alpha"}, {34, "-1"}, {35, "-1"}}), line37({{1, "Beta"}, {34, "300"}, {35, "-1.5"}})},
        1);
  // Only a gate value of exactly -1 turns into 10000; the -1.5 in Beta's line is kept as it
  // stands.
  EXPECT_EQ(g.planets.at(1, Col::GateRange), Cell::fromDouble(10000));
  EXPECT_EQ(g.planets.at(1, Col::GateMass), Cell::fromDouble(10000));
  EXPECT_EQ(g.planets.at(2, Col::GateRange), Cell::fromDouble(300));
  EXPECT_EQ(g.planets.at(2, Col::GateMass), Cell::fromDouble(-1.5));
}

TEST(ReadPlanetReport, NewStyleFileFillsEveryColumn) {
  // Rows follow the map: Vega is row 1 and Alpha Centauri row 2, whatever their order in the
  // report. Unseen has no line there and shows what the merge leaves alone.
  Game g = gameWith({"Vega", "Alpha Centauri", "Unseen"});
  g.gameYear = 2410;
  g.fileSet[3].year = "2410";
  ReportLines r = readReportLines(testing::repoPath("tests/data/reports/newstyle.P3"));
  ASSERT_EQ(countReportLines(r), 2);
  // Slot and own are both 3, because Hab is filled from the user's own report only.
  readPlanetReport(g, 3, r, countReportLines(r), 3);

  const PlanetTable& t = g.planets;
  struct Expect {
    Col col;
    Cell cell;
  };
  // Figures taken over as written, with their units and percent signs, are texts. The age in
  // years, the radius, Hab, terraforming, scanner and gate columns are numbers, so the kind of
  // each expected cell matters.
  const Expect alpha[] = {
      {Col::Owner, Cell::fromText("Humanoid")},   {Col::Starbase, Cell::fromText("Space Station")},
      {Col::AgeText, Cell::fromText("Current")},  {Col::Population, Cell::fromText("1250000")},
      {Col::SOI, Cell::fromInt32(100)},           {Col::Hab, Cell::fromDouble(78)},
      {Col::Mines, Cell::fromText("120")},        {Col::Factories, Cell::fromText("95")},
      {Col::Resources, Cell::fromText("1210")},   {Col::Defenses, Cell::fromText("45%")},
      {Col::StoredIron, Cell::fromText("1500")},  {Col::StoredBora, Cell::fromText("820")},
      {Col::StoredGerm, Cell::fromText("640")},   {Col::IronMR, Cell::fromText("55")},
      {Col::BoraMR, Cell::fromText("30")},        {Col::GermMR, Cell::fromText("12")},
      {Col::IronMC, Cell::fromText("84")},        {Col::BoraMC, Cell::fromText("47")},
      {Col::GermMC, Cell::fromText("23")},        {Col::AgeYears, Cell::fromDouble(0)},
      {Col::TerraValue, Cell::fromDouble(100)},   {Col::RawField28, Cell::fromDouble(12)},
      {Col::OwnerNo, Cell::fromInt16(3)},         {Col::HasReport, Cell::fromInt16(1)},
      {Col::Grav, Cell::fromText("1.25g")},       {Col::Temp, Cell::fromText("-28C")},
      {Col::Rad, Cell::fromText("54mR")},         {Col::OrigGrav, Cell::fromText("0.88g")},
      {Col::OrigTemp, Cell::fromText("-60C")},    {Col::OrigRad, Cell::fromText("54mR")},
      {Col::GateRange, Cell::fromDouble(10000)},  {Col::ScanRange, Cell::fromDouble(250)},
      {Col::PenScanRange, Cell::fromDouble(125)}, {Col::GateMass, Cell::fromDouble(500)},
      {Col::SourcePlayer, Cell::fromInt16(3)},
  };
  for (const Expect& e : alpha) EXPECT_EQ(t.at(2, e.col), e.cell) << columnName(e.col);
  EXPECT_TRUE(t.at(2, Col::StarsScore).isEmpty());
  EXPECT_EQ(g.races.at(Attr::RaceName, 3), Cell::fromText("Humanoid"));

  EXPECT_EQ(t.at(1, Col::Owner), Cell::fromText("Silicanoid"));
  EXPECT_EQ(t.at(1, Col::Starbase), Cell::fromText("None"));
  // Vega has an owner, and 5 is the least an owned planet gets.
  EXPECT_EQ(t.at(1, Col::SOI), Cell::fromInt32(5));
  EXPECT_EQ(t.at(1, Col::TerraValue), Cell::fromDouble(-20));
  EXPECT_EQ(t.at(1, Col::Grav), Cell::fromText("2.80g"));
  EXPECT_EQ(t.at(1, Col::RawField28), Cell::fromDouble(0));
  EXPECT_TRUE(t.at(1, Col::OwnerNo).isEmpty());

  // The loop starts at Owner because the planet's number and name come from the map and are set
  // even without a report.
  for (int c = static_cast<int>(Col::Owner); c <= kPlanetColumns; ++c)
    EXPECT_TRUE(t.at(3, colAt(c)).isEmpty()) << columnName(colAt(c));
}

// The game's old-style planet dump: 20 fields, no tab after a filled Resources field, a tab
// after an empty one, CR LF line ends.
TEST(ReadPlanetReport, OldStyleDumpWithBasicData) {
  // There are six planets for five lines, so Unseen has to stay untouched. Basic data reads the
  // first 20 fields of a line, of which Resources is the last.
  Game g = gameWith({"Kirra", "Rock", "Ruby", "Castor", "Pollux", "Unseen"}, {DataMode::Basic, false});
  g.gameYear = 2405;
  g.fileSet[1].year = "2405";
  ReportLines r = readReportLines(testing::repoPath("tests/data/reports/oldstyle.PLA"));
  ASSERT_EQ(countReportLines(r), 5);
  readPlanetReport(g, 1, r, countReportLines(r), 1);
  const PlanetTable& t = g.planets;

  // Kirra: the user's own planet; its Resources are the last field of the line.
  EXPECT_EQ(t.at(1, Col::Resources), Cell::fromText("48"));
  // The resources figure 48 claims Kirra for player 1, and the same line then names race 1.
  EXPECT_EQ(t.at(1, Col::OwnerNo), Cell::fromInt16(1));
  EXPECT_EQ(g.races.at(Attr::RaceName, 1), Cell::fromText("Humanoid"));
  EXPECT_EQ(t.at(1, Col::Defenses), Cell::fromText("21.56%"));
  EXPECT_EQ(t.at(1, Col::Hab), Cell::fromDouble(100));
  EXPECT_EQ(t.at(1, Col::Population), Cell::fromText("25400"));
  EXPECT_EQ(t.at(1, Col::SOI), Cell::fromInt32(8));
  EXPECT_EQ(t.at(1, Col::GermMC), Cell::fromText("70"));

  // Rock: unowned, remotely mined; the line ends in the tab before its empty Resources, so
  // the line has 19 fields and Resources is missing.
  EXPECT_EQ(t.at(2, Col::Owner), Cell::fromText(""));
  EXPECT_EQ(t.at(2, Col::Starbase), Cell::fromText("None"));
  EXPECT_EQ(t.at(2, Col::Hab), Cell::fromDouble(-13));
  EXPECT_EQ(t.at(2, Col::AgeText), Cell::fromText("   1 years old"));
  for (Col c : {Col::IronMR, Col::BoraMR, Col::GermMR}) EXPECT_EQ(t.at(2, c), Cell::fromText("Remote"));
  EXPECT_EQ(t.at(2, Col::GermMC), Cell::fromText("90"));
  EXPECT_TRUE(t.at(2, Col::Resources).isEmpty());
  EXPECT_EQ(t.at(2, Col::SOI), Cell::fromInt32(0));

  EXPECT_EQ(t.at(3, Col::Hab), Cell::fromDouble(88));
  EXPECT_EQ(t.at(3, Col::IronMC), Cell::fromText("45"));

  // Castor: a foreign starbase with no population shown.
  EXPECT_EQ(t.at(4, Col::Population), Cell::fromInt32(1000000));
  // The starbase's default population counts towards the radius like a reported one, so it must be
  // in place before the radius is worked out.
  EXPECT_EQ(t.at(4, Col::SOI), Cell::fromInt32(88));
  EXPECT_TRUE(t.at(4, Col::OwnerNo).isEmpty());

  // Pollux: a short line ending in its value; the padding fills fields 7..14 with "0".
  EXPECT_EQ(t.at(5, Col::Hab), Cell::fromDouble(-4));
  EXPECT_EQ(t.at(5, Col::Mines), Cell::fromText("0"));
  EXPECT_EQ(t.at(5, Col::Defenses), Cell::fromText("0"));
  EXPECT_EQ(t.at(5, Col::IronMR), Cell::fromText("0"));
  // The value stands in field 6 and eight zeros follow, which ends at field 14: IronMR gets a 0,
  // while fields 15 and 16 are missing.
  EXPECT_TRUE(t.at(5, Col::BoraMR).isEmpty());
  EXPECT_TRUE(t.at(5, Col::GermMR).isEmpty());
  EXPECT_TRUE(t.at(5, Col::Resources).isEmpty());

  // Basic data leaves the environment, terraforming, scanner and gate columns Empty.
  for (int k = 1; k <= 5; ++k)
    for (Col c : {Col::TerraValue, Col::RawField28, Col::Grav, Col::Temp, Col::Rad, Col::OrigGrav, Col::OrigTemp,
                  Col::OrigRad, Col::GateRange, Col::ScanRange, Col::PenScanRange, Col::GateMass})
      EXPECT_TRUE(t.at(k, c).isEmpty()) << k << " " << columnName(c);
  EXPECT_TRUE(t.at(6, Col::SourcePlayer).isEmpty());
}

// ---------------------------------------------------------------- robustness

TEST(ReadPlanetReport, LinesNamingNoPlanetAreIgnored) {
  // The map holds a planet called Unknown and one without a name. A blank name field that was
  // replaced like other empty fields, or matched as it is, would wrongly land on row 2 or 3.
  Game g = gameWith({"Alpha", "Unknown", ""});
  merge(g, 2,
        {"", "\t\t\t", line37({{2, "Nobody"}}), line37({{1, "   "}, {2, "Blank"}}),
         line37({{1, "Gamma"}, {2, "X"}})},
        1);
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(g.planets.at(k, Col::SourcePlayer).isEmpty()) << k;
}

TEST(ReadPlanetReport, ReadsOnlyTheFirstNLines) {
  Game g = gameWith({"Alpha", "Beta"});
  ReportLines r = reportOf({line37({{1, "Alpha"}}), line37({{1, "Beta"}})});
  // The count limits how many lines are merged: 1 leaves Beta alone, 50 is cut down to the two
  // lines there are, and the negative count at the end must pass without an exception.
  readPlanetReport(g, 2, r, 1, 1);
  EXPECT_FALSE(g.planets.at(1, Col::SourcePlayer).isEmpty());
  EXPECT_TRUE(g.planets.at(2, Col::SourcePlayer).isEmpty());
  readPlanetReport(g, 2, r, 50, 1);  // more than the file holds
  EXPECT_FALSE(g.planets.at(2, Col::SourcePlayer).isEmpty());
  readPlanetReport(g, 2, r, -3, 1);
}

// ---------------------------------------------------------------- what the user is told

// The warnings for a report file of the given bytes, merged into a map of Alpha and Beta, as
// (line, the fault's first words) pairs.
std::vector<std::pair<int, std::string>> warningsFor(const std::string& bytes, size_t words = 3,
                                                     DataMode data = DataMode::Advanced) {
  testing::TempDir dir;
  const ReportLines r = readReportLines(dir.write("G.P1", bytes));
  Game g = gameWith({"Alpha", "Beta"}, {data, false});
  const ReportReading reading = readPlanetReport(g, 1, r, countReportLines(r), 1);
  std::vector<std::pair<int, std::string>> out;
  // The lines and the reading must belong to the same merge: the lines hold the text to be judged,
  // the reading holds what found no planet.
  for (const LoadWarning& w : reportWarnings(r, reading)) {
    EXPECT_EQ(w.file, dir.file("G.P1"));
    size_t end = 0;
    // Each turn moves end to the next blank, so three words are cut before the third blank. A
    // fault with fewer blanks leaves end at npos and is kept whole, which is how a count of 100
    // returns the full sentence.
    for (size_t k = 0; k < words && end != std::string::npos; ++k) end = w.fault.find(' ', end + 1);
    out.emplace_back(w.line, w.fault.substr(0, end));
  }
  return out;
}

TEST(ReportWarnings, TellWhatTheMergeCouldNotUse) {
  // This header has only three names, yet planet lines of 37 fields below it are sound: the length
  // expected of a line can come from the other lines as well as from the header.
  const std::string header = "Planet Name\tOwner\tStarbase\r\n";
  const std::string alpha = line37({{1, "Alpha"}, {2, "Me"}, {4, "0"}}) + "\r\n";
  const std::string beta = line37({{1, "Beta"}, {4, "2"}}) + "\r\n";
  using W = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* what;
    std::string bytes;
    W warnings;
  };
  const std::vector<Case> cases = {
      {"a sound report", header + alpha + beta, {}},
      {"a blank line is no damage", header + alpha + "\r\n" + beta, {}},
      {"no header: the first planet is taken for it", alpha + beta, {{1, "the first line"}}},
      {"an empty file", "", {{0, "the file is"}, {0, "no line names"}}},
      {"a header and nothing else", header, {{0, "no line names"}}},
      {"lines of planets the map does not hold",
       header + alpha + line37({{1, "Zeta"}}) + "\r\n" + "\t\tx\t\r\n" + beta,
       {{3, "names no planet"}}},
      {"a planet name longer than any the game writes",
       header + alpha + std::string(300, 'x') + "\t\r\n",
       {{3, "names no planet"}}},
      {"cut in mid-line, then binary junk",
       header + alpha + "Beta\tOw\r\n" + std::string("\x00\x01junk\x7f\xff\r\nmore\x00", 15),
       {{4, "holds a NUL"}, {4, "names no planet"}, {3, "stops after field"}}},
      // Lines that end before their last field, as a file cut short ends.
      {"the file cut in mid-field", header + alpha + "Beta\tOwner\tNone\t2\t30", {{3, "stops after field"}}},
      {"a line cut after a tab", header + "Beta\tOwner\t\r\n" + alpha + alpha, {{2, "stops after field"}}},
      {"the header's fields count: a long header and one cut line",
       line37({{1, "Planet Name"}}) + "\r\nAlpha\tOwner\tNone\t0\t5",
       {{2, "stops after field"}}},
      {"a line stopping at its percentage is whole, repaired as the game does",
       header + alpha + "Beta\t\t\t2\t\t45%\r\n" + alpha,
       {}},
      {"old-style lines, with and without a tab after their last field",
       "Planet Name" + std::string(19, '\t') + "Resources\r\nAlpha" + std::string(19, '\t') + "48\r\nBeta" +
           std::string(19, '\t') + "\r\n",
       {}},
      // Fields holding text the game never writes there.
      {"letters in a population",
       header + alpha + line37({{1, "Beta"}, {4, "2"}, {5, "12k4"}}) + "\r\n",
       {{3, "field 5 (Population)"}}},
      {"a mineral figure of words",
       header + line37({{1, "Beta"}, {11, "lots"}}) + "\r\n" + alpha,
       {{2, "field 11 (S"}}},
      {"a report age of junk",
       header + line37({{1, "Beta"}, {4, "\x1b[31m"}}) + "\r\n",
       {{2, "holds a NUL"}, {2, "field 4 (Report"}}},
      {"a percentage that is none",
       header + line37({{1, "Beta"}, {10, "high%"}}) + "\r\n",
       {{2, "field 10 (Def"}}},
      {"a gravity without its number",
       header + line37({{1, "Beta"}, {21, "g"}}) + "\r\n",
       {{2, "field 21 (Grav)"}}},
      {"a temperature in another unit",
       header + line37({{1, "Beta"}, {22, "20K"}}) + "\r\n",
       {{2, "field 22 (Temp)"}}},
      {"a stargate of text", header + line37({{1, "Beta"}, {35, "big"}}) + "\r\n", {{2, "field 35 (Gate"}}},
      {"what the game writes: signs, decimals, blanks, units, texts where it writes texts",
       header +
           line37({{1, "Beta"},
                   {2, "Pah'Tahn"},
                   {3, "Death Star"},
                   {4, "2"},
                   {5, " 250000 "},
                   {6, "-45%"},
                   {7, "Factory (5), Mine (5)"},
                   {8, "0"},
                   {10, "21.56%"},
                   {11, "1500"},
                   {14, "-1"},
                   {20, "1210"},
                   {21, "1.25g"},
                   {22, "-28C"},
                   {23, "54mR"},
                   {24, "0.88 g"},
                   {25,
                    "-68\xB0"
                    "C"},
                   {26, "100"},
                   {27, "100%"},
                   {28, "12%"},
                   {29, "250"},
                   {31, "Driver text"},
                   {33, "Routing text"},
                   {34, "-1"},
                   {35, "500"},
                   {37, "Col"}}) +
           "\r\n" +
           line37({{1, "Alpha"},
                   {22,
                    "12\xC2\xB0"
                    "C"},
                   {25, "-4"}}) +
           "\r\n",
       {}},
  };
  // The whole list must match, in its order, so a check that speaks up about sound data fails here
  // just like one that stays silent about damage.
  for (const Case& c : cases) EXPECT_EQ(warningsFor(c.bytes), c.warnings) << c.what;

  // What the user reads, whole.
  const auto whole = [](const std::string& bytes) {
    const auto w = warningsFor(bytes, 100);
    // Only a single warning is passed on. None or several give an empty text, which matches none
    // of the sentences below.
    return w.size() == 1 ? w[0].second : "";
  };
  // The line of alpha gives the file a planet, so the header fault stays the only warning and
  // whole can return it.
  EXPECT_EQ(whole("junk\r\n" + alpha),
            "the first line is not a planet report's header, which begins \"Planet Name\"");
  // Beta's line holds five fields and alpha's 37, which is where the two numbers in the sentence
  // come from.
  EXPECT_EQ(whole(header + alpha + "Beta\tOwner\tNone\t2\t30"),
            "stops after field 5, where the file's other lines hold 37: the line is cut short, its missing fields "
            "read as empty");
  // Junk in several lines and fields of one file is told once, with the number of lines.
  EXPECT_EQ(whole(header + line37({{1, "Beta"}, {5, "12k4"}, {8, "x"}}) + "\r\n" + alpha +
                  line37({{1, "Alpha"}, {13, "?"}}) + "\r\n"),
            "field 5 (Population) holds \"12k4\", where the game writes a number (2 such lines, this the first)");
  // Basic data reads the first 20 fields only: what stands beyond them is none of its business.
  EXPECT_EQ(warningsFor(header + line37({{1, "Beta"}, {21, "heavy"}}) + "\r\n", 3, DataMode::Basic),
            (std::vector<std::pair<int, std::string>>{}));
  // Field 20 is the last one read with basic data, so junk in it is still told, while the same
  // kind of junk in field 21 above is not.
  EXPECT_EQ(warningsFor(header + line37({{1, "Beta"}, {20, "many"}}) + "\r\n", 3, DataMode::Basic),
            (std::vector<std::pair<int, std::string>>{{2, "field 20 (Resources)"}}));

  // Several lines of one fault are told once, with their number.
  const auto many = warningsFor(header + "Zeta\t\r\nEta\t\r\n" + alpha, 100);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0], (std::pair<int, std::string>{
                         2, "names no planet of the map and is ignored (2 such lines, this the first)"}));
}

// Every report the game's layout was written in for this repository (the demo game's, the
// readers' fixtures) reads without a word: what the checks above tell is damage, never the
// game's own way of writing.
TEST(ReportWarnings, TheRepositorysOwnReportsAreSound) {
  namespace fs = std::filesystem;
  int reports = 0;
  for (const char* folder : {"examples/demo", "tests/data/reports"}) {
    for (const auto& e : fs::directory_iterator(testing::repoPath(folder))) {
      const std::string ext = e.path().extension().string();
      const bool oldStyle = ext == ".PLA";
      // Apart from .PLA, a file is taken if its extension starts with .P and has at least one more
      // character, such as .P1. Anything else in the folders is passed over.
      if (!oldStyle && !(ext.size() >= 3 && ext.compare(0, 2, ".P") == 0)) continue;
      SCOPED_TRACE(e.path().string());
      ++reports;
      const ReportLines r = readReportLines(e.path().string());
      // The map is made from the report's own planet names, so each line finds a planet and a name
      // fault cannot hide behind a map that does not fit.
      std::vector<std::string> names;
      for (const std::string& l : r.lines) names.emplace_back(reportPlanetName(l));
      // Old-style dumps are read as basic data, as their lines end with field 20.
      Game g = gameWith(names, {oldStyle ? DataMode::Basic : DataMode::Advanced, false});
      const ReportReading reading = readPlanetReport(g, 1, r, countReportLines(r), 1);
      EXPECT_EQ(reading.planetLines, countReportLines(r));
      EXPECT_EQ(reportWarnings(r, reading), std::vector<LoadWarning>{});
    }
  }
  // The exact count keeps the loop from passing because it found no report. Whoever adds a report
  // to these folders, or takes one away, has to change this number.
  EXPECT_EQ(reports, 5);
}

TEST(ReportWarnings, RandomBytesInPlaceOfAReportAreToldNotLoaded) {
  std::mt19937 rng(99);
  std::string bytes;
  // The bytes include NULs and line ends, so the file still breaks into lines and each stage gets
  // something to read.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(rng() % 256);
  const auto w = warningsFor(bytes);
  auto has = [&](const std::string& fault) {
    return std::any_of(w.begin(), w.end(), [&](const auto& p) { return p.second == fault; });
  };
  // The three faults must be among the warnings but need not be the only ones. The fixed seed
  // gives the same bytes on each run.
  EXPECT_TRUE(has("the first line")) << w.size();
  EXPECT_TRUE(has("holds a NUL"));
  EXPECT_TRUE(has("no line names"));
}

// Damaged lines either end the merge with a LoadError naming the file and a line of it, or
// leave a table that is still the map's, each reported row holding what a report line can
// give it.
TEST(ReadPlanetReport, ArbitraryBytesLeaveASoundTableOrNameTheFile) {
  std::mt19937 rng(7);
  // Two tabs in the list cut the text into many short fields, and the digits with e and a point
  // can form numbers far beyond the range of an integer, such as 9e99.
  const std::string alphabet = "Alpha\t\t%-1.0e9 \"\x01\xff,";
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    Game g = gameWith({"Alpha", "A"});
    std::vector<std::string> lines;
    for (int l = 0; l < 5; ++l) {
      // Odd rounds start their lines with Alpha, so they reach a planet; in even rounds the name
      // is mostly left to chance.
      std::string s = round % 2 ? "Alpha\t" : "";
      // Now and then an owner's name longer than any the game writes.
      if (round % 7 == 0 && l == 2) s = "Alpha\t" + std::string(300, 'O') + "\t";
      const int len = static_cast<int>(rng() % 300);
      for (int i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
      lines.push_back(s);
    }
    // The slot runs from 1 to 16 while own stays 1, so some rounds can read the user's own report
    // and others a foreign one.
    const int slot = 1 + static_cast<int>(rng() % 16);
    const ReportLines r = reportOf(lines);
    ReportReading reading;
    try {
      reading = readPlanetReport(g, slot, r, countReportLines(r), 1);
    } catch (const LoadError& e) {
      ++refused;
      EXPECT_EQ(e.file(), "GAME.P1");
      EXPECT_GE(e.line(), 2);
      EXPECT_LE(e.line(), 6);
      // A refused merge may have stopped halfway, so nothing is checked about the table it leaves.
      continue;
    }
    // A line is counted as matched or as unmatched but not as both, so the sum cannot exceed the
    // five lines.
    EXPECT_LE(reading.planetLines + reading.unmatched.count, 5);

    ASSERT_EQ(g.planets.rowCount(), 2);
    for (int k = 1; k <= 2; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(text(g, k, Col::PlanetName), k == 1 ? "Alpha" : "A");
      EXPECT_EQ(num(g, k, Col::PlanetNo), k);
      // HasReport tells the two kinds of row apart: without it no report column may be filled,
      // with it the row must meet all the checks below.
      if (g.planets.at(k, Col::HasReport).isEmpty()) {
        for (int c = static_cast<int>(Col::Owner); c <= kPlanetColumns; ++c)
          EXPECT_TRUE(g.planets.at(k, colAt(c)).isEmpty()) << columnName(colAt(c));
        continue;
      }
      EXPECT_EQ(num(g, k, Col::HasReport), 1);
      EXPECT_EQ(num(g, k, Col::SourcePlayer), slot);
      const Cell& ownerNo = g.planets.at(k, Col::OwnerNo);
      // The planets start without owners and one report is merged, so only its own slot can have
      // claimed one.
      EXPECT_TRUE(ownerNo.isEmpty() || ownerNo.numericValue() == slot);
      EXPECT_LE(g.planets.at(k, Col::Owner).length(), kMaxNameLength);
      const double soi = num(g, k, Col::SOI);
      EXPECT_GE(soi, 0);
      // The setting is the upper bound however large a population the random digits spell.
      EXPECT_LE(soi, g.soiSetting);
      if (g.planets.at(k, Col::Owner).length() > 0) {
        EXPECT_GE(soi, 5);
      }
      const std::string age = text(g, k, Col::AgeText);
      EXPECT_TRUE(age == "Current" || age.ends_with(" years old")) << age;
      // Text such as 9e999 is too large for a double; neither an infinite age nor one that is no
      // number may reach the table.
      EXPECT_TRUE(std::isfinite(num(g, k, Col::AgeYears)));
    }
    // Only the reading player's race can have learnt its name.
    for (int p = 0; p <= kMaxPlayers; ++p) {
      if (p != slot) {
        EXPECT_TRUE(g.races.at(Attr::RaceName, p).isEmpty()) << p;
      }
    }
  }
  // Both outcomes occurred, so both were checked.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 200);
}

}  // namespace
}  // namespace corvane::model
