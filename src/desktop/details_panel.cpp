/*
 * Builds the tab pages and passes each request to the part that draws it: PlanetPanel fills the
 * planet pages and the hab values, FleetsPage its own list, while the race names are set here. The
 * row last shown is kept so that refresh() can work the planet out again from changed tables.
 * clear() forgets that row, after which refresh() leaves the planet pages alone until showPlanet()
 * is called.
 */
#include "desktop/details_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabBar>

#include "desktop/drawing_tools.h"
#include "desktop/fleets_page.h"
#include "desktop/menu_items.h"
#include "desktop/planet_panel.h"
#include "interaction/planet_details.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

DetailsPanel::DetailsPanel(QWidget* parent) : QTabWidget(parent) {
  setObjectName("Detail");
  // Seven tabs share a panel 4515 twips wide: tight tabs keep them all in view.
  tabBar()->setStyleSheet("QTabBar::tab { padding: 3px 3px; }");
  // Indexed in title order, so the fixed indices below (3 for Hab, 5 for Stargate) change meaning
  // if a title is moved or inserted.
  std::array<QWidget*, 6> pages{};
  int n = 0;
  for (const char* title : {"Planet", "Minerals", "Pop.", "Hab", "CVL", "Stargate"}) {
    QWidget* page = nullptr;
    if (n == 4)
      page = drawingTools_ = new DrawingToolsPage(this);
    else
      page = new QWidget(this);
    addTab(page, title);
    pages[n++] = page;
  }
  QWidget* hab = pages[3];
  // The Hab page lists every race with the selected planet's value for it.
  auto* grid = new QGridLayout(hab);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < 16; ++i) {
    raceNames_[i] = new QLabel(hab);
    raceNames_[i]->setObjectName(indexed("RName", i));
    raceHabs_[i] = new QLabel(hab);
    raceHabs_[i]->setObjectName(indexed("RHab", i));
    raceHabs_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Eight races to a column pair: i = 10 gives row 2, column 2, with its value in column 3.
    const int row = i % 8, column = (i / 8) * 2;
    grid->addWidget(raceNames_[i], row, column);
    grid->addWidget(raceHabs_[i], row, column + 1);
  }
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 3);
  grid->setColumnStretch(3, 1);

  // The fleets come after the planet's pages.
  fleets_ = new FleetsPage(this);
  addTab(fleets_, "Fleets");

  // Comes after the loop above, as the panel is handed the hab labels created there.
  planetPanel_ = new PlanetPanel(pages[0], pages[1], pages[2], pages[5], raceHabs_, this);
  connect(planetPanel_, &PlanetPanel::chartTypeToggled, this, [this] { Q_EMIT chartTypeToggled(); });
  setCurrentIndex(0);
}

void DetailsPanel::showPlanet(const model::Game& game, int row) {
  planetPanel_->setChartTypeEnabled(true);
  shownRow_ = row;
  planetPanel_->show(interaction::showPlanetDetails(game, row));
}

void DetailsPanel::refresh(const model::Game& game) {
  fleets_->refresh(game);
  // A reload may leave fewer planets than the kept row; such a row is skipped, not looked up.
  if (shownRow_ > 0 && shownRow_ <= game.planetCount)
    planetPanel_->show(interaction::showPlanetDetails(game, shownRow_));
}

void DetailsPanel::showFleetsAt(const model::Game& game, int32_t x, int32_t y, bool toFront) {
  fleets_->showFleetsAt(game, x, y);
  if (toFront) setCurrentWidget(fleets_);
}

void DetailsPanel::clear() {
  shownRow_ = 0;
  planetPanel_->clear();
  fleets_->clear();
  for (int i = 0; i < 16; ++i) {
    raceNames_[i]->clear();
    raceHabs_[i]->clear();
  }
  // The chart button waits for the first selection of the next game; the chart mode stays.
  planetPanel_->setChartTypeEnabled(false);
}

void DetailsPanel::showRaceNames(const model::Game& game) {
  for (int r = 1; r <= model::kMaxPlayers; ++r) {
    const QString name = raster::fromLatin1(game.races.name(r));
    // Players count from 1, labels from 0. An unnamed race leaves its label as it was, so names
    // from an earlier game go only through clear().
    if (!name.isEmpty()) raceNames_[r - 1]->setText(name);
  }
}

}  // namespace corvane::desktop
