// Data > History Charts: every race's curves over the years the game's history keeps, one
// chart per measure (planets seen, population, resources, starbases, territory, score), a line
// per race in its colour. A race seen little (fewer than half its planets seen that year) is
// drawn dashed, and each line's legend says how many of the race's planets were seen. A click
// on a chart chooses the year nearest to it; File saves the chart shown as a PNG picture or
// all the measures as CSV.
#pragma once

#include <QMainWindow>
#include <vector>

#include "analysis/year_measures.h"
#include "model/tables.h"
#include "widgets/save_file_name.h"

class QTabWidget;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::desktop {

// The charts' measures in their order, and their captions.
constexpr int kChartMeasures = 6;
const char* chartCaption(int measure);

class HistoryChartsWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HistoryChartsWindow(QWidget* parent = nullptr);

  // The years to draw, in order, with the races' colours; `gameName` names the saved files.
  void showMeasures(std::vector<analysis::YearMeasures> years, const model::RaceColours& colours,
                    const std::string& suggestedBase);
  const std::vector<analysis::YearMeasures>& measures() const { return years_; }

  void setPrompter(toolkit::Prompter* prompter) { prompter_ = prompter; }
  void setFileNameAsker(widgets::SaveFileAsker asker) { askFileName_ = std::move(asker); }

  // The year kept nearest to the horizontal value `x`; 0 when there is none.
  int nearestYear(double x) const;

 Q_SIGNALS:
  // The user clicked a chart at this year.
  void yearChosen(int year);

 private:
  void savePicture();
  void saveCsv();
  void tell(const std::string& message, const char* caption);

  QTabWidget* tabs_ = nullptr;
  std::vector<analysis::YearMeasures> years_;
  std::string suggestedBase_;
  toolkit::Prompter* prompter_ = nullptr;
  widgets::SaveFileAsker askFileName_ = widgets::askSaveFileName;
};

}  // namespace corvane::desktop
