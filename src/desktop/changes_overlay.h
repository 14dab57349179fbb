// The desktop's side of the changes overlay: the combo box beside the year control that
// chooses the year compared with, the earlier year's game loaded from the history and the
// changes from it to the year shown, kept while neither year changes (so switching the
// overlay on and off costs only the redraw), and the legend of the kinds' colours.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/year_changes.h"
#include "map/map_context.h"
#include "model/game.h"

class QComboBox;
class QLabel;

namespace corvane::desktop {

// The Overlays menu's item of the changes layer: "Changes since YEAR" with the year compared
// with, or "Changes since ..." while there is none.
QString changesItemCaption(int comparedYear);

// Loads a kept year of the game shown; nothing when it cannot (the loader has said why).
using YearLoader = std::function<std::optional<model::Game>(int year)>;

class ChangesOverlay : public QObject {
  Q_OBJECT
 public:
  // The combo box goes on `bar`'s row; the legend is the caller's to place.
  explicit ChangesOverlay(QWidget* bar);

  QComboBox* yearBox() const { return yearBox_; }
  QLabel* legend() const { return legend_; }
  void setLoader(YearLoader loader) { loader_ = std::move(loader); }

  // The years kept and the one shown: the box offers the years before it. A year chosen
  // earlier stays while it is still before the one shown; otherwise the year before it is
  // chosen. Nothing is told.
  void offerYears(const std::vector<int>& years, int shown);
  // The year compared with; 0 when there is none before the one shown.
  int comparedYear() const;
  // Another game was loaded: what was compared belongs to the last one.
  void forget();
  // What the changes are worked out from changed (the threat distance, the allies): the
  // earlier year stays, the changes are worked out again at the next redraw.
  void recount();

  // The earlier year and the changes from it to `shown` (whose showing is numbered `showing`,
  // so that another year shown is told apart from the one before); loaded and computed only
  // when the year chosen or the one shown changed. Null when no year can be compared with.
  const map::ComparedYear* compared(const model::Game& shown, int showing);

  // The legend for the year compared with, shown while the overlay is on.
  void showLegend(bool on);

 Q_SIGNALS:
  // The user chose another year to compare with.
  void yearChosen(int year);

 private:
  QComboBox* yearBox_ = nullptr;
  QLabel* legend_ = nullptr;
  YearLoader loader_;
  int chosenByUser_ = 0;  // the year the user picked, 0 while the default stands

  std::optional<model::Game> earlier_;
  int earlierYear_ = 0;
  bool earlierFailed_ = false;  // that year could not be loaded: not tried again for it
  std::vector<analysis::PlanetChange> changes_;
  int changesShowing_ = -1;  // the showing the changes were computed for
  std::optional<map::ComparedYear> compared_;
};

}  // namespace corvane::desktop
