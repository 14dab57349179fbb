/*
 * Works the empire statistics dialog as a user would and checks both what it shows and what it
 * stores. A test first adjusts its own copy of the demo game, then calls open(), and from there
 * finds the controls by object name. The dialog edits the game's race table in place, so results
 * are read from the labels and from game.races alike. Questions and messages go to a scripted
 * prompter: answers are queued before the click that asks, and asked() lists what came up since
 * the last forget().
 */
#include "views/empire_stat_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/allied_file.h"
#include "model/race_data_file.h"
#include "support/demo_game.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"
#include "toolkit/prompter.h"

namespace corvane::views {
using model::Attr;
using model::Cell;
using model::Col;
using model::lrt;
using model::RaceTable;
namespace {

using Asked = toolkit::ScriptedPrompter::Asked;
using testing::TempDir;

std::string str(const QString& s) { return s.toStdString(); }
// Gives the object name of one control of a numbered group: "ShowData" and 8 make "ShowData(8)".
QString indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

class EmpireStatDialogTest : public ::testing::Test {
 protected:
  // The demo game, copied so that the edits stay here; saving goes to a scratch folder, never
  // next to the demo's own map.
  void SetUp() override { game.setMapPath(dir.file("DEMO.MAP")); }

  // Comes after the test has changed races, load mode or own race number, because the dialog fills
  // its controls from what the game holds at this moment.
  void open() {
    dialog = std::make_unique<EmpireStatDialog>(game, prompter);
    dialog->start();
    dialog->show();
  }

  template <class T>
  T* child(const QString& name) {
    // The check is a non-fatal one since gtest's fatal assertions work only in functions returning
    // void. Callers use the result at once, so the name has to exist with exactly the type T.
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << str(name);
    return w;
  }
  QLabel* label(const QString& name) { return child<QLabel>(name); }
  // The index is the number of the race attribute shown, not a position on the form: 3 is the
  // planet total, 8 the lowest gravity, 14 the territory.
  std::string shown(int n) { return str(label(indexed("ShowData", n))->text()); }
  std::string average(int i) { return str(label(indexed("AvgData", i))->text()); }
  QComboBox* combo() { return child<QComboBox>("Combo1"); }
  // Box k governs the two range labels 8 + 2k and 9 + 2k: k = 1 is temperature, with labels 10 and
  // 11.
  QCheckBox* immune(int k) { return child<QCheckBox>(indexed("ImmuneMark", k)); }
  // Boxes count from 0 but the attributes from 1, so box LRT(3) stands for lrt(4).
  QCheckBox* trait(int i) { return child<QCheckBox>(indexed("LRT", i)); }
  QPlainTextEdit* notes() { return child<QPlainTextEdit>("RaceNotes"); }
  void tab(int i) { child<QTabWidget>("SSTab1")->setCurrentIndex(i); }

  // Types a race name over the chooser's text, as the user would; an empty name deletes it.
  void typeRace(const std::string& name) {
    // With the old text selected, the first key replaces it. The dialog sees every text in between
    // as well, such as "I" and "In" on the way to "Insectoids".
    QLineEdit* edit = combo()->lineEdit();
    edit->selectAll();
    if (name.empty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, QString::fromStdString(name));
    // A completion that added letters of its own would leave another name in the box than the one
    // typed.
    ASSERT_EQ(str(edit->text()), name);
  }
  // Picks the race from the chooser's list.
  void pickRace(const std::string& name) {
    const int i = combo()->findText(QString::fromStdString(name));
    // findText gives -1 for a name not in the list, and setting that index would clear the choice
    // instead of picking a race.
    ASSERT_GE(i, 0) << name;
    combo()->setCurrentIndex(i);
  }
  // The range labels stand on the race page, so that page is brought to the front first and the
  // click lands on a visible label.
  void clickRange(int n) {
    tab(1);
    QTest::mouseClick(label(indexed("ShowData", n)), Qt::LeftButton);
  }
  void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

  // A race with a name but no planets, with traits and notes of its own.
  void addGhosts() {
    // Takes number 5, the first one free after the demo's four races. The planet total is an
    // explicit 0, which is what the "No Planets!" texts depend on.
    game.races.at(Attr::RaceName, 5) = Cell::fromText("Ghosts");
    game.races.at(Attr::TotalPlanets, 5) = Cell::fromDouble(0);
    game.races.at(Attr::PRT, 5) = Cell::fromText("HE");
    game.races.at(lrt(3), 5) = Cell::fromInt16(1);
    game.races.at(Attr::RaceNotes, 5) = Cell::fromText("boo");
  }

  TempDir dir;
  model::Game game = testing::demoGame();
  toolkit::ScriptedPrompter prompter;
  // Declared last and therefore destroyed first, while the game and the prompter it was given
  // still exist.
  std::unique_ptr<EmpireStatDialog> dialog;
};

TEST_F(EmpireStatDialogTest, FormControlsCaptionsAndTips) {
  open();
  EXPECT_EQ(dialog->objectName(), "EmpireStat");
  EXPECT_EQ(dialog->windowTitle(), "Empire Statistics");
  EXPECT_EQ(dialog->size(), QSize(400, 451));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);

  struct Caption {
    const char* name;
    const char* text;
  };
  const Caption captions[] = {
      {"Label18", "Select an Empire:"},
      {"Label10", "Total:"},
      {"Label11", "Average:"},
      {"Label23", "Empire Preview:"},
      {"Label13", "Gravity:"},
      {"Label14", "Temperature:"},
      {"Label15", "Radiation:"},
      {"Label16", "Low:"},
      {"Label17", "High:"},
      {"Label20", "Immune?"},
      {"Label21", "PRT / LRTs"},
      {"Label22", "PRT:"},
      {"Label19",
       "Hab ranges calculated from supplied data. Click on a value to change. This effects the "
       "estimated hab % display/calculations."},
  };
  for (const Caption& c : captions) EXPECT_EQ(str(label(c.name)->text()), c.text) << c.name;
  EXPECT_EQ(str(child<QPushButton>("SaveInfo")->text()), "Save");
  EXPECT_EQ(str(child<QPushButton>("OK")->text()), "Close");
  EXPECT_EQ(str(child<QPushButton>("ReCalcHab")->text()), "Re-Calc Hab Ranges");

  EXPECT_EQ(str(combo()->toolTip()), "Select an Empire");
  EXPECT_TRUE(combo()->isEditable());
  EXPECT_EQ(str(child<QPushButton>("SaveInfo")->toolTip()), "Save information for all Empires to file");
  EXPECT_EQ(str(label("ShowData(2)")->toolTip()), "Planets with a population more then 245000");
  EXPECT_EQ(str(label("ShowData(14)")->toolTip()), "Total Territory in ly");

  auto* tabs = child<QTabWidget>("SSTab1");
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(str(tabs->tabText(0)), "Empire Infomation");
  EXPECT_EQ(str(tabs->tabText(1)), " Race Information");
  EXPECT_EQ(str(tabs->tabText(2)), "Notes");
  EXPECT_EQ(tabs->currentIndex(), 0);

  // The statistics rows in order, each caption bold, on the line of its total.
  const std::vector<std::pair<int, const char*>> rows = {
      {3, "Total Planets:"}, {2, "Major Planets:"},  {14, "Territory:"}, {4, "Population:"},
      {5, "Mines:"},         {6, "Factories:"},      {7, "Resources:"},  {15, "Ironium (k):"},
      {16, "Boranium (k):"}, {17, "Germanium (k):"},
  };
  // Starts at -1 so that a first caption at y = 0 would pass; from then on each caption must lie
  // strictly below the one before.
  int previousY = -1;
  for (const auto& [attr, text] : rows) {
    QLabel* caption = label(indexed("Caption", attr));
    EXPECT_EQ(str(caption->text()), text);
    EXPECT_TRUE(caption->font().bold()) << text;
    EXPECT_GT(caption->y(), previousY) << text;
    previousY = caption->y();
    EXPECT_LT(caption->x(), label(indexed("ShowData", attr))->x()) << text;
  }
  // Averages 0 to 3 belong to the totals 4 to 7, and from 4 on to the totals from 15: i = 4 gives
  // 11 + 4 = 15, ironium. Each average must stand to the right of its total.
  for (int i = 0; i < kAverages; ++i)
    EXPECT_GT(label(indexed("AvgData", i))->x(), label(indexed("ShowData", i < 4 ? 4 + i : 11 + i))->x());
  // The preview sits at the top right of its tab, above the statistics, in a black box.
  QLabel* preview = label("EmpPrev");
  EXPECT_GT(preview->x(), label("AvgData(0)")->x() + label("AvgData(0)")->width());
  EXPECT_LT(preview->y(), label("ShowData(4)")->y());
  EXPECT_EQ(preview->size(), QSize(67, 67));

  const char* prts[] = {"HE", "SS", "WM", "CA", "IS", "SD", "PP", "IT", "AR", "JoaT"};
  auto* prt = child<QComboBox>("RacePRT");
  ASSERT_EQ(prt->count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(str(prt->itemText(i)), prts[i]);

  const char* traits[] = {"Improved Fuel Efficiency", "Total Terraforming",   "Advanced Remote Mining",
                          "Improved Starbases",       "Generalized Research", "Ultimate Recycling",
                          "Mineral Alchemy",          "No Ram Scoop Engines", "Cheap Engines",
                          "Only Basic Remote Mining", "No Advanced Scanners", "Low Starting Population",
                          "Bleeding Edge Technology", "Regenerating Shields"};
  for (int i = 0; i < kLesserTraits; ++i) EXPECT_EQ(str(trait(i)->text()), traits[i]) << i;
  for (int n = kFirstRangeAttr; n <= kLastRangeAttr; ++n)
    EXPECT_TRUE(label(indexed("ShowData", n))->alignment() & Qt::AlignHCenter) << n;
  EXPECT_EQ(notes()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(EmpireStatDialogTest, EveryControlOfTheRaceTabFitsItsPage) {
  open();
  tab(1);
  QWidget* page = child<QTabWidget>("SSTab1")->currentWidget();
  const QRect inside = page->rect();
  for (QWidget* w : page->findChildren<QWidget*>()) {
    // Only direct children are compared: their geometry is in the page's coordinates, as
    // page->rect() is, while a nested widget's is relative to its own parent.
    if (!w->isVisibleTo(page) || w->parentWidget() != page) continue;
    EXPECT_TRUE(inside.contains(w->geometry())) << str(w->objectName());
    if (auto* box = qobject_cast<QCheckBox*>(w); box && !box->text().isEmpty()) {
      // A box narrower than its size hint would cut off its caption even though it lies within the
      // page.
      EXPECT_GE(box->width(), box->sizeHint().width()) << str(box->text());
    }
  }
}

TEST_F(EmpireStatDialogTest, OpensOnTheOwnRaceWithTheNamedRacesListed) {
  open();
  std::vector<std::string> listed;
  for (int i = 0; i < combo()->count(); ++i) listed.push_back(str(combo()->itemText(i)));
  // The races are listed by race number, 1 to 4, not by the alphabet.
  EXPECT_EQ(listed, (std::vector<std::string>{"Humanoids", "Rabbitoids", "Insectoids", "Nucleotids"}));
  EXPECT_EQ(str(combo()->currentText()), game.races.name(game.myRace));
  EXPECT_EQ(shown(3), game.races.at(Attr::TotalPlanets, game.myRace).textValue());
  EXPECT_EQ(shown(8), game.races.at(Attr::MinGrav, game.myRace).textValue());
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, AnUnnamedOwnRaceShowsNothingAndTakesNoEdits) {
  game.myRace = 6;  // no report named player 6
  // The whole table is compared at the end, so an edit that lands on any race is noticed, not only
  // one on the unnamed race 6.
  const RaceTable before = game.races;
  open();
  EXPECT_EQ(str(combo()->currentText()), "");
  EXPECT_EQ(combo()->count(), 4);
  for (int n = kFirstShownAttr; n <= kLastShownAttr; ++n) EXPECT_EQ(shown(n), "") << n;
  for (int i = 0; i < kAverages; ++i) EXPECT_EQ(average(i), "") << i;
  EXPECT_EQ(str(label("Label10")->text()), "Total:");

  clickRange(8);
  immune(0)->click();
  trait(0)->click();
  // End picks the last entry of a combo box. The box may move or not; what counts is that nothing
  // is stored.
  QTest::keyClick(child<QComboBox>("RacePRT"), Qt::Key_End);
  click("ReCalcHab");
  tab(2);
  QTest::keyClicks(notes(), "typed");
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(game.races, before);
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, ShowingRacesNeverWritesIntoTheRaceTable) {
  addGhosts();
  // Races shown one after another differ in immunity, traits, PRT and notes, so switching really
  // changes the controls. A handler that took such a change for a user's edit would write into the
  // table and fail the comparison below.
  game.races.at(Attr::GravImmune, 2) = Cell::fromInt16(1);
  game.races.at(lrt(1), 3) = Cell::fromInt16(1);
  game.races.at(Attr::PRT, 4) = Cell::fromText("CA");
  game.races.at(Attr::RaceNotes, 4) = Cell::fromText("line one\r\nline two");
  const RaceTable before = game.races;
  open();
  for (const char* name : {"Rabbitoids", "Insectoids", "Ghosts", "Nucleotids", "Humanoids", "Ghosts"}) {
    pickRace(name);
    EXPECT_EQ(str(combo()->currentText()), name);
  }
  // The typed names include an unknown one and an empty one, which must leave the table alone just
  // as names from the list do.
  for (const char* name : {"Insectoids", "Nucleotids", "Zorg", ""}) typeRace(name);
  EXPECT_EQ(game.races, before);
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, TypingANameShowsThatRaceAndAnUnknownOneKeepsTheLast) {
  open();
  typeRace("Insectoids");
  EXPECT_EQ(shown(3), game.races.at(Attr::TotalPlanets, 3).textValue());
  EXPECT_EQ(shown(4), game.races.at(Attr::TotalPopulation, 3).textValue());
  typeRace("Zorg");
  // "Zorg" matches no race, so the figures of race 3 stay although the chooser's text no longer
  // names it.
  EXPECT_EQ(shown(4), game.races.at(Attr::TotalPopulation, 3).textValue());
  // An emptied chooser names race 0, which owns nothing.
  typeRace("");
  EXPECT_EQ(shown(4), "No Planets!");
}

TEST_F(EmpireStatDialogTest, RangeLabelsFollowTheShownRaceNotTheBoxes) {
  // Races 1 and 2 both temperature-immune: the box stays checked from one to the other, and
  // the labels must still read "Immune"; race 3 is not.
  game.races.at(Attr::TempImmune, 1) = Cell::fromInt16(1);
  // Stored as a double here and as a 16-bit integer for race 1: either kind of number has to count
  // as immune.
  game.races.at(Attr::TempImmune, 2) = Cell::fromDouble(1);
  open();
  EXPECT_TRUE(immune(1)->isChecked());
  EXPECT_EQ(shown(10), "Immune");
  pickRace("Rabbitoids");
  // The box does not change state between races 1 and 2, so no toggle signal comes. Labels that
  // were set only from that signal would show plain numbers here.
  EXPECT_EQ(shown(10), "Immune");
  EXPECT_EQ(shown(11), "Immune");
  EXPECT_EQ(shown(8), game.races.at(Attr::MinGrav, 2).textValue());
  pickRace("Insectoids");
  EXPECT_FALSE(immune(1)->isChecked());
  EXPECT_EQ(shown(10), game.races.at(Attr::MinTemp, 3).textValue());
  EXPECT_EQ(shown(11), game.races.at(Attr::MaxTemp, 3).textValue());
}

TEST_F(EmpireStatDialogTest, ARaceWithoutPlanetsAfterOneWithPlanets) {
  addGhosts();
  game.races.at(lrt(1), 1) = Cell::fromInt16(1);
  game.races.at(Attr::PRT, 1) = Cell::fromText("JoaT");
  game.races.at(Attr::RaceNotes, 1) = Cell::fromText("hi");
  open();
  EXPECT_EQ(str(child<QComboBox>("RacePRT")->currentText()), "JoaT");
  EXPECT_TRUE(trait(0)->isChecked());
  // Goes from a race with a trait, a PRT and notes to one with different ones, so anything left
  // over from race 1 can be seen.
  pickRace("Ghosts");
  for (int n = kFirstShownAttr; n <= kLastShownAttr; ++n) EXPECT_EQ(shown(n), "No Planets!") << n;
  for (int i = 0; i < kAverages; ++i) EXPECT_EQ(average(i), "No Planets!") << i;
  EXPECT_EQ(str(child<QComboBox>("RacePRT")->currentText()), "HE");
  EXPECT_FALSE(trait(0)->isChecked());
  EXPECT_TRUE(trait(2)->isChecked());
  EXPECT_EQ(str(notes()->toPlainText()), "boo");
  const QImage picture = label("EmpPrev")->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(kPreviewSide, kPreviewSide));
  // With no territory every pixel must be black; a picture kept from the race before would show
  // its colour.
  for (int x = 0; x < kPreviewSide; ++x)
    for (int y = 0; y < kPreviewSide; ++y) ASSERT_EQ(picture.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;

  // What is edited now belongs to the race shown.
  tab(1);
  // Box 5 is lrt(6). The edit must reach race 5, now shown, and leave race 1 at 0.
  trait(5)->click();
  EXPECT_EQ(game.races.num(lrt(6), 5), 1);
  EXPECT_EQ(game.races.num(lrt(6), 1), 0);
}

TEST_F(EmpireStatDialogTest, AveragesOfTheShownRace) {
  game.races.at(Attr::TotalPlanets, 2) = Cell::fromDouble(4);
  game.races.at(Attr::TotalPopulation, 2) = Cell::fromDouble(1000001);
  game.races.at(Attr::TotalIron, 2) = Cell::fromDouble(12.345);
  open();
  pickRace("Rabbitoids");
  EXPECT_EQ(shown(3), "4");
  // 1000001 / 4 is 250000.25, and the population average is shown without decimals.
  EXPECT_EQ(average(0), "250000");
  EXPECT_EQ(shown(15), "12.345");
  // 12.345 / 4 is 3.08625; mineral averages are shown with three decimals.
  EXPECT_EQ(average(4), "3.086");
}

TEST_F(EmpireStatDialogTest, PreviewShowsTheTerritoryInTheRaceColour) {
  open();
  pickRace("Rabbitoids");
  EXPECT_EQ(shown(14), game.races.at(Attr::Territory, 2).textValue());
  EXPECT_FALSE(label("Label23")->isHidden());
  EXPECT_FALSE(label("EmpPrev")->isHidden());
  const QImage picture = label("EmpPrev")->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(kPreviewSide, kPreviewSide));
  const model::Rgb c = game.colours.of(2);
  int own = 0;
  // Samples every fourth pixel in both directions. One pixel stands for 10 map units, so pixel (4,
  // 8) must have the colour that belongs to the grid's owner at (40, 80).
  for (int x = 0; x < kPreviewSide; x += 4)
    for (int y = 0; y < kPreviewSide; y += 4) {
      const bool mine = game.grid->owner(10 * x, 10 * y) == 2;
      own += mine;
      EXPECT_EQ(picture.pixel(x, y), mine ? qRgb(c.red, c.green, c.blue) : qRgb(0, 0, 0)) << x << "," << y;
    }
  // Without a single pixel of the race's own, an all-black picture would pass the loop above and
  // prove nothing.
  EXPECT_GT(own, 0);
}

TEST_F(EmpireStatDialogTest, WithoutBordersNoTerritoryAndNoPreview) {
  // The false says that no borders were worked out. The territory is then "Unavailable" and the
  // preview goes, while figures that need no borders, like the planet total, are still shown.
  game.loadMode = {model::DataMode::Advanced, false};
  open();
  EXPECT_EQ(shown(14), "Unavailable");
  EXPECT_EQ(shown(3), game.races.at(Attr::TotalPlanets, 1).textValue());
  EXPECT_TRUE(label("Label23")->isHidden());
  EXPECT_TRUE(label("EmpPrev")->isHidden());
}

// Both special cases meet here: a race without planets normally gets a black preview, but missing
// borders must still hide it.
TEST_F(EmpireStatDialogTest, WithoutBordersARaceWithoutPlanetsShowsNoPreviewEither) {
  addGhosts();
  game.loadMode = {model::DataMode::Advanced, false};
  game.myRace = 5;
  open();
  EXPECT_EQ(shown(3), "No Planets!");
  EXPECT_TRUE(label("Label23")->isHidden());
  EXPECT_TRUE(label("EmpPrev")->isHidden());
}

TEST_F(EmpireStatDialogTest, RangeEditRefusesOutOfLimitsAndStoresTwoDecimals) {
  game.races.at(Attr::MinGrav, 1) = Cell::fromDouble(0.5);
  game.races.at(Attr::MaxGrav, 1) = Cell::fromDouble(2.5);
  open();
  // 3.005 is above the race's own high end of 2.5, so the input box is followed by a refusal and
  // two prompts are recorded.
  prompter.answerInput("3.005");
  clickRange(8);
  ASSERT_EQ(prompter.asked().size(), 2u);
  EXPECT_EQ(prompter.asked()[0].kind, Asked::Kind::Input);
  EXPECT_EQ(prompter.asked()[0].title, "Enter New Value");
  EXPECT_EQ(prompter.asked()[0].text,
            "Enter New Minimum Gravity Value for Humanoids\n\n(Enter Decimals using a dot . )");
  EXPECT_EQ(prompter.asked()[0].defaultAnswer, "0.5");
  EXPECT_EQ(prompter.asked()[1].text, "New Value either exceeds minimum or maximum allowed");
  EXPECT_EQ(shown(8), "0.5");
  EXPECT_EQ(game.races.num(Attr::MinGrav, 1), 0.5);
  EXPECT_FALSE(dialog->habInputsChanged());

  // Clears the list of prompts so that the counts below cover this step alone.
  prompter.forget();
  prompter.answerInput("1.234");
  clickRange(8);
  EXPECT_EQ(prompter.asked().size(), 1u);
  // The answer 1.234 is cut to 1.23 before it is stored, so the label and the table hold the same
  // value.
  EXPECT_EQ(shown(8), "1.23");
  EXPECT_EQ(game.races.at(Attr::MinGrav, 1), Cell::fromDouble(1.23));
  EXPECT_TRUE(dialog->habInputsChanged());

  // The new low end is the limit of the high end at once.
  prompter.forget();
  // 1.2 would have been allowed against the old low end of 0.5, but it is below the new 1.23.
  prompter.answerInput("1.2");
  clickRange(9);
  EXPECT_EQ(prompter.asked().back().text, "New Value either exceeds minimum or maximum allowed");
  EXPECT_EQ(shown(9), "2.5");

  // A cancelled box changes nothing; a total is not a range and asks nothing.
  prompter.forget();
  // An empty answer is what a cancelled input box gives.
  prompter.answerInput("");
  clickRange(13);
  EXPECT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(shown(13), game.races.at(Attr::MaxRad, 1).textValue());
  prompter.forget();
  tab(0);
  QTest::mouseClick(label("ShowData(3)"), Qt::LeftButton);
  EXPECT_TRUE(prompter.asked().empty());
}

// An answer that is no number is refused as a number beyond the limits is: with a message,
// the race and the label as they were, wherever 0 would lie.
TEST_F(EmpireStatDialogTest, AnAnswerThatIsNoNumberIsRefusedWithAMessage) {
  // In a range of -40 to 60, zero would be an acceptable low temperature. If "warm" were read as 0
  // it would be stored without a word, which this range brings to light.
  game.races.at(Attr::MaxTemp, 1) = Cell::fromDouble(60);
  game.races.at(Attr::MinTemp, 1) = Cell::fromDouble(-40);
  open();
  struct Case {
    int n;
    const char* answer;
  };
  // "1,5" has a decimal comma: it must be refused whole and not read as 1.
  const Case cases[] = {{10, "warm"}, {8, "light"}, {10, "1,5"}, {12, "abc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const RaceTable before = game.races;
    const std::string label = shown(c.n);
    prompter.forget();
    prompter.answerInput(c.answer);
    clickRange(c.n);
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[1].kind, Asked::Kind::Message);
    EXPECT_EQ(prompter.asked()[1].text, views::notANumberMessage(c.answer));
    EXPECT_EQ(shown(c.n), label);
    EXPECT_EQ(game.races, before);
  }
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, ImmunityTurnsTheLabelsAndBlocksTheirEdit) {
  open();
  tab(1);
  immune(1)->click();
  EXPECT_EQ(shown(10), "Immune");
  EXPECT_EQ(shown(11), "Immune");
  // The gravity label keeps its number, as the temperature box governs labels 10 and 11 only.
  EXPECT_EQ(shown(8), game.races.at(Attr::MinGrav, 1).textValue());
  EXPECT_EQ(game.races.num(Attr::TempImmune, 1), 1);
  EXPECT_TRUE(dialog->habInputsChanged());

  // No answer is queued because no input box may open; the message is the only prompt.
  clickRange(11);
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].kind, Asked::Kind::Message);
  EXPECT_EQ(prompter.asked()[0].text, "This race is Immune to this hab type");

  immune(1)->click();
  EXPECT_EQ(game.races.num(Attr::TempImmune, 1), 0);
  // The numbers come back since immunity only sets a flag and leaves the stored ends of the range
  // as they were.
  EXPECT_EQ(shown(10), game.races.at(Attr::MinTemp, 1).textValue());
  EXPECT_EQ(shown(11), game.races.at(Attr::MaxTemp, 1).textValue());
}

TEST_F(EmpireStatDialogTest, ReCalcWidensTheRangesAndClearsTheImmunities) {
  testing::MapFixture f(3);
  f.name(1, "Ants");
  f.name(2, "Bees");
  for (int row = 1; row <= 2; ++row) {
    f.set(row, Col::Owner, Cell::fromText("Ants"));
    f.set(row, Col::OwnerNo, Cell::fromInt16(1));
    f.set(row, Col::Grav, Cell::fromDouble(0.8));
    f.set(row, Col::Temp, Cell::fromDouble(20));
    // The two planets of race 1 differ in radiation alone, so only that range has two distinct
    // ends to start from.
    f.set(row, Col::Rad, Cell::fromDouble(row == 1 ? 30 : 60));
  }
  f.set(3, Col::Owner, Cell::fromText("Bees"));
  f.set(3, Col::OwnerNo, Cell::fromInt16(2));
  // Belongs to the other race. Were it counted, the highest gravity of race 1 would be 5 and not
  // 1.4.
  f.set(3, Col::Grav, Cell::fromDouble(5));
  f.setRace(1, Attr::TotalPlanets, Cell::fromDouble(2));
  for (Attr a : {Attr::GravImmune, Attr::TempImmune, Attr::RadImmune}) f.setRace(1, a, Cell::fromInt16(1));
  game = f.game;
  game.myRace = 1;
  open();
  EXPECT_EQ(shown(9), "Immune");

  click("ReCalcHab");
  // In label order from 8 to 13. Ranges seen at a single value get a higher top, gravity 0.8 to
  // 1.4 and temperature 20 to 100, while radiation, seen at 30 and 60, keeps both ends.
  const std::vector<std::string> expected = {"0.8", "1.4", "20", "100", "30", "60"};
  for (int n = kFirstRangeAttr; n <= kLastRangeAttr; ++n) EXPECT_EQ(shown(n), expected[n - kFirstRangeAttr]) << n;
  for (int k = 0; k < kImmunities; ++k) {
    EXPECT_FALSE(immune(k)->isChecked()) << k;
    // The three immunity attributes follow one another, so GravImmune + k is the flag behind box
    // k.
    EXPECT_EQ(game.races.num(model::attrAt(static_cast<int>(Attr::GravImmune) + k), 1), 0) << k;
  }
  EXPECT_DOUBLE_EQ(game.races.num(Attr::MaxGrav, 1), 1.4);
  // Only the chosen race is recalculated; race 2 owns a planet too but still has no range.
  EXPECT_TRUE(game.races.at(Attr::MinGrav, 2).isEmpty());
  EXPECT_TRUE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, ReCalcNeedsTheChooserToNameARace) {
  game.races.at(Attr::GravImmune, 1) = Cell::fromInt16(1);
  open();
  typeRace("Zorg");  // still shows Humanoids
  const RaceTable before = game.races;
  click("ReCalcHab");
  // The shown race must not stand in for the one the chooser fails to name, so race 1 keeps its
  // immunity.
  EXPECT_EQ(game.races, before);
  EXPECT_TRUE(immune(0)->isChecked());
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, NotesGoToTheShownRaceOnly) {
  open();
  tab(2);
  QTest::keyClicks(notes(), "abc");
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 1).textValue(), "abc");
  QTest::keyClick(notes(), Qt::Key_Return);
  QTest::keyClicks(notes(), "d");
  // Line breaks are stored as CR LF, whereas the edit box gives them back as a bare line feed, as
  // the check after returning to this race shows.
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 1).textValue(), "abc\r\nd");

  const Cell rabbitNotes = game.races.at(Attr::RaceNotes, 2);
  pickRace("Rabbitoids");
  EXPECT_EQ(str(notes()->toPlainText()), rabbitNotes.textValue());
  // Filling the box with another race's notes must not count as typing, or the text would be
  // written back.
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 2), rabbitNotes);
  QTest::keyClicks(notes(), "x");
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 2).textValue(), rabbitNotes.textValue() + "x");
  EXPECT_EQ(game.races.at(Attr::RaceNotes, 1).textValue(), "abc\r\nd");

  pickRace("Humanoids");
  EXPECT_EQ(str(notes()->toPlainText()), "abc\nd");
  // Notes have no part in the habitability estimate, so nothing is reported as changed.
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, TraitEditsAreStored) {
  open();
  tab(1);
  trait(3)->click();
  EXPECT_EQ(game.races.num(lrt(4), 1), 1);
  // A second trait is set between marking and unmarking the first, to show that clearing one
  // leaves the other alone.
  trait(13)->click();
  trait(3)->click();
  EXPECT_EQ(game.races.num(lrt(4), 1), 0);
  EXPECT_EQ(game.races.num(lrt(14), 1), 1);

  auto* prt = child<QComboBox>("RacePRT");
  // End and Home go to the last and the first entry, JoaT and HE, and each move is stored at once
  // without leaving the box.
  QTest::keyClick(prt, Qt::Key_End);
  EXPECT_EQ(game.races.at(Attr::PRT, 1), Cell::fromText("JoaT"));
  QTest::keyClick(prt, Qt::Key_Home);
  EXPECT_EQ(game.races.at(Attr::PRT, 1), Cell::fromText("HE"));
  EXPECT_EQ(game.races.at(Attr::PRT, 2).textValue(), "");
  EXPECT_FALSE(dialog->habInputsChanged());
}

TEST_F(EmpireStatDialogTest, SaveWritesTheRaceDataFile) {
  open();
  tab(1);
  trait(0)->click();
  click("SaveInfo");
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, "Information Saved");
  // The expected text is made from the table after the click, so the file has to include the trait
  // just set.
  EXPECT_EQ(testing::readAll(game.raceDataPath), model::raceDataFileText(game.races));
  EXPECT_NE(testing::readAll(game.raceDataPath).find("\"Humanoids\"\r\n"), std::string::npos);
}

TEST_F(EmpireStatDialogTest, AFailedSaveIsNotReportedAsSaved) {
  // The folder "gone" does not exist, so the file cannot be created.
  game.setMapPath(dir.file("gone/DEMO.MAP"));
  open();
  click("SaveInfo");
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_NE(prompter.asked()[0].text, "Information Saved");
  EXPECT_NE(prompter.asked()[0].text.find("could not be saved"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(game.raceDataPath));
}

TEST_F(EmpireStatDialogTest, CloseEndsTheDialog) {
  open();
  click("OK");
  EXPECT_FALSE(dialog->isVisible());
  // The edits are already in the game when the dialog closes, so closing accepts and there is
  // nothing to take back.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The map and the grid follow an edit of what the estimated habitability is computed from
// while the dialog stays open beside them: such an edit is told at once, a trait is not.
TEST_F(EmpireStatDialogTest, EditsOfHabInputsAreToldAtOnce) {
  open();
  EXPECT_EQ(str(combo()->currentText()), "Humanoids");
  // Counts the signals, which tells one report per edit from none or several; habInputsChanged()
  // alone would not.
  int told = 0;
  QObject::connect(dialog.get(), &EmpireStatDialog::habInputsEdited, [&] { ++told; });
  tab(1);
  child<QCheckBox>("LRT(2)")->click();
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(dialog->habInputsChanged());
  child<QCheckBox>("ImmuneMark(2)")->click();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(dialog->habInputsChanged());
  EXPECT_EQ(game.races.num(Attr::RadImmune, 1), 1);
  EXPECT_EQ(game.races.num(lrt(3), 1), 1);
}

// The Tab key walks the controls of each page in the order they stand on the form.
TEST_F(EmpireStatDialogTest, TabWalksEachPageInTheFormsOrder) {
  open();
  dialog->activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, and the walk
  // below sends its keys to that widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  // From the chooser's text the Tab key goes round the form once; what takes the focus is
  // named by the control it belongs to.
  auto walk = [&] {
    std::vector<std::string> order;
    combo()->lineEdit()->setFocus();
    // The limit ends the walk if the focus never comes back to the chooser. The longest expected
    // round has 22 stops, 3 of the frame and 19 of the race page.
    for (int i = 0; i < 40; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // The focus may sit on an unnamed inner widget, such as the chooser's line edit. Climbing to
      // the nearest named parent turns that into "Combo1", which is also how the end of the round
      // is recognised.
      QWidget* w = QApplication::focusWidget();
      while (w && w->objectName().isEmpty()) w = w->parentWidget();
      const std::string name = w ? str(w->objectName()) : "";
      if (name == "Combo1") break;
      order.push_back(name);
      if (name == "RaceNotes") break;  // the notes take the Tab key as text
    }
    return order;
  };
  // These stops come before the controls of whichever page is open; the last is the name Qt itself
  // gives the tab bar.
  const std::vector<std::string> frame = {"SaveInfo", "OK", "qt_tabwidget_tabbar"};
  auto after = [&](std::vector<std::string> page) {
    page.insert(page.begin(), frame.begin(), frame.end());
    return page;
  };
  tab(0);
  // The statistics page has nothing but labels, which take no focus, so the round consists of the
  // frame alone.
  EXPECT_EQ(walk(), frame);
  tab(1);
  EXPECT_EQ(walk(), after({"ImmuneMark(0)", "ImmuneMark(1)", "ImmuneMark(2)", "ReCalcHab", "RacePRT", "LRT(0)",
                           "LRT(1)", "LRT(2)", "LRT(3)", "LRT(4)", "LRT(5)", "LRT(6)", "LRT(7)", "LRT(8)",
                           "LRT(9)", "LRT(10)", "LRT(11)", "LRT(12)", "LRT(13)"}));
  tab(2);
  EXPECT_EQ(walk(), after({"RaceNotes"}));
}

// ---- allied races ---------------------------------------------------------------------------

// The races of the demo other than the user's own, by name.
std::vector<std::string> foreignRaces(const model::Game& g) {
  // Goes by race number, so the order is fixed; numbers without a race are passed over.
  std::vector<std::string> out;
  for (int r = 1; r <= model::kMaxPlayers; ++r)
    if (g.races.exists(r) && r != g.myRace) out.push_back(g.races.name(r));
  return out;
}

TEST_F(EmpireStatDialogTest, AnAlliedMarkIsSavedBesideTheMapAndReadBackOnTheNextLoad) {
  const std::vector<std::string> foreign = foreignRaces(game);
  // Two foreign races are needed, one to mark and one to show that its mark stays clear.
  ASSERT_GE(foreign.size(), 2u);
  open();
  QCheckBox* mark = child<QCheckBox>("AlliedMark");
  EXPECT_EQ(str(mark->text()), "Allied");
  // The user's own race is shown first: it is never a foreign ally.
  EXPECT_FALSE(mark->isEnabled());
  EXPECT_FALSE(mark->isChecked());

  pickRace(foreign[1]);
  ASSERT_TRUE(mark->isEnabled());
  QTest::mouseClick(mark, Qt::LeftButton);
  // The marks are indexed by race number, so the name is first turned into its number.
  const int ally = game.races.findFirst(foreign[1]);
  EXPECT_TRUE(game.allied[static_cast<size_t>(ally)]);
  EXPECT_TRUE(dialog->alliesChanged());
  EXPECT_TRUE(prompter.asked().empty());
  // The click alone writes the file, without the Save button. One line holds the quoted name and
  // the number: for Insectoids, race 3, it is "Insectoids",3 and CR LF.
  EXPECT_EQ(testing::readAll(dir.file("DEMO.CVA")), "\"" + foreign[1] + "\"," + std::to_string(ally) + "\r\n");
  // Another race shows its own mark.
  pickRace(foreign[0]);
  EXPECT_FALSE(mark->isChecked());

  // The next load reads the file; the dialog shows the mark.
  model::Game next = testing::demoGame();
  // A fresh game pointed at the same scratch map, so a mark found in it can only have come from
  // the file.
  next.setMapPath(dir.file("DEMO.MAP"));
  model::readAlliedFile(next);
  EXPECT_EQ(next.allied, game.allied);
  EmpireStatDialog again(next, prompter);
  again.start();
  auto* list = again.findChild<QComboBox*>("Combo1");
  list->setCurrentIndex(list->findText(QString::fromStdString(foreign[1])));
  EXPECT_TRUE(again.findChild<QCheckBox*>("AlliedMark")->isChecked());

  // Unmarked again, the file holds no ally.
  pickRace(foreign[1]);
  // The box is the one of the first dialog, which is still open and works on the first game.
  QTest::mouseClick(mark, Qt::LeftButton);
  EXPECT_FALSE(game.allied[static_cast<size_t>(ally)]);
  EXPECT_EQ(testing::readAll(dir.file("DEMO.CVA")), "");
}

TEST_F(EmpireStatDialogTest, AnAlliedMarkThatCannotBeSavedIsToldAndHoldsForTheRun) {
  game.setMapPath((dir.path() / "missing" / "DEMO.MAP").string());
  open();
  pickRace(foreignRaces(game)[0]);
  QTest::mouseClick(child<QCheckBox>("AlliedMark"), Qt::LeftButton);
  ASSERT_EQ(prompter.asked().size(), 1u);
  // rfind with position 0 tests only whether the text begins this way; the reason that follows is
  // free to vary.
  EXPECT_EQ(prompter.asked()[0].text.rfind("The allied races could not be saved: ", 0), 0u)
      << prompter.asked()[0].text;
  // The failed write does not undo the mark, which stays set in the game in memory.
  EXPECT_TRUE(game.allied[static_cast<size_t>(game.races.findFirst(foreignRaces(game)[0]))]);
}

}  // namespace
}  // namespace corvane::views
