/*
 * Checks the form that asks for the Stars! directory and two options, and the start-up code that
 * reads the directory back. A form takes its starting values when built: the directory from
 * CV.INI, else from STARS.INI, else the examples folder. OK writes the directory to CV.INI and the
 * hab rule and threat distance to the user's configuration, so the tests build a second form or
 * call startUpStarsDir to see what was kept. The last test covers the desktop's folders and the
 * copy of the demo made at the first start.
 */
#include "dialogs/setup_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"

namespace corvane::dialogs {
using model::HabRule;
namespace {

namespace fs = std::filesystem;
using corvane::testing::readAll;
using corvane::testing::TempDir;
using toolkit::ScriptedPrompter;

class SetupDialogTest : public ::testing::Test {
 protected:
  SetupDialogTest() {
    // The CV.INI folder is not created here, so a test that does not call cvIni starts like a
    // first run.
    settings.configDir = dir.file("config");
    settings.starsIniCandidates = {dir.file("WINDOWS/STARS.INI")};
    settings.examplesDir = dir.file("examples");
    // The (scratch) user configuration starts with the classic formula.
    EXPECT_TRUE(saveHabRule(HabRule::Classic));
  }
  void starsIni(std::string_view content) {
    fs::create_directories(dir.path() / "WINDOWS");
    dir.write("WINDOWS/STARS.INI", content);
  }
  void cvIni(std::string_view content) {
    fs::create_directories(dir.path() / "config");
    dir.write("config/CV.INI", content);
  }
  static QLineEdit* path(SetupDialog& d) { return d.findChild<QLineEdit*>("txtPath"); }
  static QPushButton* ok(SetupDialog& d) { return d.findChild<QPushButton*>("butOK"); }

  TempDir dir;
  load::ProgramSettings settings;
  ScriptedPrompter prompter;
};

TEST_F(SetupDialogTest, FormAndControls) {
  SetupDialog d(settings, prompter);
  EXPECT_EQ(d.objectName(), "Setup");
  EXPECT_EQ(d.windowTitle(), "Corvane Setup");
  auto* label = d.findChild<QLabel*>("Label1");
  ASSERT_TRUE(label && path(d) && ok(d));
  EXPECT_EQ(label->text(), "Enter Full path of Stars! Directory, or where your Stars! games are stored:");
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(ok(d)->text(), "OK");
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

  // Fixed, at least the form's 419 x 131 pixels, and the label is not cut off.
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_GE(d.width(), 419);
  EXPECT_GE(d.height(), 131);
  d.show();
  // heightForWidth gives the height the wrapped text needs at the label's actual width, so the
  // check comes after show() has laid the form out.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  EXPECT_LE(ok(d)->geometry().bottom(), d.height());
}

TEST_F(SetupDialogTest, FirstRunProposesTheInstallDirAndOkWritesCvIni) {
  starsIni("[Misc]\r\nStarsInstallDir=D:\\Games\\Stars\r\n");
  SetupDialog d(settings, prompter);
  EXPECT_EQ(path(d)->text(), "D:\\Games\\Stars");

  d.show();
  ok(d)->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.starsDir(), "D:\\Games\\Stars");
  EXPECT_EQ(readAll(settings.cvIniPath()), "\"D:\\Games\\Stars\"\r\n");
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(SetupDialogTest, KeptDirectoryWinsOverTheProposal) {
  starsIni("StarsInstallDir=D:\\Games\\Stars\r\n");
  cvIni("\"E:\\Kept\"\r\n");
  SetupDialog d(settings, prompter);
  EXPECT_EQ(path(d)->text(), "E:\\Kept");

  cvIni("\"\"\r\n");  // an empty text: shown as it is, the start falls back
  SetupDialog empty(settings, prompter);
  EXPECT_EQ(path(empty)->text(), "");
  // A CV.INI that holds an empty text counts as answered: no form opens here, and the examples
  // folder is used even though STARS.INI names a directory.
  EXPECT_EQ(startUpStarsDir(settings, prompter), settings.examplesDir);
}

TEST_F(SetupDialogTest, WithoutStarsIniTheExamplesAreProposed) {
  SetupDialog d(settings, prompter);
  EXPECT_EQ(path(d)->text().toStdString(), settings.examplesDir);
}

TEST_F(SetupDialogTest, OptionsChangeTheDirectoryOfTheNextStart) {
  cvIni("\"E:\\Old\"\r\n");
  SetupDialog d(settings, prompter);
  d.show();
  path(d)->setText("F:\\New Games");
  ok(d)->click();
  EXPECT_EQ(d.starsDir(), "F:\\New Games");
  EXPECT_EQ(startUpStarsDir(settings, prompter), "F:\\New Games");

  // Shown again, the same form keeps the text as it was left.
  d.show();
  EXPECT_EQ(path(d)->text(), "F:\\New Games");
}

// The hab rule: two option buttons and one line saying what they are; OK keeps the choice
// in the user's configuration, never in CV.INI, and the next form shows it.
TEST_F(SetupDialogTest, TheHabRuleIsChosenHereAndKeptInTheUsersConfiguration) {
  cvIni("\"E:\\Games\"\r\n");
  SetupDialog d(settings, prompter);
  auto* game = d.findChild<QRadioButton*>("optHabGame");
  auto* classic = d.findChild<QRadioButton*>("optHabClassic");
  ASSERT_TRUE(game && classic);
  EXPECT_EQ(d.findChild<QLabel*>("lblHabRule")->text(), "Habitability:");
  EXPECT_EQ(game->text(), "as the game computes it");
  EXPECT_EQ(classic->text(), "classic formula");
  const QString about = d.findChild<QLabel*>("lblHabAbout")->text();
  EXPECT_FALSE(about.contains('\n'));
  EXPECT_TRUE(about.contains("game") && about.contains("classic formula")) << about.toStdString();
  EXPECT_TRUE(classic->isChecked());
  EXPECT_FALSE(game->isChecked());
  EXPECT_EQ(d.habRule(), HabRule::Classic);

  d.show();
  game->click();
  EXPECT_FALSE(classic->isChecked());
  EXPECT_EQ(savedHabRule(), HabRule::Classic);  // only OK keeps it
  ok(d)->click();
  EXPECT_EQ(d.habRule(), HabRule::Game);
  EXPECT_EQ(savedHabRule(), HabRule::Game);
  EXPECT_EQ(readAll(settings.cvIniPath()), "\"E:\\Games\"\r\n");  // CV.INI's layout stays
  EXPECT_TRUE(prompter.asked().empty());

  // A new form takes its choice from the saved rule; switching back then shows that Classic is
  // saved too, not just assumed as the default.
  SetupDialog next(settings, prompter);
  EXPECT_TRUE(next.findChild<QRadioButton*>("optHabGame")->isChecked());
  EXPECT_EQ(next.habRule(), HabRule::Game);
  next.show();
  next.findChild<QRadioButton*>("optHabClassic")->click();
  ok(next)->click();
  EXPECT_EQ(savedHabRule(), HabRule::Classic);
}

TEST_F(SetupDialogTest, TheThreatDistanceIsTypedHereAndKeptInTheUsersConfiguration) {
  cvIni("\"E:\\Games\"\r\n");
  // The user's configuration lies outside the fixture's temporary folder and outlives it, so the
  // starting value is set here and put back at the end.
  ASSERT_TRUE(saveThreatDistance(kDefaultThreatDistance));
  SetupDialog d(settings, prompter);
  auto* box = d.findChild<QSpinBox*>("ThreatDistance");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(d.findChild<QLabel*>("lblThreatDistance")->text(), "Threat distance:");
  EXPECT_EQ(box->value(), 100);
  EXPECT_EQ(box->suffix(), " ly");
  EXPECT_EQ(d.threatDistance(), 100);

  d.show();
  auto* typed = box->findChild<QLineEdit*>();
  ASSERT_NE(typed, nullptr);
  // Typing goes through the spin box's inner line edit. Selecting the whole text first makes 250
  // replace the 100 instead of being added to it.
  typed->selectAll();
  QTest::keyClicks(typed, "250");
  EXPECT_EQ(savedThreatDistance(), 100);  // only OK keeps it
  ok(d)->click();
  EXPECT_EQ(d.threatDistance(), 250);
  EXPECT_EQ(savedThreatDistance(), 250);
  EXPECT_EQ(readAll(settings.cvIniPath()), "\"E:\\Games\"\r\n");  // CV.INI's layout stays
  EXPECT_TRUE(prompter.asked().empty());
  SetupDialog next(settings, prompter);
  EXPECT_EQ(next.findChild<QSpinBox*>("ThreatDistance")->value(), 250);

  // What the configuration holds out of range, or not a number, is the default.
  for (const QVariant& kept : {QVariant(0), QVariant(5001), QVariant("far"), QVariant(-3)}) {
    // Writes past saveThreatDistance, as a hand-edited configuration would. 0 and -3 lie below the
    // range, 5001 above it, and "far" is no number; savedThreatDistance answers 100 for each.
    QSettings("Corvane", "Corvane").setValue("ThreatDistance", kept);
    EXPECT_EQ(savedThreatDistance(), kDefaultThreatDistance) << kept.toString().toStdString();
  }
  ASSERT_TRUE(saveThreatDistance(kDefaultThreatDistance));
}

TEST_F(SetupDialogTest, OnlyOkLeavesIt) {
  SetupDialog d(settings, prompter);
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  d.reject();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.close());
  EXPECT_TRUE(d.isVisible());
  // None of the refused exits may write CV.INI, or the next start would take the question as
  // answered.
  EXPECT_FALSE(fs::exists(settings.cvIniPath()));
}

TEST_F(SetupDialogTest, DirectoryWithAQuoteIsRefusedAndTheFormStays) {
  cvIni("\"E:\\Old\"\r\n");
  SetupDialog d(settings, prompter);
  d.show();
  // CV.INI puts the path between double quotes, so a quote inside it would clash with the closing
  // one. The refusal leaves the file and starsDir() as they were.
  path(d)->setText("E:\\Say \"Hi\"");
  ok(d)->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].title, "Corvane Setup");
  EXPECT_EQ(readAll(settings.cvIniPath()), "\"E:\\Old\"\r\n");
  EXPECT_EQ(d.starsDir(), "E:\\Old");
}

TEST_F(SetupDialogTest, FailedWriteIsToldAndTheDirectoryStillUsed) {
  // A plain file named config blocks the folder of that name, so CV.INI cannot be created and the
  // write fails.
  dir.write("config", "a file where the folder should be");
  SetupDialog d(settings, prompter);
  d.show();
  path(d)->setText("G:\\Stars");
  ok(d)->click();
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].kind, ScriptedPrompter::Asked::Kind::Message);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.starsDir(), "G:\\Stars");
}

TEST_F(SetupDialogTest, StartWithoutCvIniAsksThroughTheForm) {
  starsIni("StarsInstallDir=D:\\Games\\Stars\r\n");
  // Set up before startUpStarsDir, which stays in the modal form until OK is clicked.
  const testing::ModalStep setup("Setup", [](QWidget& w) {
    w.findChild<QLineEdit*>("txtPath")->setText("");  // cleared, then confirmed
    w.findChild<QPushButton*>("butOK")->click();
  });
  // The cleared text is written as an empty pair of quotes, and the examples folder is used in
  // place of both the text and the proposed D:\Games\Stars.
  EXPECT_EQ(startUpStarsDir(settings, prompter), settings.examplesDir);
  EXPECT_EQ(readAll(settings.cvIniPath()), "\"\"\r\n");
}

}  // namespace
}  // namespace corvane::dialogs

namespace corvane::dialogs {
namespace {

// The desktop's own settings, with the user's folders pointed into a scratch folder.
TEST(DesktopProgramSettings, TheFirstStartProposesTheUsersCopyOfTheDemo) {
  namespace fs = std::filesystem;
  corvane::testing::TempDir home;
  // Environment and application name belong to the whole process, so the old values are kept and
  // put back at the end.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  const QString oldName = QCoreApplication::applicationName();
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.file("data")));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.file("config")));
  QCoreApplication::setApplicationName("Corvane");

  const std::string source = corvane::testing::repoPath("examples/demo");
  const load::ProgramSettings first = desktopProgramSettings(source);
  EXPECT_EQ(first.configDir, home.file("config/Corvane"));
  EXPECT_EQ(first.examplesDir, home.file("data/Corvane/demo"));
  // Compares each file of the bundled demo with its copy by bytes; extra files in the copy would
  // not be noticed.
  for (const auto& e : fs::directory_iterator(source))
    EXPECT_EQ(corvane::testing::readAll(first.examplesDir + "/" + e.path().filename().string()),
              corvane::testing::readAll(e.path().string()));

  // The next start finds the copy and keeps what the user saved in it.
  home.write("data/Corvane/demo/demo.CVD", "the user's notes");
  // A second call must not copy over the folder again, or the text just written could be lost.
  EXPECT_EQ(desktopProgramSettings(source).examplesDir, first.examplesDir);
  EXPECT_EQ(corvane::testing::readAll(home.file("data/Corvane/demo/demo.CVD")), "the user's notes");
  // Without a bundled demo and without a copy there is nothing to propose.
  fs::remove_all(home.path() / "data");
  // Both sources are gone here: the copy was removed and no-demo does not exist, so the folder
  // comes back empty rather than naming a missing one.
  EXPECT_EQ(desktopProgramSettings(home.file("no-demo")).examplesDir, "");

  QCoreApplication::setApplicationName(oldName);
  for (const auto& [name, old] : {std::pair{"XDG_DATA_HOME", oldData}, std::pair{"XDG_CONFIG_HOME", oldConfig}}) {
    // qgetenv gives a null array for an unset variable and a merely empty one for a variable set
    // to nothing, so the two are restored differently.
    if (old.isNull())
      qunsetenv(name);
    else
      qputenv(name, old);
  }
}

}  // namespace
}  // namespace corvane::dialogs
