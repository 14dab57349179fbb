// The main window `Main`: lays out and wires the switch bar, the universe map, the race
// legend, the details panel and the status row, and holds the menus File, Data, Tools and
// Help. It owns the loaded game and the map that shows it (its view, switches, territory
// picture and canvas), and every switch, race choice, pan and colour change ends in one
// redraw of the map.
#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/changes_overlay.h"
#include "desktop/main_layout.h"
#include "desktop/view_navigation.h"
#include "interaction/annotation_tools.h"
#include "interaction/zoom_box.h"
#include "map/annotations.h"
#include "map/universe_map.h"
#include "model/game.h"
#include "raster/raster_canvas.h"
#include "views/empire_stat_dialog.h"
#include "widgets/folder_chooser.h"
#include "widgets/qt_prompter.h"
#include "widgets/save_file_name.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

namespace corvane::views {
class ChangesForm;
class FleetGridForm;
class GridForm;
}  // namespace corvane::views

namespace corvane::desktop {

class DetailsPanel;
class DrawingToolsPage;
class FindPlanetDialog;
class HistoryChartsWindow;
class MapWidget;
class OverlayLegend;
class RaceLegend;
class RecentGames;
class StatusRow;
class SwitchBar;
class YearControl;

// "Corvane for Stars!   Version 1.7.1  { GAME.MAP  Year: 2405 }": the map's file name and,
// once a game year is known, the year.
std::string mainCaption(const model::Game& game);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // How the program shows the window at its start: as the last run left it (size, place,
  // maximised or not; moved onto a screen when it lay on none), or the first time maximised,
  // with a normal size to come back to that lies inside the screen's free area, title bar
  // and all.
  void showAtStart();
  // File > Recent Games; every game shown by a load goes first in it. What choosing one does
  // is the load driver's (the file-set dialog on that map).
  RecentGames* recentGames() const { return recentGames_; }
  void setRecentGameHandler(std::function<void(const std::string& mapPath)> handler);
  // After the run's first load: the layers on at the end of the last run switched on again,
  // those the game offers (its load mode may lack borders or advanced data), and the map
  // drawn with them. Later loads leave the switches as a load sets them.
  void switchOnRememberedLayers();

  // The window's side of a load: the switches off and the controls disabled, the legend and
  // the race selector filled from the game, the controls enabled as its load mode allows,
  // the caption, the full view, an empty map and an empty status row. Dialogs still open on
  // the last game close; a planet grid left open shows the new one.
  void showGame(model::Game game);
  // What "Load Data" (mnuMap) and Tools > Options (mnuOptions) do; each item is enabled once
  // it has a handler.
  void setLoadDataHandler(std::function<void()> handler);
  void setOptionsHandler(std::function<void()> handler);
  // Another year of the game shown, loaded from its history: the map goes on with the view,
  // the switches and the race chosen as they are, the planet on show in the details panel is
  // shown as that year has it, a planet grid left open follows, and the caption names the
  // year. The colours and the annotation list are the game's as they stand, saved or not.
  void showYear(model::Game game);
  // What choosing a year on the year control (or Page Up / Page Down) does: the load driver
  // loads that year and shows it with showYear, or tells why it cannot.
  void setYearHandler(std::function<void(int year)> handler);
  // The years the shown game's history keeps, read again into the year control (after a
  // load that could not record its year, and at historyChanged); a history that cannot be
  // read offers none.
  void readKeptYears();
  // The years to choose from as the caller has them (a record just made returns them).
  void showKeptYears(std::vector<int> years);
  // The year before (-1) or after (+1) the one shown, among the years kept, as Page Up and
  // Page Down choose it; nothing happens at either end or while the control is disabled.
  void stepYear(int step);
  YearControl* yearControl() const { return yearControl_; }
  // The year the changes overlay compares with, and how it loads that year (the load driver).
  ChangesOverlay* changesOverlay() const { return changes_; }
  void setComparedYearLoader(YearLoader loader);
  // ProgressBar1, for the steps that report their progress (the influence grid).
  void showProgress(int value, int maximum);
  model::Game* game() { return game_.get(); }
  const model::Game* game() const { return game_.get(); }

  // The shown map: the view, the switches, the territory picture and the canvas.
  map::UniverseMapOn<raster::RasterCanvas>& universeMap() { return map_; }
  MapWidget* universe() const { return universe_; }

  // Message boxes go through the prompter; nullptr restores the Qt one.
  void setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter ? prompter : &qtPrompter_; }
  toolkit::Prompter& prompter() { return *prompter_; }

  // Redraws the map from the game, the view and the switches, places the selection marker
  // and brings the check marks in line with the switches (Clear Map and some layers change them).
  void redrawUniverse();
  // The same picture drawn again once the map has a new size (the window was resized,
  // maximised or restored): the layers as they are, with the answers they were given, and
  // over them what the drawing tools drew since; the tools and the annotation list are left
  // alone. Nothing happens while the canvas already has the map's size.
  void redrawAtNewSize();
  // Places the selection marker on a stored point; 0 in either coordinate hides it.
  void positionSelector(int x, int y);
  // Shows what was drawn on the canvas outside a redraw.
  void refreshUniverse();
  // The redraws asked for (redrawUniverse); a picture drawn again at a new size is none.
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
  // "&Fleet Grid": every fleet of the game shown as a sortable table, not modal; it follows
  // the game shown while it is open.
  void openFleetGrid();
  views::FleetGridForm* fleetGridForm() const { return fleetGridForm_; }
  // "&Changes": the changes window, not modal, with what changed from the compared year to
  // the year shown; it follows the year shown while it is open.
  void openChanges();
  views::ChangesForm* changesForm() const { return changesForm_; }
  // How the changes window gets a kept year of the game shown, loaded from its history
  // (throws LoadError or HistoryError when it cannot be).
  void setKeptYearLoader(std::function<model::Game(int year)> loader) { keptYearLoader_ = std::move(loader); }
  // The year the changes are counted from: `year` while it is kept and before the year shown,
  // otherwise (and with 0) the kept year before the year shown.
  void setComparedYear(int year);
  int comparedYear() const;
  // "&Empire Statistics": the dialog beside the map, not modal (a second command brings it
  // to the front); after edits of ranges or immunities the details shown, the estimated hab
  // overlay and the grid's hab columns follow at once. A load closes it; another year of the
  // game shown is shown in it.
  void openEmpireStatistics();
  views::EmpireStatDialog* empireStatistics() const { return statistics_; }
  // "&History Charts": every race's curves over the years the game's history keeps, their
  // measures computed (with a progress dialog) where the history does not keep them yet.
  void openHistoryCharts();
  HistoryChartsWindow* historyCharts() const { return historyCharts_; }
  // How hab values are computed, for this game and every one shown after it. A change
  // brings what shows estimated hab values up to date at once: the details on show, the
  // estimated hab overlay and the grid's race columns.
  void setHabRule(model::HabRule rule);
  model::HabRule habRule() const { return habRule_; }
  // How near (ly) a foreign armed fleet may come to one of the user's planets before it is a
  // threat, for this game and every one shown after it; the threats on the map follow at once.
  void setThreatDistance(int ly);
  int threatDistance() const { return threatDistance_; }
  // "Save Map": the map picture as a bitmap next to the map file; where it went is told once
  // it is written, or why it could not be.
  void saveMap();
  // "Export Map Picture...": the same picture, as PNG or BMP, under a name the user chooses.
  void exportMapPicture();
  // The file name question of the export; tests put their own in.
  void setFileNameAsker(widgets::SaveFileAsker asker) { askFileName_ = std::move(asker); }
  // "Export Animation...": the years of the history (two at least) as an animated GIF, with
  // the layers switched on, the view, the race and the colours the window shows now, set up
  // in its dialog; the file asked for with the file name question, the PNG frames' folder
  // with the folder question.
  void exportAnimation();
  // Called with each year of a film as it is about to be drawn, on a drawing thread; tests
  // hold a film at a year with it.
  void setFilmYearWatcher(std::function<void(int year)> watcher) { filmYearWatcher_ = std::move(watcher); }
  // "Import Past Turns...": folders of past exports chosen and kept in the shown game's
  // history, with a progress dialog that can be cancelled; historyChanged once years were kept.
  void importTurns();
  // The folder question of the import; tests put their own in.
  void setFolderAsker(widgets::FolderAsker asker) { askFolders_ = std::move(asker); }
  // The drawing tool and colour in force (page "CVL").
  const interaction::AnnotationTool& annotationTool() const;
  // Before drawings the annotation file does not hold would be lost, by the end of the
  // program or by a load: asks whether to save them (Save, Discard, Cancel). True when the
  // game may go: nothing unsaved, saved, or discarded; false on Cancel or a save that failed
  // (which is told), and the drawings stay as they are.
  bool settleUnsavedDrawings(interaction::Leaving leaving);

  // The layout in force, in twips.
  const MainLayout& currentLayout() const { return layout_; }
  // The dock with the colour scales of the overlays switched on.
  OverlayLegend* overlayLegend() const { return overlayLegend_; }

 Q_SIGNALS:
  void universeRedrawn();
  // Years were kept in the shown game's history (by an import): what lists them reads it again.
  void historyChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Closing the window, by Exit (Ctrl+Q) or by its title bar, ends the program: drawings not
  // saved yet are asked about first, and a Cancel keeps the window open. The windows' places,
  // the grid's columns and the layers on are kept for the next run.
  void closeEvent(QCloseEvent* event) override;

 private:
  QMenu* buildMenus();
  void wireWidgets();
  void applyLayout(const MainLayout& layout);
  void rememberForNextRun();
  void followWindowSize();

  // `again`: the same picture at a new size. `movedFrom`: the view before a step of the
  // wheel or a pan, which asks the layers nothing again and keeps the annotation list and
  // what the tools drew.
  void redraw(bool again, bool showsProgress = true, const map::ViewState* movedFrom = nullptr);
  void chooseYear(int year);
  void nameComparedYear();
  void hideSelector();
  void selectPlanetAt(double x, double y);
  // The fleets a click or the pointer at canvas (x, y) points at, the planet `planetRow` hit
  // there (0 for none) keeping its priority.
  std::vector<size_t> fleetsPointedAt(double x, double y, int planetRow) const;
  void showPlanetRow(int row);
  void refreshChanges();
  void zoomClick(double x, double y);
  void showRubberBand();
  void showAnnotationList();
  void saveCvl();
  bool writeAnnotations(bool tellWhere);
  void clearCvl();
  void arrowKeyDown(int key, int modifiers);
  // The wheel, the View menu and a drag: a new view drawn with the layers' answers as they
  // were given (a step of the wheel asks no orbital radius again).
  bool canNavigate() const;
  void zoomView(double cx, double cy, int notches);
  void panMap(QPointF pixels);
  void showWholeMap();
  void showViewChange(const ViewChange& change);
  void fitCanvasToUniverse();
  bool canvasOffSize() const;  // the map's size is not the canvas's
  void editRaceColour(int legendIndex);
  void showHabChange();
  // Redraws the map when one of the layers `corvane render` names `names` is on.
  void redrawIfOn(std::initializer_list<std::string_view> names);
  void saveRaceColours();
  // Writes the canvas picture in `format` ("BMP", "PNG"); a failure is told under `title`
  // with its reason. True when written.
  bool writeMapPicture(const std::string& path, const char* format, const std::string& title);

  std::unique_ptr<model::Game> game_;
  map::UniverseMapOn<raster::RasterCanvas> map_;
  widgets::QtPrompter qtPrompter_;
  toolkit::Prompter* prompter_;

  MapWidget* universe_ = nullptr;
  SwitchBar* switchBar_ = nullptr;
  RaceLegend* legend_ = nullptr;
  DetailsPanel* details_ = nullptr;
  DrawingToolsPage* drawingTools_ = nullptr;  // the details panel's page "CVL"
  StatusRow* statusRow_ = nullptr;
  YearControl* yearControl_ = nullptr;
  ChangesOverlay* changes_ = nullptr;
  OverlayLegend* overlayLegend_ = nullptr;
  HistoryChartsWindow* historyCharts_ = nullptr;
  QAction* yearBefore_ = nullptr;  // Page Up
  QAction* yearAfter_ = nullptr;   // Page Down
  std::function<void(int)> yearHandler_;

  QAction* loadDataItem_ = nullptr;
  QAction* saveMapItem_ = nullptr;
  QAction* exportMapItem_ = nullptr;
  QAction* exportAnimationItem_ = nullptr;  // enabled while the history keeps two years or more
  std::function<void(int)> filmYearWatcher_;
  widgets::SaveFileAsker askFileName_ = widgets::askSaveFileName;
  QAction* importItem_ = nullptr;
  widgets::FolderAsker askFolders_ = widgets::askFolders;
  QAction* optionsItem_ = nullptr;
  QMenu* dataMenu_ = nullptr;
  QActionGroup* dataItems_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QActionGroup* viewItems_ = nullptr;
  ViewNavigation navigation_;
  std::function<void()> loadDataHandler_;
  std::function<void()> optionsHandler_;

  FindPlanetDialog* findPlanet_ = nullptr;
  views::GridForm* gridForm_ = nullptr;
  views::FleetGridForm* fleetGridForm_ = nullptr;
  QPointer<views::EmpireStatDialog> statistics_;
  RecentGames* recentGames_ = nullptr;
  bool layersRemembered_ = false;  // the last run's layers were switched on after a load
  int gridGame_ = 0;               // the game (load count) the grid was built for
  int loadCount_ = 0;              // games shown so far
  int findPlanetLoad_ = 0;         // the game the dialog's list was built for
  bool showFoundDetails_ = false;  // ShowFoundDetails, kept for the whole run

  views::ChangesForm* changesForm_ = nullptr;
  std::function<model::Game(int)> keptYearLoader_;
  int comparedYear_ = 0;                       // chosen by the user; 0 for the year before
  std::unique_ptr<model::Game> comparedGame_;  // the compared year as last loaded
  interaction::ZoomSquare zoomSquare_;

  MainLayout layout_;
  QTimer* resizeRedraw_ = nullptr;                      // redrawAtNewSize once a resize is handled
  std::vector<map::AnnotationShape> drawnSinceRedraw_;  // the tools' items on the canvas
  std::vector<std::string> redrawAnswers_;              // what the last redraw's layers were told
  bool redrawing_ = false;
  int redrawCount_ = 0;
  model::HabRule habRule_ = model::HabRule::Classic;
  int threatDistance_ = 100;
};

}  // namespace corvane::desktop
