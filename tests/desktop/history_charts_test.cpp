// Data > History Charts on the demo's ten years: a chart per measure, a line per race in its
// colour, a click on a year shows that year, and the File menu saves the picture and the CSV.
#include "desktop/history_charts.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "desktop/load_driver.h"
#include "desktop/main_window.h"
#include "dialogs/setup_dialog.h"
#include "history/history.h"
#include "load/history_measures.h"
#include "support/fixtures.h"
#include "support/widgets/file_set_dialog.h"
#include "support/widgets/modal_step.h"
#include "tables/history_table.h"
#include "toolkit/prompter.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Each test runs on its own copy of the demo in a temporary folder, since the history file
// demo.CVH is written beside the map and what one test keeps there must not reach another. The
// window is driven without a person: the prompter answers its questions and the file name asker
// its save dialogs.
class HistoryChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    games = dir.path() / "games";
    fs::create_directories(games / "demo");
    testing::copyDemo(games / "demo");
    settings.configDir = (dir.path() / "config").string();
    settings.examplesDir = (games / "demo").string();
    window.setPrompter(&prompter);
    window.resize(1200, 800);
    ASSERT_TRUE(dialogs::saveHabRule(model::HabRule::Classic));
    // The question is stored before the name is built, so names count from 1: saved-1 for the
    // first save, saved-2 for the second. The name has no extension; the tests expect the saving
    // code to add .csv or .png.
    window.setFileNameAsker([this](QWidget*, const widgets::SaveFileQuestion& q) {
      asked.push_back(q);
      return std::optional<widgets::SaveFileAnswer>({dir.file("saved-" + std::to_string(asked.size())), 0});
    });
  }

  // The answer and the step must be in place before loadData(), which does not return until its
  // file dialog has been dealt with. The answer is given anew on each call, so a test can load
  // twice.
  void loadDemo(desktop::LoadDriver& desktop) {
    prompter.answerYesNo(false);
    desktop.setStarsDir((games / "demo").string());
    const testing::ModalStep fileSet("OpenFile", [&](QWidget& d) { testing::chooseGame(d, "demo.map", "2410"); });
    desktop.loadData();
  }
  QAction* action(const char* name) { return window.findChild<QAction*>(name); }
  std::string yearNumber() { return window.findChild<QLabel*>("lblYear")->text().toStdString(); }

  // Members are destroyed in reverse order: the window goes before the prompter it points to, and
  // the folder goes last.
  testing::TempDir dir;
  fs::path games;
  load::ProgramSettings settings;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
  std::vector<widgets::SaveFileQuestion> asked;
};

TEST_F(HistoryChartsTest, AClickOnAYearShowsItAndTheFileMenuSavesTheCharts) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  loadDemo(desktop);
  ASSERT_NE(window.game(), nullptr);
  action("mnuHistoryCharts")->trigger();
  desktop::HistoryChartsWindow* charts = window.historyCharts();
  ASSERT_NE(charts, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(charts));
  const std::vector<analysis::YearMeasures>& years = charts->measures();
  ASSERT_EQ(years.size(), 10u);
  EXPECT_EQ(years.front().gameYear, 2401);
  EXPECT_EQ(years.back().gameYear, 2410);
  // Read back from disk, so this checks what was written and not what the charts window holds in
  // memory.
  const std::string cvh = (games / "demo" / "demo.CVH").string();
  EXPECT_EQ(history::History::openForReading(cvh).measures(analysis::kMeasuresMethod).size(), 10u)
      << "computed once, kept for next time";

  auto* tabs = charts->findChild<QTabWidget*>("Charts");
  ASSERT_EQ(tabs->count(), desktop::kChartMeasures);
  auto* view = qobject_cast<QChartView*>(tabs->widget(0));
  ASSERT_NE(view, nullptr);
  const QList<QAbstractSeries*> lines = view->chart()->series();
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(years.back().races.size()));
  int dashed = 0;
  for (QAbstractSeries* s : lines) {
    auto* line = qobject_cast<QLineSeries*>(s);
    // The player number is what follows the first four characters of the name. Text that is no
    // number would give 0.
    const int player = line->objectName().mid(4).toInt();
    const model::Rgb c = window.game()->colours.of(player);
    EXPECT_EQ(line->pen().color(), QColor(c.red, c.green, c.blue)) << player;
    EXPECT_TRUE(line->name().contains("planets seen in")) << line->name().toStdString();
    // One year seen little is enough to dash the whole line, even if the other nine were seen
    // well. Races are matched by player number, not by their place in the year.
    bool little = false;
    for (const analysis::YearMeasures& y : years)
      for (const analysis::RaceMeasures& m : y.races) little = little || (m.player == player && seenLittle(m));
    EXPECT_EQ(line->pen().style(), little ? Qt::DashLine : Qt::SolidLine) << player;
    dashed += little;
  }
  EXPECT_GT(dashed, 0) << "the demo's fourth race, without a report, is seen little";

  // The click lands in the middle of the plot, at the height of the first race's point.
  auto* first = qobject_cast<QLineSeries*>(lines.front());
  // Points start at 2401, so index 4 is 2405. Half its value puts the click below a point above
  // zero, so the year has to come from the horizontal position, not from hitting the line.
  const QPointF at = view->chart()->mapToPosition(QPointF(2405, first->at(4).y() / 2), first);
  // From chart to scene to viewport pixels, because the viewport is the widget that receives a
  // graphics view's mouse events.
  const QPoint onView = view->mapFromScene(view->chart()->mapToScene(at));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onView);
  EXPECT_EQ(yearNumber(), "2405");
  EXPECT_EQ(window.game()->gameYear, 2405);

  charts->findChild<QAction*>("mnuSaveCSV")->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(testing::readAll(dir.file("saved-1.csv")), tables::historyCsv(years));
  charts->findChild<QAction*>("mnuSavePicture")->trigger();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(testing::readAll(dir.file("saved-2.png")).substr(0, 4), "\x89PNG");

  // Even the same game loaded again hides the charts.
  loadDemo(desktop);
  EXPECT_FALSE(charts->isVisible()) << "another load's years are not these charts'";
}

// Measures still to compute show a progress dialog; its Cancel stops the work with no charts
// shown, the years measured before it kept, and the next opening computes only the rest.
TEST_F(HistoryChartsTest, TheProgressDialogsCancelStopsTheMeasuring) {
  desktop::LoadDriver desktop(window, settings);
  window.show();
  loadDemo(desktop);
  ASSERT_NE(window.game(), nullptr);
  // Looked at each time the measuring lets events through; Cancel clicked once two years are done.
  bool shown = false;
  // An interval of zero fires on every pass of the event loop. It has to start before the trigger
  // below, which returns only when the measuring has ended or been cancelled.
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &window, [&] {
    auto* progress = window.findChild<QProgressDialog*>("ChartsProgress");
    if (!progress) return;
    shown = shown || progress->isVisible();
    if (progress->value() < 2) return;
    // Stopped before the click, so that events handled during it cannot bring a second one.
    look.stop();
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  });
  look.start(0);
  action("mnuHistoryCharts")->trigger();
  // Still needed when the dialog never reached two years, as the timer would otherwise run on into
  // the second opening.
  look.stop();
  EXPECT_TRUE(shown);
  EXPECT_EQ(window.historyCharts(), nullptr) << "cancelled: no charts";
  const std::string cvh = (games / "demo" / "demo.CVH").string();
  // Cancel came at a progress value of 2, so exactly two years should be on disk.
  const size_t kept = history::History::openForReading(cvh).measures(analysis::kMeasuresMethod).size();
  EXPECT_EQ(kept, 2u);

  // With the timer stopped nothing cancels this run: the 2 years kept and the 8 left make 10.
  action("mnuHistoryCharts")->trigger();
  ASSERT_NE(window.historyCharts(), nullptr);
  EXPECT_EQ(window.historyCharts()->measures().size(), 10u);
}

}  // namespace
}  // namespace corvane
