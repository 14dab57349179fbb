/*
 * Gives the race measures of each year kept in a history, taking stored rows where they exist and
 * loading the year again where they do not. Newly computed measures are written back under the
 * current method's key, so a later call finds them stored. A year that fails to load, or a failed
 * write, becomes a fault in the result and the run goes on.
 */
#include "load/history_measures.h"

#include "load/history_year.h"
#include "load/load_game.h"
#include "model/load_error.h"
#include "model/text_file.h"

namespace corvane::load {

history::MeasureRow measureRow(const analysis::RaceMeasures& m) {
  history::MeasureRow r;
  r.player = m.player;
  r.race = m.race;
  r.planets = m.planets;
  r.planetsKnown = m.planetsKnown;
  r.population = m.population;
  r.resources = m.resources;
  r.starbases = m.starbases;
  // Unknown territory stays unset in the row, so it reads back as unknown and not as 0.
  if (m.territory) r.territory = *m.territory;
  r.score = m.score;
  return r;
}

// The inverse of measureRow: a field added to one has to be added to the other, or stored years
// will differ from computed ones.
analysis::RaceMeasures raceMeasures(const history::MeasureRow& r) {
  analysis::RaceMeasures m;
  m.player = r.player;
  m.race = r.race;
  m.planets = static_cast<int>(r.planets);
  m.planetsKnown = static_cast<int>(r.planetsKnown);
  m.population = r.population;
  m.resources = r.resources;
  m.starbases = static_cast<int>(r.starbases);
  if (r.territory) m.territory = static_cast<int>(*r.territory);
  m.score = r.score;
  return m;
}

namespace {

// The game's default sphere of influence, as a load without a settings file has it.
constexpr int16_t kMeasuresSoi = 100;

// The request and the resolver both live in `k`, which must outlast the load. Race names left
// unplaced are collected and dropped; a LoadError passes to the caller, which books it against the
// year.
std::vector<analysis::RaceMeasures> computeYear(const std::string& mapPath, const history::History& kept,
                                                int year) {
  KeptYearLoad k = keptYearLoad(mapPath, kept, year, kMeasuresSoi, true);
  std::vector<std::string> unplaced;
  LoadOptions options;
  options.resolver = &k.resolver;
  options.unplaced = &unplaced;
  const model::Game game = loadGame(k.request, options);
  return analysis::yearMeasures(game);
}

}  // namespace

history::History historyForMeasures(const std::string& mapPath) {
  const std::string path = history::historyPath(mapPath);
  try {
    return history::History::openForWriting(path, model::readFileBytes(mapPath));
  } catch (const history::HistoryError& e) {
    // Only a read-only history falls through to the opening for reading; any other fault is passed
    // on.
    if (e.kind() != history::HistoryError::Kind::ReadOnly) throw;
  }
  return history::History::openForReading(path, history::History::Check::Read);
}

HistoryMeasures historyMeasures(const std::string& mapPath, history::History& kept,
                                const MeasuresProgress& progress) {
  HistoryMeasures out;
  const std::map<int, std::vector<history::MeasureRow>> stored = kept.measures(analysis::kMeasuresMethod);
  const std::vector<history::YearSummary> years = kept.years();
  int toCompute = 0;
  // With five years kept and three of them stored this gives 2, and progress runs (0, 2), (1, 2),
  // then (2, 2) at the end.
  for (const history::YearSummary& y : years) toCompute += stored.count(y.gameYear) == 0 ? 1 : 0;
  bool keep = kept.writable();
  out.kept = keep && toCompute > 0;
  for (const history::YearSummary& y : years) {
    analysis::YearMeasures ym;
    ym.gameYear = y.gameYear;
    if (auto it = stored.find(y.gameYear); it != stored.end()) {
      for (const history::MeasureRow& r : it->second) ym.races.push_back(raceMeasures(r));
      out.years.push_back(std::move(ym));
      continue;
    }
    // Asked only before a year that needs a load. Stopping here also leaves out the later years,
    // even those already stored.
    if (progress && !progress(out.computed, toCompute)) {
      out.cancelled = true;
      break;
    }
    try {
      ym.races = computeYear(mapPath, kept, y.gameYear);
    } catch (const model::LoadError& e) {
      // A failed year counts as done, so progress still reaches the total, but it gets no entry in
      // `out.years`.
      ++out.computed;
      out.faults.push_back(std::to_string(y.gameYear) + ": " + e.what());
      continue;
    }
    ++out.computed;
    if (keep) {
      std::vector<history::MeasureRow> rows;
      for (const analysis::RaceMeasures& m : ym.races) rows.push_back(measureRow(m));
      try {
        kept.keepMeasures(y.gameYear, analysis::kMeasuresMethod, rows);
      } catch (const history::HistoryError& e) {
        // The measures stand; only the next time pays for them again.
        keep = false;
        out.kept = false;
        out.faults.push_back(std::string("the measures were not kept: ") + e.what());
      }
    }
    out.years.push_back(std::move(ym));
  }
  if (progress && !out.cancelled) progress(out.computed, toCompute);
  return out;
}

}  // namespace corvane::load
