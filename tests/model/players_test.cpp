/*
 * Checks how identifyPlayers turns the owner texts of planets into player numbers. Names known
 * from the reports come first, then the settings file fills players still without a name, and only
 * names that remain unplaced go to the resolver. The resolver answers by writing into the race
 * table, after which the owner numbers are set and the names still without a player are returned.
 * Each test uses its own temporary directory, so no settings file exists unless the test writes
 * one.
 */
#include "model/players.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "model/settings_file.h"
#include "model/text_file.h"
#include "support/fixtures.h"
#include "support/games.h"

namespace corvane::model {
namespace {

using testing::nameRace;
using testing::TempDir;

// A resolver scripted by the test: records what it was given and assigns names to players.
class ScriptedResolver : public PlayerResolver {
 public:
  explicit ScriptedResolver(std::map<int, std::string> assign = {}) : assign_(std::move(assign)) {}
  void resolve(const std::vector<std::string>& unplaced, RaceTable& races, Game&) override {
    ++calls;
    given = unplaced;
    // The answers go straight into the race table, whether or not the name was among those asked
    // for. Names missing from the script stay unplaced.
    for (const auto& [player, name] : assign_) races.at(Attr::RaceName, player) = Cell::fromText(name);
  }
  int calls = 0;
  std::vector<std::string> given;

 private:
  std::map<int, std::string> assign_;
};

// A game at dir/GAME.MAP whose planets have the given owners ("" = an owner text of length 0).
Game gameWithOwners(const TempDir& dir, const std::vector<std::string>& owners) {
  Game g;
  g.setMapPath(dir.file("GAME.MAP"));
  g.planets = PlanetTable(static_cast<int>(owners.size()) + 1);  // the last row is never reported
  for (size_t i = 0; i < owners.size(); ++i)
    g.planets.at(static_cast<int>(i) + 1, Col::Owner) = Cell::fromText(owners[i]);
  return g;
}

TEST(IdentifyPlayers, OwnersKnownFromTheReportsNeedNoQuestion) {
  TempDir dir;
  // "Bears" comes first in the table but belongs to player 3, so the numbers must come from the
  // race table and not from the order of the planets.
  Game g = gameWithOwners(dir, {"Bears", "Ants", "Bears", ""});
  nameRace(g, 1, "Ants");
  nameRace(g, 3, "Bears");
  ScriptedResolver resolver;
  EXPECT_TRUE(identifyPlayers(g, &resolver).empty());
  EXPECT_EQ(resolver.calls, 0);
  EXPECT_EQ(g.planets.at(1, Col::OwnerNo), Cell::fromInt16(3));
  EXPECT_EQ(g.planets.at(2, Col::OwnerNo), Cell::fromInt16(1));
  EXPECT_EQ(g.planets.at(3, Col::OwnerNo), Cell::fromInt16(3));
  EXPECT_TRUE(g.planets.at(4, Col::OwnerNo).isEmpty());  // owner "" is unowned
  EXPECT_TRUE(g.planets.at(5, Col::OwnerNo).isEmpty());
  EXPECT_FALSE(fileExists(g.settingsPath));
}

TEST(IdentifyPlayers, SettingsFilePlacesRacesSeenOnlyInOtherReports) {
  TempDir dir;
  Game g = gameWithOwners(dir, {"Ants", "Crows"});
  nameRace(g, 1, "Ants");
  Game earlier;
  // Sharing the path makes writeSettingsFile put the file exactly where g will look for it.
  earlier.settingsPath = g.settingsPath;
  nameRace(earlier, 1, "Someone else");  // the reports' player 1 wins over the file
  nameRace(earlier, 7, "Crows");
  writeSettingsFile(earlier);

  ScriptedResolver resolver;
  EXPECT_TRUE(identifyPlayers(g, &resolver).empty());
  EXPECT_EQ(resolver.calls, 0);
  EXPECT_EQ(g.races.name(1), "Ants");
  EXPECT_EQ(g.planets.at(2, Col::OwnerNo), Cell::fromInt16(7));
  // With every owner placed by the file, no name is left over to be offered as new.
  for (int j = 1; j <= 16; ++j) EXPECT_EQ(g.newRaceNames[j], "") << j;
}

TEST(IdentifyPlayers, ResolverGetsTheUnplacedNamesInTheOrderMet) {
  TempDir dir;
  Game g = gameWithOwners(dir, {"Dogs", "Ants", "Crows", "Dogs", "Ants"});
  nameRace(g, 2, "Ants");
  ScriptedResolver resolver({{5, "Crows"}, {9, "Dogs"}});
  EXPECT_TRUE(identifyPlayers(g, &resolver).empty());
  EXPECT_EQ(resolver.calls, 1);
  // "Ants" is already player 2 and is left out, and the second "Dogs" is not repeated.
  EXPECT_EQ(resolver.given, (std::vector<std::string>{"Dogs", "Crows"}));
  std::vector<int16_t> owners;
  for (int row = 1; row <= 5; ++row) owners.push_back(static_cast<int16_t>(g.planets.num(row, Col::OwnerNo)));
  // Rows 1 and 4 both get 9, so one answer serves every planet of that owner.
  EXPECT_EQ(owners, (std::vector<int16_t>{9, 2, 5, 9, 2}));
  // Writing the settings file is the resolver's business (the dialog's OK), not this step's.
  EXPECT_FALSE(fileExists(g.settingsPath));
}

TEST(IdentifyPlayers, NamesLeftUnassignedAreReturnedAndTheirPlanetsKeepTheirNumber) {
  TempDir dir;
  Game g = gameWithOwners(dir, {"Ants", "Crows", "Dogs"});
  nameRace(g, 1, "Ants");
  g.planets.at(2, Col::OwnerNo) = Cell::fromInt16(4);  // set earlier; no match leaves it
  ScriptedResolver resolver({{3, "Dogs"}});
  // "Dogs" is placed by the resolver, which leaves "Crows" as the only name to report back.
  EXPECT_EQ(identifyPlayers(g, &resolver), std::vector<std::string>{"Crows"});
  EXPECT_EQ(g.planets.at(2, Col::OwnerNo), Cell::fromInt16(4));
  EXPECT_EQ(g.planets.at(3, Col::OwnerNo), Cell::fromInt16(3));

  // The resolver may be null. The names are then returned unasked, and a planet without an earlier
  // number stays without one.
  Game again = gameWithOwners(dir, {"Crows"});
  EXPECT_EQ(identifyPlayers(again, nullptr), std::vector<std::string>{"Crows"});
  EXPECT_TRUE(again.planets.at(1, Col::OwnerNo).isEmpty());
}

TEST(IdentifyPlayers, TheFirstPlayerOfASharedNameOwnsThePlanets) {
  TempDir dir;
  Game g = gameWithOwners(dir, {"Twins"});
  // Player 6 is named before player 2 to show that the lowest number wins, not the name entered
  // first.
  nameRace(g, 6, "Twins");
  nameRace(g, 2, "Twins");
  identifyPlayers(g, nullptr);
  EXPECT_EQ(g.planets.at(1, Col::OwnerNo), Cell::fromInt16(2));
}

TEST(IdentifyPlayers, MoreThanSixteenOwnersLeaveTheRestUnplaced) {
  TempDir dir;
  std::vector<std::string> owners;
  for (int i = 1; i <= 18; ++i) owners.push_back("R" + std::to_string(i));
  owners.push_back("R17");  // met again among the overflow
  Game g = gameWithOwners(dir, owners);
  std::map<int, std::string> assign;
  for (int p = 1; p <= 16; ++p) assign[p] = "R" + std::to_string(p);
  ScriptedResolver resolver(assign);

  // The owners hold 18 different names and the script fills all 16 players, so two are left. "R17"
  // owns rows 17 and 19 but is returned once.
  EXPECT_EQ(identifyPlayers(g, &resolver), (std::vector<std::string>{"R17", "R18"}));
  ASSERT_EQ(resolver.given.size(), 18u);
  EXPECT_EQ(resolver.given.front(), "R1");
  EXPECT_EQ(resolver.given[15], "R16");
  // The resolver is given all 18 names, including the two that no player slot can take.
  EXPECT_EQ(resolver.given[16], "R17");
  EXPECT_EQ(resolver.given[17], "R18");
  EXPECT_EQ(g.newRaceNames[16], "R16");
  EXPECT_EQ(g.planets.at(16, Col::OwnerNo), Cell::fromInt16(16));
  EXPECT_TRUE(g.planets.at(17, Col::OwnerNo).isEmpty());
  // Row 19 repeats "R17", so it must stay without a number just as row 17 does.
  EXPECT_TRUE(g.planets.at(19, Col::OwnerNo).isEmpty());
}

}  // namespace
}  // namespace corvane::model
