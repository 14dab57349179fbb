/*
 * Ties slider positions to indexes in a list of years and turns a move into a signal carrying the
 * year. showYears sets the list and the mark. A later move updates the number and emits yearChosen
 * but leaves shown_ alone, so the mark changes only with the next showYears.
 */
#include "desktop/year_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

namespace corvane::desktop {

YearControl::YearControl(QWidget* parent) : QWidget(parent) {
  setObjectName("YearControl");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("sldYear");
  slider_->setToolTip("Show another year of the game's history (Page Up / Page Down)");
  // One step is one kept year, whatever the gaps between them; a drag loads the year where
  // the thumb is let go, and the number follows the thumb meanwhile.
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setTracking(false);
  number_ = new QLabel(this);
  number_->setObjectName("lblYear");
  number_->setMinimumWidth(number_->fontMetrics().horizontalAdvance("88888"));
  row->addWidget(slider_, 1);
  row->addWidget(number_);
  connect(slider_, &QSlider::sliderMoved, this, [this](int index) { showNumber(index); });
  connect(slider_, &QSlider::valueChanged, this, [this](int index) {
    // A move by keyboard sends no sliderMoved, so the number is set here too.
    showNumber(index);
    if (index >= 0 && index < static_cast<int>(years_.size()) && years_[index] != shown_)
      Q_EMIT yearChosen(years_[index]);
  });
  showYears({}, 0);
}

void YearControl::showYears(std::vector<int> years, int shown) {
  years_ = std::move(years);
  shown_ = shown;
  const auto at = std::find(years_.begin(), years_.end(), shown);
  // A year not in the list leaves the thumb at 0, though the number still shows that year.
  const int index = at == years_.end() ? 0 : static_cast<int>(at - years_.begin());
  {
    // A shorter range can clamp the old value: from index 4, a list of two years moves it to 1,
    // and the signal would report a year nobody chose.
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, std::max(0, static_cast<int>(years_.size()) - 1));
    slider_->setValue(index);
  }
  // One year, or none, leaves nothing to choose.
  setEnabled(years_.size() >= 2);
  if (years_.empty())
    number_->clear();
  else
    number_->setText(QString::number(at == years_.end() ? shown : *at));
}

int YearControl::markedYear() const {
  return std::find(years_.begin(), years_.end(), shown_) == years_.end() ? 0 : shown_;
}

int YearControl::neighbour(int step) const {
  const auto at = std::find(years_.begin(), years_.end(), shown_);
  if (at == years_.end()) return 0;
  // Signed, so a step back from the first year gives -1 and fails the check below. With 2400,
  // 2403, 2407 and 2403 shown, +1 gives 2407 and +2 gives 0.
  const long index = (at - years_.begin()) + step;
  if (index < 0 || index >= static_cast<long>(years_.size())) return 0;
  return years_[static_cast<size_t>(index)];
}

void YearControl::showNumber(int index) {
  if (index >= 0 && index < static_cast<int>(years_.size())) number_->setText(QString::number(years_[index]));
}

}  // namespace corvane::desktop
