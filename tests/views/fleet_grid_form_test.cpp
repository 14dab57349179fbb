#include "views/fleet_grid_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/fixtures.h"
#include "toolkit/prompter.h"

namespace corvane::views {
namespace {

using model::Fleet;

std::string str(const QString& s) { return s.toStdString(); }

// The ship count may be absent, which the grid shows as an empty text and not as 0.
Fleet fleet(int16_t owner, int32_t number, std::string name, std::optional<int32_t> ships) {
  Fleet f;
  f.ownerNo = owner;
  f.number = number;
  f.owner = owner == 1 ? "Humanoid" : "Hulk";
  f.name = std::move(name);
  f.x = 1000 + number;
  f.y = 1500;
  f.ships = ships;
  f.sourcePlayer = 1;
  return f;
}

class FleetGridFormTest : public ::testing::Test {
 protected:
  FleetGridFormTest() {
    // Nothing is read from this path; the name suggested for the CSV file is built from it.
    game.setMapPath("/games/game1.map");
    // The names mix upper and lower case to show how sorting treats them, and the last one holds a
    // comma and quotes, which a CSV file has to escape.
    game.fleets = {fleet(1, 1, "beta #1", 12), fleet(1, 2, "Alpha #2", 9), fleet(2, 4, "Gamma #4", std::nullopt),
                   fleet(2, 7, "delta, the \"Old\" #7", 100)};
    game.colours.set(2, {255, 128, 0});
    form.rebuild(game);
  }

  QTableView* grid() const { return form.view(); }
  void pressHeading(int column, Qt::MouseButton button) {
    QHeaderView* h = grid()->horizontalHeader();
    // The middle of the heading in viewport coordinates, which take scrolling into account. The
    // click goes to the viewport because that is the widget that receives a header's mouse events.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), button, {}, at);
  }
  std::vector<std::string> shown(int column) const {
    std::vector<std::string> out;
    for (int r = 0; r < form.model()->rowCount(); ++r) out.push_back(str(form.model()->text(r, column)));
    return out;
  }

  // Declared before the form, so it is built first and destroyed last.
  model::Game game;
  FleetGridForm form;
};

TEST_F(FleetGridFormTest, ShowsEveryFleetBesideTheMapTintedByItsOwner) {
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(str(form.windowTitle()), "Fleet Grid");
  EXPECT_EQ(str(form.heading()), "4 fleets");
  ASSERT_EQ(form.model()->columnCount(), tables::kFleetColumns);
  EXPECT_EQ(str(form.model()->headerData(1, Qt::Horizontal).toString()), "Fleet Name");
  EXPECT_EQ(shown(1), (std::vector<std::string>{"beta #1", "Alpha #2", "Gamma #4", "delta, the \"Old\" #7"}));
  const QModelIndex hulk = form.model()->index(2, 0);
  // The tint is a third of the owner's colour: 255 / 3 = 85 and 128 / 3 = 42.67, rounded to 43.
  EXPECT_EQ(form.model()->data(hulk, Qt::BackgroundRole).value<QBrush>().color(), QColor(85, 43, 0));
  EXPECT_EQ(form.model()->data(hulk, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));

  // A game without fleet reports says so above an empty grid.
  form.follow(model::Game{});
  // The empty game was a temporary and is already gone here, so these answers come from what the
  // form took over.
  EXPECT_EQ(form.model()->rowCount(), 0);
  EXPECT_EQ(str(form.heading()), "No fleet report of this game tells of a fleet");
}

TEST_F(FleetGridFormTest, APressOnAHeadingSortsLeftAscendingAndRightDescending) {
  const int name = *tables::fleetColumnNamed("Fleet Name");
  const int ships = *tables::fleetColumnNamed("Ship Cnt");
  pressHeading(name, Qt::LeftButton);
  // Case is ignored: sorting by character code would put both capitals, Alpha and Gamma, ahead of
  // beta.
  EXPECT_EQ(shown(name), (std::vector<std::string>{"Alpha #2", "beta #1", "delta, the \"Old\" #7", "Gamma #4"}));
  // Figures as numbers (100 after 12), the unknown last when descending.
  pressHeading(ships, Qt::RightButton);
  EXPECT_EQ(shown(ships), (std::vector<std::string>{"100", "12", "9", ""}));
  pressHeading(ships, Qt::LeftButton);
  EXPECT_EQ(shown(ships), (std::vector<std::string>{"", "9", "12", "100"}));

  // The row chosen stays on its fleet.
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                    grid()->visualRect(form.model()->index(1, 1)).center());
  // The last sort was by ships ascending, so row 1 is the fleet with 9 ships. This confirms the
  // starting point before the rows move again.
  ASSERT_EQ(str(form.model()->text(grid()->currentIndex().row(), name)), "Alpha #2");
  pressHeading(name, Qt::RightButton);
  EXPECT_EQ(str(form.model()->text(grid()->currentIndex().row(), name)), "Alpha #2");
  // Descending by name puts Alpha last, so the selection moved from row 1 to row 3 along with its
  // fleet.
  EXPECT_EQ(grid()->currentIndex().row(), 3);
}

// Answers the window's file question with `path` and keeps the question it was asked.
struct FileAnswer {
  std::optional<std::string> path;
  widgets::SaveFileQuestion asked;
  // The function refers back to this object and reads path when it is called. The object must
  // therefore stay alive and in place while the form may ask, and a path changed later takes
  // effect at the next question.
  widgets::SaveFileAsker asker() {
    return [this](QWidget*, const widgets::SaveFileQuestion& q) -> std::optional<widgets::SaveFileAnswer> {
      asked = q;
      if (!path) return std::nullopt;
      return widgets::SaveFileAnswer{*path, 0};
    };
  }
};

TEST_F(FleetGridFormTest, SaveAsCsvWritesTheRowsInTheirSortAsTheCommandLineDoes) {
  pressHeading(*tables::fleetColumnNamed("Ship Cnt"), Qt::RightButton);
  testing::TempDir dir;
  FileAnswer answer;
  answer.path = dir.file("fleets");  // typed without an extension
  form.setFileNameAsker(answer.asker());
  toolkit::ScriptedPrompter prompter;
  form.setPrompter(&prompter);
  QAction* save = form.findChild<QAction*>("mnuSaveCSV");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(str(save->text()), "Save as CSV...");
  save->trigger();

  EXPECT_EQ(answer.asked.suggested, "/games/game1 Fleet Grid.csv");
  EXPECT_EQ(answer.asked.filters, std::vector<std::string>{"CSV table (*.csv)"});
  EXPECT_TRUE(prompter.asked().empty());
  // The extension was added to the typed name, so the file is found under fleets.csv.
  const std::string written = testing::readAll(dir.file("fleets.csv"));
  EXPECT_EQ(written, tables::fleetCsv(form.model()->table()));
  std::string fault;
  const auto records = testing::readCsv(written, &fault);
  ASSERT_TRUE(records) << fault;
  // One record of headings and four fleets.
  ASSERT_EQ(records->size(), 5u);
  // Ships descending puts the fleet of 100 first, and its comma and quotes survive the round trip;
  // the fleet of unknown size comes last.
  EXPECT_EQ((*records)[1][1], "delta, the \"Old\" #7");
  EXPECT_EQ((*records)[4][1], "Gamma #4");

  // A file that cannot be written is told.
  const std::string missing = (dir.path() / "missing" / "f.csv").string();
  answer.path = missing;
  save->trigger();
  // No message had been recorded up to here, so the single entry belongs to the failed write.
  ASSERT_EQ(prompter.asked().size(), 1u);
  EXPECT_EQ(prompter.asked()[0].text.rfind("The table could not be written to " + missing, 0), 0u);
}

}  // namespace
}  // namespace corvane::views
