/*
 * Builds one tab per measure, each holding a line chart of the races, and turns clicks on the
 * charts into years. showMeasures keeps the years and the base name and rebuilds the tabs; clicks
 * and both saves later work from that kept state. A measure's number is at once its index in the
 * captions, its case in valueOf and its tab's position, so the three must stay in step. Failed
 * writes are caught and told through the prompter.
 */
#include "desktop/history_charts.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "base/file_writer.h"
#include "model/text_encoding.h"
#include "tables/history_table.h"
#include "toolkit/prompter.h"

namespace corvane::desktop {

namespace {

constexpr const char* kCaptions[kChartMeasures] = {"Planets",   "Population",      "Resources",
                                                   "Starbases", "Territory Cells", "Score"};

// Only territory can be missing: nullopt leaves the point out, so the line runs straight between
// the neighbouring years instead of dropping to 0.
std::optional<double> valueOf(const analysis::RaceMeasures& m, int measure) {
  switch (measure) {
    case 0: return m.planets;
    case 1: return m.population;
    case 2: return m.resources;
    case 3: return m.starbases;
    case 4:
      if (!m.territory) return std::nullopt;
      return *m.territory;
    default: return m.score;
  }
}

// A chart that tells where it was clicked, in the chart's values.
class ClickableChartView : public QChartView {
 public:
  ClickableChartView(QChart* chart, HistoryChartsWindow& window) : QChartView(chart), window_(window) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QChartView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QPointF scene = mapToScene(e->position().toPoint());
    const QPointF inChart = chart()->mapFromScene(scene);
    // Clicks on the title, the legend or the axis labels end here, as outside the plot area
    // mapToValue would give values beyond the axes.
    if (!chart()->plotArea().contains(inChart)) return;
    const QPointF value = chart()->mapToValue(inChart);
    // All the lines share one pair of axes, so x is a year whichever race is near. With no years
    // kept nearestYear gives 0 and nothing is emitted.
    if (const int year = window_.nearestYear(value.x())) Q_EMIT window_.yearChosen(year);
  }

 private:
  // The views sit in this window's tabs and go with them, so the reference holds as long as a view
  // does.
  HistoryChartsWindow& window_;
};

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

const char* chartCaption(int measure) { return kCaptions[measure]; }

HistoryChartsWindow::HistoryChartsWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("HistoryCharts");
  setWindowTitle("History Charts");
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  QAction* picture = file->addAction("Save Chart Picture...");
  picture->setObjectName("mnuSavePicture");
  connect(picture, &QAction::triggered, this, &HistoryChartsWindow::savePicture);
  QAction* csv = file->addAction("Save as CSV...");
  csv->setObjectName("mnuSaveCSV");
  connect(csv, &QAction::triggered, this, &HistoryChartsWindow::saveCsv);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Charts");
  setCentralWidget(tabs_);
  resize(900, 600);
}

int HistoryChartsWindow::nearestYear(double x) const {
  // 0 stands for "none yet", so the first year is taken at any distance. A later one must be
  // strictly nearer: with 2400 and 2402 kept, 2401.0 gives 2400.
  int best = 0;
  double distance = 0;
  for (const analysis::YearMeasures& y : years_) {
    const double d = std::abs(y.gameYear - x);
    if (best == 0 || d < distance) {
      best = y.gameYear;
      distance = d;
    }
  }
  return best;
}

void HistoryChartsWindow::showMeasures(std::vector<analysis::YearMeasures> years,
                                       const model::RaceColours& colours, const std::string& suggestedBase) {
  years_ = std::move(years);
  suggestedBase_ = suggestedBase;
  // removeTab only takes the page out without deleting it; deleting the view takes its chart,
  // lines and axes along.
  while (tabs_->count() > 0) {
    QWidget* w = tabs_->widget(0);
    tabs_->removeTab(0);
    delete w;
  }
  // Each race's years, its name as last seen and whether it was ever seen little.
  struct Race {
    std::string name;
    bool little = false;
    int lastYear = 0, seen = 0, known = 0;
  };
  // Ordered by player number, so lines and legend entries come in the same order on every tab.
  std::map<int, Race> races;
  for (const analysis::YearMeasures& y : years_)
    for (const analysis::RaceMeasures& m : y.races) {
      Race& r = races[m.player];
      // A year without the race's name keeps the one known before. One year seen little dashes the
      // whole line, while the counts are overwritten and end as those of the race's last year,
      // which needs the years in ascending order.
      if (!m.race.empty()) r.name = m.race;
      r.little = r.little || analysis::seenLittle(m);
      r.lastYear = y.gameYear;
      r.seen = m.planets;
      r.known = m.planetsKnown;
    }
  const int first = years_.empty() ? 0 : years_.front().gameYear;
  const int last = years_.empty() ? 0 : years_.back().gameYear;
  for (int k = 0; k < kChartMeasures; ++k) {
    auto* chart = new QChart;
    chart->setTitle(kCaptions[k]);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* xAxis = new QValueAxis;
    xAxis->setLabelFormat("%d");
    // At least one year wide: a single year 2400 gives 2400 to 2401, and no years give 0 to 1.
    xAxis->setRange(first, std::max(last, first + 1));
    // A tick per year up to eleven: 2400 to 2405 gets 6, while 2400 to 2430 would need 31 and gets
    // 11, three years apart.
    xAxis->setTickCount(std::clamp(last - first + 1, 2, 11));
    xAxis->setTitleText("Year");
    auto* yAxis = new QValueAxis;
    yAxis->setLabelFormat("%.0f");
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    double top = 0;
    for (const auto& [player, race] : races) {
      auto* line = new QLineSeries;
      line->setObjectName(QString("Race%1").arg(player));
      for (const analysis::YearMeasures& y : years_)
        for (const analysis::RaceMeasures& m : y.races)
          if (m.player == player)
            if (const std::optional<double> v = valueOf(m, k)) {
              line->append(y.gameYear, *v);
              top = std::max(top, *v);
            }
      const model::Rgb c = colours.of(player);
      QPen pen(QColor(c.red, c.green, c.blue));
      pen.setWidth(2);
      if (race.little) pen.setStyle(Qt::DashLine);
      line->setPen(pen);
      line->setName(QString("%1 (%2 of %3 planets seen in %4)")
                        .arg(race.name.empty() ? QString("Player %1").arg(player) : latin1(race.name))
                        .arg(race.seen)
                        .arg(race.known)
                        .arg(race.lastYear));
      // The line must belong to the chart before it can be attached to the chart's axes. A race
      // without a single value here is still added and keeps its legend entry.
      chart->addSeries(line);
      line->attachAxis(xAxis);
      line->attachAxis(yAxis);
    }
    // Leaves 5% above the highest point, so a top of 200 gives an axis to 210; when all is 0 the
    // axis still needs a height.
    yAxis->setRange(0, top > 0 ? top * 1.05 : 1);
    auto* view = new ClickableChartView(chart, *this);
    view->setObjectName(QString("Chart%1").arg(k));
    view->setRenderHint(QPainter::Antialiasing);
    tabs_->addTab(view, kCaptions[k]);
  }
}

void HistoryChartsWindow::tell(const std::string& message, const char* caption) {
  // The prompter is handed Latin-1; a text that cannot be converted goes as it is. Without a
  // prompter nothing is shown.
  if (prompter_)
    prompter_->message(model::utf8ToLatin1(message).value_or(message), caption, toolkit::MessageIcon::Warning);
}

namespace {

std::string withExtension(std::string path, const char* extension) {
  // Only a dot after the last slash counts: "/a.b/chart" becomes "/a.b/chart.png", but "chart.v2"
  // stays.
  const size_t slash = path.find_last_of('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) path += extension;
  return path;
}

}  // namespace

void HistoryChartsWindow::savePicture() {
  auto* view = qobject_cast<QChartView*>(tabs_->currentWidget());
  // Without tabs there is no current view; past this check currentIndex is a valid caption index.
  if (!view) return;
  const auto answer =
      askFileName_(this, {"Save Chart Picture",
                          suggestedBase_ + "-" + std::string(kCaptions[tabs_->currentIndex()]) + ".png",
                          {"PNG picture (*.png)"}});
  if (!answer) return;
  const std::string path = withExtension(answer->path, ".png");
  QByteArray bytes;
  {
    // The picture is encoded in memory and the buffer closed by the end of this block, before the
    // bytes go to the file in one piece.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    view->grab().save(&buffer, "PNG");
  }
  try {
    base::replaceFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const std::exception& e) {
    tell("The picture could not be written to " + path + ": " + e.what(), "Save Chart Picture");
  }
}

void HistoryChartsWindow::saveCsv() {
  const auto answer = askFileName_(this, {"Save as CSV", suggestedBase_ + "-history.csv", {"CSV table (*.csv)"}});
  if (!answer) return;
  const std::string path = withExtension(answer->path, ".csv");
  try {
    // Writes all the years kept, whichever tab is shown.
    base::replaceFile(path, tables::historyCsv(years_));
  } catch (const std::exception& e) {
    tell("The table could not be written to " + path + ": " + e.what(), "Save as CSV");
  }
}

}  // namespace corvane::desktop
