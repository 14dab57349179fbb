/*
 * Shows pointer coordinates, planet name and progress in three child widgets, which the
 * constructor creates and the layout later positions.
 */
#include "desktop/status_row.h"

#include <QLabel>
#include <QProgressBar>

#include "desktop/main_layout.h"

namespace corvane::desktop {

StatusRow::StatusRow(QWidget* parent) : QWidget(parent) {
  coordinates_ = new QLabel(this);
  coordinates_->setObjectName("XYCoord");
  coordinates_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  planet_ = new QLabel(this);
  planet_->setObjectName("theplanet");
  planet_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QFont bold = planet_->font();
  bold.setBold(true);
  planet_->setFont(bold);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar1");
  progress_->setTextVisible(false);
  progress_->setRange(0, 100);
  progress_->setValue(0);
}

void StatusRow::showCoordinates(const QString& text) { coordinates_->setText(text); }

void StatusRow::showPlanet(const QString& name) { planet_->setText(name); }

void StatusRow::clearPointer() {
  coordinates_->clear();
  planet_->clear();
}

void StatusRow::showProgress(int value, int maximum) {
  // A range of 0 to 0 would turn the bar into a busy indicator, so a maximum of zero or less
  // becomes 1. The range goes first because setValue ignores values outside it.
  progress_->setRange(0, maximum > 0 ? maximum : 1);
  progress_->setValue(value);
}

void StatusRow::applyLayout(const MainLayout& l) {
  // Each field's place in the window, then the row as large as they need.
  const TwipsRect fields[3] = {l.xyCoord, l.thePlanet, l.progressBar};
  QWidget* widgets[3] = {coordinates_, planet_, progress_};
  QRect all;
  for (int i = 0; i < 3; ++i) {
    place(widgets[i], fields[i]);
    all |= widgets[i]->geometry();
  }
  setGeometry(all);
  // The fields were placed in window coordinates but are children of the row. With the row's
  // corner at (10, 500), a field at (110, 500) moves to (100, 0) and stays put on screen.
  for (QWidget* w : widgets) w->move(w->pos() - all.topLeft());
}

}  // namespace corvane::desktop
