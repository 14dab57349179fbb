// The colour editor `RaceColour`: three vertical sliders, a round preview and OK, which is
// only offered for a colour light enough to see on the black map.
#pragma once

#include <QDialog>

#include "model/tables.h"

class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;

namespace corvane::desktop {

class RaceColourDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RaceColourDialog(QWidget* parent = nullptr);

  // Sets the sliders to `colour` and remembers which legend entry and player the editor works
  // on; the caption names the race as the legend shows it.
  void openFor(int legendIndex, const QString& raceCaption, model::Rgb colour);
  // The legend entry and the player the last openFor named; OK hands them on.
  int legendIndex() const { return legendIndex_; }
  int player() const { return player_; }
  model::Rgb sliderColour() const;
  void setSliderColour(model::Rgb colour);

  // A colour is accepted from a channel sum of 192 on.
  static bool acceptable(model::Rgb colour) { return colour.red + colour.green + colour.blue >= 192; }

 Q_SIGNALS:
  // OK: the colour for `player`, whose legend swatch is `legendIndex`.
  void colourChosen(int player, int legendIndex, model::Rgb colour);

 private:
  void slidersChanged();
  void okClicked();

  QSlider* red_;
  QSlider* green_;
  QSlider* blue_;
  QLabel* preview_;  // Picture1
  QPushButton* ok_;
  int legendIndex_ = 0;               // the legend swatch being edited
  int player_ = 0;                    // its player: legend entries count from 0, players from 1
  QSpacerItem* titleRoom_ = nullptr;  // as wide as the caption needs
};

}  // namespace corvane::desktop
