// The year control on the toolbar: a slider over the years the game's history keeps, with
// the number of the year shown beside it. It is enabled when there are two years or more to
// choose between; a year chosen on it (by the mouse or the keyboard) is told, and the window
// shows it.
#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QSlider;

namespace corvane::desktop {

class YearControl : public QWidget {
  Q_OBJECT
 public:
  explicit YearControl(QWidget* parent = nullptr);

  // The years to choose from, in order, and the one shown (marked on the slider when it is
  // among them). Nothing is told.
  void showYears(std::vector<int> years, int shown);
  const std::vector<int>& years() const { return years_; }
  // The year the control marks; 0 when it has none.
  int markedYear() const;
  // The year kept next to the one marked, `step` years on in the list (-1 the year before,
  // +1 the year after); 0 when there is none.
  int neighbour(int step) const;

 Q_SIGNALS:
  // The user moved the slider to another year.
  void yearChosen(int year);

 private:
  void showNumber(int index);

  QSlider* slider_ = nullptr;
  QLabel* number_ = nullptr;
  std::vector<int> years_;
  int shown_ = 0;
};

}  // namespace corvane::desktop
