/*
 * Drives the dialog that opens a game through its named controls, then checks what it shows and
 * the load request it leaves behind. A typical test writes map and report files to a scratch
 * folder, shows the dialog there, chooses a map and presses buttons, while a scripted prompter
 * answers the questions and records what was asked. The order matters: choosing the map is what
 * looks for its reports, so files written later are seen only after another choice. A yes/no
 * answer has to be queued before the click that raises its question. The prompter's record grows
 * until it is told to forget, so tests that count prompts clear it between steps.
 */
#include "dialogs/open_file_dialog.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/settings_file.h"
#include "model/years_file.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "toolkit/prompter.h"

namespace corvane::dialogs {
namespace {

using testing::TempDir;
using Asked = toolkit::ScriptedPrompter::Asked;

// A header and a single row, tab-separated with CRLF endings. No test here checks anything read
// out of it; the file only has to be there to be chosen.
constexpr const char* kMap = "#\tX\tY\tName\r\n1\t1100\t1100\tA\r\n";
// One line and no data: these tests go by which report files exist and what they are called.
constexpr const char* kReport = "h\r\n";
// Compared whole, so a change of wording or of the line break in the dialog fails the test.
const std::string kBordersText =
    "Do you wish to calculate Borders + Territory?\nAnswering No will speed loading of data";
const std::string kMapErrorText =
    "PLA and P?? files have both been found for this map.\n\nImport New style P?? files? (NO will import PLA "
    "file)";

// The expected bytes come from the model's own writer. Only player 2 is named, which is enough to
// tell whether a rewrite kept the names already in the file.
std::string settingsWith(const std::string& player2Name, int myRace) {
  model::RaceTable races;
  races.at(model::Attr::RaceName, 2) = model::Cell::fromText(player2Name);
  return model::settingsFileText(races, myRace);
}

// Every test starts with an empty folder, a prompter with nothing recorded and no dialog; the
// dialog exists only once open() has run.
class OpenFileTest : public ::testing::Test {
 protected:
  // Shows the dialog on `starsDir` (the scratch folder unless told otherwise).
  void open(const std::string& starsDir) {
    // The new dialog is built before the assignment destroys the old one, so a test that opens in
    // a loop has two of them for a moment.
    dialog = std::make_unique<OpenFileDialog>(prompter, starsDir);
    dialog->show();
  }
  void open() { open(dir.path().string()); }

  // Looks a control up by type and object name. A missing one is reported by name before the null
  // pointer goes back to the caller, so the log tells which control it was.
  template <typename T>
  T* child(const QString& name) {
    T* c = dialog->findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
  }
  // The index is part of the object name: player 3 has Player(3), Check1(3) and TxtPxYear(3).
  // Check1(0) is no player's box but belongs to the old-style report.
  QRadioButton* player(int n) { return child<QRadioButton>(QString("Player(%1)").arg(n)); }
  QCheckBox* check(int n) { return child<QCheckBox>(QString("Check1(%1)").arg(n)); }
  QLineEdit* yearBox(int n) { return child<QLineEdit>(QString("TxtPxYear(%1)").arg(n)); }
  QPushButton* button(const char* name) { return child<QPushButton>(name); }
  QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
  // Asks whether the control would be seen if the dialog were on screen, so the answer does not
  // depend on the dialog itself being shown.
  bool shown(QWidget* w) { return w->isVisibleTo(dialog.get()); }

  void chooseMap(const QString& name) { testing::chooseMap(*dialog, name); }
  // Answers the borders question and confirms.
  void confirm(bool borders) {
    // Queued first because the click asks the question before it returns.
    prompter.answerYesNo(borders);
    button("Command1")->click();
  }
  // Leaves the yes/no questions out and keeps the messages in the order they came, counted from
  // the last forget().
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Asked& a : prompter.asked())
      if (a.kind == Asked::Kind::Message) out.push_back(a.text);
    return out;
  }
  // Takes the check box as the sign that a player's row is shown and expects the radio button and
  // the year box to agree, so each call also checks that no row is half visible.
  std::vector<int> shownRows() {
    std::vector<int> rows;
    for (int n = 1; n <= model::kMaxPlayers; ++n) {
      bool row = shown(check(n));
      EXPECT_EQ(shown(player(n)), row) << n;
      EXPECT_EQ(shown(yearBox(n)), row) << n;
      if (row) rows.push_back(n);
    }
    return rows;
  }

  TempDir dir;
  toolkit::ScriptedPrompter prompter;
  // Declared last and so destroyed first, while the prompter it was given and the scratch folder
  // still exist.
  std::unique_ptr<OpenFileDialog> dialog;
};

TEST_F(OpenFileTest, FormAndControlsBeforeAMapIsChosen) {
  dir.write("GAME.MAP", kMap);
  open();
  EXPECT_EQ(dialog->objectName(), "OpenFile");
  EXPECT_EQ(dialog->windowTitle(), "Open Stars! game files");
  EXPECT_GE(dialog->width(), 715);
  EXPECT_GE(dialog->height(), 412);
  // Equal minimum and maximum sizes leave nothing to resize; the two checks above set only a lower
  // bound on that size.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());  // fixed border
  EXPECT_EQ(child<QLabel>("Label3")->text(), "Choose a MAP file:");
  EXPECT_EQ(child<QLabel>("Label2")->text(), "Current Game Year:");
  EXPECT_EQ(button("SaveYears")->text(), "Save &Years");
  EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "Sphere of Influence Setting");
  EXPECT_EQ(edit("txtSOI")->text(), "100");
  // The alignment also carries vertical flags, so the horizontal one is masked out before
  // comparing.
  EXPECT_EQ(edit("txtSOI")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  // A single ampersand marks the shortcut letter and a double one stands for itself: the button
  // reads "Load & Generate Data".
  EXPECT_EQ(button("Command1")->text(), "&Load && Generate Data");
  EXPECT_EQ(button("RemRace")->text(), "&Remember My Race");
  EXPECT_EQ(button("Command2")->text(), "&Cancel");
  EXPECT_TRUE(button("Command1")->isDefault());
  // Being the default button does not make it usable: it stays disabled until a map is chosen.
  EXPECT_FALSE(button("Command1")->isEnabled());
  EXPECT_FALSE(button("SaveYears")->isEnabled());
  EXPECT_FALSE(shown(button("RemRace")));
  EXPECT_FALSE(shown(child<QLabel>("Label1")));
  EXPECT_FALSE(shown(child<QLabel>("PLALabelText")));
  EXPECT_TRUE(shownRows().empty());
  EXPECT_FALSE(shown(check(0)));
  EXPECT_EQ(dialog->currentDir(), dir.path().string());
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(OpenFileTest, NewStyleReportsShowTheirRowsAndConfirmWithOrWithoutBorders) {
  for (bool borders : {true, false}) {
    SCOPED_TRACE(borders);
    // A folder for each pass, so the second starts from a map that no earlier dialog has touched.
    TempDir game;
    game.write("GAME.MAP", kMap);
    game.write("GAME.P1", kReport);
    game.write("GAME.P3", kReport);
    // The prompter outlives the pass; without this the second pass would count the first one's
    // question as well.
    prompter.forget();
    open(game.path().string());
    chooseMap("GAME.MAP");

    // The gap at player 2 shows that rows follow the number in the file's extension and are not
    // packed together.
    EXPECT_EQ(shownRows(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_TRUE(check(3)->isChecked());
    EXPECT_EQ(check(1)->text(), "GAME.P1");
    EXPECT_EQ(check(3)->text(), "GAME.P3");
    // With no remembered player, the lowest-numbered report is taken as the user's own.
    EXPECT_TRUE(player(1)->isChecked());
    EXPECT_TRUE(shown(button("RemRace")));
    EXPECT_TRUE(shown(child<QLabel>("Label1")));
    EXPECT_TRUE(button("SaveYears")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_EQ(dialog->starsDir(), game.path().string());

    confirm(borders);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, Asked::Kind::YesNo);
    EXPECT_EQ(prompter.asked()[0].title, "Calculate Borders for Advanced Data?");
    EXPECT_EQ(prompter.asked()[0].text, kBordersText);
    // Stops the test here if there is no request, because the lines below dereference it.
    ASSERT_TRUE(dialog->request());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const load::LoadRequest& r = *dialog->request();
    EXPECT_EQ(r.loadMode, (model::LoadMode{model::DataMode::Advanced, borders}));
    EXPECT_EQ(r.mapPath, game.file("GAME.MAP"));
    EXPECT_EQ(r.myRace, 1);
    EXPECT_EQ(r.soiSetting, 100);
    // The file set is indexed by player number, so P1 is entry 1, P3 is entry 3, and entry 2 keeps
    // an empty path.
    EXPECT_EQ(r.fileSet[1].path, game.file("GAME.P1"));
    EXPECT_TRUE(r.fileSet[3].selected);
    EXPECT_EQ(r.fileSet[2].path, "");
  }
}

TEST_F(OpenFileTest, OldStyleReportAloneIsTheUsersOwn) {
  for (bool borders : {true, false}) {
    SCOPED_TRACE(borders);
    TempDir game;
    game.write("GAME.MAP", kMap);
    game.write("GAME.PLA", kReport);
    prompter.forget();
    open(game.path().string());
    chooseMap("GAME.MAP");

    EXPECT_TRUE(shownRows().empty());
    // The file's name, not its path (the tooltip gives the path).
    const QString text = "Old Report game using GAME.PLA";
    EXPECT_TRUE(shown(child<QLabel>("PLALabelText")));
    EXPECT_EQ(child<QLabel>("PLALabelText")->text(), text);
    EXPECT_EQ(check(0)->text(), text);
    EXPECT_EQ(child<QLabel>("PLALabelText")->toolTip(), QString::fromStdString(game.file("GAME.PLA")));
    // The hidden box still holds the state: checked and carrying the label's text, though the user
    // sees only the label.
    EXPECT_TRUE(check(0)->isChecked());
    EXPECT_FALSE(shown(check(0)));
    EXPECT_FALSE(shown(button("RemRace")));
    EXPECT_FALSE(shown(child<QLabel>("Label1")));

    edit("txtGameYear")->setText("2407");
    confirm(borders);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].title, "Calculate Borders for Basic Data?");
    ASSERT_TRUE(dialog->request());
    const load::LoadRequest& r = *dialog->request();
    EXPECT_EQ(r.loadMode, (model::LoadMode{model::DataMode::Basic, borders}));
    EXPECT_EQ(r.myRace, 1);
    // The old-style report has no player number; it goes into entry 1, which matches the race
    // number 1 above.
    EXPECT_EQ(r.fileSet[1].path, game.file("GAME.PLA"));
    EXPECT_TRUE(r.fileSet[1].selected);
    // No year box is shown for this report, so its year is the game year typed above, 2407, kept
    // as text here and as a number in gameYear.
    EXPECT_EQ(r.fileSet[1].year, "2407");
    EXPECT_EQ(r.gameYear, 2407);
  }
}

TEST_F(OpenFileTest, BothKindsOfReportsAskWhichToImport) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.PLA", kReport);
  dir.write("GAME.P2", kReport);
  open();

  // A click that moves the selection chooses the map once: one question, not two.
  auto* files = child<QListWidget>("File1");
  // Choosing the map is what asks, so the answer must be waiting before the mouse click.
  prompter.answerYesNo(false);
  // An item view takes its mouse events on the viewport, and visualItemRect gives the row's place
  // in the viewport's coordinates.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].kind, Asked::Kind::YesNo);
  EXPECT_EQ(prompter.asked()[0].title, "Map Error");
  EXPECT_EQ(prompter.asked()[0].text, kMapErrorText);
  // No: the old-style report.
  EXPECT_TRUE(shownRows().empty());
  EXPECT_TRUE(shown(child<QLabel>("PLALabelText")));

  // A click on the map already chosen chooses it again; Yes takes the new-style reports.
  prompter.forget();
  prompter.answerYesNo(true);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(shownRows(), (std::vector<int>{2}));
  EXPECT_TRUE(player(2)->isChecked());
  EXPECT_FALSE(shown(child<QLabel>("PLALabelText")));
  confirm(false);
  ASSERT_TRUE(dialog->request());
  EXPECT_EQ(dialog->request()->loadMode, (model::LoadMode{model::DataMode::Advanced, false}));
  EXPECT_EQ(dialog->request()->myRace, 2);
  // The first choice had settled on the old-style report, which belongs in entry 1; after Yes
  // nothing of it may stay there, and the only report is player 2's.
  EXPECT_EQ(dialog->request()->fileSet[1].path, "");
}

TEST_F(OpenFileTest, RefusedConfirmationsKeepTheDialogOpen) {
  struct Case {
    const char* name;
    QString soi, gameYear, year1, year3;
    std::string message;
    QString soiAfter;
  };
  // In the second case only player 3's 2406 lies past the game year 2405. Only the first case
  // changes the SOI box: 45 is raised to 50 and still refused, so the user sees the new value
  // before confirming.
  const Case cases[] = {
      {"soi below 50", "45", "", "", "", "Minimum SOI must be 50ly", "50"},
      {"report year above the game year", "100", "2405", "2405", "2406",
       "One or more game files has a Year higher then the Game Year", "100"},
      {"report years without a game year", "100", "", "2405", "",
       "You have entered Years for player files but not for the Game", "100"},
  };
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P3", kReport);
  open();
  chooseMap("GAME.MAP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.forget();
    // The cases share one dialog, so each types over all four boxes; otherwise a year left by the
    // case before could cause the refusal.
    testing::typeOver(edit("txtSOI"), c.soi);
    testing::typeOver(edit("txtGameYear"), c.gameYear);
    testing::typeOver(yearBox(1), c.year1);
    testing::typeOver(yearBox(3), c.year3);
    // Pressed directly and not through confirm(), since a refused confirmation must stop before
    // the borders question and would leave a queued answer unused.
    button("Command1")->click();
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(prompter.asked().size(), 1u);  // no borders question
    EXPECT_EQ(edit("txtSOI")->text(), c.soiAfter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->request());
  }
}

// Blank years on both sides are no error: the game year is then 0 and the report's year stays an
// empty string. Only a report year without a game year is refused.
TEST_F(OpenFileTest, NothingTypedIsAccepted) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  open();
  chooseMap("GAME.MAP");
  confirm(false);
  EXPECT_TRUE(messages().empty());
  ASSERT_TRUE(dialog->request());
  EXPECT_EQ(dialog->request()->gameYear, 0);
  EXPECT_EQ(dialog->request()->fileSet[1].year, "");
}

TEST_F(OpenFileTest, SoiAbove500IsCorrectedWhileTyping) {
  open();
  // No map is chosen and no button pressed, so the limit is applied by the typing itself. Of 6, 60
  // and 600 only the last is above 500, hence one message.
  testing::typeOver(edit("txtSOI"), "600");
  EXPECT_EQ(messages(), std::vector<std::string>{"Maximum SOI must be 500ly"});
  EXPECT_EQ(edit("txtSOI")->text(), "500");
  prompter.forget();
  testing::typeOver(edit("txtSOI"), "50");  // "5" on the way is below 50 but allowed while typing
  EXPECT_TRUE(messages().empty());
}

TEST_F(OpenFileTest, ReportYearsAreSavedAndReadBack) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P3", kReport);
  open();
  chooseMap("GAME.MAP");
  testing::typeOver(yearBox(1), "2405");
  testing::typeOver(yearBox(3), "2406");
  button("SaveYears")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"Year Information saved"});
  // Indexed by player number with entry 0 unused; the entries not set here stay empty, as the
  // boxes of players without reports do.
  std::array<std::string, model::kMaxPlayers + 1> years;
  years[1] = "2405";
  years[3] = "2406";
  EXPECT_EQ(testing::readAll(dir.file("GAME.YRS")), model::yearsFileText(years));

  // A later run: the years file fills the boxes when the map is chosen.
  OpenFileDialog again(prompter, dir.path().string());
  again.show();
  // Changing the current row chooses the map just as a click does.
  again.findChild<QListWidget*>("File1")->setCurrentRow(0);
  EXPECT_EQ(again.findChild<QLineEdit*>("TxtPxYear(1)")->text(), "2405");
  EXPECT_EQ(again.findChild<QLineEdit*>("TxtPxYear(2)")->text(), "");
  EXPECT_EQ(again.findChild<QLineEdit*>("TxtPxYear(3)")->text(), "2406");
  // With no game year typed, the newest report year is offered; a typed one stays.
  EXPECT_EQ(again.findChild<QLineEdit*>("txtGameYear")->text(), "2406");
  OpenFileDialog typed(prompter, dir.path().string());
  typed.show();
  // Typed before the map is chosen, because it is the choice that would offer 2406 in an empty
  // box.
  typed.findChild<QLineEdit*>("txtGameYear")->setText("2410");
  typed.findChild<QListWidget*>("File1")->setCurrentRow(0);
  EXPECT_EQ(typed.findChild<QLineEdit*>("txtGameYear")->text(), "2410");
}

TEST_F(OpenFileTest, MapWithoutReports) {
  dir.write("GAME.MAP", kMap);
  open();
  chooseMap("GAME.MAP");
  EXPECT_EQ(messages(), std::vector<std::string>{"No Player files found for this map"});
  EXPECT_TRUE(shownRows().empty());
  prompter.forget();
  // The button answers with a message, so it is enabled even for a map without reports; clicking a
  // disabled button would do nothing.
  button("Command1")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"No planet files selected"});
  EXPECT_FALSE(dialog->request());

  // The report arrives; a click on the same map finds it.
  dir.write("GAME.P1", kReport);
  prompter.forget();
  auto* files = child<QListWidget>("File1");
  // The row is already current, so the selection does not change and the click alone has to make
  // the dialog look again.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(shownRows(), std::vector<int>{1});
}

TEST_F(OpenFileTest, StaleFileSetIsChosenAfresh) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P3", kReport);
  open();
  chooseMap("GAME.MAP");

  // The own report left out: refused, and the rows are as a fresh choice makes them.
  check(1)->click();
  EXPECT_FALSE(check(1)->isChecked());
  button("Command1")->click();
  EXPECT_EQ(messages(),
            std::vector<std::string>{"You have not included the datafile you have selected as your race"});
  EXPECT_TRUE(check(1)->isChecked());

  // Another player's report left out is fine.
  player(3)->click();
  // The refusal checked this box again, so the click clears it; with player 3 now the user's race
  // this is allowed.
  check(1)->click();
  // Removed after the map was chosen, so the dialog's file set no longer matches the folder. The
  // loss is noticed although this report is unchecked.
  std::filesystem::remove(dir.file("GAME.P1"));
  prompter.forget();
  button("Command1")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"Some files have been deleted/renamed. Try again"});
  EXPECT_EQ(shownRows(), std::vector<int>{3});
  // Player 3 has the only report left.
  EXPECT_TRUE(player(3)->isChecked());

  prompter.forget();
  // The refusal has already refreshed the rows, so confirming again works without choosing the map
  // a second time.
  confirm(true);
  ASSERT_TRUE(dialog->request());
  EXPECT_EQ(dialog->request()->myRace, 3);
  EXPECT_EQ(dialog->request()->fileSet[1].path, "");
}

TEST_F(OpenFileTest, UncheckedReportIsNotLoaded) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P3", kReport);
  open();
  chooseMap("GAME.MAP");
  // Leaving out another player's report needs no message; it only clears that entry's selected
  // flag.
  check(3)->click();
  confirm(false);
  ASSERT_TRUE(dialog->request());
  EXPECT_TRUE(dialog->request()->fileSet[1].selected);
  EXPECT_FALSE(dialog->request()->fileSet[3].selected);
}

TEST_F(OpenFileTest, RememberMyRace) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P3", kReport);
  open();
  chooseMap("GAME.MAP");
  player(3)->click();

  // No settings file yet: written with no race names.
  button("RemRace")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{"Your Race number has been remembered"});
  // The file stands beside the map under the map's base name, GAME.MAP giving GAME.CVI.
  EXPECT_EQ(testing::readAll(dir.file("GAME.CVI")), model::settingsFileText(model::RaceTable{}, 3));

  // An existing file keeps its own names; only the player changes.
  dir.write("GAME.CVI", settingsWith("Zylons", 3));
  // The file now holds player 3, so choosing 1 makes the expected text differ from the old one in
  // the player alone.
  player(1)->click();
  button("RemRace")->click();
  EXPECT_EQ(testing::readAll(dir.file("GAME.CVI")), settingsWith("Zylons", 1));

  // The remembered player is preselected the next time the map is chosen.
  player(3)->click();
  button("RemRace")->click();
  OpenFileDialog again(prompter, dir.path().string());
  again.show();
  again.findChild<QListWidget*>("File1")->setCurrentRow(0);
  // Without the file player 1 would be preselected, so 3 can only have come from the settings.
  EXPECT_TRUE(again.findChild<QRadioButton*>("Player(3)")->isChecked());
}

TEST_F(OpenFileTest, FailedWritesAreShownAndTheDialogCarriesOn) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  // Folders where the files should go: no file can replace them.
  std::filesystem::create_directory(dir.file("GAME.CVI"));
  std::filesystem::create_directory(dir.file("GAME.YRS"));
  open();
  chooseMap("GAME.MAP");
  button("RemRace")->click();
  button("SaveYears")->click();
  const auto said = messages();
  // Each failed write gives one message, in the order of the clicks; the size is asserted because
  // both entries are indexed below.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_NE(said[0].find("could not be remembered"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("could not be saved"), std::string::npos) << said[1];
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("GAME.CVI")));
  confirm(false);
  // Neither file is needed for loading, so the confirmation still gives a request after both
  // writes failed.
  EXPECT_TRUE(dialog->request());
}

TEST_F(OpenFileTest, ChangingDirectoryForgetsTheMap) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  std::filesystem::create_directory(dir.path() / "sub");
  dir.write("sub/other.Map", kMap);
  dir.write("sub/notes.txt", "");
  open();
  chooseMap("GAME.MAP");
  ASSERT_EQ(shownRows(), std::vector<int>{1});

  auto* dirs = child<QListWidget>("Dir1");
  // The parent entry comes first and then the subfolder; the map and the report are not listed
  // here.
  ASSERT_EQ(dirs->count(), 2);
  EXPECT_EQ(dirs->item(0)->text(), "..");
  EXPECT_EQ(dirs->item(1)->text(), "sub");
  // Worked out once, before the double click replaces the list's contents, and used for both
  // clicks.
  const QPoint sub = dirs->visualItemRect(dirs->item(1)).center();
  QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, sub);
  EXPECT_EQ(dialog->currentDir(), dir.path().string());  // one click only selects
  QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, sub);
  EXPECT_EQ(dialog->currentDir(), (dir.path() / "sub").string());
  // Nothing of the old map remains: the rows, the buttons and the label are back as they were
  // before a map was chosen.
  EXPECT_TRUE(shownRows().empty());
  EXPECT_FALSE(button("Command1")->isEnabled());
  EXPECT_FALSE(button("SaveYears")->isEnabled());
  EXPECT_FALSE(shown(button("RemRace")));
  EXPECT_FALSE(shown(child<QLabel>("Label1")));
  auto* files = child<QListWidget>("File1");
  ASSERT_EQ(files->count(), 1);  // the pattern ignores case
  EXPECT_EQ(files->item(0)->text(), "other.Map");
  // currentDir follows the browsing, while starsDir still names the folder of the last chosen map.
  EXPECT_EQ(dialog->starsDir(), dir.path().string());  // only a chosen map moves StarsDir

  // Row 0 is the parent entry; Return on it does what a double click does.
  dirs->setCurrentRow(0);
  QTest::keyClick(dirs, Qt::Key_Return);
  EXPECT_EQ(dialog->currentDir(), dir.path().string());
  EXPECT_EQ(files->count(), 1);
  EXPECT_EQ(files->item(0)->text(), "GAME.MAP");
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(OpenFileTest, DrivesAndTheFallbackFolder) {
  // A folder that is gone falls back to the home folder, or to the root where the home folder
  // is not there either (a service account, a test machine with HOME unset or stale).
  const QByteArray savedHome = qgetenv("HOME");
  const TempDir home;
  struct Case {
    std::string home;
    std::string fallback;
  };
  // In the first case the home folder exists and is itself the fallback, in cleaned form. In the
  // second the folder "none" was never made, so only the root is left.
  for (const Case& c : {Case{home.path().string(), QDir::cleanPath(home.path().string().c_str()).toStdString()},
                        Case{(home.path() / "none").string(), "/"}}) {
    SCOPED_TRACE(c.home);
    qputenv("HOME", c.home.c_str());
    const auto drives = OpenFileDialog::drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    EXPECT_TRUE(std::find(drives.begin(), drives.end(), c.fallback) != drives.end());
    // The home folder is listed among the drives exactly when it exists: both sides are true in
    // the first case and false in the second.
    EXPECT_EQ(std::find(drives.begin(), drives.end(), c.home) != drives.end(), c.fallback != "/");

    // This folder is never created, so the dialog has to fall back, and it does so without a
    // message.
    open((dir.path() / "gone").string());
    EXPECT_EQ(dialog->currentDir(), c.fallback);
    EXPECT_TRUE(prompter.asked().empty());
  }
  // The variable belongs to the whole process, so it is put back for the tests that run after this
  // one.
  qputenv("HOME", savedHome);

  // Choosing the root drive goes to its top folder.
  auto* drive = child<QComboBox>("Drive1");
  drive->setFocus();
  // The Home key moves to the first entry, which the loop above found to be the root.
  QTest::keyClick(drive, Qt::Key_Home);
  EXPECT_EQ(drive->currentText(), "/");
  EXPECT_EQ(dialog->currentDir(), "/");
  // The root has no parent, so the entry for going up is missing.
  EXPECT_EQ(child<QListWidget>("Dir1")->findItems("..", Qt::MatchExactly).size(), 0);
}

TEST_F(OpenFileTest, CancelGivesNoRequest) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  open();
  chooseMap("GAME.MAP");
  confirm(true);
  ASSERT_TRUE(dialog->request());

  // Shown again: the choice is still there; Cancel leaves without a file set.
  dialog->show();
  // Showing the dialog clears the request of the earlier confirmation, so a caller cannot take the
  // old one for a new answer.
  EXPECT_FALSE(dialog->request());
  EXPECT_EQ(shownRows(), std::vector<int>{1});
  EXPECT_TRUE(button("Command1")->isEnabled());
  button("Command2")->click();
  EXPECT_FALSE(dialog->request());
  EXPECT_TRUE(dialog->cancelled());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(OpenFileTest, ControlsKeepTheirContentsBetweenShowings) {
  dir.write("GAME.MAP", kMap);
  dir.write("GAME.P1", kReport);
  dir.write("GAME.P2", kReport);
  open();
  chooseMap("GAME.MAP");
  player(2)->click();
  testing::typeOver(edit("txtSOI"), "150");
  testing::typeOver(edit("txtGameYear"), "2410");
  testing::typeOver(yearBox(2), "2409");
  button("Command2")->click();

  // The same dialog object is shown again after Cancel; what was typed lives on in its controls.
  dialog->show();
  EXPECT_EQ(edit("txtSOI")->text(), "150");
  EXPECT_EQ(edit("txtGameYear")->text(), "2410");
  EXPECT_EQ(yearBox(2)->text(), "2409");
  EXPECT_TRUE(player(2)->isChecked());
  confirm(false);
  ASSERT_TRUE(dialog->request());
  EXPECT_EQ(dialog->request()->myRace, 2);
  EXPECT_EQ(dialog->request()->soiSetting, 150);
  // Player 1's box was left blank, so that report takes the game year 2410, while player 2's own
  // 2409 stays.
  EXPECT_EQ(dialog->request()->fileSet[1].year, "2410");
  EXPECT_EQ(dialog->request()->fileSet[2].year, "2409");
}

// With sixteen reports of a long-named game every control stands inside the form, none
// overlaps another and no text is cut.
TEST_F(OpenFileTest, SixteenRowsFitWithoutOverlap) {
  const std::string base = "A game with a long name for a Stars! universe";
  dir.write(base + ".map", kMap);
  for (int n = 1; n <= model::kMaxPlayers; ++n) dir.write(base + ".P" + std::to_string(n), kReport);
  open();
  chooseMap(QString::fromStdString(base + ".map"));
  ASSERT_EQ(shownRows().size(), 16u);
  // The number at the end tells the rows apart, so the extension must survive however the long
  // name is displayed.
  EXPECT_TRUE(check(16)->text().endsWith(".P16")) << check(16)->text().toStdString();

  const QRect form = dialog->rect();
  std::vector<QWidget*> leaves;
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // The form's own controls, not the inner parts of Qt's widgets.
    if (!w->isVisibleTo(dialog.get()) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    // A control's own position is relative to its parent, such as the group box; mapping to the
    // dialog puts them all in one coordinate system.
    const QRect r(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(form.contains(r)) << w->objectName().toStdString();
    auto* label = qobject_cast<QLabel*>(w);
    // A wrapping label fits when its text, broken at the present width, is no taller than the
    // label; one-line labels and buttons are measured by width instead.
    if (label && label->wordWrap()) {
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << w->objectName().toStdString();
    } else if (label || qobject_cast<QPushButton*>(w)) {
      EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      EXPECT_LE(box->sizeHint().width(), box->width()) << w->objectName().toStdString();
    }
    // A group box surrounds other controls and would overlap them by design, so it is left out of
    // the comparison.
    if (!qobject_cast<QGroupBox*>(w)) leaves.push_back(w);
  }
  // Starting at i + 1 compares each pair once and never a control with itself: for three controls
  // 0-1, 0-2 and 1-2.
  for (size_t i = 0; i < leaves.size(); ++i)
    for (size_t j = i + 1; j < leaves.size(); ++j) {
      const QRect a(leaves[i]->mapTo(dialog.get(), QPoint(0, 0)), leaves[i]->size());
      const QRect b(leaves[j]->mapTo(dialog.get(), QPoint(0, 0)), leaves[j]->size());
      // Controls that merely touch pass: one covering x from 0 to 9 does not intersect its
      // neighbour starting at 10.
      EXPECT_FALSE(a.intersects(b)) << leaves[i]->objectName().toStdString() << " and "
                                    << leaves[j]->objectName().toStdString();
    }
}

}  // namespace
}  // namespace corvane::dialogs
