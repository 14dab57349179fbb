#include "desktop/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/file_writer.h"
#include "desktop/about_boxes.h"
#include "desktop/details_panel.h"
#include "desktop/drawing_tools.h"
#include "desktop/find_planet.h"
#include "desktop/history_charts.h"
#include "desktop/import_turns.h"
#include "desktop/key_preview.h"
#include "desktop/map_widget.h"
#include "desktop/menu_items.h"
#include "desktop/overlay_legend.h"
#include "desktop/panning.h"
#include "desktop/race_legend.h"
#include "desktop/recent_games.h"
#include "desktop/remembered.h"
#include "desktop/status_row.h"
#include "desktop/switch_bar.h"
#include "desktop/year_control.h"
#include "history/history.h"
#include "interaction/annotation_tools.h"
#include "interaction/fleet_details.h"
#include "interaction/hit_test.h"
#include "interaction/hover.h"
#include "interaction/map_export.h"
#include "load/history_measures.h"
#include "map/annotations.h"
#include "map/layer_table.h"
#include "map/map_context.h"
#include "map/redraw.h"
#include "model/colour_file.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/race_data_file.h"
#include "model/text_encoding.h"
#include "model/text_file.h"
#include "raster/image_bytes.h"
#include "raster/qt_text.h"
#include "views/changes_form.h"
#include "views/empire_stat_dialog.h"
#include "views/fleet_grid_form.h"
#include "views/grid_form.h"

namespace corvane::desktop {

using model::Game;
using model::shownText;

namespace {

// Paths are the system's UTF-8; the message boxes show the program's Latin-1 texts.
std::string shownText(const std::string& utf8) { return model::utf8ToLatin1(utf8).value_or(utf8); }

}  // namespace

std::string mainCaption(const Game& game) {
  // The map's file name: the path without the game's folder and the separator after it.
  std::string name = game.mapPath;
  const std::string& dir = game.gameDir;
  if (!dir.empty() && name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 &&
      (name[dir.size()] == '/' || name[dir.size()] == '\\')) {
    name = name.substr(dir.size() + 1);
  }
  std::string caption = std::string("Corvane for Stars!   Version ") + programVersion() + "  { " + name;
  if (game.gameYear >= 1) caption += "  Year: " + std::to_string(game.gameYear);
  return caption + " }";
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      map_(map::TerritoryCache::Use::Redraws, toPixels(designLayout().universe.width)),
      qtPrompter_(this),
      prompter_(&qtPrompter_) {
  setObjectName("Main");
  setWindowTitle(QString("Corvane for Stars!   Version ") + programVersion());
  auto* central = new QWidget(this);
  central->setObjectName("MainClient");
  setCentralWidget(central);

  universe_ = new MapWidget(central);
  QMenu* overlays = buildMenus();
  switchBar_ = new SwitchBar(map_.switches(), overlays, central);
  legend_ = new RaceLegend(central);
  details_ = new DetailsPanel(central);
  drawingTools_ = details_->drawingTools();
  statusRow_ = new StatusRow(central);
  // The year control stands on the toolbar's row, right of the race selector.
  yearControl_ = new YearControl(central);
  yearControl_->setGeometry(toPixels(10080), toPixels(90), toPixels(1950), toPixels(330));
  // The year the changes are shown since stands right of the changes button.
  changes_ = new ChangesOverlay(central);
  changes_->yearBox()->setGeometry(toPixels(13100), toPixels(90), toPixels(1000),
                                   changes_->yearBox()->sizeHint().height());
  // The overlay legend docks beside the map, hidden until asked for from the Overlays menu;
  // while it is docked the window lays itself out in the room left beside it.
  overlayLegend_ = new OverlayLegend(this);
  addDockWidget(Qt::RightDockWidgetArea, overlayLegend_);
  overlayLegend_->hide();
  overlays->addSeparator();
  overlays->addAction(overlayLegend_->menuAction());
  addAction(overlayLegend_->menuAction());
  followResize(central, [this] { followWindowSize(); });
  wireWidgets();

  resizeRedraw_ = new QTimer(this);
  resizeRedraw_->setSingleShot(true);
  resizeRedraw_->setInterval(0);
  connect(resizeRedraw_, &QTimer::timeout, this, [this] { redrawAtNewSize(); });

  layout_ = designLayout();
  applyLayout(layout_);
  universe_->setPicture(map_.canvas().image());
}

MainWindow::~MainWindow() = default;

void MainWindow::showAtStart() {
  // A window made as large as the free area would, restored, stand with its frame and title
  // bar beyond the screen's edges.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(normalWindowGeometry(screen->availableGeometry()));
  // The place the last run left, maximised or not; restoreGeometry moves a window left on a
  // screen that is gone (or beyond the edges of this one) onto a screen there is.
  if (const QByteArray kept = rememberedGeometry("MainWindow"); !kept.isEmpty() && restoreGeometry(kept))
    show();
  else
    showMaximized();
}

void MainWindow::setRecentGameHandler(std::function<void(const std::string&)> handler) {
  recentGames_->setHandler(std::move(handler));
}

void MainWindow::switchOnRememberedLayers() {
  if (!game_ || layersRemembered_) return;
  layersRemembered_ = true;
  bool any = false;
  for (const map::Switch id : rememberedLayers()) {
    const map::Switch other = map::layerEntry(id).excludes;
    // A layer the game cannot draw stays off, and of a pair drawn one way or the other the
    // first kept wins.
    if (!switchBar_->offers(id) || (other != map::kSwitchCount && map_.switches().on[other])) continue;
    map_.switches().on[id] = true;
    any = true;
  }
  if (any) redrawUniverse();
}

void MainWindow::rememberForNextRun() {
  rememberGeometry("MainWindow", *this);
  if (gridForm_) {
    rememberGeometry("PlanetGrid", *gridForm_);
    rememberGridLayout(gridForm_->columnLayout());
  }
  // A run that showed no game leaves the last one's layers for the next.
  if (game_) rememberLayers(map_.switches());
}

void MainWindow::wireWidgets() {
  connect(universe_, &MapWidget::mouseDown, this, [this](QPointF at) { universeMouseDown(at.x(), at.y()); });
  connect(universe_, &MapWidget::mouseMoved, this, [this](QPointF at) { universeMouseMove(at.x(), at.y()); });
  connect(universe_, &MapWidget::wheelTurned, this,
          [this](QPointF at, int notches) { zoomView(at.x(), at.y(), notches); });
  connect(universe_, &MapWidget::panDragged, this, [this](QPointF moved) { panMap(moved); });
  connect(universe_, &MapWidget::screenScaleChanged, this, [this] {
    if (game_ && canvasOffSize()) resizeRedraw_->start();
  });
  universe_->setPanCheck([this] { return canNavigate() && !map_.view().isFullWidth(*game_); });
  connect(switchBar_, &SwitchBar::buttonSwitched, this, [this] {
    universe_->setFocus();
    redrawUniverse();
  });
  connect(switchBar_, &SwitchBar::overlaySwitched, this, [this] { redrawUniverse(); });
  connect(legend_, &RaceLegend::swatchClicked, this, [this](int i) { editRaceColour(i); });
  connect(details_, &DetailsPanel::chartTypeToggled, this, [this] { universe_->setFocus(); });
  connect(drawingTools_, &DrawingToolsPage::colourChanged, this, [this] { showRubberBand(); });
  // The user may type into the list: what it holds is what the next save writes.
  connect(drawingTools_, &DrawingToolsPage::listEdited, this, [this](const std::string& list) {
    if (game_) game_->annotationList = list;
  });
  connect(drawingTools_, &DrawingToolsPage::saveClicked, this, [this] { saveCvl(); });
  connect(drawingTools_, &DrawingToolsPage::clearClicked, this, [this] { clearCvl(); });
  connect(yearControl_, &YearControl::yearChosen, this, [this](int year) { chooseYear(year); });
  // The year the combo box compares with is the changes window's too.
  connect(changes_, &ChangesOverlay::yearChosen, this, [this](int year) {
    nameComparedYear();
    setComparedYear(year);
    if (map_.switches().on[map::kChanges]) redrawUniverse();
  });
  connect(this, &MainWindow::historyChanged, this, [this] { readKeptYears(); });
  connect(this, &MainWindow::universeRedrawn, this, [this] { overlayLegend_->showSwitches(map_.switches()); });
  // Page Up and Page Down step through the years whichever control has the focus, but for
  // one that scrolls its own pages with them (the annotation list).
  yearBefore_ = new QAction("Year Before", this);
  yearBefore_->setObjectName("mnuYearBefore");
  yearBefore_->setShortcut(Qt::Key_PageUp);
  yearAfter_ = new QAction("Year After", this);
  yearAfter_->setObjectName("mnuYearAfter");
  yearAfter_->setShortcut(Qt::Key_PageDown);
  for (QAction* a : {yearBefore_, yearAfter_}) {
    a->setEnabled(false);
    addAction(a);
  }
  connect(yearBefore_, &QAction::triggered, this, [this] { stepYear(-1); });
  connect(yearAfter_, &QAction::triggered, this, [this] { stepYear(+1); });
  // The window sees every key press before the control that has the focus.
  connect(new KeyPreview(this), &KeyPreview::arrowKeyDown, this,
          [this](int key, int modifiers) { arrowKeyDown(key, modifiers); });
}

// File, Data, Tools and Help; the Overlays menu between Data and Tools is the switch bar's.
QMenu* MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = subMenu(bar, "mnuFile", "&File");
  // Loading is the desktop's load driver (setLoadDataHandler).
  loadDataItem_ = menuItem(file, "mnuMap", "Load Data", Qt::CTRL | Qt::Key_L);
  loadDataItem_->setEnabled(false);
  connect(loadDataItem_, &QAction::triggered, this, [this] {
    if (loadDataHandler_) loadDataHandler_();
  });
  recentGames_ = new RecentGames(file, this);
  // There is no map to save before a game is loaded.
  saveMapItem_ = menuItem(file, "mnuSave", "Save Map", Qt::CTRL | Qt::Key_S);
  saveMapItem_->setEnabled(false);
  connect(saveMapItem_, &QAction::triggered, this, [this] { saveMap(); });
  exportMapItem_ = menuItem(file, "mnuExportMap", "Export Map Picture...");
  exportMapItem_->setEnabled(false);
  connect(exportMapItem_, &QAction::triggered, this, [this] { exportMapPicture(); });
  exportAnimationItem_ = menuItem(file, "mnuExportAnimation", "Export Animation...");
  exportAnimationItem_->setEnabled(false);
  connect(exportAnimationItem_, &QAction::triggered, this, [this] { exportAnimation(); });
  // Past turns go into the history of the game shown.
  importItem_ = menuItem(file, "mnuImportTurns", "Import Past Turns...");
  importItem_->setEnabled(false);
  connect(importItem_, &QAction::triggered, this, [this] { importTurns(); });
  QAction* saveColours = menuItem(file, "mnuSaveRaceC", "Save Race Colours", Qt::CTRL | Qt::Key_R);
  connect(saveColours, &QAction::triggered, this, [this] { saveRaceColours(); });
  file->addSeparator();
  QAction* exit = menuItem(file, "mnuExit", "E&xit", Qt::CTRL | Qt::Key_Q);
  // Exit ends the program, whatever other windows are open, once the window agrees to close
  // (drawings not saved yet are asked about).
  connect(exit, &QAction::triggered, this, [this] {
    if (close()) QCoreApplication::quit();
  });

  dataMenu_ = subMenu(bar, "mnuData", "&Data");
  dataItems_ = new QActionGroup(this);
  dataItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  QAction* search =
      dataItems_->addAction(menuItem(dataMenu_, "mnuSearchPlanet", "&Search for Planet", Qt::CTRL | Qt::Key_F));
  connect(search, &QAction::triggered, this, [this] { searchPlanet(); });
  QAction* hide = dataItems_->addAction(menuItem(dataMenu_, "mnuHideSelect", "Hide Selector"));
  connect(hide, &QAction::triggered, this, [this] { hideSelector(); });
  dataMenu_->addSeparator();
  QAction* grid = dataItems_->addAction(menuItem(dataMenu_, "mnuGrid", "Planet &Grid", Qt::CTRL | Qt::Key_G));
  connect(grid, &QAction::triggered, this, [this] { openPlanetGrid(); });
  // Ctrl+L is Load Data's, so the fleets take it with Shift.
  QAction* fleetGrid =
      dataItems_->addAction(menuItem(dataMenu_, "mnuFleetGrid", "&Fleet Grid", Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  connect(fleetGrid, &QAction::triggered, this, [this] { openFleetGrid(); });
  QAction* stats =
      dataItems_->addAction(menuItem(dataMenu_, "mnuGrid2", "&Empire Statistics", Qt::CTRL | Qt::Key_E));
  connect(stats, &QAction::triggered, this, [this] { openEmpireStatistics(); });
  QAction* changes = dataItems_->addAction(menuItem(dataMenu_, "mnuChangeList", "&Changes", Qt::CTRL | Qt::Key_H));
  connect(changes, &QAction::triggered, this, [this] { openChanges(); });
  QAction* charts = dataItems_->addAction(menuItem(dataMenu_, "mnuHistoryCharts", "&History Charts"));
  connect(charts, &QAction::triggered, this, [this] { openHistoryCharts(); });
  // Nothing to look up before a game is loaded.
  setMenuEnabled(dataMenu_, dataItems_, false);

  viewMenu_ = subMenu(bar, "mnuView", "&View");
  viewItems_ = new QActionGroup(this);
  viewItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  QAction* zoomIn = viewItems_->addAction(menuItem(viewMenu_, "mnuZoomIn", "Zoom In"));
  zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(zoomIn, &QAction::triggered, this, [this] { zoomView(kViewCentre, kViewCentre, 1); });
  QAction* zoomOut =
      viewItems_->addAction(menuItem(viewMenu_, "mnuZoomOut", "Zoom Out", Qt::CTRL | Qt::Key_Minus));
  connect(zoomOut, &QAction::triggered, this, [this] { zoomView(kViewCentre, kViewCentre, -1); });
  QAction* whole = viewItems_->addAction(menuItem(viewMenu_, "mnuWholeMap", "Whole Map", Qt::CTRL | Qt::Key_0));
  connect(whole, &QAction::triggered, this, [this] { showWholeMap(); });
  setMenuEnabled(viewMenu_, viewItems_, false);

  QMenu* overlays = subMenu(bar, "mnuOver", "&Overlays");

  QMenu* tools = subMenu(bar, "mnuTools", "&Tools");
  optionsItem_ = menuItem(tools, "mnuOptions", "Options");
  optionsItem_->setEnabled(false);
  connect(optionsItem_, &QAction::triggered, this, [this] {
    if (optionsHandler_) optionsHandler_();
  });

  QMenu* help = subMenu(bar, "mnuHelp", "&Help");
  connect(menuItem(help, "mnuAbout", "&About"), &QAction::triggered, this, [this] { showAboutBox(this); });
  connect(menuItem(help, "mnuThanks", "&Thanks to..."), &QAction::triggered, this,
          [this] { showThanksBox(this); });
  return overlays;
}

void MainWindow::applyLayout(const MainLayout& l) {
  layout_ = l;
  place(universe_, l.universe);
  place(details_, l.detail);
  statusRow_->applyLayout(l);
  legend_->applyLayout(l);
  // The changes legend stands under the status row, as wide as the map, in two lines at most.
  place(changes_->legend(), {0, l.xyCoord.top + kStatusHeight + 15, l.universe.width, 2 * kStatusHeight});
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  followWindowSize();
}

void MainWindow::followWindowSize() {
  QSize outer = frameGeometry().size();
  // A docked legend takes its width from the window's.
  if (overlayLegend_ && !overlayLegend_->isHidden() && !overlayLegend_->isFloating())
    outer.rwidth() -= width() - centralWidget()->width();
  const auto twips = [](int pixels) { return static_cast<int>(pixels * kTwipsPerPixel); };
  if (auto l = layoutForSize(twips(outer.height()), twips(outer.width()))) applyLayout(*l);
  // The map is drawn again at its new size once the events of this resize are handled, so a
  // window dragged to a new size draws it once rather than at every step.
  if (game_ && canvasOffSize()) resizeRedraw_->start();
}

// ---- load ----------------------------------------------------------------------------------

void MainWindow::setLoadDataHandler(std::function<void()> handler) {
  loadDataHandler_ = std::move(handler);
  loadDataItem_->setEnabled(static_cast<bool>(loadDataHandler_));
}

void MainWindow::setOptionsHandler(std::function<void()> handler) {
  optionsHandler_ = std::move(handler);
  optionsItem_->setEnabled(static_cast<bool>(optionsHandler_));
}

void MainWindow::showProgress(int value, int maximum) { statusRow_->showProgress(value, maximum); }

void MainWindow::showGame(Game game) {
  game.habRule = habRule_;
  game.threatDistance = threatDistance_;
  // No dialog goes on working on the game that goes: whatever is still open on it (statistics,
  // Find Planet, the colour editor, the grid's own) is closed first.
  for (QDialog* dialog : findChildren<QDialog*>())
    if (dialog->isVisible()) dialog->reject();
  // The statistics go with the game they show, and are made afresh when next opened.
  if (statistics_) statistics_->deleteLater();
  statistics_ = nullptr;
  // The charts are of the last load's years: opened again, they show this one's.
  if (historyCharts_) historyCharts_->close();
  game_ = std::make_unique<Game>(std::move(game));
  const Game& g = *game_;
  recentGames_->add(g.mapPath);
  // The map shows the new game from here on (the territory picture of the last one goes).
  map_.show(g);
  ++loadCount_;
  // A zoom square left from the last game goes with it.
  zoomSquare_ = interaction::ZoomSquare{};
  universe_->setZoomSquare(zoomSquare_);
  switchBar_->withdraw();
  overlayLegend_->showSwitches(map_.switches());
  setMenuEnabled(dataMenu_, dataItems_, false);
  setMenuEnabled(viewMenu_, viewItems_, false);
  // The details of the last game's planet go with it, and so does what the status row and the
  // map's tooltip said of the pointer over it.
  details_->clear();
  statusRow_->clearPointer();
  universe_->setToolTip(QString());

  // A newly loaded game starts at the full view with nothing selected.
  map_.showFullView();
  fitCanvasToUniverse();
  map_.canvas().removeBackground();
  map_.canvas().clear();
  drawnSinceRedraw_.clear();
  setWindowTitle(raster::fromLatin1(mainCaption(g)));
  legend_->showRaces(g);
  details_->showRaceNames(g);

  switchBar_->offer(g);
  setMenuEnabled(dataMenu_, dataItems_, true);
  setMenuEnabled(viewMenu_, viewItems_, true);
  saveMapItem_->setEnabled(true);
  exportMapItem_->setEnabled(true);
  importItem_->setEnabled(true);
  positionSelector(0, 0);
  universe_->setPicture(map_.canvas().image());
  showAnnotationList();
  // A grid left open shows the new game; a closed one is built afresh when next opened.
  if (gridForm_ && gridForm_->isVisible()) {
    gridForm_->follow(g);
    gridGame_ = loadCount_;
  }
  if (fleetGridForm_ && fleetGridForm_->isVisible()) fleetGridForm_->follow(g);
  // The years of the new game's history are offered once it is known (readKeptYears).
  comparedGame_.reset();
  comparedYear_ = 0;
  changes_->forget();
  changes_->showLegend(false);
  showKeptYears({});
}

// ---- years of the history ------------------------------------------------------------------

void MainWindow::setYearHandler(std::function<void(int year)> handler) { yearHandler_ = std::move(handler); }

void MainWindow::showKeptYears(std::vector<int> years) {
  const bool changed = years != yearControl_->years();
  yearControl_->showYears(std::move(years), game_ ? game_->gameYear : 0);
  yearBefore_->setEnabled(yearControl_->isEnabled());
  yearAfter_->setEnabled(yearControl_->isEnabled());
  // A film needs two years at least.
  exportAnimationItem_->setEnabled(game_ && yearControl_->years().size() >= 2);
  // A changes window open before the years were known compares with them once they are.
  if (changed && changesForm_ && changesForm_->isVisible()) refreshChanges();
  changes_->offerYears(yearControl_->years(), game_ ? game_->gameYear : 0);
  nameComparedYear();
}

void MainWindow::setComparedYearLoader(YearLoader loader) { changes_->setLoader(std::move(loader)); }

void MainWindow::nameComparedYear() {
  const int year = changes_->comparedYear();
  if (auto* item = findChild<QAction*>(map::layerEntry(map::kChanges).menu.name))
    item->setText(changesItemCaption(year));
}

void MainWindow::readKeptYears() {
  std::vector<int> years;
  if (game_) {
    try {
      const history::History kept = history::History::openForReading(history::historyPath(game_->mapPath));
      for (const history::YearSummary& y : kept.years()) years.push_back(y.gameYear);
    } catch (const history::HistoryError&) {
      // No history yet, or one that cannot be read: no years to choose from. A load that
      // could not keep its year has said why.
    }
  }
  showKeptYears(std::move(years));
}

void MainWindow::stepYear(int step) {
  if (!yearControl_->isEnabled()) return;
  if (const int year = yearControl_->neighbour(step)) chooseYear(year);
}

void MainWindow::chooseYear(int year) {
  if (game_ && yearHandler_) yearHandler_(year);
  // The control marks the year on show: the one chosen, or the one that stayed.
  showKeptYears(yearControl_->years());
}

void MainWindow::showYear(Game game) {
  game.habRule = habRule_;
  game.threatDistance = threatDistance_;
  // The companion files are the game's as they stand, edits not yet saved among them.
  if (game_) {
    game.colours = game_->colours;
    game.annotationList = game_->annotationList;
    game.allied = game_->allied;
    model::carryRaceData(game_->races, game.races);
  }
  std::unique_ptr<Game> left = std::move(game_);
  game_ = std::make_unique<Game>(std::move(game));
  // A step on to the next year compares with the year just left: kept, not loaded again.
  if (left && changesForm_ && changesForm_->isVisible() && left->gameYear == comparedYear())
    comparedGame_ = std::move(left);
  const Game& g = *game_;
  // The view and the switches stay: the same universe seen the same way in another year.
  map_.show(g);
  ++loadCount_;
  setWindowTitle(raster::fromLatin1(mainCaption(g)));
  legend_->showRaces(g);
  details_->showRaceNames(g);
  switchBar_->follow(g);
  details_->refresh(g);
  // The layers on are drawn again from the year's tables with the answers they were given,
  // so a step asks nothing.
  redraw(true, false);
  if (gridForm_ && gridForm_->isVisible()) {
    // Another year of the same game: the grid keeps its columns and its sort as they were.
    const views::GridLayout kept = gridForm_->columnLayout();
    gridForm_->follow(g);
    gridForm_->applyColumnLayout(kept);
    gridGame_ = loadCount_;
  }
  if (fleetGridForm_ && fleetGridForm_->isVisible()) fleetGridForm_->follow(g);
  if (changesForm_ && changesForm_->isVisible()) refreshChanges();
  // The statistics show the year's figures and edit its race table.
  if (statistics_) statistics_->follow(*game_);
}

// ---- redraw --------------------------------------------------------------------------------

bool MainWindow::canvasOffSize() const {
  // As fitCanvasToUniverse sees it: a map of no width keeps the canvas it has. The canvas is
  // drawn at the screen's device pixels, so a move to a screen of another scale is a new size.
  const int pixels = universe_->width();
  return pixels >= 1 &&
         (pixels != map_.canvas().pixelSize() || universe_->devicePixelRatioF() != map_.canvas().scale());
}

void MainWindow::fitCanvasToUniverse() {
  if (!canvasOffSize()) return;
  map_.canvas().resize(universe_->width(), universe_->devicePixelRatioF());
  // The kept territory picture has the old size.
  map_.territory().drop();
}

namespace {

// The prompter a redraw asks through. A redraw keeps the answers the layers were given (the
// orbital radius asks for its distance whenever it is drawn), and the same picture drawn
// again at a new size is given them again rather than asking the player anew.
class RedrawPrompter : public toolkit::Prompter {
 public:
  RedrawPrompter(toolkit::Prompter& user, std::vector<std::string>& answers, bool again)
      : user_(user), answers_(answers), again_(again) {
    if (!again_) answers_.clear();
  }
  void message(const std::string& text, const std::string& title, toolkit::MessageIcon icon) override {
    user_.message(text, title, icon);
  }
  bool yesNo(const std::string& text, const std::string& title, toolkit::MessageIcon icon) override {
    return user_.yesNo(text, title, icon);
  }
  std::string input(const std::string& prompt, const std::string& title,
                    const std::string& defaultAnswer) override {
    if (again_ && next_ < answers_.size()) return answers_[next_++];
    std::string answer = user_.input(prompt, title, defaultAnswer);
    answers_.push_back(answer);
    next_ = answers_.size();
    return answer;
  }
  toolkit::SaveChoice saveDiscardCancel(const std::string& text, const std::string& title,
                                        toolkit::MessageIcon icon) override {
    return user_.saveDiscardCancel(text, title, icon);
  }

 private:
  toolkit::Prompter& user_;
  std::vector<std::string>& answers_;
  bool again_;
  size_t next_ = 0;
};

}  // namespace

void MainWindow::redrawUniverse() { redraw(false); }

void MainWindow::redrawAtNewSize() {
  // A redraw under way (one asking its orbital radius) fits the canvas when it is next asked.
  if (!game_ || redrawing_ || !canvasOffSize()) return;
  redraw(true);
}

void MainWindow::redraw(bool again, bool showsProgress, const map::ViewState* movedFrom) {
  if (!game_) return;
  // Arming the zoom keeps the picture as it is; anything else draws afresh at the map's size.
  const bool arming = map_.switches().on[map::kZoom] && !map_.view().zoomActive;
  if (arming && again) return;
  if (!arming) fitCanvasToUniverse();

  RedrawPrompter prompter(*prompter_, redrawAnswers_, again || movedFrom);
  map::RedrawRequest request{prompter, switchBar_->selectedRace()};
  // The bar repaints at each report: a step to another year, over within a frame or two,
  // shows none.
  if (showsProgress) request.progress = [this](int value, int maximum) { showProgress(value, maximum); };
  if (!again) {
    // A redraw the player asked for stops the drawing tools, starts them again in white and
    // takes the annotation list from the file the layer draws. The same picture at a new size
    // leaves the tools and the list as they are.
    request.stopDrawing = [this] { drawingTools_->selectTool(0); };
    request.resetDrawingColour = [this] { drawingTools_->selectColour(1); };
    // The same universe seen closer or moved keeps the list as the player has it: a wheel
    // step loses no drawing not saved yet.
    if (!movedFrom) request.annotationList = &game_->annotationList;
  }
  if (map_.switches().on[map::kChanges]) request.compared = changes_->compared(*game_, loadCount_);
  redrawing_ = true;
  map_.redraw(request);
  redrawing_ = false;
  changes_->showLegend(map_.switches().on[map::kChanges] && request.compared);
  if (again) {
    // What the tools drew since the last redraw lay over every layer: it does so again.
    for (const map::AnnotationShape& shape : drawnSinceRedraw_) map::paintAnnotation(map_.canvas(), shape);
  } else if (movedFrom) {
    // And so it does in the view moved to, where its universe points now are.
    for (map::AnnotationShape& shape : drawnSinceRedraw_) {
      shape = shapeInView(shape, *movedFrom, map_.view());
      map::paintAnnotation(map_.canvas(), shape);
    }
  } else if (!arming) {
    drawnSinceRedraw_.clear();
  }
  showAnnotationList();
  if (zoomSquare_.visible && map_.view().zoomState != map::ZoomState::Dragging) {
    // Zoom mode switched off from its menu item while a square was being dragged.
    zoomSquare_ = interaction::ZoomSquare{};
    universe_->setZoomSquare(zoomSquare_);
    switchBar_->enableButtons(game_->withBorders());
  }

  positionSelector(map_.view().selectedX, map_.view().selectedY);
  switchBar_->showSwitches();
  universe_->setPicture(map_.canvas().image());
  if (!again) ++redrawCount_;
  Q_EMIT universeRedrawn();
  // The window changed size while the redraw waited for an answer.
  if (!arming && canvasOffSize()) resizeRedraw_->start();
}

void MainWindow::refreshUniverse() { universe_->setPicture(map_.canvas().image()); }

void MainWindow::positionSelector(int x, int y) {
  universe_->setSelector(map::positionSelector(map_.view(), x, y));
}

void MainWindow::hideSelector() {
  map_.view().selectedX = 0;
  map_.view().selectedY = 0;
  positionSelector(0, 0);
}

void MainWindow::arrowKeyDown(int key, int modifiers) {
  if (!game_) return;
  if (panView(map_.view(), *game_, key, modifiers) != PanResult::Arrow) return;
  redrawUniverse();
  positionSelector(map_.view().selectedX, map_.view().selectedY);
}

bool MainWindow::canNavigate() const {
  // Not while a zoom square is being picked, nor from within a redraw asking its question.
  return game_ && !redrawing_ && map_.view().zoomState != map::ZoomState::Dragging;
}

void MainWindow::zoomView(double cx, double cy, int notches) {
  if (!canNavigate()) return;
  showViewChange(navigation_.zoom(map_.view(), *game_, cx, cy, notches));
}

void MainWindow::panMap(QPointF pixels) {
  const double perUnit = universe_->pixelsPerUnit();
  if (!canNavigate() || perUnit <= 0) return;
  showViewChange(navigation_.pan(map_.view(), *game_, pixels.x() / perUnit, pixels.y() / perUnit));
}

void MainWindow::showWholeMap() {
  // As the zoom button switched off: also the way out of a zoom square being picked.
  if (!game_ || redrawing_ || !map_.switches().on[map::kZoom]) return;
  showViewChange({ViewChange::Kind::WholeMap, {}});
}

void MainWindow::showViewChange(const ViewChange& change) {
  const map::ViewState before = map_.view();
  if (!ViewNavigation::apply(map_, change)) return;
  // A step of the wheel is over within a frame or two: the progress bar would only slow it.
  redraw(false, false, &before);
}

// ---- map click ---------------------------------------------------------------------------

void MainWindow::universeMouseDown(double x, double y) {
  // Before a load there is nothing to select and no list to draw into.
  if (!game_) return;
  interaction::AnnotationTool& tool = drawingTools_->tool();
  if (tool.tool() != interaction::Tool::Stop) {
    const map::AnnotationShape shape = tool.click(x, y, map_.view(), *game_, *prompter_);
    if (shape.kind != map::AnnotationShape::Kind::None) {
      map::paintAnnotation(map_.canvas(), shape);
      drawnSinceRedraw_.push_back(shape);
      refreshUniverse();
      showAnnotationList();
    }
    showRubberBand();
    return;
  }
  if (map_.view().zoomState == map::ZoomState::Idle) {
    selectPlanetAt(x, y);
  } else {
    zoomClick(x, y);
  }
}

void MainWindow::universeMouseMove(double x, double y) {
  interaction::AnnotationTool& tool = drawingTools_->tool();
  if (tool.rubberBand().visible) {
    tool.move(x, y);
    showRubberBand();
  }
  if (!game_) {
    // Nothing loaded: the coordinates at a scale of 1 over an empty game.
    static const Game kNoGame;
    map::ViewState none = map_.view();
    statusRow_->showCoordinates(raster::fromLatin1(interaction::hoverReadout(kNoGame, none, x, y).coords));
    return;
  }
  interaction::HoverReadout readout = interaction::hoverReadout(*game_, map_.view(), x, y);
  if (readout.planet) interaction::addFleets(readout, *game_, fleetsPointedAt(x, y, readout.row));
  if (interaction::zoomDrag(map_.view(), zoomSquare_, x)) universe_->setZoomSquare(zoomSquare_);
  if (readout.planet) statusRow_->showPlanet(raster::fromLatin1(*readout.planet));
  if (readout.tooltip) universe_->setToolTip(raster::fromLatin1(*readout.tooltip));
  statusRow_->showCoordinates(raster::fromLatin1(readout.coords));
}

void MainWindow::selectPlanetAt(double x, double y) {
  // The marker goes first; it comes back only on a hit, and a miss leaves the panel as it was.
  hideSelector();
  const interaction::ClickSelection hit = interaction::clickSelection(*game_, map_.view(), x, y);
  if (hit.row < 1) {
    // Fleets in deep space: the marker on them and their page in front.
    const std::vector<size_t> fleets = fleetsPointedAt(x, y, 0);
    if (fleets.empty()) return;
    const model::Fleet& f = game_->fleets[fleets.front()];
    map_.view().selectedX = model::toInt16(f.x - 1000);
    map_.view().selectedY = model::toInt16(game_->geometry.maxCoord - f.y);
    positionSelector(map_.view().selectedX, map_.view().selectedY);
    details_->showFleetsAt(*game_, f.x, f.y, true);
    return;
  }
  map_.view().selectedX = hit.selectedX;
  map_.view().selectedY = hit.selectedY;
  positionSelector(map_.view().selectedX, map_.view().selectedY);
  details_->showPlanet(*game_, hit.row);
  // The fleets orbiting the planet stand at its position; its page stays where the player has it.
  details_->showFleetsAt(*game_, hit.selectedX + 1000, game_->geometry.maxCoord - hit.selectedY, false);
}

std::vector<size_t> MainWindow::fleetsPointedAt(double x, double y, int planetRow) const {
  return interaction::fleetsPointedAt(*game_, map_.view(), x, y,
                                      interaction::fleetHitTolerance(map_.canvas().pixelSize()), planetRow);
}

void MainWindow::showPlanetRow(int row) {
  if (!game_ || row < 1 || row > game_->planets.rowCount()) return;
  // As a click on the planet selects it: the marker on it and its details.
  map_.view().selectedX = model::toInt16(game_->planets.num(row, model::Col::PosX));
  map_.view().selectedY = model::toInt16(game_->planets.num(row, model::Col::PosY));
  positionSelector(map_.view().selectedX, map_.view().selectedY);
  details_->showPlanet(*game_, row);
}

void MainWindow::zoomClick(double x, double y) {
  const interaction::ZoomClickResult r =
      interaction::zoomClick(map_.view(), zoomSquare_, x, y, game_->withBorders());
  switch (r.action) {
    case interaction::ZoomClick::None:
    case interaction::ZoomClick::Ignored: return;
    case interaction::ZoomClick::Started:
      // No switch may change under the square being picked.
      switchBar_->disableButtons();
      universe_->setZoomSquare(zoomSquare_);
      return;
    case interaction::ZoomClick::Zoomed:
      universe_->setZoomSquare(zoomSquare_);
      switchBar_->enableButtons(!r.keepBordersDisabled);
      redrawUniverse();
      positionSelector(map_.view().selectedX, map_.view().selectedY);
      return;
  }
}

// ---- drawing tools -------------------------------------------------------------------------

const interaction::AnnotationTool& MainWindow::annotationTool() const { return drawingTools_->tool(); }

void MainWindow::showRubberBand() {
  const interaction::RubberBand& band = drawingTools_->tool().rubberBand();
  universe_->setDrawLineColour(QColor(band.colour.red, band.colour.green, band.colour.blue));
  if (band.visible)
    universe_->setDrawLine(QLineF(band.x1, band.y1, band.x2, band.y2));
  else
    universe_->setDrawLine(std::nullopt);
}

void MainWindow::showAnnotationList() { drawingTools_->showList(game_ ? game_->annotationList : std::string()); }

void MainWindow::saveCvl() {
  if (!game_) return;
  writeAnnotations(true);
}

bool MainWindow::writeAnnotations(bool tellWhere) {
  game_->annotationList = drawingTools_->list();
  return interaction::saveAnnotations(*game_, *prompter_, tellWhere);
}

bool MainWindow::settleUnsavedDrawings(interaction::Leaving leaving) {
  if (!game_ || !interaction::annotationsUnsaved(*game_)) return true;
  const std::string question = interaction::unsavedAnnotationsQuestion(*game_, leaving);
  switch (prompter_->saveDiscardCancel(shownText(question), "Save CVL", toolkit::MessageIcon::Warning)) {
    case toolkit::SaveChoice::Save: return writeAnnotations(false);
    case toolkit::SaveChoice::Discard: return true;
    case toolkit::SaveChoice::Cancel: return false;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!settleUnsavedDrawings(interaction::Leaving::Exit)) {
    event->ignore();
    return;
  }
  rememberForNextRun();
  QMainWindow::closeEvent(event);
}

void MainWindow::clearCvl() {
  if (!game_) return;
  interaction::clearAnnotations(*game_, map_.switches());
  showAnnotationList();
  redrawUniverse();
}

// ---- planet search and map picture -------------------------------------------------------

void MainWindow::searchPlanet() {
  if (!game_) return;
  if (!findPlanet_) findPlanet_ = new FindPlanetDialog(this);
  // The list is built for the game in force, so it never names rows of an earlier one.
  if (findPlanet_->needsReload() || findPlanetLoad_ != loadCount_) {
    findPlanet_->setItems(interaction::planetListItems(*game_));
    findPlanetLoad_ = loadCount_;
  }
  const bool goTo = findPlanet_->exec() == QDialog::Accepted;
  showFoundDetails_ = findPlanet_->showDetails();
  if (goTo) {
    const std::optional<std::string> notFound =
        interaction::gotoPlanet(*game_, map_.view(), findPlanet_->typedText(), findPlanet_->chosenIndex());
    if (notFound) prompter_->message(*notFound, "", toolkit::MessageIcon::None);
  }
  positionSelector(map_.view().selectedX, map_.view().selectedY);
  if (const auto at = interaction::foundDetailsClick(map_.view(), showFoundDetails_))
    universeMouseDown(at->x, at->y);
}

// ---- table views --------------------------------------------------------------------------

void MainWindow::openPlanetGrid() {
  if (!game_) return;
  // One grid window for the whole run; every opening rebuilds it from the tables as they are.
  // Its first opening in a run takes up the columns and the place the last run left it with.
  if (!gridForm_) {
    gridForm_ = new views::GridForm(this);
    const std::optional<views::GridLayout> layout = rememberedGridLayout();
    gridForm_->rebuild(*game_, layout ? &*layout : nullptr, rememberedGeometry("PlanetGrid"));
  } else {
    gridForm_->rebuild(*game_);
  }
  gridGame_ = loadCount_;
}

void MainWindow::openFleetGrid() {
  if (!game_) return;
  if (!fleetGridForm_) fleetGridForm_ = new views::FleetGridForm(this);
  fleetGridForm_->rebuild(*game_);
}

void MainWindow::openChanges() {
  if (!game_) return;
  if (!changesForm_) {
    changesForm_ = new views::ChangesForm(this);
    connect(changesForm_, &views::ChangesForm::planetChosen, this, [this](int row) { showPlanetRow(row); });
  }
  refreshChanges();
  changesForm_->show();
  changesForm_->raise();
  changesForm_->activateWindow();
}

void MainWindow::setComparedYear(int year) {
  comparedYear_ = year;
  if (changesForm_ && changesForm_->isVisible()) refreshChanges();
}

int MainWindow::comparedYear() const {
  if (!game_) return 0;
  const std::vector<int>& years = yearControl_->years();
  const int shown = game_->gameYear;
  if (comparedYear_ > 0 && comparedYear_ < shown &&
      std::find(years.begin(), years.end(), comparedYear_) != years.end())
    return comparedYear_;
  int before = 0;
  for (int y : years)
    if (y < shown) before = y;
  return before;
}

void MainWindow::refreshChanges() {
  if (!game_ || !changesForm_) return;
  const Game& b = *game_;
  const int a = comparedYear();
  if (a == 0) {
    changesForm_->showNothing(
        b.mapPath, b.gameYear,
        "The history keeps no year before " + std::to_string(b.gameYear) + " to compare with");
    return;
  }
  if (!comparedGame_ || comparedGame_->gameYear != a || comparedGame_->mapPath != b.mapPath) {
    comparedGame_.reset();
    std::string fault;
    try {
      if (!keptYearLoader_) throw model::LoadError(b.mapPath, 0, "no history to load the year from");
      comparedGame_ = std::make_unique<Game>(keptYearLoader_(a));
    } catch (const model::LoadError& e) {
      fault = e.file() + (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ": " + e.fault();
    } catch (const history::HistoryError& e) {
      fault = e.file() + ": " + e.fault();
    }
    if (!comparedGame_) {
      changesForm_->showNothing(b.mapPath, b.gameYear,
                                "The year " + std::to_string(a) + " could not be loaded. " + shownText(fault));
      return;
    }
  }
  changesForm_->showChanges(*comparedGame_, b);
}

void MainWindow::openEmpireStatistics() {
  if (!game_) return;
  // The dialog reads and edits the game shown: a load closes it, a year step hands it the
  // year's game, so it never works on a game that is gone.
  if (!statistics_) {
    statistics_ = new views::EmpireStatDialog(*game_, *prompter_, this);
    // New ranges or immunities change the estimated hab of every planet.
    connect(statistics_, &views::EmpireStatDialog::habInputsEdited, this, [this] {
      if (game_) showHabChange();
    });
    // An ally's fleets are no threat, a former ally's may be.
    connect(statistics_, &views::EmpireStatDialog::alliedChanged, this, [this] {
      // "Fleet appeared near" counts foreign fleets only.
      changes_->recount();
      redrawIfOn({"threats", "changes"});
    });
    // Closed by its button or Escape: the next opening starts afresh.
    connect(statistics_, &QDialog::finished, statistics_, &QObject::deleteLater);
    statistics_->start();
  }
  statistics_->show();
  statistics_->raise();
  statistics_->activateWindow();
}

void MainWindow::openHistoryCharts() {
  if (!game_) return;
  load::HistoryMeasures measures;
  try {
    history::History kept = load::historyForMeasures(game_->mapPath);
    std::unique_ptr<QProgressDialog> progress;
    measures = load::historyMeasures(game_->mapPath, kept, [&](int done, int total) {
      // Only measures to compute take time: kept ones open at once, without a dialog.
      if (total == 0) return true;
      if (!progress) {
        progress =
            std::make_unique<QProgressDialog>("Computing the measures of the years...", "Cancel", 0, total, this);
        progress->setObjectName("ChartsProgress");
        progress->setWindowTitle("History Charts");
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->show();
      }
      progress->setValue(done);
      QCoreApplication::processEvents();
      return !progress->wasCanceled();
    });
  } catch (const history::HistoryError& e) {
    prompter_->message("The history charts cannot be shown.\n\n" + e.file() + ":\n" + e.fault(), "History Charts",
                       toolkit::MessageIcon::Warning);
    return;
  }
  if (measures.cancelled) return;
  if (!historyCharts_) {
    historyCharts_ = new HistoryChartsWindow(this);
    historyCharts_->setWindowFlag(Qt::Window);
    connect(historyCharts_, &HistoryChartsWindow::yearChosen, this, [this](int year) { chooseYear(year); });
  }
  historyCharts_->setPrompter(prompter_);
  historyCharts_->setFileNameAsker(askFileName_);
  std::string base = game_->mapPath;
  if (const size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > base.find_last_of('/'))
    base.erase(dot);
  historyCharts_->showMeasures(std::move(measures.years), game_->colours, base);
  historyCharts_->show();
  historyCharts_->raise();
  if (!measures.faults.empty()) {
    std::string text = "Not every year could be measured:";
    for (const std::string& f : measures.faults) text += "\n" + f;
    prompter_->message(model::utf8ToLatin1(text).value_or(text), "History Charts", toolkit::MessageIcon::Warning);
  }
}

void MainWindow::setHabRule(model::HabRule rule) {
  if (rule == habRule_) return;
  habRule_ = rule;
  if (!game_) return;
  game_->habRule = rule;
  showHabChange();
}

void MainWindow::setThreatDistance(int ly) {
  if (ly == threatDistance_) return;
  threatDistance_ = ly;
  if (!game_) return;
  game_->threatDistance = ly;
  // "Fleet appeared near" is told within the threat distance.
  changes_->recount();
  redrawIfOn({"threats", "changes"});
}

void MainWindow::redrawIfOn(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (const map::LayerEntry* layer = map::layerNamed(name); layer && map_.switches().on[layer->id]) {
      redrawUniverse();
      return;
    }
}

void MainWindow::showHabChange() {
  // What is on show is brought up to date at once rather than at the next click or redraw.
  details_->refresh(*game_);
  if (map_.switches().on[map::kEstimatedHab]) redrawUniverse();
  // The grid keeps its order and widths; only its hab columns follow.
  if (gridForm_ && gridGame_ == loadCount_) gridForm_->refreshHabValues(*game_);
}

void MainWindow::saveMap() {
  const std::string path = game_ ? interaction::mapPicturePath(game_->mapPath, game_->gameYear) : std::string();
  if (path.empty()) {
    prompter_->message(std::string(interaction::kNoMapToSave), "Save Map", toolkit::MessageIcon::Information);
    return;
  }
  // The player is told where the picture is once it is there, and only then.
  if (writeMapPicture(path, "BMP", "Save Map"))
    prompter_->message(shownText(interaction::mapSavedMessage(path)), "", toolkit::MessageIcon::None);
}

void MainWindow::importTurns() {
  if (!game_) return;
  const std::string folder = std::filesystem::path(game_->mapPath).parent_path().string();
  const std::vector<std::string> folders = askFolders_(this, {"Import Past Turns", folder});
  if (folders.empty()) return;
  if (importPastTurns(this, game_->mapPath, folders, *prompter_) > 0) Q_EMIT historyChanged();
}

void MainWindow::exportMapPicture() {
  if (!game_) {
    prompter_->message(std::string(interaction::kNoMapToSave), "Export Map Picture",
                       toolkit::MessageIcon::Information);
    return;
  }
  const auto answer = askFileName_(
      this, {"Export Map Picture", interaction::exportPictureSuggestion(game_->mapPath, game_->gameYear),
             interaction::exportPictureFilters()});
  if (!answer) return;
  const std::string path = interaction::exportPicturePath(answer->path, answer->filter);
  writeMapPicture(path, interaction::pictureFormat(path), "Export Map Picture");
}

bool MainWindow::writeMapPicture(const std::string& path, const char* format, const std::string& title) {
  // The persistent picture of the canvas at its on-screen size.
  try {
    const std::optional<std::string> bytes = raster::imageBytes(map_.canvas().image(), format);
    if (!bytes) throw base::WriteError("Cannot encode " + path);
    base::replaceFile(path, *bytes);
  } catch (const std::exception& e) {
    // The error names the file and the system's reason (read-only, no such folder, disk full).
    prompter_->message(shownText(interaction::mapNotSavedMessage(e.what())), title, toolkit::MessageIcon::Warning);
    return false;
  }
  return true;
}

// ---- race colours --------------------------------------------------------------------------

void MainWindow::editRaceColour(int legendIndex) {
  if (!game_) return;
  legend_->editColour(legendIndex, game_->colours);
  // OK or not, the territory is drawn again in the colours now in force.
  map_.territory().drop();
  redrawUniverse();
  // The statistics open beside the map draw their territory picture in the colour too.
  if (statistics_) statistics_->follow(*game_);
}

void MainWindow::saveRaceColours() {
  // Before a load there is no game and no colour file to write.
  if (!game_) return;
  try {
    corvane::model::saveRaceColours(*game_);
  } catch (const base::WriteError& e) {
    prompter_->message("The race colours could not be saved: " + std::string(e.what()), "Save Race Colours",
                       toolkit::MessageIcon::Critical);
    return;
  }
  prompter_->message("Current Colour settings saved", "", toolkit::MessageIcon::None);
}

}  // namespace corvane::desktop
