// The empire statistics dialog, beside the map: one race at a time, its totals and averages,
// its territory picture, and the race information the user edits (habitability ranges,
// immunities, traits, notes), which go into the race table at once; and whether the user
// counts the race as allied, kept in the game's allied races file at once.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>

#include "model/game.h"
#include "views/empire_stats.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::views {

// A label that answers a left press, as the range values do.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 Q_SIGNALS:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class EmpireStatDialog : public QDialog {
  Q_OBJECT

 public:
  EmpireStatDialog(model::Game& game, toolkit::Prompter& prompter, QWidget* parent = nullptr);

  // What the menu command does before showing the dialog: the named races into the list,
  // then the user's own race chosen (an unnamed one leaves the list's text empty).
  void start();

  // True once a range or an immunity of any race was changed, so the estimated
  // habitability has to be drawn afresh.
  bool habInputsChanged() const { return habChanged_; }
  // True once a race was marked allied or no longer allied (and the file written).
  bool alliesChanged() const { return alliesChanged_; }
  // The dialog shown again from `game`, the one it shows and edits from here on: another year
  // of the same game (the race data not saved yet carried into it), or the same game after
  // its colours changed. The race on show and the tab stay where the game has the race.
  void follow(model::Game& game);
  const model::Game& game() const { return *game_; }

 Q_SIGNALS:
  // A range or an immunity was changed: what shows estimated hab values follows at once.
  void habInputsEdited();
  // A race's allied mark changed: the threats on the map are others now.
  void alliedChanged();

 private:
  // One builder per group of controls, called in the form's order: it is the focus order too.
  void buildRaceChooserAndButtons();
  QWidget* buildStatisticsTab();
  QWidget* buildRaceTab();
  QGridLayout* buildRangeGrid(QWidget* page);
  QHBoxLayout* buildPrimaryTraitRow(QWidget* page);
  QGridLayout* buildLesserTraitGrid(QWidget* page);
  QWidget* buildNotesTab();
  void layOutForm();
  void connectFormButtons();

  void showRaceNamed(const QString& text);
  void showRace(int race);
  void showPreview(const RaceView& view);
  void rangeClicked(int n);
  void immuneToggled(int k, bool checked);
  void setRangeLabels(int k, bool immune);
  void lrtToggled(int i, bool checked);
  void prtChosen();
  void notesChanged();
  void recalcClicked();
  void saveClicked();
  void alliedToggled(bool checked);
  bool editable() const { return current_ >= 0 && !filling_; }

  model::Game* game_;
  toolkit::Prompter& prompter_;

  QLabel* raceListCaption_ = nullptr;
  QComboBox* raceList_ = nullptr;
  QCheckBox* alliedMark_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<QLabel*, kLastShownAttr + 1> raceValues_{};  // ShowData(2..17)
  std::array<QLabel*, kAverages> averages_{};
  QLabel* previewCaption_ = nullptr;
  QLabel* previewBox_ = nullptr;
  std::array<QCheckBox*, kImmunities> immunityBoxes_{};
  QPushButton* recalcButton_ = nullptr;
  QComboBox* primaryTraitList_ = nullptr;
  std::array<QCheckBox*, kLesserTraits> lesserTraitBoxes_{};
  QPlainTextEdit* raceNotes_ = nullptr;

  int current_ = -1;  // the race shown, -1 before any
  bool filling_ = false;
  bool habChanged_ = false;
  bool alliesChanged_ = false;
};

}  // namespace corvane::views
