#include "desktop/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "interaction/hit_test.h"
#include "interaction/hover.h"
#include "interaction/map_export.h"
#include "interaction/planet_details.h"
#include "map/annotations.h"
#include "map/map_context.h"
#include "map/redraw.h"
#include "desktop/about_boxes.h"
#include "desktop/find_planet.h"
#include "desktop/map_widget.h"
#include "desktop/panning.h"
#include "desktop/planet_panel.h"
#include "desktop/race_colour_dialog.h"
#include "desktop/race_legend.h"
#include "desktop/toolbar_icons.h"
#include "model/colour_file.h"
#include "model/text_io.h"
#include "toolkit/qt_text.h"
#include "views/empire_stat_dialog.h"
#include "views/grid_form.h"

namespace corvane::desktop {

namespace {

QString indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

void place(QWidget* w, const TwipsRect& r) {
  w->setGeometry(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

struct ButtonText {
  const char* tooltip;
  const char* caption;  // buttons 10 and 11 show a caption, the others a picture
};
constexpr ButtonText kButtons[12] = {
    {"Clear Map", nullptr},
    {"Zoom In (Keeps existing Overlays)", nullptr},
    {"Show Universe", nullptr},
    {"Show Safe Stargate Travel", nullptr},
    {"Show Borders/Territories", nullptr},
    {"Show Hab values for your Race", nullptr},
    {"Show Planets Owned", nullptr},
    {"Show Current Scanned Planets", nullptr},
    {"Show Difficulty of Attack", nullptr},
    {"Show Growth", nullptr},
    {"Display CVL", "CVL"},
    {nullptr, "Show Est Hab >"},
};

struct MenuText {
  const char* caption;
  QKeyCombination key;  // Qt::Key_unknown: no shortcut
};
constexpr QKeyCombination kNoKey{Qt::Key_unknown};
// The mirror items of buttons 2..11 in the "Toolbar Views" submenu.
const MenuText kToolbarViews[12] = {
    {"", kNoKey},
    {"", kNoKey},
    {"Planets", Qt::CTRL | Qt::Key_F1},
    {"Safe Startgate Distances", Qt::CTRL | Qt::Key_F2},
    {"Influence Borders", Qt::CTRL | Qt::Key_F3},
    {"Current Hab Values", Qt::CTRL | Qt::Key_F4},
    {"Owned Planets", Qt::CTRL | Qt::Key_F5},
    {"Current Scanned and Scan Ranges", Qt::CTRL | Qt::Key_F6},
    {"Difficulty of Attack", Qt::CTRL | Qt::Key_F7},
    {"Growth for your Race", Qt::CTRL | Qt::Key_F8},
    {"CVL Drawing", Qt::CTRL | Qt::Key_F9},
    {"Estimate Hab Values", kNoKey},
};

struct OtherViewText {
  const char* name;
  const char* caption;
  QKeyCombination key;
  bool map::MapSwitches::*flag;
};
const OtherViewText kOtherViews[] = {
    {"mnuIron", "Ironium Concentration", Qt::SHIFT | Qt::Key_F2, &map::MapSwitches::iron},
    {"mnuBora", "Boranium Concentration", Qt::SHIFT | Qt::Key_F3, &map::MapSwitches::bora},
    {"mnuGerm", "Germanium Concentration", Qt::SHIFT | Qt::Key_F4, &map::MapSwitches::germ},
    {"MnuAvgMC", "Average Mineral MC", kNoKey, &map::MapSwitches::avgMC},
    {"mnuAge", "Report Age", Qt::SHIFT | Qt::Key_F5, &map::MapSwitches::age},
    {"mnuTerra", "Value after Terraforming", Qt::SHIFT | Qt::Key_F6, &map::MapSwitches::terra},
    {"mnuTerrEdge", "Territory Edges", Qt::SHIFT | Qt::Key_F7, &map::MapSwitches::territoryEdges},
    {"mnuGPR", "Empire Expansion", Qt::SHIFT | Qt::Key_F9, &map::MapSwitches::expansion},
    {"mnuOrbRad", "Orbital Radius", kNoKey, &map::MapSwitches::orbitalRadius},
    {"mnuStarGate", "Complete Stargate Network", Qt::SHIFT | Qt::Key_F11, &map::MapSwitches::completeStargates},
    {"mnuStarGate2", "Low Risk Stargate Network", Qt::SHIFT | Qt::Key_F12, &map::MapSwitches::lowRiskStargates},
};

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, QKeyCombination key = kNoKey,
                  bool checkable = false) {
  auto* a = new QAction(caption, menu);
  a->setObjectName(name);
  if (key != kNoKey) a->setShortcut(QKeySequence(key));
  a->setCheckable(checkable);
  menu->addAction(a);
  return a;
}

QMenu* subMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* m = bar->addMenu(caption);
  m->setObjectName(name);
  return m;
}

// The modifier mask of the keyboard: Shift 1, Ctrl 2, Alt 4.
int modifierMask(Qt::KeyboardModifiers m) {
  int mask = 0;
  if (m & Qt::ShiftModifier) mask |= kShift;
  if (m & Qt::ControlModifier) mask |= kCtrl;
  if (m & Qt::AltModifier) mask |= kAlt;
  return mask;
}

int arrowKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
  }
}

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
      canvas_(toPixels(designLayout().universe.width)),
      qtPrompter_(this),
      prompter_(&qtPrompter_),
      random_(std::random_device{}()) {
  setObjectName("Main");
  setWindowTitle(QString("Corvane for Stars!   Version ") + programVersion());
  auto* central = new QWidget(this);
  central->setObjectName("MainClient");
  setCentralWidget(central);

  universe_ = new MapWidget(central);
  connect(universe_, &MapWidget::mouseDown, this, [this](QPointF at) { universeMouseDown(at.x(), at.y()); });
  connect(universe_, &MapWidget::mouseMoved, this, [this](QPointF at) { universeMouseMove(at.x(), at.y()); });
  buildToolbar(central);
  buildLegend(central);
  buildDetail(central);
  buildStatusRow(central);
  buildMenus();

  layout_ = designLayout();
  applyLayout(layout_);
  universe_->setPicture(canvas_.image());

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(250);
  connect(timer1_, &QTimer::timeout, this, [this] { blinkSelector(); });
  timer1_->start();

  // The window sees every key press before the control that has the focus.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  if (qApp) qApp->removeEventFilter(this);
}

void MainWindow::buildToolbar(QWidget* central) {
  for (int i = 0; i < 12; ++i) {
    auto* b = new QToolButton(central);
    b->setObjectName(indexed("OvButt", i));
    b->setCheckable(true);
    b->setEnabled(false);
    if (kButtons[i].tooltip) b->setToolTip(kButtons[i].tooltip);
    if (kButtons[i].caption) {
      b->setText(kButtons[i].caption);
    } else {
      const int pixels = toPixels(550) - 8;
      b->setIcon(toolbarIcon(i, pixels));
      b->setIconSize(QSize(pixels, pixels));
    }
    const double left = i < 10 ? 550.0 * i : (i == 10 ? 5565 : 6180);
    const double width = i == 11 ? 1875 : 550;
    place(b, {left, 0, width, 550});
    connect(b, &QToolButton::clicked, this, [this, i] { ovButtClicked(i); });
    ovButt_[i] = b;
  }

  combo1_ = new QComboBox(central);
  combo1_->setObjectName("Combo1");
  combo1_->setToolTip("Select a Race, then click Show Boundary");
  combo1_->setEnabled(false);
  combo1_->setGeometry(toPixels(8160), toPixels(90), toPixels(1770), combo1_->sizeHint().height());
  connect(combo1_, &QComboBox::currentIndexChanged, this, [this] { raceChosen(); });
}

void MainWindow::buildLegend(QWidget* central) {
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 16; ++i) {
    auto* name = new QLabel(central);
    name->setObjectName(indexed("Race", i));
    name->setFont(bold);
    race_[i] = name;

    auto* swatch = new SwatchBox(toPixels(kSwatchWidth), toPixels(kSwatchHeight), central);
    swatch->setObjectName(indexed("RaceC", i));
    swatch->setToolTip("Click to Change Colour");
    swatch->hide();
    connect(swatch, &SwatchBox::clicked, this, [this, i] { editRaceColour(i); });
    raceC_[i] = swatch;
  }
}

void MainWindow::buildDetail(QWidget* central) {
  detail_ = new QTabWidget(central);
  detail_->setObjectName("Detail");
  // Six tabs share a panel 4515 twips wide: tight tabs keep them all in view.
  detail_->tabBar()->setStyleSheet("QTabBar::tab { padding: 3px 6px; }");
  std::array<QWidget*, 6> pages{};
  int n = 0;
  for (const char* title : {"Planet", "Minerals", "Pop.", "Hab", "CVL", "Stargate"}) {
    auto* page = new QWidget(detail_);
    detail_->addTab(page, title);
    pages[n++] = page;
  }
  QWidget* hab = pages[3];
  // The Hab page lists every race with the selected planet's value for it.
  auto* grid = new QGridLayout(hab);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < 16; ++i) {
    rName_[i] = new QLabel(hab);
    rName_[i]->setObjectName(indexed("RName", i));
    rHab_[i] = new QLabel(hab);
    rHab_[i]->setObjectName(indexed("RHab", i));
    rHab_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = i % 8, column = (i / 8) * 2;
    grid->addWidget(rName_[i], row, column);
    grid->addWidget(rHab_[i], row, column + 1);
  }
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 3);
  grid->setColumnStretch(3, 1);

  planetPanel_ = new PlanetPanel(pages[0], pages[1], pages[2], pages[5], rHab_, this);
  connect(planetPanel_, &PlanetPanel::chartTypeToggled, this, [this] { universe_->setFocus(); });
  buildCvlPage(pages[4]);
  detail_->setCurrentIndex(0);
}

void MainWindow::buildCvlPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setSpacing(3);

  struct ToolText {
    const char* caption;
    const char* tooltip;
  };
  const ToolText tools[4] = {{"X", "Stop Drawing"}, {"C", "Draw a Circle"}, {"L", "Draw a Line"}, {"T", "Add text"}};
  // The tools and the colours share the page but are two separate choices.
  auto* toolGroup = new QButtonGroup(page);
  auto* colourGroup = new QButtonGroup(page);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(page);
    b->setObjectName(indexed("Draw", i));
    b->setText(tools[i].caption);
    b->setToolTip(tools[i].tooltip);
    b->setCheckable(true);
    toolGroup->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, i] { selectDrawTool(i); });
    grid->addWidget(b, 0, i);
    draw_[i] = b;
  }
  draw_[0]->setChecked(true);

  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(page);
    b->setObjectName(indexed("DColour", i));
    b->setText(QString::number(i + 1));
    b->setCheckable(true);
    colourGroup->addButton(b);
    const toolkit::Colour c = map::drawColour(i + 1);
    // A dark caption on the light colours, a light one on blue and red.
    const bool light = c.red * 299 + c.green * 587 + c.blue * 114 > 128000;
    b->setStyleSheet(QString("QToolButton { background-color: rgb(%1, %2, %3); color: %4; }"
                             " QToolButton:checked { border: 2px solid gray; }")
                         .arg(c.red)
                         .arg(c.green)
                         .arg(c.blue)
                         .arg(light ? "black" : "white"));
    connect(b, &QToolButton::clicked, this, [this, i] { selectDrawColour(i + 1); });
    grid->addWidget(b, 1, i);
    dColour_[i] = b;
  }
  dColour_[0]->setChecked(true);

  plotBox_ = new QPlainTextEdit(page);
  plotBox_->setObjectName("PlotBox");
  plotBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The user may type into the list: what it holds is what the next save writes.
  connect(plotBox_, &QPlainTextEdit::textChanged, this, [this] { annotationListEdited(); });
  grid->addWidget(plotBox_, 2, 0, 1, 7);

  saveCVL_ = new QPushButton("Save CVL", page);
  saveCVL_->setObjectName("SaveCVL");
  saveCVL_->setToolTip("You need to save for the lines to redraw");
  connect(saveCVL_, &QPushButton::clicked, this, [this] { saveCvl(); });
  grid->addWidget(saveCVL_, 3, 0, 1, 3);
  clearCVL_ = new QPushButton("Clear CVL", page);
  clearCVL_->setObjectName("ClearCVL");
  connect(clearCVL_, &QPushButton::clicked, this, [this] { clearCvl(); });
  grid->addWidget(clearCVL_, 3, 4, 1, 3);
  grid->setRowStretch(2, 1);
}

void MainWindow::buildStatusRow(QWidget* central) {
  xyCoord_ = new QLabel(central);
  xyCoord_->setObjectName("XYCoord");
  xyCoord_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  thePlanet_ = new QLabel(central);
  thePlanet_->setObjectName("theplanet");
  thePlanet_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = thePlanet_->font();
  bold.setBold(true);
  thePlanet_->setFont(bold);
  progressBar1_ = new QProgressBar(central);
  progressBar1_->setObjectName("ProgressBar1");
  progressBar1_->setTextVisible(false);
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(0);
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();

  QMenu* file = subMenu(bar, "mnuFile", "&File");
  // Loading is the desktop's load driver (setLoadDataHandler).
  mnuMap_ = menuItem(file, "mnuMap", "Load Data", Qt::CTRL | Qt::Key_L);
  mnuMap_->setEnabled(false);
  connect(mnuMap_, &QAction::triggered, this, [this] {
    if (loadDataHandler_) loadDataHandler_();
  });
  // There is no map to save before a game is loaded.
  mnuSave_ = menuItem(file, "mnuSave", "Save Map", Qt::CTRL | Qt::Key_S);
  mnuSave_->setEnabled(false);
  connect(mnuSave_, &QAction::triggered, this, [this] { saveMap(); });
  QAction* saveColours = menuItem(file, "mnuSaveRaceC", "Save Race Colours", Qt::CTRL | Qt::Key_R);
  connect(saveColours, &QAction::triggered, this, [this] { saveRaceColours(); });
  file->addSeparator();
  QAction* exit = menuItem(file, "mnuExit", "E&xit");
  // Exit ends the program at once, whatever other windows are open; nothing is saved.
  connect(exit, &QAction::triggered, this, [this] {
    close();
    QCoreApplication::quit();
  });

  mnuData_ = subMenu(bar, "mnuData", "&Data");
  dataItems_ = new QActionGroup(this);
  dataItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  QAction* search =
      dataItems_->addAction(menuItem(mnuData_, "mnuSearchPlanet", "&Search for Planet", Qt::CTRL | Qt::Key_F));
  connect(search, &QAction::triggered, this, [this] { searchPlanet(); });
  QAction* hide = dataItems_->addAction(menuItem(mnuData_, "mnuHideSelect", "Hide Selector"));
  connect(hide, &QAction::triggered, this, [this] { hideSelector(); });
  mnuData_->addSeparator();
  QAction* grid = dataItems_->addAction(menuItem(mnuData_, "mnuGrid", "Planet &Grid", Qt::CTRL | Qt::Key_G));
  connect(grid, &QAction::triggered, this, [this] { openPlanetGrid(); });
  QAction* stats =
      dataItems_->addAction(menuItem(mnuData_, "mnuGrid2", "&Empire Statistics", Qt::CTRL | Qt::Key_E));
  connect(stats, &QAction::triggered, this, [this] { openEmpireStatistics(); });

  mnuOver_ = subMenu(bar, "mnuOver", "&Overlays");
  overItems_ = new QActionGroup(this);
  overItems_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  buttonMirror_[map::kClearMap] =
      menuItem(mnuOver_, "mnuToolBarButClear", "Clear Map", Qt::CTRL | Qt::Key_X, true);
  buttonMirror_[map::kZoom] = menuItem(mnuOver_, "mnuToolBarButZoom", "Zoom", Qt::CTRL | Qt::Key_Z, true);
  QMenu* toolbarViews = mnuOver_->addMenu("Toolbar Views");
  toolbarViews->setObjectName("mnuToolbarOverlays");
  for (int i = 2; i < 12; ++i)
    buttonMirror_[i] = menuItem(toolbarViews, indexed("mnuToolBarBut", i), kToolbarViews[i].caption,
                                kToolbarViews[i].key, true);
  for (int i = 0; i < 12; ++i) {
    overItems_->addAction(buttonMirror_[i]);
    connect(buttonMirror_[i], &QAction::triggered, this, [this, i] { mirrorTriggered(i); });
  }

  QMenu* otherViews = mnuOver_->addMenu("Other Views");
  otherViews->setObjectName("mnuOtherOverlays");
  names_[0] = menuItem(otherViews, "mnuNames(0)", "Show Names (Coloured)", Qt::SHIFT | Qt::Key_F1, true);
  names_[1] = menuItem(otherViews, "mnuNames(1)", "Show Names (White)", kNoKey, true);
  for (int k = 0; k < 2; ++k) {
    overItems_->addAction(names_[k]);
    connect(names_[k], &QAction::triggered, this, [this, k] { namesTriggered(k); });
  }
  for (const OtherViewText& t : kOtherViews) {
    QAction* a = menuItem(otherViews, t.name, t.caption, t.key, true);
    overItems_->addAction(a);
    otherViews_.push_back({a, t.flag});
    if (t.flag == &map::MapSwitches::terra) mnuTerra_ = a;
    if (t.flag == &map::MapSwitches::completeStargates) mnuStarGate_ = a;
    if (t.flag == &map::MapSwitches::territoryEdges) mnuTerrEdge_ = a;
  }
  for (const OtherView& v : otherViews_)
    connect(v.action, &QAction::triggered, this, [this, v] { otherViewTriggered(v); });

  QMenu* tools = subMenu(bar, "mnuTools", "&Tools");
  mnuOptions_ = menuItem(tools, "mnuOptions", "Options");
  mnuOptions_->setEnabled(false);
  connect(mnuOptions_, &QAction::triggered, this, [this] {
    if (optionsHandler_) optionsHandler_();
  });

  QMenu* help = subMenu(bar, "mnuHelp", "&Help");
  connect(menuItem(help, "mnuAbout", "&About"), &QAction::triggered, this, [this] { showAboutBox(this); });
  connect(menuItem(help, "mnuThanks", "&Thanks to..."), &QAction::triggered, this,
          [this] { showThanksBox(this); });

  // Nothing to switch or look up before a game is loaded.
  setMenuEnabled(mnuData_, dataItems_, false);
  setMenuEnabled(mnuOver_, overItems_, false);
}

void MainWindow::setMenuEnabled(QMenu* menu, QActionGroup* group, bool enabled) {
  // The group carries the menu's state to its items, so their shortcuts follow the menu
  // while each keeps its own enabled state for when the menu comes back.
  menu->menuAction()->setEnabled(enabled);
  menu->setEnabled(enabled);
  group->setEnabled(enabled);
}

void MainWindow::applyLayout(const MainLayout& l) {
  layout_ = l;
  place(universe_, l.universe);
  place(detail_, l.detail);
  place(xyCoord_, l.xyCoord);
  place(thePlanet_, l.thePlanet);
  place(progressBar1_, l.progressBar);
  for (int i = 0; i < 16; ++i) {
    const int column = i / 8;
    const double top = legendRowTop(i % 8);
    const double nameWidth = l.swatchLeft[column] - l.raceLeft[column] - 30;
    place(race_[i], {l.raceLeft[column], top, nameWidth, kSwatchHeight});
    raceC_[i]->move(toPixels(l.swatchLeft[column]), toPixels(top));
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const QSize outer = frameGeometry().size();
  const auto twips = [](int pixels) { return static_cast<int>(pixels * kTwipsPerPixel); };
  // The map is not redrawn: it keeps its picture until the next redraw fills the new size.
  if (auto l = layoutForSize(twips(outer.height()), twips(outer.width()))) applyLayout(*l);
}

// ---- load ----------------------------------------------------------------------------------

void MainWindow::setLoadDataHandler(std::function<void()> handler) {
  loadDataHandler_ = std::move(handler);
  mnuMap_->setEnabled(static_cast<bool>(loadDataHandler_));
}

void MainWindow::setOptionsHandler(std::function<void()> handler) {
  optionsHandler_ = std::move(handler);
  mnuOptions_->setEnabled(static_cast<bool>(optionsHandler_));
}

void MainWindow::showProgress(int value, int maximum) {
  progressBar1_->setRange(0, maximum > 0 ? maximum : 1);
  progressBar1_->setValue(value);
}

void MainWindow::showGame(Game game) {
  game_ = std::make_unique<Game>(std::move(game));
  Game& g = *game_;
  ++loadCount_;
  // A zoom square left from the last game goes with it.
  zoomSquare_ = interaction::ZoomSquare{};
  universe_->setZoomSquare(zoomSquare_);

  for (QToolButton* b : ovButt_) {
    b->setEnabled(false);
    b->setChecked(false);
  }
  switches_.button.fill(false);
  {
    const QSignalBlocker quiet(combo1_);
    combo1_->clear();
  }
  combo1_->setEnabled(false);
  mnuTerra_->setEnabled(false);
  mnuStarGate_->setEnabled(false);
  setMenuEnabled(mnuData_, dataItems_, false);
  setMenuEnabled(mnuOver_, overItems_, false);

  // The details of the last game's planet go with it.
  detailsRow_ = 0;
  planetPanel_->clear();
  // A new game starts at the full view with nothing selected and no territory picture.
  view_ = map::ViewState::forGame(g);
  territory_.drop();
  fitCanvasToUniverse();
  canvas_.removeBackground();
  canvas_.clear();
  for (int i = 0; i < 16; ++i) {
    raceC_[i]->hide();
    rName_[i]->clear();
    rHab_[i]->clear();
  }
  setWindowTitle(toolkit::fromLatin1(mainCaption(g)));

  drawRaceLegend();

  // The race selector lists the named races in player order, the first chosen.
  {
    const QSignalBlocker quiet(combo1_);
    int count = 0;
    for (int r = 1; r <= kMaxPlayers; ++r) {
      if (!g.races.exists(r)) continue;
      combo1_->addItem(toolkit::fromLatin1(g.races.name(r)));
      ++count;
    }
    g.raceCount = static_cast<uint8_t>(count);
    if (count > 0) combo1_->setCurrentIndex(0);
  }

  for (QToolButton* b : ovButt_) b->setEnabled(true);
  combo1_->setEnabled(true);
  setMenuEnabled(mnuData_, dataItems_, true);
  setMenuEnabled(mnuOver_, overItems_, true);
  mnuSave_->setEnabled(true);
  if (g.advanced()) {
    mnuTerra_->setEnabled(true);
    mnuStarGate_->setEnabled(true);
  }
  const bool borders = g.withBorders();
  ovButt_[map::kBorders]->setEnabled(borders);
  mnuTerrEdge_->setEnabled(borders);
  buttonMirror_[map::kBorders]->setEnabled(borders);

  // These overlays start off with every game; the others keep their check marks.
  switches_.namesColoured = switches_.namesWhite = false;
  switches_.iron = switches_.bora = switches_.germ = switches_.avgMC = false;
  switches_.age = switches_.terra = switches_.completeStargates = false;
  syncSwitchControls();

  positionSelector(0, 0);
  universe_->setPicture(canvas_.image());
  // The chart button waits for the first selection of this game; the chart mode stays.
  planetPanel_->setChartTypeEnabled(false);
  showAnnotationList();
}

// ---- redraw --------------------------------------------------------------------------------

void MainWindow::fitCanvasToUniverse() {
  const int pixels = universe_->width();
  if (pixels < 1 || pixels == canvas_.pixelSize()) return;
  canvas_.resize(pixels);
  // The kept territory picture has the old size.
  territory_.drop();
}

void MainWindow::redrawUniverse() {
  if (!game_) return;
  // Arming the zoom keeps the picture as it is; anything else draws afresh at the map's size.
  const bool arming = switches_.button[map::kZoom] && view_.zoomActive == 0;
  if (!arming) fitCanvasToUniverse();

  map::MapContext ctx{*game_,
                      view_,
                      switches_,
                      territory_,
                      canvas_,
                      *prompter_,
                      combo1_->currentText().toLatin1().toStdString(),
                      [this](int value, int maximum) { showProgress(value, maximum); },
                      [this] { selectDrawTool(0); }};
  ctx.resetDrawingColour = [this] { selectDrawColour(1); };
  // The annotation layer rebuilds the list from the file it draws.
  ctx.annotationList = &game_->annotationList;
  map::redrawUniverse(ctx);
  showAnnotationList();
  if (zoomSquare_.visible && view_.zoomState != map::ZoomState::Dragging) {
    // Zoom mode switched off from its menu item while a square was being dragged.
    zoomSquare_ = interaction::ZoomSquare{};
    universe_->setZoomSquare(zoomSquare_);
    for (QToolButton* b : ovButt_) b->setEnabled(true);
    ovButt_[map::kBorders]->setEnabled(game_->withBorders());
  }

  positionSelector(view_.selectedX, view_.selectedY);
  syncSwitchControls();
  universe_->setPicture(canvas_.image());
  ++redrawCount_;
  Q_EMIT universeRedrawn();
}

void MainWindow::refreshUniverse() { universe_->setPicture(canvas_.image()); }

void MainWindow::positionSelector(int x, int y) { universe_->setSelector(map::positionSelector(view_, x, y)); }

void MainWindow::syncSwitchControls() {
  for (int i = 0; i < 12; ++i) {
    ovButt_[i]->setChecked(switches_.button[i]);
    buttonMirror_[i]->setChecked(switches_.button[i]);
  }
  names_[0]->setChecked(switches_.namesColoured);
  names_[1]->setChecked(switches_.namesWhite);
  for (const OtherView& v : otherViews_) v.action->setChecked(switches_.*v.flag);
}

// ---- switches ------------------------------------------------------------------------------

void MainWindow::ovButtClicked(int i) {
  switches_.button[i] = ovButt_[i]->isChecked();
  buttonMirror_[i]->setChecked(switches_.button[i]);
  universe_->setFocus();
  redrawUniverse();
}

void MainWindow::mirrorTriggered(int i) {
  // The menu item flips its button, which then acts as if clicked.
  ovButt_[i]->setChecked(!ovButt_[i]->isChecked());
  buttonMirror_[i]->setChecked(ovButt_[i]->isChecked());
  ovButtClicked(i);
}

void MainWindow::namesTriggered(int k) {
  // The item has flipped its own check mark; the other one goes off, so the names are
  // drawn in one style at most.
  if (names_[1 - k]->isChecked()) names_[1 - k]->setChecked(false);
  switches_.namesColoured = names_[0]->isChecked();
  switches_.namesWhite = names_[1]->isChecked();
  redrawUniverse();
}

void MainWindow::otherViewTriggered(const OtherView& v) {
  switches_.*v.flag = v.action->isChecked();
  redrawUniverse();
}

void MainWindow::raceChosen() {
  // Only the estimated hab values depend on the chosen race.
  if (ovButt_[map::kEstimatedHab]->isChecked()) redrawUniverse();
}

void MainWindow::hideSelector() {
  view_.selectedX = 0;
  view_.selectedY = 0;
  positionSelector(0, 0);
}

// ---- map click ---------------------------------------------------------------------------

void MainWindow::universeMouseDown(double x, double y) {
  // Before a load there is nothing to select and no list to draw into.
  if (!game_) return;
  const interaction::Tool tool = annotationTool_.tool();
  if (tool != interaction::Tool::Stop) {
    const map::AnnotationShape shape = annotationTool_.click(x, y, view_, *game_, *prompter_);
    if (shape.kind != map::AnnotationShape::Kind::None) {
      map::paintAnnotation(canvas_, shape);
      refreshUniverse();
      showAnnotationList();
    }
    showRubberBand();
    return;
  }
  if (view_.zoomState == map::ZoomState::Idle) {
    selectPlanetAt(x, y);
  } else {
    zoomClick(x, y);
  }
}

void MainWindow::universeMouseMove(double x, double y) {
  if (annotationTool_.rubberBand().visible) {
    annotationTool_.move(x, y);
    showRubberBand();
  }
  if (!game_) {
    // Nothing loaded: the coordinates at a scale of 1 over an empty game.
    static const Game kNoGame;
    map::ViewState none = view_;
    xyCoord_->setText(toolkit::fromLatin1(interaction::hoverReadout(kNoGame, none, x, y).coords));
    return;
  }
  const interaction::HoverReadout readout = interaction::hoverReadout(*game_, view_, x, y);
  if (interaction::zoomDrag(view_, zoomSquare_, x)) universe_->setZoomSquare(zoomSquare_);
  if (readout.planet) thePlanet_->setText(toolkit::fromLatin1(*readout.planet));
  if (readout.tooltip) universe_->setToolTip(toolkit::fromLatin1(*readout.tooltip));
  xyCoord_->setText(toolkit::fromLatin1(readout.coords));
}

void MainWindow::selectPlanetAt(double x, double y) {
  // The marker goes first; it comes back only on a hit, and a miss leaves the panel as it was.
  view_.selectedX = 0;
  view_.selectedY = 0;
  positionSelector(0, 0);
  const interaction::ClickSelection hit = interaction::clickSelection(*game_, view_, x, y);
  if (hit.row < 1) return;
  view_.selectedX = hit.selectedX;
  view_.selectedY = hit.selectedY;
  positionSelector(view_.selectedX, view_.selectedY);
  planetPanel_->setChartTypeEnabled(true);
  detailsRow_ = hit.row;
  planetPanel_->show(interaction::showPlanetDetails(*game_, hit.row));
}

void MainWindow::zoomClick(double x, double y) {
  const interaction::ZoomClickResult r =
      interaction::zoomClick(view_, zoomSquare_, x, y, game_->withBorders());
  switch (r.action) {
    case interaction::ZoomClick::None:
    case interaction::ZoomClick::Ignored:
      return;
    case interaction::ZoomClick::Started:
      // No switch may change under the square being picked.
      for (QToolButton* b : ovButt_) b->setEnabled(false);
      universe_->setZoomSquare(zoomSquare_);
      return;
    case interaction::ZoomClick::Zoomed:
      universe_->setZoomSquare(zoomSquare_);
      for (QToolButton* b : ovButt_) b->setEnabled(true);
      if (r.keepBordersDisabled) ovButt_[map::kBorders]->setEnabled(false);
      redrawUniverse();
      positionSelector(view_.selectedX, view_.selectedY);
      return;
  }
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
        interaction::gotoPlanet(*game_, view_, findPlanet_->typedText(), findPlanet_->chosenIndex());
    if (notFound) prompter_->message(*notFound, "", toolkit::MessageIcon::None);
  }
  positionSelector(view_.selectedX, view_.selectedY);
  if (const auto at = interaction::foundDetailsClick(view_, showFoundDetails_)) universeMouseDown(at->x, at->y);
}

// ---- table views --------------------------------------------------------------------------

void MainWindow::openPlanetGrid() {
  if (!game_) return;
  // One grid window for the whole run; every opening rebuilds it from the tables as they are.
  if (!gridForm_) gridForm_ = new views::GridForm(this);
  gridForm_->rebuild(*game_);
  gridGame_ = loadCount_;
}

void MainWindow::openEmpireStatistics() {
  if (!game_) return;
  const bool habChanged = views::showEmpireStatistics(*game_, *prompter_, this);
  if (!habChanged) return;
  // New ranges or immunities change the estimated hab of every planet: what is on show is
  // brought up to date at once rather than at the next click or redraw.
  if (detailsRow_ > 0 && detailsRow_ <= game_->planetCount)
    planetPanel_->show(interaction::showPlanetDetails(*game_, detailsRow_));
  if (switches_.button[map::kEstimatedHab]) redrawUniverse();
  // The grid keeps its order and widths; only its hab columns follow the edit.
  if (gridForm_ && gridGame_ == loadCount_) gridForm_->refreshHabValues(*game_);
}

void MainWindow::saveMap() {
  if (!game_) {
    prompter_->message(std::string(interaction::kNoMapToSave), "Save Map", toolkit::MessageIcon::Information);
    return;
  }
  const std::string path = interaction::mapPicturePath(game_->mapPath, game_->gameYear);
  if (path.empty()) {
    prompter_->message(std::string(interaction::kNoMapToSave), "Save Map", toolkit::MessageIcon::Information);
    return;
  }
  // The confirmation comes first, as the player knows it; a failure is told afterwards.
  prompter_->message(interaction::mapSavedMessage(path), "", toolkit::MessageIcon::None);
  QByteArray bytes;
  bool encoded = false;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    encoded = canvas_.image().save(&buffer, "BMP");
  }
  try {
    if (!encoded) throw WriteError("Cannot encode " + path);
    replaceFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const std::exception&) {
    prompter_->message(interaction::mapNotWrittenMessage(path), "Save Map", toolkit::MessageIcon::Warning);
  }
}

// ---- drawing tools -------------------------------------------------------------------------

void MainWindow::selectDrawTool(int i) {
  static constexpr interaction::Tool kTools[4] = {interaction::Tool::Stop, interaction::Tool::Circle,
                                                  interaction::Tool::Line, interaction::Tool::Text};
  if (i < 0 || i > 3) return;
  annotationTool_.selectTool(kTools[i]);
  if (!draw_[i]->isChecked()) draw_[i]->setChecked(true);
}

void MainWindow::selectDrawColour(int index) {
  if (index < 1 || index > 7) return;
  annotationTool_.selectColour(index);
  if (!dColour_[index - 1]->isChecked()) dColour_[index - 1]->setChecked(true);
  showRubberBand();
}

void MainWindow::showRubberBand() {
  const interaction::RubberBand& band = annotationTool_.rubberBand();
  universe_->setDrawLineColour(QColor(band.colour.red, band.colour.green, band.colour.blue));
  if (band.visible)
    universe_->setDrawLine(QLineF(band.x1, band.y1, band.x2, band.y2));
  else
    universe_->setDrawLine(std::nullopt);
}

void MainWindow::showAnnotationList() {
  // The list keeps CR LF line ends; the box shows plain lines.
  QString text = toolkit::fromLatin1(game_ ? game_->annotationList : std::string());
  text.replace("\r\n", "\n");
  if (plotBox_->toPlainText() == text) return;
  const QSignalBlocker quiet(plotBox_);
  plotBox_->setPlainText(text);
}

void MainWindow::annotationListEdited() {
  if (!game_) return;
  QString text = plotBox_->toPlainText();
  text.replace("\n", "\r\n");
  game_->annotationList = text.toLatin1().toStdString();
}

void MainWindow::saveCvl() {
  if (!game_) return;
  annotationListEdited();
  interaction::saveAnnotations(*game_, *prompter_);
}

void MainWindow::clearCvl() {
  if (!game_) return;
  interaction::clearAnnotations(*game_, switches_);
  showAnnotationList();
  redrawUniverse();
}

// ---- keys and timer ------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // Arrows that walk the menu bar are the menu's own.
    if (w->window() == this && !qobject_cast<QMenuBar*>(w)) {
      // A key the focused control ignores climbs to its parents as the same event.
      const bool climbing = event == previewedEvent_ && previewedWidget_ && previewedWidget_ != w &&
                            w->isAncestorOf(previewedWidget_);
      previewedEvent_ = event;
      previewedWidget_ = w;
      if (!climbing) keyDown(*static_cast<QKeyEvent*>(event));
    }
  } else if (event->type() == QEvent::KeyRelease) {
    previewedEvent_ = nullptr;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyDown(const QKeyEvent& event) {
  if (!game_) return;
  const int key = arrowKeyCode(event.key());
  if (key == 0) return;
  if (panView(view_, *game_, key, modifierMask(event.modifiers())) != PanResult::Arrow) return;
  redrawUniverse();
  positionSelector(view_.selectedX, view_.selectedY);
}

void MainWindow::blinkSelector() {
  if (!universe_->selectorVisible()) return;
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int r = blinkChannel(u(random_));
  const int g = blinkChannel(u(random_));
  const int b = blinkChannel(u(random_));
  universe_->setSelectorColour(QColor(r, g, b));
}

// ---- race colours --------------------------------------------------------------------------

void MainWindow::paintLegendSwatch(int legendIndex, int player) {
  if (!game_ || legendIndex < 0 || legendIndex > 15 || player < 1 || player > kMaxPlayers) return;
  paintSwatch(raceC_[legendIndex]->image(), game_->colours.of(player));
  raceC_[legendIndex]->refresh();
}

void MainWindow::drawRaceLegend() {
  for (int r = 1; r <= kMaxPlayers; ++r) {
    const int i = r - 1;
    const QString name = toolkit::fromLatin1(game_->races.name(r));
    race_[i]->setText(name);
    paintLegendSwatch(i, r);
    if (!name.isEmpty()) {
      raceC_[i]->show();
      rName_[i]->setText(name);
    }
  }
}

void MainWindow::editRaceColour(int legendIndex) {
  if (!game_) return;
  if (!colourEditor_) {
    colourEditor_ = new RaceColourDialog(this);
    connect(colourEditor_, &RaceColourDialog::colourChosen, this,
            [this](int player, int index, Rgb colour) { storeRaceColour(player, index, colour); });
  }
  colourEditor_->openFor(legendIndex, race_[legendIndex]->text(), game_->colours.of(legendIndex + 1));
  colourEditor_->exec();
  // OK or not, the territory is drawn again in the colours now in force.
  territory_.drop();
  redrawUniverse();
}

void MainWindow::storeRaceColour(int player, int legendIndex, Rgb colour) {
  if (!game_ || player < 1 || player > kMaxPlayers) return;
  game_->colours.set(player, colour);
  paintLegendSwatch(legendIndex, player);
}

void MainWindow::saveRaceColours() {
  // Before a load there is no game and no colour file to write.
  if (!game_) return;
  try {
    corvane::saveRaceColours(*game_);
  } catch (const WriteError& e) {
    prompter_->message("The race colours could not be saved: " + std::string(e.what()), "Save Race Colours",
                       toolkit::MessageIcon::Critical);
    return;
  }
  prompter_->message("Current Colour settings saved", "", toolkit::MessageIcon::None);
}

}  // namespace corvane::desktop
