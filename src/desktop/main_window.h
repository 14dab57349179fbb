// The main window `Main`: the toolbar of overlay switches, the universe map, the race legend,
// the details tabs, the status row and the menus. It owns the loaded game, the view, the
// switches and the canvas, and every switch, race choice, pan and colour change ends in one
// redraw of the map.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interaction/annotation_tools.h"
#include "interaction/zoom_box.h"
#include "map/map_switches.h"
#include "map/territory_cache.h"
#include "map/view_state.h"
#include "desktop/main_layout.h"
#include "model/game.h"
#include "toolkit/qt_prompter.h"
#include "toolkit/raster_canvas.h"

class QAction;
class QActionGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPointF;
class QPushButton;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace corvane::views {
class GridForm;
}

namespace corvane::desktop {

class FindPlanetDialog;
class MapWidget;
class PlanetPanel;
class RaceColourDialog;
class SwatchBox;

// "Corvane for Stars!   Version 1.7.1  { GAME.MAP  Year: 2405 }": the map's file name and,
// once a game year is known, the year.
std::string mainCaption(const Game& game);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's side of a load: the switches off and the controls disabled, the legend and
  // the race selector filled from the game, the controls enabled as its load mode allows,
  // the caption, the full view and an empty map.
  void showGame(Game game);
  // What "Load Data" (mnuMap) and Tools > Options (mnuOptions) do; each item is enabled once
  // it has a handler.
  void setLoadDataHandler(std::function<void()> handler);
  void setOptionsHandler(std::function<void()> handler);
  // ProgressBar1, for the steps that report their progress (the influence grid).
  void showProgress(int value, int maximum);
  Game* game() { return game_.get(); }
  const Game* game() const { return game_.get(); }

  map::ViewState& view() { return view_; }
  map::MapSwitches& switches() { return switches_; }
  map::TerritoryCache& territory() { return territory_; }
  toolkit::RasterCanvas& canvas() { return canvas_; }
  MapWidget* universe() const { return universe_; }

  // Message boxes go through the prompter; nullptr restores the Qt one.
  void setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter ? prompter : &qtPrompter_; }
  toolkit::Prompter& prompter() { return *prompter_; }

  // Redraws the map from the game, the view and the switches, places the selection marker
  // and brings the check marks in line with the switches (Clear Map and some layers change them).
  void redrawUniverse();
  // Places the selection marker on a stored point; 0 in either coordinate hides it.
  void positionSelector(int x, int y);
  // Shows what was drawn on the canvas outside a redraw.
  void refreshUniverse();
  int redrawCount() const { return redrawCount_; }

  // The map click (MouseDown of the map), the pointer in canvas units: a drawing tool's step,
  // a zoom click, or the selection of the planet under the pointer.
  void universeMouseDown(double x, double y);
  // MouseMove of the map, canvas units: the rubber band follows while it is shown, the zoom
  // square grows while it is dragged, and the status line shows the point and the planet.
  void universeMouseMove(double x, double y);
  const interaction::ZoomSquare& zoomSquare() const { return zoomSquare_; }

  // "&Search for Planet": the Find Planet dialog, modal, then the marker on the planet
  // found and, when asked, its details as if it had been clicked.
  void searchPlanet();
  FindPlanetDialog* findPlanetDialog() const { return findPlanet_; }
  // "Planet &Grid": the grid window rebuilt from the tables and shown, not modal.
  void openPlanetGrid();
  views::GridForm* gridForm() const { return gridForm_; }
  // "&Empire Statistics": the modal dialog; after edits of ranges or immunities the details
  // shown, the estimated hab overlay and the grid's hab columns follow at once.
  void openEmpireStatistics();
  // "Save Map": the map picture as a bitmap next to the map file.
  void saveMap();
  const interaction::AnnotationTool& annotationTool() const { return annotationTool_; }

  // The layout in force, in twips.
  const MainLayout& currentLayout() const { return layout_; }

 Q_SIGNALS:
  void universeRedrawn();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct OtherView {
    QAction* action;
    bool map::MapSwitches::*flag;
  };

  void buildToolbar(QWidget* central);
  void buildLegend(QWidget* central);
  void buildDetail(QWidget* central);
  void buildStatusRow(QWidget* central);
  void buildCvlPage(QWidget* page);
  void buildMenus();
  void applyLayout(const MainLayout& layout);

  void ovButtClicked(int i);
  void mirrorTriggered(int i);
  void namesTriggered(int k);
  void otherViewTriggered(const OtherView& view);
  void raceChosen();
  void hideSelector();
  void selectPlanetAt(double x, double y);
  void zoomClick(double x, double y);
  void selectDrawTool(int i);
  void selectDrawColour(int index);
  void showRubberBand();
  void showAnnotationList();
  void annotationListEdited();
  void saveCvl();
  void clearCvl();
  void keyDown(const QKeyEvent& event);
  void blinkSelector();
  void syncSwitchControls();
  void fitCanvasToUniverse();
  void setMenuEnabled(QMenu* menu, QActionGroup* group, bool enabled);

  void drawRaceLegend();
  void paintLegendSwatch(int legendIndex, int player);
  void editRaceColour(int legendIndex);
  void storeRaceColour(int player, int legendIndex, Rgb colour);
  void saveRaceColours();

  std::unique_ptr<Game> game_;
  map::ViewState view_;
  map::MapSwitches switches_;
  map::TerritoryCache territory_;
  toolkit::RasterCanvas canvas_;
  toolkit::QtPrompter qtPrompter_;
  toolkit::Prompter* prompter_;

  std::array<QToolButton*, 12> ovButt_{};
  std::array<QAction*, 12> buttonMirror_{};  // mnuToolBarButClear, mnuToolBarButZoom, mnuToolBarBut(2..11)
  std::array<QAction*, 2> names_{};          // mnuNames(0), mnuNames(1)
  std::vector<OtherView> otherViews_;        // mnuIron .. mnuStarGate2
  QAction* mnuTerra_ = nullptr;
  QAction* mnuStarGate_ = nullptr;
  QAction* mnuTerrEdge_ = nullptr;
  QAction* mnuMap_ = nullptr;
  QAction* mnuSave_ = nullptr;
  QAction* mnuOptions_ = nullptr;
  std::function<void()> loadDataHandler_;
  std::function<void()> optionsHandler_;
  QMenu* mnuData_ = nullptr;
  QMenu* mnuOver_ = nullptr;
  QActionGroup* dataItems_ = nullptr;
  QActionGroup* overItems_ = nullptr;

  QComboBox* combo1_ = nullptr;
  MapWidget* universe_ = nullptr;
  std::array<QLabel*, 16> race_{};
  std::array<SwatchBox*, 16> raceC_{};
  std::array<QLabel*, 16> rName_{};
  std::array<QLabel*, 16> rHab_{};
  QTabWidget* detail_ = nullptr;
  PlanetPanel* planetPanel_ = nullptr;
  interaction::AnnotationTool annotationTool_;
  std::array<QToolButton*, 4> draw_{};     // Draw(0..3): "X", "C", "L", "T"
  std::array<QToolButton*, 7> dColour_{};  // DColour(0..6): colours 1..7
  QPlainTextEdit* plotBox_ = nullptr;
  QPushButton* saveCVL_ = nullptr;
  QPushButton* clearCVL_ = nullptr;
  QLabel* xyCoord_ = nullptr;
  QLabel* thePlanet_ = nullptr;
  QProgressBar* progressBar1_ = nullptr;
  QTimer* timer1_ = nullptr;
  RaceColourDialog* colourEditor_ = nullptr;
  FindPlanetDialog* findPlanet_ = nullptr;
  views::GridForm* gridForm_ = nullptr;
  int gridGame_ = 0;              // the game (load count) the grid was built for
  int detailsRow_ = 0;            // the planet the details pages show, 0 for none
  int loadCount_ = 0;             // games shown so far
  int findPlanetLoad_ = 0;        // the game the dialog's list was built for
  bool showFoundDetails_ = false; // ShowFoundDetails, kept for the whole run
  interaction::ZoomSquare zoomSquare_;

  MainLayout layout_;
  int redrawCount_ = 0;
  std::mt19937 random_;
  // Key preview: the key press seen first, so its climb up the parents is not seen again.
  const QEvent* previewedEvent_ = nullptr;
  QPointer<QWidget> previewedWidget_;
};

}  // namespace corvane::desktop
