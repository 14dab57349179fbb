/*
 * Exercises the race colours from the legend through the editor to the saved file. The window
 * tests show a game, click a swatch or trigger a menu action, then read the result back from the
 * game, the widgets and the redraw counter. The editor is modal, so a test sets up its answer
 * before the click that opens it. The painting and editor tests need no main window and work on an
 * image or a dialog of their own. Swatches and labels count from 0, players from 1, so RaceC(2)
 * belongs to player 3.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <filesystem>

#include "desktop/main_window.h"
#include "desktop/race_colour_dialog.h"
#include "desktop/race_legend.h"
#include "desktop/race_swatch.h"
#include "map/overlay_values.h"
#include "model/colour_file.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "widgets/title_fit.h"
#include "window_fixture.h"

namespace corvane {
using model::Game;
using model::Rgb;
namespace {

using desktop::RaceColourDialog;
using desktop::SwatchBox;
using testing::demoGame;
using testing::TempDir;
using testing::WindowTest;

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// ---- the legend ----------------------------------------------------------------------------

TEST_F(WindowTest, TheLegendShowsNamedRacesOnlyAndTheSelectorListsThemInOrder) {
  Game g = demoGame();
  ASSERT_TRUE(g.races.exists(1) && g.races.exists(2) && g.races.exists(3));
  g.races.at(model::Attr::RaceName, 2) = model::Cell::fromText("");  // a gap in the player numbers
  --g.raceCount;                                                     // as the load counts the named races
  window.showGame(std::move(g));

  std::vector<std::string> listed;
  auto* combo = child<QComboBox>("Combo1");
  for (int i = 0; i < combo->count(); ++i) listed.push_back(combo->itemText(i).toStdString());
  std::vector<std::string> named;
  // Goes through every player slot, not just the named ones, so that a swatch left visible for an
  // empty slot is caught too.
  for (int r = 1; r <= model::kMaxPlayers; ++r) {
    const int i = r - 1;
    SCOPED_TRACE(r);
    const std::string name = window.game()->races.name(r);
    auto* swatch = child<SwatchBox>(QString("RaceC(%1)").arg(i));
    EXPECT_EQ(child<QLabel>(QString("Race(%1)").arg(i))->text().toStdString(), name);
    EXPECT_EQ(child<QLabel>(QString("RName(%1)").arg(i))->text().toStdString(), name);
    EXPECT_EQ(swatch->isVisible(), !name.empty());
    EXPECT_EQ(swatch->toolTip().toStdString(), "Click to Change Colour");
    // Gathered in player order, so comparing it with the selector's entries checks their order as
    // well as their presence.
    if (!name.empty()) named.push_back(name);
  }
  // Player 2, whose name was blanked above. The loop compares the window only with its own game,
  // so this pins down that the gap really arrived there.
  EXPECT_FALSE(child<SwatchBox>("RaceC(1)")->isVisible());
  EXPECT_EQ(listed, named);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(window.game()->raceCount, named.size());
}

// The window already shows a game with race 1, so the second showGame has to undo a visible
// swatch, not merely leave one hidden.
TEST_F(WindowTest, ALaterLoadHidesTheSwatchesOfRacesItDoesNotHave) {
  ASSERT_TRUE(child<SwatchBox>("RaceC(0)")->isVisible());
  Game g = demoGame();
  g.races.at(model::Attr::RaceName, 1) = model::Cell::fromText("");
  window.showGame(std::move(g));
  EXPECT_FALSE(child<SwatchBox>("RaceC(0)")->isVisible());
  EXPECT_TRUE(child<QLabel>("RName(0)")->text().isEmpty());
}

// Each shown swatch, to its far corner, is the race's own territory colour, not a fade to black.
TEST_F(WindowTest, TheLegendsSwatchesShowTheRacesTerritoryColours) {
  // Counts the swatches compared; with all of them hidden the loop would skip every check and
  // pass.
  int shown = 0;
  for (int i = 0; i < 16; ++i) {
    auto* swatch = child<SwatchBox>(QString("RaceC(%1)").arg(i));
    if (!swatch->isVisible()) continue;
    ++shown;
    const model::Rgb c = window.game()->colours.of(i + 1);
    const QImage picture = swatch->grab().toImage();
    // Two opposite corners, one pixel in from the edge: a colour fading across the box would
    // differ at one of them.
    for (const QPoint at : {QPoint(1, 1), QPoint(picture.width() - 2, picture.height() - 2)})
      EXPECT_EQ(picture.pixel(at), rgb(c.red, c.green, c.blue)) << "RaceC(" << i << ")";
  }
  EXPECT_GT(shown, 1);
}

// The swatch is the colour the race's territory shows where it is strongest: the whole box,
// corners and all, as the borders overlay paints a cell of full strength.
TEST(PaintSwatch, FillsTheBoxWithTheRacesTerritoryColourAtFullStrength) {
  for (const Rgb colour : {Rgb{255, 5, 15}, Rgb{200, 100, 50}, Rgb{64, 64, 64}}) {
    SCOPED_TRACE(::testing::Message() << colour.red << "," << colour.green << "," << colour.blue);
    QImage image(43, 22, QImage::Format_RGB32);  // 645 x 330 twips
    // White is none of the colours tried, so a pixel the painting misses shows up, and the image
    // doesn't start with undefined contents.
    image.fill(Qt::white);
    desktop::paintSwatch(image, colour);
    const toolkit::Colour territory =
        map::territoryColour({colour.red, colour.green, colour.blue}, map::kFullTerritoryStrength);
    // Ties the expected value to the race's colour itself: at full strength the territory colour
    // must be the same three channels, unchanged.
    EXPECT_EQ(territory, (toolkit::Colour{colour.red, colour.green, colour.blue}));
    for (const QPoint at : {QPoint(0, 0), QPoint(21, 11), QPoint(42, 0), QPoint(0, 21), QPoint(42, 21)})
      EXPECT_EQ(image.pixel(at), rgb(territory.red, territory.green, territory.blue)) << at.x() << "," << at.y();
  }
}

// Ring n shows the colour divided by n, each ring 6.67 px wide. At (2, 50) the distance falls in
// ring 8, from 46.7 to 53.3 px, so 200, 100, 50 becomes 25, 12.5, 6.25. The corner, 70 px out,
// lies past ring 10.
TEST(PaintPreview, IsRoundAroundTheCentreFromTheFullColourToATenth) {
  QImage image(100, 100, QImage::Format_RGB32);
  desktop::paintPreview(image, Rgb{200, 100, 50});
  EXPECT_EQ(image.pixel(50, 50), rgb(200, 100, 50));
  EXPECT_EQ(image.pixel(6, 6), rgb(20, 10, 5));   // 61.5 px out: ring 10 only (60 to 66.7 px)
  EXPECT_EQ(image.pixel(2, 50), rgb(25, 12, 6));  // 47.5 px out: ring 8, 12.5 to even
  EXPECT_EQ(image.pixel(0, 0), rgb(0, 0, 0));     // beyond the rim: the black box
}

// ---- the editor ----------------------------------------------------------------------------

TEST(RaceColourEditor, OffersOkFromAChannelSumOf192) {
  // The sum of the channels decides, not any one of them: 63 + 64 + 64 = 191 is refused, while 192
  // from red alone is enough.
  RaceColourDialog editor;
  auto* ok = editor.findChild<QPushButton*>("butOK");
  ASSERT_TRUE(ok);
  struct Case {
    Rgb colour;
    bool ok;
  };
  const Case cases[] = {
      {{63, 64, 64}, false}, {{64, 64, 64}, true}, {{0, 0, 191}, false},
      {{192, 0, 0}, true},   {{0, 0, 0}, false},   {{255, 255, 255}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colour.red << "," << c.colour.green << "," << c.colour.blue);
    editor.setSliderColour(c.colour);
    EXPECT_EQ(ok->isEnabled(), c.ok);
  }
  // Each slider on its own decides it too.
  editor.setSliderColour({64, 64, 64});
  // Blue at 63 brings the sum down to 191, and red at 65 brings it back to 192, so OK must follow
  // single slider moves in both directions.
  editor.findChild<QSlider*>("BlueSlide")->setValue(63);
  EXPECT_FALSE(ok->isEnabled());
  editor.findChild<QSlider*>("RedSlide")->setValue(65);
  EXPECT_TRUE(ok->isEnabled());
}

TEST(RaceColourEditor, HasVerticalSlidersOverTheWholeRangeAndRemembersTheEntry) {
  RaceColourDialog editor;
  for (const char* name : {"RedSlide", "GreenSlide", "BlueSlide"}) {
    auto* s = editor.findChild<QSlider*>(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->orientation(), Qt::Vertical);
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 255);
  }
  // The first argument is the legend's index from 0; the player is derived from it as 4 + 1 = 5.
  editor.openFor(4, "Nucleotids", {1, 2, 3});
  // A child widget counts as visible only once its window is shown, so the label check below
  // depends on this.
  editor.show();
  EXPECT_EQ(editor.windowTitle().toStdString(), "Edit Race Colour for: Nucleotids");
  EXPECT_EQ(editor.legendIndex(), 4);
  EXPECT_EQ(editor.player(), 5);
  // The entry and the player are the editor's own memory, not controls a user could see.
  for (const QLabel* label : editor.findChildren<QLabel*>())
    EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
}

// Runs `answer` on the editor once it is shown modally.
[[nodiscard]] testing::ModalStep whenEditorOpens(std::function<void(RaceColourDialog&)> answer) {
  // The answer is copied into the step, but what its lambda captures by reference is not, so those
  // locals must outlive the step. A failed ASSERT_TRUE leaves only this lambda, not the test that
  // opened the editor.
  return testing::ModalStep("RaceColour", [answer](QWidget& w) {
    auto* editor = qobject_cast<RaceColourDialog*>(&w);
    ASSERT_TRUE(editor);
    answer(*editor);
  });
}

TEST_F(WindowTest, OkOnTheEditorRecoloursTheRaceAndRedrawsWithoutTheKeptTerritory) {
  const Rgb before = window.game()->colours.of(3);
  // Kept beforehand so that the later holdsPicture check is about a picture being dropped, not
  // about a store that was empty all along.
  window.universeMap().territory().keep(toolkit::CanvasPicture{nullptr, 1});
  // Compared as a difference, since showing the game may already have drawn the map any number of
  // times.
  const int redraws = window.redrawCount();
  std::string caption;
  int legendIndex = -1, player = -1;
  const auto editing = whenEditorOpens([&](RaceColourDialog& editor) {
    caption = editor.windowTitle().toStdString();
    legendIndex = editor.legendIndex();
    player = editor.player();
    // The sliders must start from the race's present colour, checked before the answer moves them.
    EXPECT_EQ(editor.sliderColour(), before);
    editor.setSliderColour({10, 100, 200});
    editor.findChild<QPushButton*>("butOK")->click();
  });
  // Opens the editor and comes back after the answer has closed it, so the captured values are
  // filled in by the next line.
  QTest::mouseClick(child<SwatchBox>("RaceC(2)"), Qt::LeftButton);

  EXPECT_EQ(caption, "Edit Race Colour for: " + window.game()->races.name(3));
  EXPECT_EQ(legendIndex, 2);
  EXPECT_EQ(player, 3);
  EXPECT_EQ(window.game()->colours.of(3), (Rgb{10, 100, 200}));
  EXPECT_EQ(child<SwatchBox>("RaceC(2)")->image().pixel(0, 0), rgb(10, 100, 200));
  EXPECT_FALSE(window.universeMap().territory().holdsPicture());
  EXPECT_EQ(window.redrawCount(), redraws + 1);
}

// The statistics left open beside the map show the territory in the colour just chosen.
TEST_F(WindowTest, TheStatisticsOpenShowTheTerritoryInTheColourJustChosen) {
  action("mnuGrid2")->trigger();
  QWidget* statistics = window.empireStatistics();
  ASSERT_NE(statistics, nullptr);
  // A player number from 1, hence own - 1 for the swatch clicked below.
  const int own = window.game()->myRace;
  // Looks for one pixel of exactly this colour and takes a fresh copy of the preview at each call,
  // so it sees what is shown now.
  const auto previewHas = [&](QRgb colour) {
    const QImage preview = statistics->findChild<QLabel*>("EmpPrev")->pixmap().toImage();
    for (int y = 0; y < preview.height(); ++y)
      for (int x = 0; x < preview.width(); ++x)
        if (preview.pixel(x, y) == colour) return true;
    return false;
  };
  const Rgb before = window.game()->colours.of(own);
  // Without this the final check that the old colour is gone could pass on a preview that never
  // showed it.
  ASSERT_TRUE(previewHas(rgb(before.red, before.green, before.blue)));
  // The focus away from the race chooser, whose leaving would show the race again anyway.
  statistics->findChild<QWidget*>("SSTab1")->setFocus();
  const auto editing = whenEditorOpens([](RaceColourDialog& editor) {
    editor.setSliderColour({10, 100, 200});
    editor.findChild<QPushButton*>("butOK")->click();
  });
  QTest::mouseClick(child<SwatchBox>(QString("RaceC(%1)").arg(own - 1)), Qt::LeftButton);
  EXPECT_TRUE(previewHas(rgb(10, 100, 200)));
  EXPECT_FALSE(previewHas(rgb(before.red, before.green, before.blue)));
}

// The sliders are moved before the editor is rejected, so an editor that applied its colour on
// closing would fail here. The kept territory is dropped and the map redrawn once, just as after
// OK.
TEST_F(WindowTest, ClosingTheEditorKeepsTheColourButStillRedraws) {
  const Rgb before = window.game()->colours.of(1);
  window.universeMap().territory().keep(toolkit::CanvasPicture{nullptr, 1});
  const int redraws = window.redrawCount();
  const auto editing = whenEditorOpens([](RaceColourDialog& editor) {
    editor.setSliderColour({10, 100, 200});
    editor.reject();  // the window's close button
  });
  QTest::mouseClick(child<SwatchBox>("RaceC(0)"), Qt::LeftButton);
  EXPECT_EQ(window.game()->colours.of(1), before);
  EXPECT_FALSE(window.universeMap().territory().holdsPicture());
  EXPECT_EQ(window.redrawCount(), redraws + 1);
}

// The editor is as wide as its title needs, for a short name and a long one alike, so the
// window manager shows the whole title.
TEST_F(WindowTest, TheEditorIsWideEnoughForItsTitle) {
  Game g = demoGame();
  g.races.at(model::Attr::RaceName, 2) = model::Cell::fromText("Extraordinarily Longnamed Rabbitoids");
  window.showGame(std::move(g));
  // Short title, long title, short again, in one window, so the width is also checked after a
  // change of race. It is only a lower bound: an editor left wide from the long name still passes.
  for (int i : {0, 1, 0}) {
    SCOPED_TRACE(i);
    QString title;
    int width = 0;
    const auto editing = whenEditorOpens([&](RaceColourDialog& editor) {
      title = editor.windowTitle();
      width = editor.width();
      // Closes the editor from within the answer; the click below would otherwise not return from
      // the modal dialog.
      editor.reject();
    });
    QTest::mouseClick(child<SwatchBox>(QString("RaceC(%1)").arg(i)), Qt::LeftButton);
    EXPECT_TRUE(title.startsWith("Edit Race Colour for: "));
    EXPECT_GE(width, widgets::titleFitWidth(title));
  }
}

// ---- saving --------------------------------------------------------------------------------

TEST_F(WindowTest, SaveRaceColoursWritesTheColourFileAndSaysSo) {
  TempDir dir;
  Game g = demoGame();
  // The map's path decides where the colours go: demo.map leads to demo.CVC in the same directory.
  g.setMapPath(dir.file("demo.map"));
  g.colours.set(2, {1, 2, 3});
  window.showGame(std::move(g));
  window.findChild<QAction*>("mnuSaveRaceC")->trigger();

  // Compared with the window's own game, because g was moved from above.
  EXPECT_EQ(testing::readAll(dir.file("demo.CVC")), model::colourFileText(*window.game()));
  // An ASSERT, as the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text, "Current Colour settings saved");
}

TEST_F(WindowTest, AColourFileThatCannotBeWrittenIsReported) {
  TempDir dir;
  Game g = demoGame();
  // The directory "missing" is never created, so the colour file has nowhere to be written.
  g.setMapPath((dir.path() / "missing" / "demo.map").string());
  window.showGame(std::move(g));
  window.findChild<QAction*>("mnuSaveRaceC")->trigger();
  ASSERT_EQ(prompter.asked().size(), 1u);
  // rfind with position 0 returns 0 only when the text begins with these words, which leaves the
  // rest of the message free.
  EXPECT_EQ(prompter.asked()[0].text.rfind("The race colours could not be saved", 0), 0u)
      << prompter.asked()[0].text;
  // A failed save must not create the directory on its way.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace corvane
