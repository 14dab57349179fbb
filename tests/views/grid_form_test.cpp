/*
 * Drives a GridForm the way a user would, with mouse and keyboard events sent to its views, and
 * checks what the window then shows, keeps and writes to disk. A test first fills a MapFixture
 * with planets, then hands its game to rebuild(), and only then presses headings or cells, opens
 * the ShowHide dialog or triggers the CSV action. Results are read back through the form's model,
 * its column widths and its two table views, which share one model and one selection. Column
 * numbers are the model's own and stay the same when a heading is dragged elsewhere, while row
 * numbers are positions on screen that change with sorting.
 */
#include "views/grid_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"
#include "views/planet_grid.h"

namespace corvane::views {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;

// QString gives UTF-8 here, so a Latin-1 letter of a name comes back as two bytes.
std::string str(const QString& s) { return s.toStdString(); }

class GridFormTest : public ::testing::Test {
 protected:
  // Planets named as given, their populations 100, 200, ... in table order.
  void planets(const std::vector<std::string>& names) {
    // Replaces the earlier fixture and its game, so a test that calls this again must also call
    // rebuild() before it looks at the form.
    f = std::make_unique<MapFixture>(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
      // Table rows count from 1 while the vector counts from 0: names[0] becomes row 1 with
      // population 100, names[3] row 4 with 400.
      const int r = static_cast<int>(i) + 1;
      f->set(r, Col::PlanetName, Cell::fromText(names[i]));
      f->set(r, Col::Population, Cell::fromInt32(r * 100));
    }
  }

  // Found by object name, since the fixed view is a QTableView as well and a search by type alone
  // could return either.
  QTableView* grid() { return form.findChild<QTableView*>("DG"); }

  // A press on the heading of `column`, in the middle of its heading, on the view that shows it.
  void pressHeading(int column, Qt::MouseButton button) {
    // The fixed view lies over the left edge of the grid and shows just the number column, so a
    // press on that heading has to go to the fixed view's own header.
    QTableView* v = column == tables::kGridFixedColumn ? form.fixedView() : grid();
    QHeaderView* h = v->horizontalHeader();
    // The viewport position takes horizontal scrolling into account. The middle of the section
    // keeps clear of its borders, where a press would start a resize instead of a click.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), button, {}, at);
  }
  void pressCell(int row, int column, Qt::MouseButton button) {
    // Item views receive their mouse events on the viewport, and visualRect() is given in viewport
    // coordinates, so the two belong together. The row is the one on screen, not the planet's
    // table row.
    QTest::mouseClick(grid()->viewport(), button, {},
                      grid()->visualRect(form.model()->index(row, column)).center());
  }

  // Reads a column from top to bottom in the order now shown, which is how the tests see the
  // result of a sort.
  std::vector<std::string> column(int c) {
    std::vector<std::string> shown;
    for (int r = 0; r < form.model()->rowCount(); ++r) shown.push_back(str(form.model()->text(r, c)));
    return shown;
  }

  // Runs `step` on the ShowHide dialog as soon as it shows modally, then closes it.
  [[nodiscard]] static testing::ModalStep whenShowHideOpens(std::function<void(ShowHideDialog&)> step) {
    // The step is copied into the lambda because it runs later, once the dialog is up. The caller
    // has to create this object before it triggers the action and hold it meanwhile, as the dialog
    // is modal and trigger() comes back only after it has closed.
    return testing::ModalStep("ShowHide", [step](QWidget& w) {
      auto* d = qobject_cast<ShowHideDialog*>(&w);
      ASSERT_NE(d, nullptr);
      step(*d);
    });
  }
  // Opens ShowHide from the View menu and flips the check box of `item` with the space bar.
  void flipInShowHide(int item) {
    // The list leaves out "#", so an item is one less than its model column: item 2 is "Name",
    // column 3, and item 6 is "Population", column 7.
    const auto showHide = whenShowHideOpens([item](ShowHideDialog& d) {
      d.list()->setCurrentRow(item);
      // The space bar acts on the current item, which is why the row is made current first.
      QTest::keyClick(d.list(), Qt::Key_Space);
    });
    form.findChild<QAction*>("mnuSH")->trigger();
  }

  // Declared before the form, so it is destroyed after it: members go in reverse order, and the
  // game outlives the window built from it.
  std::unique_ptr<MapFixture> f;
  GridForm form{nullptr};
};

TEST_F(GridFormTest, OpensMaximisedAndNotModalWithTheFirstPlanetColumnCurrent) {
  QWidget main;
  main.show();
  // This local form hides the fixture's member of the same name. It belongs to `main`, which
  // deletes it at the end of the test body, while the fixture's game still exists.
  auto* form = new GridForm(&main);
  planets({"Alpha", "Bravo"});
  form->rebuild(f->game);

  // The test never shows the form itself, so being visible and maximised has to come from the
  // form's own code. It is a window of its own although it has a parent.
  EXPECT_TRUE(form->isWindow());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->isMaximized());
  EXPECT_EQ(form->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(str(form->objectName()), "Grid");
  EXPECT_EQ(str(form->windowTitle()), "Planet Grid");
  EXPECT_EQ(form->minimumSize(), QSize(134, 134));
  EXPECT_EQ(str(form->findChild<QMenu*>("mnuView")->title()), "&View");
  EXPECT_EQ(str(form->findChild<QAction*>("mnuSH")->text()), "Show / Hide Columns");
  ASSERT_NE(form->findChild<QTableView*>("DG"), nullptr);
  // Column 0 is the fixed number column, so the first column that can be current on opening is 1.
  EXPECT_EQ(form->currentColumn(), 1);
  EXPECT_EQ(form->view()->currentIndex(), form->model()->index(0, 1));
  // The grid's cells are for reading only.
  EXPECT_EQ(form->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(form->model()->flags(form->model()->index(0, 3)) & Qt::ItemIsEditable);
}

TEST_F(GridFormTest, ALeftPressOnAHeadingSortsAscendingByItAndMakesItCurrent) {
  planets({"Cyan", "alpha", "Bravo", "delta"});
  form.rebuild(f->game);
  // Case is ignored: comparing by character code would put "Bravo", "Cyan" before "alpha",
  // "delta".
  pressHeading(3, Qt::LeftButton);
  EXPECT_EQ(column(3), (std::vector<std::string>{"alpha", "Bravo", "Cyan", "delta"}));
  EXPECT_EQ(form.currentColumn(), 3);
  EXPECT_EQ(grid()->currentIndex().column(), 3);

  pressHeading(7, Qt::LeftButton);
  // Populations were given in table order, so sorting by them ascending, 100 to 400, brings the
  // names back to the order they were entered in.
  EXPECT_EQ(column(3), (std::vector<std::string>{"Cyan", "alpha", "Bravo", "delta"}));
  EXPECT_EQ(form.currentColumn(), 7);
}

TEST_F(GridFormTest, AnyOtherButtonSortsDescendingByTheCurrentColumn) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    // Both passes use the same form, so each starts from a new fixture and a rebuild, which puts
    // back the table order and the first current column.
    planets({"Cyan", "alpha", "Bravo", "delta"});
    form.rebuild(f->game);
    pressHeading(3, Qt::LeftButton);
    pressHeading(7, button);  // Population's heading, but Name stays the key
    // The two possible keys give different results: by name descending the order is delta, Cyan,
    // Bravo, alpha, while by population descending it would be delta, Bravo, alpha, Cyan.
    EXPECT_EQ(column(3), (std::vector<std::string>{"delta", "Cyan", "Bravo", "alpha"})) << button;
    EXPECT_EQ(form.currentColumn(), 3) << button;
  }
}

TEST_F(GridFormTest, APressInTheCellsDoesNotSortButChoosesTheKey) {
  planets({"Cyan", "alpha", "Bravo", "delta"});
  form.rebuild(f->game);
  // Kept before the presses, so that the check compares with the order actually shown and not with
  // a list written out here.
  const std::vector<std::string> tableOrder = column(3);
  pressCell(2, 3, Qt::LeftButton);
  pressCell(1, 7, Qt::RightButton);
  EXPECT_EQ(column(3), tableOrder);

  pressCell(0, 7, Qt::LeftButton);
  // A left press in a cell makes its column the sort key without sorting. The next step relies on
  // this: a right press on the "Name" heading then sorts by population, because the heading
  // pressed does not matter for that button.
  ASSERT_EQ(form.currentColumn(), 7);
  pressHeading(3, Qt::RightButton);
  EXPECT_EQ(column(7), (std::vector<std::string>{"400", "300", "200", "100"}));
}

TEST_F(GridFormTest, TheNumberColumnStaysAtTheLeftEdgeAndSortsAsNumbers) {
  std::vector<std::string> names;
  // Names count down while table rows count up: row 1 is "P60", row 51 is "P10" and row 60 is
  // "P1". Sixty rows give the views something to scroll vertically.
  for (int i = 0; i < 60; ++i) names.push_back("P" + std::to_string(60 - i));
  planets(names);
  form.rebuild(f->game);
  QTableView* fixed = form.fixedView();
  // With a shared model and selection model, a sort or a selected cell shows in both views at
  // once. Each view hides columns for itself, so the fixed one can hide all but column 0.
  EXPECT_EQ(fixed->model(), grid()->model());
  EXPECT_EQ(fixed->selectionModel(), grid()->selectionModel());
  for (int c = 0; c < form.model()->columnCount(); ++c) EXPECT_EQ(fixed->isColumnHidden(c), c != 0) << c;

  grid()->horizontalScrollBar()->setValue(grid()->horizontalScrollBar()->maximum());
  grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
  // Makes sure the grid really scrolled sideways. Otherwise the number column would be at the left
  // edge anyway and the checks below would prove nothing.
  ASSERT_GT(grid()->horizontalScrollBar()->value(), 0);
  EXPECT_TRUE(fixed->isVisible());
  EXPECT_EQ(fixed->geometry().left(), grid()->viewport()->geometry().left());
  EXPECT_EQ(fixed->width(), form.columnWidth(0));
  // The two views have separate scroll bars, which must agree or the numbers would stand beside
  // the wrong planets.
  EXPECT_EQ(fixed->verticalScrollBar()->value(), grid()->verticalScrollBar()->value());

  pressHeading(3, Qt::LeftButton);  // "P1", "P10", "P11", ...: table rows 60, 51, 50, ...
  // Shows that the rows have left table order before the number column is pressed. It also tells
  // number order from text order, since sorted as texts "10" would follow "1".
  ASSERT_EQ(form.model()->planetRow(1), 51);
  pressHeading(0, Qt::LeftButton);  // the "#" heading on the fixed column
  EXPECT_EQ(form.currentColumn(), 0);
  for (int r = 0; r < 60; ++r) ASSERT_EQ(form.model()->planetRow(r), r + 1) << r;
}

TEST_F(GridFormTest, ShowHideHidesNameAndShowsItAgainAtTheDefaultWidth) {
  planets({"Alpha", "Bravo"});
  f->name(2, "Antarians");
  form.rebuild(f->game);
  const int nameWidth = form.columnWidth(3);
  // A pixel is 15 twips here: 1250 / 15 = 83.3, cut to 83.
  ASSERT_EQ(nameWidth, 83);  // 1250 twips

  std::vector<int> widthsWhileOpen;
  // Captures by reference, which is sound because the dialog opens and closes inside trigger(),
  // while these locals are still there.
  const auto showHide = whenShowHideOpens([&](ShowHideDialog& d) {
    EXPECT_EQ(str(d.objectName()), "ShowHide");
    EXPECT_EQ(str(d.windowTitle()), "Show/Hide Columns");
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(str(d.findChild<QLabel*>("Label1")->text()), "De-select Column names to hide, select to show again");
    QListWidget* list = d.findChild<QListWidget*>("ShowHideList");
    // The game has one named race, which makes 26 columns: 25 for the planet and one for the race.
    ASSERT_EQ(list->count(), 25);  // every column but "#"
    EXPECT_EQ(str(list->item(0)->text()), "X Co-ord");
    EXPECT_EQ(str(list->item(2)->text()), "Name");
    // The heading itself has a line break after the race's name; the list shows a blank there so
    // that the item stays on one line.
    EXPECT_EQ(str(list->item(24)->text()), "Antarians Est Hab %");
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_EQ(list->currentRow(), 0);
    for (int c = 0; c < form.model()->columnCount(); ++c) widthsWhileOpen.push_back(form.columnWidth(c));
  });
  form.findChild<QAction*>("mnuSH")->trigger();
  // The expectations above sit in the step, so if the dialog never opened they would not run and
  // could not fail.
  ASSERT_TRUE(showHide.done());
  ASSERT_EQ(widthsWhileOpen.size(), 26u);
  for (int c = 0; c < 26; ++c) EXPECT_GT(widthsWhileOpen[static_cast<size_t>(c)], 0) << c;

  flipInShowHide(2);
  EXPECT_EQ(form.columnWidth(3), 0);
  EXPECT_TRUE(grid()->isColumnHidden(3));

  // Starts as the opposite of what is expected, so a step that did not run cannot pass for a
  // correct answer. The inner block ends this step before flipInShowHide() sets up its own.
  Qt::CheckState shownAs = Qt::Checked;
  {
    const auto looking = whenShowHideOpens([&](ShowHideDialog& d) { shownAs = d.list()->item(2)->checkState(); });
    form.findChild<QAction*>("mnuSH")->trigger();
  }
  EXPECT_EQ(shownAs, Qt::Unchecked);

  flipInShowHide(2);
  EXPECT_FALSE(grid()->isColumnHidden(3));
  // The width a column had before it was hidden is not remembered: "Name" comes back at the
  // header's default section size, not at 83.
  EXPECT_EQ(form.columnWidth(3), grid()->horizontalHeader()->defaultSectionSize());
  EXPECT_NE(form.columnWidth(3), nameWidth);
}

TEST_F(GridFormTest, ARebuildResetsWidthsOrderAndTheCurrentColumn) {
  planets({"Cyan", "alpha", "Bravo"});
  form.rebuild(f->game);
  // Taken straight after the first rebuild, as the state the second one has to restore.
  std::vector<int> widths;
  for (int c = 0; c < form.model()->columnCount(); ++c) widths.push_back(form.columnWidth(c));
  pressHeading(3, Qt::LeftButton);
  flipInShowHide(3);  // Owner
  flipInShowHide(6);  // Population
  flipInShowHide(6);  // back, at the default width
  ASSERT_EQ(form.columnWidth(4), 0);
  // Makes sure the default width differs from the built one; if they were equal, the check after
  // the rebuild could not tell a reset width from one left alone.
  ASSERT_NE(form.columnWidth(7), widths[7]);

  form.rebuild(f->game);
  for (int c = 0; c < form.model()->columnCount(); ++c)
    EXPECT_EQ(form.columnWidth(c), widths[static_cast<size_t>(c)]) << c;
  EXPECT_EQ(column(3), (std::vector<std::string>{"Cyan", "alpha", "Bravo"}));
  EXPECT_EQ(form.currentColumn(), 1);
}

TEST_F(GridFormTest, HeadingsThatWouldBeCutOffWidenTheirColumn) {
  planets({"Alpha"});
  f->name(1, "Ann");
  f->name(2, "Supercalifragilisticexpialidocians");
  form.rebuild(f->game);
  // Headings are measured in the header's font. The test for cell texts below takes the grid's
  // font, because the two can differ.
  const QFontMetrics fm(grid()->horizontalHeader()->font());

  EXPECT_EQ(form.columnWidth(3), 83);   // "Name", 1250 twips
  EXPECT_EQ(form.columnWidth(5), 100);  // "Starbase", 1500 twips
  // The race's heading has two lines and the longer of them counts, here "Est Hab %", which fits
  // the usual 83 pixels.
  EXPECT_EQ(form.columnWidth(25), 83);  // "Ann", "Est Hab %"
  EXPECT_GT(form.columnWidth(26), fm.horizontalAdvance("Supercalifragilisticexpialidocians"));
  EXPECT_GE(form.headingRowHeight(), 33);  // 500 twips
  // The two-line race headings need more than twice the font's height, so 33 pixels is only the
  // lower limit.
  EXPECT_GT(form.headingRowHeight(), 2 * fm.height());
  // The fixed view's header must be as high as the grid's, or its rows would sit at another height
  // than the rows beside them.
  EXPECT_EQ(form.fixedView()->horizontalHeader()->height(), form.headingRowHeight());
}

TEST_F(GridFormTest, ColumnsWidenForTheirWidestText) {
  planets({"Alpha", "Betelgeuse Prime Outpost", "Gamma"});
  f->set(2, Col::Owner, Cell::fromText("Rabbitoids"));
  form.rebuild(f->game);
  const QFontMetrics fm(grid()->font());

  // Strictly wider than the text alone, as some space around it is needed for it to be readable.
  EXPECT_GT(form.columnWidth(3), fm.horizontalAdvance("Betelgeuse Prime Outpost"));
  EXPECT_GT(form.columnWidth(4), fm.horizontalAdvance("Rabbitoids"));
  EXPECT_EQ(form.columnWidth(9), 53);  // "Hab", 800 twips: nothing wider to show
}

// ---- Save as CSV -----------------------------------------------------------------------------

// Answers the window's file question with `path` and keeps the question it was asked.
struct FileAnswer {
  // Without a value the question counts as cancelled. It is read each time the form asks, so a
  // test can change it between two saves.
  std::optional<std::string> path;
  widgets::SaveFileQuestion asked;
  int times = 0;
  // The returned function holds a pointer to this object, so the object must stay where it is for
  // as long as the form may ask.
  widgets::SaveFileAsker asker() {
    return [this](QWidget*, const widgets::SaveFileQuestion& q) -> std::optional<widgets::SaveFileAnswer> {
      asked = q;
      ++times;
      if (!path) return std::nullopt;
      return widgets::SaveFileAnswer{*path, 0};
    };
  }
};

// A heading dragged along the row puts its column elsewhere, as in a spreadsheet; "#" stays
// at the left edge, and nothing is dropped before it.
TEST_F(GridFormTest, AHeadingDraggedMovesItsColumnButNeverBeforeTheNumber) {
  planets({"Zeta", "alpha", "Mid"});
  form.rebuild(f->game);
  QHeaderView* h = grid()->horizontalHeader();
  // Plays a drag from the middle of one heading to the left part of another. The first move goes
  // just past the distance at which Qt takes a press for a drag; the second goes to the target.
  // The target lies two pixels inside the section, clear of its border, so the heading is dropped
  // in front of it. Both uses drag leftwards.
  const auto drag = [&](int column, int ontoColumn) {
    const int y = h->height() / 2;
    const QPoint from(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, y);
    const QPoint to(h->sectionViewportPosition(ontoColumn) + 2, y);
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(h->viewport(), from - QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseMove(h->viewport(), to);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, to);
  };
  drag(7, 2);
  // Column 7 takes place 2 and moves column 2 on to place 3; the logical numbers themselves do not
  // change.
  EXPECT_EQ(h->visualIndex(7), 2);
  EXPECT_EQ(h->visualIndex(2), 3);
  // Dropped on "#", a heading stays where it was.
  drag(5, 0);
  EXPECT_EQ(h->visualIndex(tables::kGridFixedColumn), 0);
  // Column 5 stands at 6 and not at 5 because column 7 was put in front of it by the first drag.
  EXPECT_EQ(h->visualIndex(5), 6);
  // The columns are written and kept in the order they stand.
  const std::vector<int> shown = form.visibleColumns();
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 5), (std::vector<int>{0, 1, 7, 2, 3}));
}

// The columns kept from another game: those this game has take their places, widths and
// hidden state; a race it lacks and a heading no grid has are passed over; the columns not
// named follow in their own order.
TEST_F(GridFormTest, AKeptLayoutAppliesToTheColumnsThisGameHas) {
  // Populations are 100 for Zeta, 200 for alpha and 300 for Mid, so descending by population gives
  // Mid, alpha, Zeta, which sorting by name would not give in either direction.
  planets({"Zeta", "alpha", "Mid"});
  f->name(1, "Hulk");
  form.rebuild(f->game);
  GridLayout kept;
  // Columns are known by their full heading text, including the line break in a race's heading. A
  // width of 0 stands for a hidden column, and the order of the list is the order on screen.
  kept.columns = {{"#", 60},   {"Population", 150},     {"Gone\r\nEst Hab %", 90},
                  {"Name", 0}, {"No such heading", 40}, {"Hulk\r\nEst Hab %", 111}};
  kept.sortHeading = "Population";
  kept.sortAscending = false;
  form.applyColumnLayout(kept);
  QHeaderView* h = grid()->horizontalHeader();
  EXPECT_EQ(form.columnWidth(0), 60);
  // Places are given out only to headings that are found, so the two unknown ones leave no gap:
  // "#" 0, Population 1, Name 2, Hulk 3, and then columns 1 and 2 at 4 and 5.
  EXPECT_EQ(h->visualIndex(7), 1);
  EXPECT_EQ(form.columnWidth(7), 150);
  EXPECT_EQ(h->visualIndex(3), 2);
  EXPECT_EQ(form.columnWidth(3), 0);
  // Race columns follow the planet columns, so the first named race has this number.
  const int hulk = tables::kGridPlanetColumns;
  EXPECT_EQ(h->visualIndex(hulk), 3);
  EXPECT_EQ(form.columnWidth(hulk), 111);
  EXPECT_EQ(h->visualIndex(1), 4);
  EXPECT_EQ(h->visualIndex(2), 5);
  EXPECT_EQ(column(3), (std::vector<std::string>{"Mid", "alpha", "Zeta"}));
  EXPECT_EQ(form.currentColumn(), 7);
  // What the grid gives back to keep is what it shows.
  const GridLayout now = form.columnLayout();
  // Hidden columns are listed too, with width 0, so the size is the full column count and not the
  // number of columns visible.
  ASSERT_EQ(now.columns.size(), static_cast<size_t>(form.model()->columnCount()));
  EXPECT_EQ(now.columns[1], (GridLayout::Column{"Population", 150}));
  EXPECT_EQ(now.columns[2], (GridLayout::Column{"Name", 0}));
  EXPECT_EQ(now.sortHeading, "Population");
  EXPECT_FALSE(now.sortAscending);
}

TEST_F(GridFormTest, SaveAsCsvWritesTheSortedGridAsShownWithoutItsHiddenColumns) {
  // Names with a comma and quotes, and Latin-1 letters the files hold as single bytes.
  planets({"Zeta", "Ross, \"Old\" Jr.", "\xC9toile", "alpha"});
  f->set(1, Col::Owner, Cell::fromText("Hulk"));
  f->name(2, "S\xE9lune");
  form.rebuild(f->game);
  flipInShowHide(3);                // hides "Owner"
  pressHeading(3, Qt::LeftButton);  // sorts by Name, ignoring case
  ASSERT_TRUE(grid()->isColumnHidden(4));

  testing::TempDir dir;
  FileAnswer answer;
  // The form adds ".csv" to a name without an extension; the file is read back under the full name
  // further down.
  answer.path = dir.file("planets");  // typed without an extension
  form.setFileNameAsker(answer.asker());
  toolkit::ScriptedPrompter prompter;
  // The form keeps a plain pointer, so the prompter has to live at least until the last save that
  // could put up a message.
  form.setPrompter(&prompter);
  ASSERT_EQ(str(form.findChild<QMenu*>("mnuFile")->title()), "&File");
  QAction* save = form.findChild<QAction*>("mnuSaveCSV");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(str(save->text()), "Save as CSV...");
  save->trigger();

  ASSERT_EQ(answer.times, 1);
  EXPECT_EQ(answer.asked.filters, std::vector<std::string>{"CSV table (*.csv)"});
  // A save that succeeds says nothing.
  EXPECT_TRUE(prompter.asked().empty());
  std::string fault;
  const auto records = testing::readCsv(testing::readAll(dir.file("planets.csv")), &fault);
  ASSERT_TRUE(records) << fault;
  // One heading record and four planets.
  ASSERT_EQ(records->size(), 5u);
  const std::vector<std::string>& heading = (*records)[0];
  ASSERT_EQ(heading.size(), 25u);  // 26 columns, "Owner" hidden
  EXPECT_EQ(heading[3], "Name");
  // With "Owner", column 4, left out, the fields after it move down by one: "Starbase" is column 5
  // but field 4, and "Population" is column 7 but field 6.
  EXPECT_EQ(heading[4], "Starbase");
  EXPECT_EQ(heading[7], "SOI ");
  // The file is UTF-8: the single byte E9 in the race's name becomes C3 A9. The line break in the
  // heading is written as a blank.
  EXPECT_EQ(heading[24], "S\xC3\xA9lune Est Hab %");
  std::vector<std::string> names, numbers, populations;
  for (size_t r = 1; r < records->size(); ++r) {
    ASSERT_EQ((*records)[r].size(), 25u) << r;
    numbers.push_back((*records)[r][0]);
    names.push_back((*records)[r][3]);
    populations.push_back((*records)[r][6]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Ross, \"Old\" Jr.", "Zeta", "\xC3\x89toile"}));
  // The table rows in name order: alpha was entered fourth, Ross second, Zeta first, and the
  // accented name third, which sorts after "Zeta".
  EXPECT_EQ(numbers, (std::vector<std::string>{"4", "2", "1", "3"}));
  EXPECT_EQ(populations, (std::vector<std::string>{"400", "200", "100", "300"}));
  // Every field is the text the grid shows in that row and column.
  const std::vector<int> shown = form.visibleColumns();
  ASSERT_EQ(shown.size(), 25u);
  // Record 0 is the heading, hence r + 1. The field number k is turned into a model column by the
  // list of visible columns.
  for (int r = 0; r < 4; ++r)
    for (size_t k = 0; k < shown.size(); ++k)
      EXPECT_EQ((*records)[static_cast<size_t>(r) + 1][k], form.model()->text(r, shown[k]).toUtf8().toStdString());
}

TEST_F(GridFormTest, SaveAsCsvOffersTheGamesNameAndToldWhenTheFileCannotBeWritten) {
  planets({"Alpha"});
  f->game.setMapPath("/games/game1.map");
  form.rebuild(f->game);
  testing::TempDir dir;
  // The folder "missing" is never created, so the file cannot be opened for writing.
  const std::string path = (dir.path() / "missing" / "t.csv").string();
  FileAnswer answer;
  answer.path = path;
  form.setFileNameAsker(answer.asker());
  toolkit::ScriptedPrompter prompter;
  form.setPrompter(&prompter);
  form.findChild<QAction*>("mnuSaveCSV")->trigger();
  // The map's extension is dropped and the window's title added, in the map's own folder.
  EXPECT_EQ(answer.asked.suggested, "/games/game1 Planet Grid.csv");
  ASSERT_EQ(prompter.asked().size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message and leaves open what follows the path.
  EXPECT_EQ(prompter.asked()[0].text.rfind("The table could not be written to " + path, 0), 0u)
      << prompter.asked()[0].text;

  // Cancelled, nothing is written and nothing said.
  answer.path.reset();
  form.findChild<QAction*>("mnuSaveCSV")->trigger();
  // Still the one message from the failed save.
  EXPECT_EQ(prompter.asked().size(), 1u);
  // Neither the failed save nor the cancelled one left a file behind, and the missing folder was
  // not created either.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace corvane::views
