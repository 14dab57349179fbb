// The zoom square, the status line under the map, the Find Planet dialog, Save Map and Export Map Picture,
// driven through real mouse events on the map widget and the dialog's own controls.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "base/file_writer.h"
#include "desktop/find_planet.h"
#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "interaction/annotation_tools.h"
#include "interaction/hit_test.h"
#include "interaction/hover.h"
#include "interaction/map_export.h"
#include "model/numbers.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "window_fixture.h"

namespace corvane {
using model::Col;
using model::Game;
namespace {

using testing::demoGame;
using testing::repoPath;
using testing::TempDir;
using testing::WindowTest;

// The test tool sends no move to where the pointer already is, so it steps beside first.
void pointerTo(QWidget* w, QPoint p) {
  QTest::mouseMove(w, p + QPoint(p.x() > 0 ? -1 : 1, 0));
  QTest::mouseMove(w, p);
}

class MapAidsTest : public WindowTest {
 protected:
  // The pointer is left in a corner, so a later test's move to a planet is a move.
  void TearDown() override { QTest::mouseMove(map(), QPoint(map()->width() - 1, map()->height() - 1)); }
  desktop::MapWidget* map() { return window.universe(); }
  QPointF unitsAt(QPoint p) { return map()->toUnits(QPointF(p)); }
  QPoint pixelOf(int row) {
    const Game& g = *window.game();
    const map::ViewState& v = window.universeMap().view();
    const double k = map()->pixelsPerUnit();
    return QPoint(static_cast<int>(std::floor((g.planets.num(row, Col::PosX) - v.window.x0) * v.drawScale * k)),
                  static_cast<int>(std::floor((g.planets.num(row, Col::PosY) - v.window.y0) * v.drawScale * k)));
  }
  int isolatedPlanet() {
    const Game& g = *window.game();
    for (int row = 1; row <= g.planetCount; ++row)
      if (interaction::planetsAt(g, window.universeMap().view(), unitsAt(pixelOf(row)).x(),
                                 unitsAt(pixelOf(row)).y()) == std::vector<int>{row})
        return row;
    return 0;
  }
  QPoint emptyPixel() {
    for (int y = 5; y < map()->height(); y += 7)
      for (int x = 5; x < map()->width(); x += 7)
        if (interaction::planetsAt(*window.game(), window.universeMap().view(), unitsAt(QPoint(x, y)).x(),
                                   unitsAt(QPoint(x, y)).y())
                .empty())
          return QPoint(x, y);
    return QPoint(-1, -1);
  }
  void click(QPoint p) { QTest::mouseClick(map(), Qt::LeftButton, {}, p); }
  void moveTo(QPoint p) { pointerTo(map(), p); }
  QString label(const char* name) { return child<QLabel>(name)->text(); }
  std::string name(int row) { return window.game()->planets.at(row, Col::PlanetName).textValue(); }
  int enabledButtons() {
    int n = 0;
    for (int i = 0; i < 12; ++i) n += button(i)->isEnabled();
    return n;
  }

  // Opens Find Planet from its menu item; `fill` works the dialog while it is shown modally.
  void searchWith(const std::function<void(desktop::FindPlanetDialog&)>& fill) {
    const testing::ModalStep search("FindPlanet", [fill](QWidget& w) {
      auto& d = static_cast<desktop::FindPlanetDialog&>(w);
      // Focus moves only within the active window, as on the desktop.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      fill(d);
    });
    action("mnuSearchPlanet")->trigger();
    // What the dialog's controls posted on the way out is done before the next command, as
    // the window's event loop does it while the user goes back to the menu.
    QCoreApplication::processEvents();
  }
  // Clicks into the name box and types over what it holds.
  static void type(desktop::FindPlanetDialog& d, const QString& text) {
    QLineEdit* edit = d.findChild<QComboBox*>("PlanetList")->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // A real click: the focus moves to the button first, as the user's click moves it.
  static void press(desktop::FindPlanetDialog& d, const char* button) {
    auto* b = d.findChild<QPushButton*>(button);
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

// ---- zoom ----------------------------------------------------------------------------------

TEST_F(MapAidsTest, TwoClicksZoomToTheDraggedSquare) {
  const model::ViewWindow full = window.universeMap().view().window;
  const double fullScale = window.universeMap().view().drawScale;
  button(1)->click();
  ASSERT_EQ(window.universeMap().view().zoomState, map::ZoomState::Armed);

  const QPoint first(map()->width() / 4, map()->height() / 4);
  click(first);
  const QPointF u1 = unitsAt(first);
  EXPECT_EQ(window.universeMap().view().zoomState, map::ZoomState::Dragging);
  EXPECT_EQ(window.universeMap().view().window.x0, model::roundHalfEven(u1.x() / fullScale));
  EXPECT_EQ(window.universeMap().view().window.y0, model::roundHalfEven(u1.y() / fullScale));
  EXPECT_TRUE(map()->zoomSquare().visible);
  EXPECT_FALSE(map()->zoomSquare().grey);
  EXPECT_EQ(enabledButtons(), 0);

  // Moving up and left still grows the square to the right and down from the first corner.
  const QPoint drag(first.x() - 60, first.y() - 90);
  moveTo(drag);
  const double side = std::fabs(unitsAt(drag).x() - u1.x());
  EXPECT_NEAR(map()->zoomSquare().width, side, 1e-9);
  EXPECT_DOUBLE_EQ(map()->zoomSquare().left, u1.x());
  EXPECT_DOUBLE_EQ(map()->zoomSquare().top, u1.y());
  EXPECT_TRUE(map()->zoomSquare().grey);
  EXPECT_EQ(enabledButtons(), 0);

  const int redraws = window.redrawCount();
  click(QPoint(map()->width() - 3, 3));  // the pointer of the second click is not used
  const map::ViewState& v = window.universeMap().view();
  EXPECT_EQ(v.zoomState, map::ZoomState::Idle);
  EXPECT_FALSE(map()->zoomSquare().visible);
  EXPECT_EQ(enabledButtons(), 12);  // the demo has borders
  EXPECT_GT(window.redrawCount(), redraws);
  EXPECT_NE(v.window, full);
  EXPECT_EQ(v.window.x1 - v.window.x0, v.window.y1 - v.window.y0);
  EXPECT_EQ(v.window.x1, std::max(500.0, model::roundHalfEven(side / fullScale + v.window.x0)));
  EXPECT_DOUBLE_EQ(v.drawScale, 10000.0 / (v.window.x1 - v.window.x0));
  EXPECT_NE(v.drawScale, fullScale);
}

TEST_F(MapAidsTest, WithoutBordersTheBordersButtonStaysOffAfterTheZoom) {
  Game g = demoGame();
  g.loadMode.borders = false;
  window.showGame(g);
  button(1)->click();
  click(QPoint(map()->width() / 3, map()->height() / 3));
  moveTo(QPoint(map()->width() / 2, map()->height() / 3));
  click(QPoint(10, 10));
  ASSERT_EQ(window.universeMap().view().zoomState, map::ZoomState::Idle);
  EXPECT_FALSE(button(4)->isEnabled());
  EXPECT_EQ(enabledButtons(), 11);
}

TEST_F(MapAidsTest, AnUnmovedSquareKeepsTheDragGoing) {
  button(1)->click();
  // Far from the top-left corner, so the 500 limit does not widen the square.
  const QPoint first(map()->width() * 3 / 4, map()->height() * 3 / 4);
  click(first);
  click(first);
  EXPECT_EQ(window.universeMap().view().zoomState, map::ZoomState::Dragging);
  EXPECT_TRUE(map()->zoomSquare().visible);
  EXPECT_EQ(enabledButtons(), 0);
}

TEST_F(MapAidsTest, SwitchingZoomOffWhileDraggingDropsTheSquare) {
  button(1)->click();
  click(QPoint(map()->width() / 3, map()->height() / 3));
  ASSERT_EQ(enabledButtons(), 0);
  action("mnuToolBarButZoom")->trigger();
  EXPECT_EQ(window.universeMap().view().zoomState, map::ZoomState::Idle);
  EXPECT_FALSE(map()->zoomSquare().visible);
  EXPECT_EQ(enabledButtons(), 12);
}

// ---- hover ---------------------------------------------------------------------------------

TEST_F(MapAidsTest, TheStatusLineNamesThePlanetUnderThePointer) {
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  const QPoint at = pixelOf(row);
  moveTo(at);
  const QPointF u = unitsAt(at);
  const map::ViewState& v = window.universeMap().view();
  EXPECT_EQ(label("XYCoord").toStdString(),
            interaction::coordText(interaction::mapXFromCanvas(u.x(), v),
                                   interaction::mapYFromCanvas(u.y(), v, window.game()->geometry.maxCoord)));
  EXPECT_EQ(label("theplanet").toStdString(), " " + name(row));
  EXPECT_EQ(map()->toolTip().toStdString(), "Click for more details on " + name(row));

  const QPoint empty = emptyPixel();
  ASSERT_GE(empty.x(), 0);
  moveTo(empty);
  EXPECT_EQ(label("theplanet"), " Deep Space");
  EXPECT_TRUE(map()->toolTip().isEmpty());
}

TEST_F(MapAidsTest, WhileTheZoomIsArmedOnlyTheCoordinatesFollow) {
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  moveTo(emptyPixel());
  ASSERT_EQ(label("theplanet"), " Deep Space");
  button(1)->click();
  const QString before = label("XYCoord");
  moveTo(pixelOf(row));
  EXPECT_EQ(label("theplanet"), " Deep Space");
  EXPECT_NE(label("XYCoord"), before);
}

TEST(MapAidsBeforeLoad, MovingThePointerShowsCoordinatesAndSaveMapIsOff) {
  desktop::MainWindow w;
  w.resize(1067, 800);
  w.show();
  pointerTo(w.universe(), QPoint(40, 40));
  auto* xy = w.findChild<QLabel*>("XYCoord");
  ASSERT_NE(xy, nullptr);
  EXPECT_TRUE(xy->text().startsWith(" X:")) << xy->text().toStdString();
  auto* save = w.findChild<QAction*>("mnuSave");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  auto* exportItem = w.findChild<QAction*>("mnuExportMap");
  ASSERT_NE(exportItem, nullptr);
  EXPECT_FALSE(exportItem->isEnabled());
}

// ---- Find Planet ---------------------------------------------------------------------------

TEST_F(MapAidsTest, TheDialogListsEveryPlanetWithItsOwner) {
  searchWith([](desktop::FindPlanetDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Find Planet");
    EXPECT_EQ(d.findChild<QCheckBox*>("Check1")->text(), "Show Planet Details?");
    auto* list = d.findChild<QComboBox*>("PlanetList");
    const std::vector<std::string> items = interaction::planetListItems(demoGame());
    EXPECT_EQ(list->count(), static_cast<int>(items.size()));
    for (int i = 0; i < list->count() && i < static_cast<int>(items.size()); ++i)
      EXPECT_EQ(list->itemText(i).toStdString(), items[i]);
    press(d, "Command2");
  });
}

TEST_F(MapAidsTest, GotoFindsATypedNameIgnoringCaseAndPlacesTheSelector) {
  const int row = isolatedPlanet();
  ASSERT_GT(row, 0);
  const QString typed = QString::fromLatin1(name(row).c_str()).toUpper();
  searchWith([&](desktop::FindPlanetDialog& d) {
    type(d, typed);
    EXPECT_EQ(d.chosenIndex(), -1);
    press(d, "Command1");
  });
  const Game& g = *window.game();
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(row, Col::PosX));
  EXPECT_EQ(window.universeMap().view().selectedY, g.planets.num(row, Col::PosY));
  EXPECT_TRUE(map()->selectorVisible());
  EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(MapAidsTest, ANameWithTheOwnerSuffixIsNotFound) {
  const std::vector<std::string> items = interaction::planetListItems(demoGame());
  // The last owned planet: not the item the first search below leaves chosen.
  int owned = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (items[i].back() == ')') owned = i;
  ASSERT_GT(owned, 0);
  // A planet selected first: a failed search clears the selection.
  searchWith([](desktop::FindPlanetDialog& d) {
    d.findChild<QComboBox*>("PlanetList")->setFocus();
    QTest::keyClick(d.findChild<QComboBox*>("PlanetList"), Qt::Key_Down);
    press(d, "Command1");
  });
  ASSERT_NE(window.universeMap().view().selectedX, 0);

  // Goto clicked (the focus leaves the box on the way) or Enter pressed in the box.
  const QString typed = QString::fromLatin1(items[owned].c_str());
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "Goto");
    prompter.forget();
    searchWith([&](desktop::FindPlanetDialog& d) {
      type(d, typed);
      if (enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      else
        press(d, "Command1");
    });
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "Planet " + items[owned] + " not found!");
    EXPECT_EQ(window.universeMap().view().selectedX, 0);
    EXPECT_FALSE(map()->selectorVisible());
  }
}

// Two planets of one name, the first owned (its item carries the owner), the second not (its
// item is the bare name): the typed name finds the first in row order, not the item it reads
// like.
TEST_F(MapAidsTest, ATypedNameOfTwoPlanetsFindsTheFirst) {
  Game g = demoGame();
  int first = 0, second = 0;
  for (int row = 1; row <= g.planetCount && !second; ++row) {
    const bool owned = g.planets.at(row, Col::Owner).length() > 0;
    if (!first && owned)
      first = row;
    else if (first && !owned)
      second = row;
  }
  ASSERT_GT(second, 0);
  g.planets.at(second, Col::PlanetName) = g.planets.at(first, Col::PlanetName);
  window.showGame(g);
  const QString typed = QString::fromLatin1(name(first).c_str());
  searchWith([&](desktop::FindPlanetDialog& d) {
    type(d, typed);
    press(d, "Command1");
  });
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(first, Col::PosX));
  EXPECT_EQ(window.universeMap().view().selectedY, g.planets.num(first, Col::PosY));
}

// Opened again, the dialog has the name box in focus with its text selected: typing replaces it.
TEST_F(MapAidsTest, OpenedAgainTheNameBoxHasTheFocusWithItsTextSelected) {
  searchWith([](desktop::FindPlanetDialog& d) {
    type(d, "Nowhere");
    press(d, "Command2");
  });
  searchWith([](desktop::FindPlanetDialog& d) {
    auto* list = d.findChild<QComboBox*>("PlanetList");
    QLineEdit* edit = list->lineEdit();
    // The combo box stands in for its text box in matters of focus.
    EXPECT_TRUE(list->hasFocus() && edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "Nowhere");
    QTest::keyClicks(QApplication::focusWidget(), "Elsewhere");
    EXPECT_EQ(edit->text(), "Elsewhere");
    press(d, "Command2");
  });
}

TEST_F(MapAidsTest, ChoosingFromTheListFindsThatRowAndShowsItsDetailsWhenAsked) {
  searchWith([](desktop::FindPlanetDialog& d) {
    auto* list = d.findChild<QComboBox*>("PlanetList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.chosenIndex(), 1);
    d.findChild<QCheckBox*>("Check1")->click();
    press(d, "Command1");
  });
  const Game& g = *window.game();
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(2, Col::PosX));
  EXPECT_EQ(window.universeMap().view().selectedY, g.planets.num(2, Col::PosY));
  // The details click at the planet, as the user's click there: the chart button comes on.
  EXPECT_TRUE(child<QPushButton>("ChartType")->isEnabled());

  // Cancel leaves the selection; the check box kept its state.
  searchWith([](desktop::FindPlanetDialog& d) {
    EXPECT_TRUE(d.findChild<QCheckBox*>("Check1")->isChecked());
    press(d, "Command2");
  });
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(2, Col::PosX));
}

// A planet picked with the mouse from the drop-down is the one found, even after a typed
// name (the choice replaces it) and with the focus leaving the box for Goto.
TEST_F(MapAidsTest, APlanetPickedFromTheDropDownIsFound) {
  searchWith([](desktop::FindPlanetDialog& d) {
    type(d, "Nowhere");
    auto* list = d.findChild<QComboBox*>("PlanetList");
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QRect item = view->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(d.chosenIndex(), 2);
    press(d, "Command1");
  });
  const Game& g = *window.game();
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(window.universeMap().view().selectedX, g.planets.num(3, Col::PosX));
  EXPECT_EQ(window.universeMap().view().selectedY, g.planets.num(3, Col::PosY));
}

TEST_F(MapAidsTest, TheListIsBuiltAgainForANewGame) {
  searchWith([](desktop::FindPlanetDialog& d) { press(d, "Command2"); });
  Game smaller = demoGame();
  smaller.planetCount = 3;
  window.showGame(smaller);
  searchWith([](desktop::FindPlanetDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>("PlanetList")->count(), 3);
    press(d, "Command2");
  });
}

// ---- Save Map ------------------------------------------------------------------------------

// Records, with every message, whether the map picture was on the disk when it was shown.
class WatchingPrompter : public toolkit::ScriptedPrompter {
 public:
  std::string watched;
  std::vector<bool> fileThere;
  void message(const std::string& text, const std::string& title, toolkit::MessageIcon icon) override {
    fileThere.push_back(!watched.empty() && std::filesystem::exists(watched));
    ScriptedPrompter::message(text, title, icon);
  }
};

TEST_F(MapAidsTest, SaveMapWritesTheCanvasNextToTheMapAndThenTellsWhere) {
  TempDir dir;
  std::filesystem::copy_file(repoPath("examples/demo/demo.map"), dir.file("demo.map"));
  Game g = demoGame();
  g.setMapPath(dir.file("demo.map"));
  window.showGame(g);
  button(2)->click();
  ASSERT_TRUE(action("mnuSave")->isEnabled());
  WatchingPrompter watching;
  const std::string path = interaction::mapPicturePath(dir.file("demo.map"), g.gameYear);
  watching.watched = path;
  window.setPrompter(&watching);
  struct Restore {
    desktop::MainWindow& w;
    toolkit::Prompter& p;
    ~Restore() { w.setPrompter(&p); }
  } restore{window, prompter};

  action("mnuSave")->trigger();
  EXPECT_EQ(std::filesystem::path(path).filename(), "demo Universe Map2410.bmp");
  ASSERT_EQ(watching.asked().size(), 1u);
  EXPECT_EQ(watching.asked()[0].text, interaction::mapSavedMessage(path));
  // The confirmation comes once the picture is written, not before.
  EXPECT_EQ(watching.fileThere, std::vector<bool>{true});
  const QImage saved(QString::fromStdString(path), "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), window.universeMap().canvas().image().size());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window.universeMap().canvas().image().convertToFormat(QImage::Format_RGB32));

  // A second save replaces the picture and leaves no temporary file behind.
  action("mnuSave")->trigger();
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

// A picture that cannot be written gives one box, naming the file and the reason, and no
// word of a save. The program runs its tests as root too, which passes the system's own
// permission checks: the read-only picture is refused by the writer itself, a full disk is
// the writer's injected fault.
TEST_F(MapAidsTest, AMapThatCannotBeWrittenIsToldOnceWithTheReason) {
  struct Case {
    const char* what;
    std::function<std::string(const TempDir&)> mapPath;  // sets the scene, gives the map's path
    const char* reason;
    std::optional<base::ReplaceStep> fault = std::nullopt;
  };
  const std::vector<Case> cases = {
      {"read-only picture",
       [](const TempDir& d) {
         const std::string picture = d.write("demo Universe Map2410.bmp", "old picture");
         std::filesystem::permissions(picture,
                                      std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
         return d.file("demo.map");
       },
       ": the file is read-only"},
      {"no such folder", [](const TempDir& d) { return (d.path() / "missing" / "demo.map").string(); },
       ": No such file or directory"},
      {"folder that is a file",
       [](const TempDir& d) { return (std::filesystem::path(d.write("games", "")) / "demo.map").string(); },
       ": Not a directory"},
      {"full disk", [](const TempDir& d) { return d.file("demo.map"); }, ": No space left on device",
       base::ReplaceStep::Write},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Game g = demoGame();
    g.setMapPath(c.mapPath(dir));
    window.showGame(g);
    const std::string path = interaction::mapPicturePath(g.mapPath, g.gameYear);
    const bool existed = std::filesystem::exists(path);
    const std::string before = existed ? testing::readAll(path) : std::string();
    prompter.forget();
    if (c.fault) base::injectReplaceFault(*c.fault, ENOSPC);
    action("mnuSave")->trigger();
    if (c.fault) base::injectReplaceFault(*c.fault, 0);

    ASSERT_EQ(prompter.asked().size(), 1u);
    const std::string& told = prompter.asked()[0].text;
    EXPECT_EQ(told, interaction::mapNotSavedMessage("Cannot write " + path + c.reason));
    EXPECT_EQ(prompter.asked()[0].title, "Save Map");
    // What was there before stays whole.
    EXPECT_EQ(std::filesystem::exists(path), existed);
    if (existed) {
      EXPECT_EQ(testing::readAll(path), before);
    }
  }
}

// ---- Export Map Picture ----------------------------------------------------------------------

TEST_F(MapAidsTest, ExportMapPictureWritesTheCanvasInTheFormatChosen) {
  TempDir dir;
  Game g = demoGame();
  g.setMapPath(dir.file("demo.map"));
  window.showGame(g);
  button(2)->click();
  QAction* exportItem = action("mnuExportMap");
  ASSERT_TRUE(exportItem->isEnabled());
  EXPECT_EQ(exportItem->text().toStdString(), "Export Map Picture...");

  struct Case {
    std::string typed;
    int filter;
    std::string written;
    const char* format;
  };
  const std::vector<Case> cases = {
      {"a.png", 0, "a.png", "PNG"},
      {"b.BMP", 0, "b.BMP", "BMP"},  // the extension typed wins over the filter
      {"c", 1, "c.bmp", "BMP"},      // without one, the filter's is added
      {"d", 0, "d.png", "PNG"},
  };
  widgets::SaveFileQuestion asked;
  for (const Case& c : cases) {
    window.setFileNameAsker([&](QWidget*, const widgets::SaveFileQuestion& q) {
      asked = q;
      return std::optional<widgets::SaveFileAnswer>({dir.file(c.typed), c.filter});
    });
    exportItem->trigger();
    const QImage saved(QString::fromStdString(dir.file(c.written)), c.format);
    ASSERT_FALSE(saved.isNull()) << c.written;
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              window.universeMap().canvas().image().convertToFormat(QImage::Format_RGB32))
        << c.written;
  }
  EXPECT_TRUE(prompter.asked().empty());
  EXPECT_EQ(asked.filters, (std::vector<std::string>{"PNG picture (*.png)", "BMP picture (*.bmp)"}));
  EXPECT_EQ(std::filesystem::path(asked.suggested).filename(), "demo Universe Map2410.png");
  // Save Map keeps its own name and format.
  EXPECT_EQ(action("mnuSave")->text().toStdString(), "Save Map");
}

TEST_F(MapAidsTest, AnExportThatCannotBeWrittenIsToldAndACancelWritesNothing) {
  TempDir dir;
  window.showGame(demoGame());
  const std::string path = (dir.path() / "missing" / "m.png").string();
  window.setFileNameAsker([&](QWidget*, const widgets::SaveFileQuestion&) {
    return std::optional<widgets::SaveFileAnswer>({path, 0});
  });
  action("mnuExportMap")->trigger();
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text,
            interaction::mapNotSavedMessage("Cannot write " + path + ": No such file or directory"));

  window.setFileNameAsker(
      [](QWidget*, const widgets::SaveFileQuestion&) { return std::optional<widgets::SaveFileAnswer>(); });
  action("mnuExportMap")->trigger();
  EXPECT_EQ(prompter.asked().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace corvane
