// The measures of every year the game's history keeps, for the curves over the years: taken
// from the history where it keeps them (computed the same way), else computed from a load of
// the year and kept for next time when the history can be written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/year_measures.h"
#include "history/history.h"

namespace corvane::load {

struct HistoryMeasures {
  std::vector<analysis::YearMeasures> years;  // in year order; a year that could not be loaded is left out
  int computed = 0;                           // years computed now rather than read from the history
  bool kept = false;                          // whether the ones computed were kept in the history
  std::vector<std::string> faults;            // why a year is missing or the measures were not kept
  bool cancelled = false;
};

// Called before each year computed with (years done, years to compute); false stops the work
// (the years done so far are returned, the computed ones kept).
using MeasuresProgress = std::function<bool(int done, int total)>;

// The measures of the years of `kept`, the history of the map at `mapPath`. Years are loaded
// with borders (the game's default SOI) so their territory counts. A history opened for
// reading is never written: what it lacks is computed without being kept.
HistoryMeasures historyMeasures(const std::string& mapPath, history::History& kept,
                                const MeasuresProgress& progress = {});

// The history of the map at `mapPath` opened to have its measures kept: for writing where it
// can be, else (a read-only file or folder) for reading, the measures then computed without
// being kept. Throws HistoryError for a history that can be neither.
history::History historyForMeasures(const std::string& mapPath);

// Between the history's rows and the computing side's.
history::MeasureRow measureRow(const analysis::RaceMeasures& m);
analysis::RaceMeasures raceMeasures(const history::MeasureRow& r);

}  // namespace corvane::load
