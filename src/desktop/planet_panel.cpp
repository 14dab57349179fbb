/*
 * Builds the controls of the details pages in code and fills them from one PlanetDetails at a
 * time. Plain labels are tied to their texts by object name: the builders name each label, and
 * show() walks a table of names to find and fill it. The charts, the gate lists and the race
 * labels are reached through stored pointers instead. The charts keep a copy of their last values,
 * so the chart-type button only flips a drawing mode and asks for a repaint.
 */
#include "desktop/planet_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/main_layout.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

using interaction::PlanetDetails;

// The chart colours: iron blue, boranium green, germanium yellow, in pies and bars alike.
const QColor kMineralColours[3] = {QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0)};

// The charts are worked out in twips for a 1680-twip box; the page is shorter than the
// panel they were laid out for, so each box is shown at 1320 twips, scaled, and the table
// below fits.
constexpr double kChartTwips = 1680;
// Side of each chart on the page, in twips; paintEvent scales the 1680-twip drawing down to
// whatever width this gives.
constexpr double kChartSide = 1320;
constexpr double kChartTop = 60;

QLabel* staticLabel(QWidget* page, const char* caption) { return new QLabel(caption, page); }

// Pairs a label's object name with the member of PlanetDetails that holds its text, so show() can
// fill the labels in one loop. A new plain label needs the same name here and in its page builder,
// or it stays empty.
struct LabelField {
  const char* name;
  std::string PlanetDetails::*field;
};
// Every plain value label and where its text comes from.
const LabelField kFields[] = {
    {"PlanetName", &PlanetDetails::PlanetName},
    {"HabValue", &PlanetDetails::HabValue},
    {"ReportAge2", &PlanetDetails::ReportAge2},
    {"Owner2", &PlanetDetails::Owner2},
    {"DataProv", &PlanetDetails::DataProv},
    {"Grav1", &PlanetDetails::Grav1},
    {"Temp1", &PlanetDetails::Temp1},
    {"Rad1", &PlanetDetails::Rad1},
    {"Grav2", &PlanetDetails::Grav2},
    {"Temp2", &PlanetDetails::Temp2},
    {"Rad2", &PlanetDetails::Rad2},
    {"IronMR", &PlanetDetails::IronMR},
    {"BoraMR", &PlanetDetails::BoraMR},
    {"GermMR", &PlanetDetails::GermMR},
    {"IronMCT", &PlanetDetails::IronMCT},
    {"BoraMCT", &PlanetDetails::BoraMCT},
    {"GermMCT", &PlanetDetails::GermMCT},
    {"IronS", &PlanetDetails::IronS},
    {"BoraS", &PlanetDetails::BoraS},
    {"GermS", &PlanetDetails::GermS},
    {"ReportAge", &PlanetDetails::ReportAge},
    {"Owner", &PlanetDetails::Owner},
    {"Population", &PlanetDetails::Population},
    {"Starbase", &PlanetDetails::Starbase},
    {"Defence", &PlanetDetails::Defence},
    {"Mines", &PlanetDetails::Mines},
    {"Factories", &PlanetDetails::Factories},
    {"Resources", &PlanetDetails::Resources},
    {"SOI", &PlanetDetails::SOI},
    {"StarsScore", &PlanetDetails::StarsScore},
};

}  // namespace

// ---- chart ---------------------------------------------------------------------------------

MineralChartView::MineralChartView(QWidget* parent) : QWidget(parent) {}

// Keeps its own copy, so the caller's details may go away before the repaint. update() only
// schedules the painting, which happens later from the event loop.
void MineralChartView::setChart(const interaction::MineralChart& chart) {
  chart_ = chart;
  update();
}

void MineralChartView::setBarMode(bool bars) {
  bars_ = bars;
  update();
}

// Draws from the stored chart in either mode. Everything scales with the widget's width, so the
// widget is expected to be square, as buildMineralCharts makes it.
void MineralChartView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // At 84 pixels wide k is 84 / 1680 = 0.05, so a length of 840 twips is drawn 42 pixels long.
  const double k = width() / kChartTwips;  // pixels per twip of the chart
  if (!bars_) {
    const double r = interaction::kPieRadius * k;
    const QRectF box(interaction::kPieCentre * k - r, interaction::kPieCentre * k - r, 2 * r, 2 * r);
    p.setPen(QPen(Qt::black, 1));
    // The second bound keeps the index inside the three mineral colours, however many sectors the
    // chart carries.
    for (std::size_t i = 0; i < chart_.pie.size() && i < 3; ++i) {
      const interaction::PieSector& s = chart_.pie[i];
      // Skipped because drawPie strokes the outline with the black pen and could leave a line for
      // a sector that has no area.
      if (!s.coversArea()) continue;
      p.setBrush(kMineralColours[i]);
      // Qt angles are sixteenths of a degree, counter-clockwise from east, like the chart's.
      const int start = static_cast<int>(s.startDegrees * 16);
      // The span is measured from the sector's own start: 90 to 180 degrees gives start 1440 and
      // span 1440 sixteenths. Passing the end angle instead would draw too much.
      const int span = static_cast<int>((s.endDegrees - s.startDegrees) * 16);
      p.drawPie(box, start, span);
    }
    return;
  }
  // Three bars side by side on the bottom edge (the page's baseline), each a third wide.
  const double slot = width() / 3.0;
  // The bars carry no outline, so a bar of height zero leaves no mark.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    const double h = chart_.bars[i] * k;
    p.setBrush(kMineralColours[i]);
    // The y axis points down, so a bar starts at height() - h to stand on the bottom edge. In a
    // widget 90 pixels wide a slot is 30: the bar begins 4.5 pixels in and is 21 wide, leaving the
    // same gap on its right.
    p.drawRect(QRectF(i * slot + slot * 0.15, height() - h, slot * 0.7, h));
  }
}

// ---- panel ---------------------------------------------------------------------------------

QLabel* PlanetPanel::value(QWidget* page, const char* name) {
  // Creates an empty label under the given object name. That name is the only link to the label
  // later on, since most callers do not keep the pointer, and it must match the entry in kFields
  // for show() to find it.
  auto* l = new QLabel(page);
  l->setObjectName(name);
  return l;
}

// The planet, population and stargate pages each receive a new top-level layout here, so they must
// arrive without one. The race labels are only borrowed: they have to outlive the panel's use of
// them, and all 16 pointers must be valid. Building every page at once means show() can use the
// chart and gate pointers without checking them.
PlanetPanel::PlanetPanel(QWidget* planetPage, QWidget* mineralsPage, QWidget* popPage, QWidget* stargatePage,
                         const std::array<QLabel*, 16>& raceHabs, QObject* parent)
    : QObject(parent), planetPage_(planetPage), raceHabs_(raceHabs) {
  buildPlanetPage(planetPage);
  buildMineralsPage(mineralsPage);
  buildPopPage(popPage);
  buildStargatePage(stargatePage);
}

// "Planet": name, hab value, report age, owner and source over the environment, now and at
// first.
void PlanetPanel::buildPlanetPage(QWidget* page) {
  auto* g = new QGridLayout(page);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(2);
  const char* heads[] = {"Planet:", "Hab Value:", "Report Age:", "Owner:", "Data From:"};
  const char* names[] = {"PlanetName", "HabValue", "ReportAge2", "Owner2", "DataProv"};
  for (int i = 0; i < 5; ++i) {
    g->addWidget(staticLabel(page, heads[i]), i, 0);
    // The value spans both columns that the Current and Original headings use further down, which
    // leaves room for longer texts.
    g->addWidget(value(page, names[i]), i, 1, 1, 2);
  }
  g->addWidget(staticLabel(page, "Current"), 5, 1);
  g->addWidget(staticLabel(page, "Original"), 5, 2);
  const char* env[] = {"Gravity:", "Temperature:", "Radiation:"};
  const char* now[] = {"Grav1", "Temp1", "Rad1"};
  const char* was[] = {"Grav2", "Temp2", "Rad2"};
  for (int i = 0; i < 3; ++i) {
    g->addWidget(staticLabel(page, env[i]), 6 + i, 0);
    g->addWidget(value(page, now[i]), 6 + i, 1);
    g->addWidget(value(page, was[i]), 6 + i, 2);
  }
  // The empty row 9 takes all spare height, so the filled rows 0 to 8 stay packed at the top.
  g->setRowStretch(9, 1);
}

// The page itself has no layout: the charts and the table are placed at fixed positions, and only
// the table arranges its cells in a grid.
void PlanetPanel::buildMineralsPage(QWidget* page) {
  buildMineralCharts(page);
  buildMineralTable(page);
}

// The two charts at the top of "Minerals", the chart-type button between them.
void PlanetPanel::buildMineralCharts(QWidget* page) {
  concentrationChart_ = new MineralChartView(page);
  concentrationChart_->setObjectName("Pie1");
  concentrationChart_->setGeometry(toPixels(30), toPixels(kChartTop), toPixels(kChartSide), toPixels(kChartSide));
  storedChart_ = new MineralChartView(page);
  storedChart_->setObjectName("Pie2");
  storedChart_->setGeometry(toPixels(3090), toPixels(kChartTop), toPixels(kChartSide), toPixels(kChartSide));
  auto* conc = staticLabel(page, "< Conc.");
  conc->setGeometry(toPixels(1400), toPixels(kChartTop + 180), toPixels(1650), toPixels(255));
  chartTypeButton_ = new QPushButton(raster::fromLatin1(interaction::kViewAsBarChart), page);
  chartTypeButton_->setObjectName("ChartType");
  // Stays disabled until setChartTypeEnabled(true).
  chartTypeButton_->setEnabled(false);
  QFont small = chartTypeButton_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  chartTypeButton_->setFont(small);
  chartTypeButton_->setGeometry(toPixels(1380), toPixels(kChartTop + 480), toPixels(1690), toPixels(400));
  auto* stored = staticLabel(page, "Stored >");
  stored->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  stored->setGeometry(toPixels(1400), toPixels(kChartTop + 930), toPixels(1650), toPixels(255));
  connect(chartTypeButton_, &QPushButton::clicked, this, [this] { toggleChartType(); });
}

// Under the charts: mining rate, concentration and stock of each mineral.
void PlanetPanel::buildMineralTable(QWidget* page) {
  auto* table = new QWidget(page);
  // The table starts below the charts at 60 + 1320 + 90 = 1470 twips, so moving or resizing the
  // charts moves it along.
  table->setGeometry(toPixels(60), toPixels(kChartTop + kChartSide + 90), toPixels(4320), toPixels(1300));
  auto* g = new QGridLayout(table);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(0);
  const char* columns[] = {"Mining:", "Conc.:", "Stored:"};
  for (int c = 0; c < 3; ++c) g->addWidget(staticLabel(table, columns[c]), 0, c + 1);
  const char* rows[] = {"Ironium:", "Boranium:", "Germanium:"};
  const char* names[3][3] = {
      {"IronMR", "IronMCT", "IronS"}, {"BoraMR", "BoraMCT", "BoraS"}, {"GermMR", "GermMCT", "GermS"}};
  for (int r = 0; r < 3; ++r) {
    g->addWidget(staticLabel(table, rows[r]), r + 1, 0);
    // Row 0 and column 0 hold the headings, hence the offsets of one: BoraS, at r = 1 and c = 2,
    // lands in grid row 2, column 3.
    for (int c = 0; c < 3; ++c) {
      QLabel* l = value(table, names[r][c]);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setFrameStyle(QFrame::Box | QFrame::Plain);
      g->addWidget(l, r + 1, c + 1);
    }
  }
}

// "Pop.": the planet's people and installations, its score large underneath.
void PlanetPanel::buildPopPage(QWidget* page) {
  auto* g = new QGridLayout(page);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(1);
  const char* heads[] = {"Report Age:", "Owner:",     "Popluation:", "Starbase:", "Defence:",
                         "Mines:",      "Factories:", "Resources:",  "SOI:"};
  const char* names[] = {"ReportAge", "Owner",     "Population", "Starbase", "Defence",
                         "Mines",     "Factories", "Resources",  "SOI"};
  for (int i = 0; i < 9; ++i) {
    g->addWidget(staticLabel(page, heads[i]), i, 0);
    g->addWidget(value(page, names[i]), i, 1);
  }
  g->addWidget(staticLabel(page, "Stars! Score:"), 9, 0);
  QLabel* score = value(page, "StarsScore");
  QFont big = score->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  score->setFont(big);
  score->setAlignment(Qt::AlignCenter);
  g->addWidget(score, 10, 0, 1, 2);
  // As on the planet page, an empty last row soaks up the spare height.
  g->setRowStretch(11, 1);
}

// "Stargate": the gate's type over the lists of safe and dangerous distances.
void PlanetPanel::buildStargatePage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(6, 4, 6, 4);
  v->addWidget(staticLabel(page, "Type of Stargate at this Planet:"));
  gateType_ = value(page, "SGType");
  // Set here because SGType is not in kFields; from now on only details that carry a stargate page
  // change it.
  gateType_->setText(interaction::kNoStargate);
  v->addWidget(gateType_);
  auto* lists = new QGridLayout;
  lists->addWidget(staticLabel(page, "Safe Distances"), 0, 0);
  lists->addWidget(staticLabel(page, "Danger Distances"), 0, 1);
  safeGates_ = new QListWidget(page);
  safeGates_->setObjectName("SSGList");
  dangerGates_ = new QListWidget(page);
  dangerGates_->setObjectName("DSGList");
  lists->addWidget(safeGates_, 1, 0);
  lists->addWidget(dangerGates_, 1, 1);
  // The stretch factor gives the two lists the height left over by the type lines above them.
  v->addLayout(lists, 1);
}

// Labels are looked up from the parent of the planet page, so the pages must sit under that common
// parent by the time this is called. findChild searches all levels below it, which also reaches
// the labels inside the mineral table.
void PlanetPanel::show(const PlanetDetails& d) {
  QWidget* root = planetPage_->parentWidget();
  for (const LabelField& f : kFields) {
    // A name without a matching label is passed over silently, so a mistyped name shows up only as
    // a label that never changes.
    if (auto* l = root->findChild<QLabel*>(f.name)) l->setText(raster::fromLatin1(d.*f.field));
  }
  concentrationChart_->setChart(d.concentration);
  storedChart_->setChart(d.stored);
  if (d.RHab) {
    for (int i = 0; i < 16; ++i) raceHabs_[i]->setText(raster::fromLatin1((*d.RHab)[i]));
  }
  if (d.stargate) {
    gateType_->setText(raster::fromLatin1(d.stargate->SGType));
    // Both lists are emptied first, or the distances of the planet shown before would stay above
    // the new ones.
    safeGates_->clear();
    dangerGates_->clear();
    for (const std::string& s : d.stargate->SSGList) safeGates_->addItem(raster::fromLatin1(s));
    for (const std::string& s : d.stargate->DSGList) dangerGates_->addItem(raster::fromLatin1(s));
  }
}

// Reuses show() with blank details, so the two cannot drift apart when labels are added.
void PlanetPanel::clear() {
  PlanetDetails blank;
  // These two must be present, though blank: show() leaves the race values and the stargate page
  // untouched when they are absent, and the old planet's texts would remain.
  blank.RHab.emplace();
  blank.stargate = interaction::StargatePage{interaction::kNoStargate, {}, {}};
  show(blank);
}

void PlanetPanel::setChartTypeEnabled(bool enabled) { chartTypeButton_->setEnabled(enabled); }

// The button's caption is the record of the mode and names the form a click would bring. Once the
// new caption offers the pie, the charts must therefore be showing bars. Both charts switch
// together, and the signal goes out only after that.
void PlanetPanel::toggleChartType() {
  const std::string next = interaction::nextChartCaption(chartTypeButton_->text().toLatin1().toStdString());
  chartTypeButton_->setText(raster::fromLatin1(next));
  const bool bars = next == interaction::kViewAsPieChart;
  concentrationChart_->setBarMode(bars);
  storedChart_->setBarMode(bars);
  Q_EMIT chartTypeToggled();
}

}  // namespace corvane::desktop
