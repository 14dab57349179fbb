/*
 * Checks how newly found race names get their player numbers, first on the form itself and then
 * through a game load. The form tests click rows and compare the widgets with the shared race
 * table, which changes at a successful Add or Remove, before OK. The resolver tests run
 * model::identifyPlayers, which opens the form modally, so the step that plays the user must be
 * set up before that call. They then check the planets' owner numbers, the settings file and the
 * messages given to the prompter.
 */
#include "dialogs/player_setup_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "model/settings_file.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"

namespace corvane::dialogs {
using model::Cell;
using model::Col;
using model::Game;
namespace {

using corvane::testing::readAll;
using corvane::testing::TempDir;
using toolkit::ScriptedPrompter;

// Writes straight into the table, past the form, so a test can make a player known before a form
// is built. Players count from 1.
void name(model::RaceTable& races, int player, const std::string& n) {
  races.at(model::Attr::RaceName, player) = Cell::fromText(n);
}

// The form's controls by their names.
struct Form {
  QDialog& d;
  // Rows count from 0 and players from 1: row 4, PNum(4), is player 5. The same shift holds for
  // PName and Assign.
  QLabel* pnum(int c) const { return d.findChild<QLabel*>(QString("PNum(%1)").arg(c)); }
  QLabel* pname(int c) const { return d.findChild<QLabel*>(QString("PName(%1)").arg(c)); }
  QPushButton* assign(int c) const { return d.findChild<QPushButton*>(QString("Assign(%1)").arg(c)); }
  QListWidget* list() const { return d.findChild<QListWidget*>("PlayerList"); }
  QPushButton* ok() const { return d.findChild<QPushButton*>("OK"); }
  QStringList entries() const {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i) names << list()->item(i)->text();
    return names;
  }
  // Exactly one entry must match, so a missing or doubled name fails here. The ASSERT only leaves
  // pick itself; the calling test runs on with nothing newly selected.
  void pick(const QString& entry) const {
    auto found = list()->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.front()->setSelected(true);
  }
};

class PlayerSetupTest : public ::testing::Test {
 protected:
  PlayerSetupTest() {
    name(races, 1, "Humanoid");
    name(races, 3, "Rabbitoid");
  }
  model::RaceTable races;
};

TEST_F(PlayerSetupTest, ActivationListsOnlyTheNewNamesAndLocksKnownPlayers) {
  PlayerSetupDialog d(races, {"Smaug"});
  d.show();
  Form f{d};
  EXPECT_EQ(d.objectName(), "PlayerSetup");
  EXPECT_EQ(d.windowTitle(), "Player Setup");
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_TRUE(d.findChild<QLabel*>("Label1")->text().startsWith(
      "Some new races have been discovered which Corvane is unable to work out the player numbers for."));

  EXPECT_EQ(f.entries(), QStringList{"Smaug"});
  for (int c = 0; c < model::kMaxPlayers; ++c) {
    ASSERT_TRUE(f.pnum(c) && f.pname(c) && f.assign(c)) << c;
    EXPECT_EQ(f.pnum(c)->text(), QString::number(c + 1));
    const bool known = c == 0 || c == 2;
    EXPECT_EQ(f.assign(c)->isEnabled(), !known) << c;
    EXPECT_EQ(f.assign(c)->text(), known ? "> Remove >" : "< Add <") << c;
  }
  EXPECT_EQ(f.pname(0)->text(), "Humanoid");
  EXPECT_EQ(f.pname(2)->text(), "Rabbitoid");
  EXPECT_EQ(f.pname(1)->text(), "");
  EXPECT_FALSE(f.ok()->isEnabled());

  // A known row's button is disabled: clicking it changes nothing.
  f.assign(0)->click();
  EXPECT_EQ(races.name(1), "Humanoid");
  EXPECT_EQ(f.entries(), QStringList{"Smaug"});
}

TEST_F(PlayerSetupTest, AddNeedsAChosenEntryAndRemoveGivesTheNameBack) {
  PlayerSetupDialog d(races, {"Smaug"});
  d.show();
  Form f{d};

  f.assign(4)->click();  // nothing chosen in the list
  EXPECT_EQ(f.entries(), QStringList{"Smaug"});
  EXPECT_EQ(f.assign(4)->text(), "< Add <");
  EXPECT_FALSE(races.exists(5));

  f.pick("Smaug");
  f.assign(4)->click();
  EXPECT_EQ(f.pname(4)->text(), "Smaug");
  // The table has the name as soon as Add is clicked; OK has not been pressed.
  EXPECT_EQ(races.name(5), "Smaug");
  EXPECT_EQ(f.assign(4)->text(), "> Remove >");
  EXPECT_TRUE(f.entries().isEmpty());
  EXPECT_TRUE(f.ok()->isEnabled());

  f.assign(4)->click();
  EXPECT_EQ(f.entries(), QStringList{"Smaug"});
  EXPECT_EQ(f.pname(4)->text(), "");
  EXPECT_FALSE(races.exists(5));
  EXPECT_EQ(f.assign(4)->text(), "< Add <");
  EXPECT_FALSE(f.ok()->isEnabled());
}

TEST_F(PlayerSetupTest, OkOnlyOnceEveryNameIsPlaced) {
  PlayerSetupDialog d(races, {"Smaug", "", "Orc"});  // empty slots are no names
  d.show();
  Form f{d};
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(f.entries(), (QStringList{"Smaug", "Orc"}));

  // Orc is second in the list but placed first, so the selection decides which name goes into the
  // row, not the list order.
  f.pick("Orc");
  f.assign(1)->click();
  EXPECT_FALSE(f.ok()->isEnabled());
  // After an Add nothing is chosen: a second Add needs a new choice.
  f.assign(3)->click();
  EXPECT_FALSE(races.exists(4));
  f.pick("Smaug");
  f.assign(3)->click();
  EXPECT_EQ(races.name(2), "Orc");
  EXPECT_EQ(races.name(4), "Smaug");
  EXPECT_TRUE(f.ok()->isEnabled());

  // Removed names go back to the end of the list.
  f.assign(1)->click();
  f.assign(3)->click();
  // Orc was removed first, so the order is now the reverse of the one the form opened with.
  EXPECT_EQ(f.entries(), (QStringList{"Orc", "Smaug"}));
}

TEST_F(PlayerSetupTest, MoreNamesThanFreePlayersStillLetOkThrough) {
  // Overwrites the fixture's two names as well and leaves player 16, row 15, as the one free place
  // for two names.
  for (int p = 1; p <= 15; ++p) name(races, p, "Race" + std::to_string(p));
  PlayerSetupDialog d(races, {"A", "B"});
  d.show();
  Form f{d};
  EXPECT_FALSE(f.ok()->isEnabled());  // player 16 is still free
  f.pick("A");
  f.assign(15)->click();
  EXPECT_TRUE(f.ok()->isEnabled());
  EXPECT_EQ(d.unassigned(), std::vector<std::string>{"B"});

  // Replaces the A that the first form placed, so the table is still full when the second form is
  // built.
  name(races, 16, "Race16");
  PlayerSetupDialog full(races, {"C"});
  full.show();
  EXPECT_TRUE(Form{full}.ok()->isEnabled());  // no row can take it at all
}

TEST_F(PlayerSetupTest, OnlyOkLeavesIt) {
  PlayerSetupDialog d(races, {"Smaug"});
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.close());
  EXPECT_TRUE(d.isVisible());
  Form f{d};
  f.pick("Smaug");
  f.assign(1)->click();
  f.ok()->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(PlayerSetupTest, NamesKeepTheirBytes) {
  // One byte, F6, must come back as one byte; a detour through UTF-8 would turn it into two, C3
  // B6.
  const std::string latin = "K\xF6nig";  // an o-umlaut in the game's code page
  PlayerSetupDialog d(races, {latin});
  d.show();
  Form f{d};
  f.pick(QString::fromLatin1("K\xF6nig"));
  f.assign(1)->click();
  EXPECT_EQ(races.name(2), latin);
}

// Runs `script` on the PlayerSetup form once it is shown modally. If the script leaves the
// form open the test fails and the form is closed, so the test never hangs.
[[nodiscard]] testing::ModalStep whenPlayerSetupShows(std::function<void(PlayerSetupDialog&)> script) {
  return testing::ModalStep("PlayerSetup", [script](QWidget& w) {
    auto* d = qobject_cast<PlayerSetupDialog*>(&w);
    ASSERT_NE(d, nullptr);
    script(*d);
  });
}

// A game whose reports name a known race and one no report identifies.
Game gameWithNewRace(const std::string& settingsPath) {
  Game game;
  game.settingsPath = settingsPath;
  game.myRace = 1;
  // Planet 1 has a known owner, planet 2 the unidentified one and planet 3 none, so just one name
  // is left for the form.
  game.planets = model::PlanetTable(3);
  game.planets.at(1, Col::Owner) = Cell::fromText("Humanoid");
  game.planets.at(2, Col::Owner) = Cell::fromText("Smaug");
  game.planets.at(3, Col::Owner) = Cell::fromText("");
  name(game.races, 1, "Humanoid");
  return game;
}

TEST(PlayerSetupResolverTest, OkWritesTheSettingsFileAndTheLoadPlacesTheRace) {
  TempDir dir;
  Game game = gameWithNewRace(dir.file("GAME.CVI"));
  ScriptedPrompter prompter;
  PlayerSetupResolver resolver(prompter);
  std::vector<std::string> unplaced;
  {
    // Must exist before identifyPlayers, which does not return until the modal form is closed.
    const auto setup = whenPlayerSetupShows([](PlayerSetupDialog& d) {
      Form f{d};
      EXPECT_EQ(f.entries(), QStringList{"Smaug"});
      f.pick("Smaug");
      f.assign(4)->click();
      f.ok()->click();
    });
    unplaced = model::identifyPlayers(game, &resolver);
  }
  EXPECT_TRUE(unplaced.empty());
  EXPECT_EQ(game.planets.at(2, Col::OwnerNo).numericValue(), 5);
  EXPECT_EQ(readAll(game.settingsPath),
            "## Corvane V" CORVANE_VERSION_TEXT
            " Game Settings File ##\r\n[Player Races]\r\nHumanoid\r\n\r\n\r\n\r\n"
            "Smaug\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n[My Race]\r\n 1 \r\n");
  EXPECT_TRUE(prompter.asked().empty());

  // The next load of the game finds the name in the file and asks nothing.
  Game again = gameWithNewRace(game.settingsPath);
  {
    const testing::ModalStep notAsked("PlayerSetup", {}, testing::ModalStep::Expect::NotShown);
    model::identifyPlayers(again, &resolver);
  }
  EXPECT_EQ(again.planets.at(2, Col::OwnerNo).numericValue(), 5);
}

TEST(PlayerSetupResolverTest, FailedWriteIsToldAndTheLoadGoesOn) {
  TempDir dir;
  // The parent folder does not exist, so the settings file cannot be written.
  Game game = gameWithNewRace(dir.file("no such folder/GAME.CVI"));
  ScriptedPrompter prompter;
  PlayerSetupResolver resolver(prompter);
  {
    const auto setup = whenPlayerSetupShows([](PlayerSetupDialog& d) {
      Form f{d};
      f.pick("Smaug");
      f.assign(1)->click();
      f.ok()->click();
    });
    model::identifyPlayers(game, &resolver);
  }
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].title, "Player Setup");
  // The choice of row 1 still counts for this load, as player 2, though it was not saved.
  EXPECT_EQ(game.planets.at(2, Col::OwnerNo).numericValue(), 2);
}

}  // namespace
}  // namespace corvane::dialogs
