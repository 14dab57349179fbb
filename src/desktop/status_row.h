// The status row under the map: the map coordinates under the pointer XYCoord, the name of
// the planet there `theplanet`, and ProgressBar1 for the steps that report their progress.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace corvane::desktop {

struct MainLayout;

class StatusRow : public QWidget {
  Q_OBJECT
 public:
  explicit StatusRow(QWidget* parent = nullptr);

  void showCoordinates(const QString& text);
  void showPlanet(const QString& name);
  // Neither coordinates nor a planet: the pointer has not moved over the game shown yet.
  void clearPointer();
  void showProgress(int value, int maximum);

  // The three fields stand where the layout puts them, under the map.
  void applyLayout(const MainLayout& layout);

 private:
  QLabel* coordinates_ = nullptr;
  QLabel* planet_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace corvane::desktop
