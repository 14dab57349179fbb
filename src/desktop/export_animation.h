// File > Export Animation...: the years of the game's history as a film, with the layers and
// the view the window shows now. The dialog that sets the film up, and the export itself
// behind a progress dialog that can be cancelled, drawn off the window's thread.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "film/film.h"
#include "map/map_switches.h"
#include "model/tables.h"
#include "widgets/folder_chooser.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::desktop {

// What the film is to be, as the window offers it and as the user leaves it.
struct AnimationChoice {
  std::vector<int> years;  // the years the history keeps, in order
  int from = 0, to = 0;
  map::MapSwitches switches;                // the layers the frames draw
  bool changesLeftOut = false;              // the window shows the changes, which a film does not
  std::optional<model::ViewWindow> zoomed;  // the zoom in force in the window, if any
  bool useZoom = false;                     // the frames show the zoomed window, not the full map
  int size = 1024;                          // pixels a side
  int delayMs = film::kDefaultDelayMs;
  bool stamp = true;
  bool legend = false;
  std::string framesDir;  // one PNG per year into this folder; "" for none
};

// The layers a film draws of the window's switches: those the command line names too, less
// the changes (each year would need its own year to compare with).
map::MapSwitches filmLayers(const map::MapSwitches& shown);

// The dialog "ExportAnimation": the years from and to, the layers (as they are on), the view,
// the size, the delay, the stamp and the legend, and the folder for the PNG frames. Its
// "Export..." button checks the choice (telling what is wrong through the prompter) before
// the dialog closes.
class ExportAnimationDialog : public QDialog {
  Q_OBJECT
 public:
  ExportAnimationDialog(QWidget* parent, const AnimationChoice& offered, toolkit::Prompter& prompter,
                        widgets::FolderAsker askFolder);
  // The choice as the controls hold it.
  AnimationChoice choice() const;

 private:
  void exportClicked();
  void browseFrames();

  AnimationChoice offered_;
  toolkit::Prompter& prompter_;
  widgets::FolderAsker askFolder_;
  QComboBox* from_;
  QComboBox* to_;
  QLabel* layers_;
  QRadioButton* fullMap_;
  QRadioButton* zoomedWindow_;
  QSpinBox* size_;
  QSpinBox* delay_;
  QCheckBox* stamp_;
  QCheckBox* legend_;
  QCheckBox* frames_;
  QLineEdit* framesDir_;
  QPushButton* browse_;
};

// Writes the film of `request` with the progress dialog "AnimationProgress" over `parent`
// ("Year Y of A-B"), the frames drawn on other threads while the window goes on answering;
// its Cancel stops the film and takes back what it wrote. The outcome (where the film went,
// the cancel, or why it could not be written) is told through `prompter`. True when the film
// was written.
bool exportAnimation(QWidget* parent, const film::FilmRequest& request, film::FilmHooks hooks,
                     toolkit::Prompter& prompter);

}  // namespace corvane::desktop
