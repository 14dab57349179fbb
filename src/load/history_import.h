// Past turns taken into the game's history: folders that each hold one year's exported files
// (the reports, new-style or old-style, and where the player kept them that year's years file,
// the game's turn files and the fleet reports), each loaded as the game's files are and kept
// as that year. `corvane history import` and File > Import Past Turns... both import through
// here.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "history/history.h"
#include "model/load_error.h"
#include "model/players.h"

namespace corvane::load {

// One source imported: its year, where the year came from and what its load found.
struct ImportedYear {
  std::string source;  // the folder as given
  int year = 0;
  std::string yearFrom;  // "--year", the turn file's name ("game.M2") or "the folder's name"
  history::Mode mode = history::Mode::NewStyle;
  std::vector<int> players;                       // the players whose reports it holds, in order
  int myRace = 0;                                 // the player loaded as the user's own
  std::vector<model::LoadWarning> warnings;       // what its load could use only in part
  std::vector<std::string> unplaced;              // race names left without a player (Latin-1)
  std::optional<history::RecordOutcome> outcome;  // once the year is kept
};

// Where an import is: `year` null when the source is about to be loaded, else the source
// loaded (and, when each source is recorded as it is done, kept).
struct ImportProgress {
  size_t index = 0;  // the source's place among them, from 0
  size_t count = 0;  // sources in all
  const std::string& source;
  const ImportedYear* year = nullptr;
};

struct ImportOptions {
  std::optional<int> me;    // the user's own player in every source (else as a load of the files chooses)
  std::optional<int> year;  // the year of the one source given
  model::PlayerResolver* resolver = nullptr;  // places the race names no report identifies
  // False: the whole run is kept in one transaction once every source has loaded, so a fault
  // in any source keeps nothing of it. True: each source is kept as soon as it has loaded, so
  // a cancelled import keeps the years finished before.
  bool recordEachSource = false;
  std::function<void(const ImportProgress&)> progress;
  const std::atomic<bool>* cancel = nullptr;  // looked at before each source
};

// A source that cannot be imported, named with the fault: Refused for what the source is
// (no reports, two maps, another game's reports, no year to be found, a year given twice,
// options that do not fit it), LoadFailed when its files do not load.
class ImportError : public std::runtime_error {
 public:
  enum class Kind { Refused, LoadFailed };
  ImportError(Kind kind, std::string source, std::string fault, std::optional<model::LoadError> cause = {});
  Kind kind() const { return kind_; }
  const std::string& source() const { return source_; }
  const std::string& fault() const { return fault_; }
  // The load's own error, for a source whose files did not load.
  const std::optional<model::LoadError>& cause() const { return cause_; }

 private:
  Kind kind_;
  std::string source_;
  std::string fault_;
  std::optional<model::LoadError> cause_;
};

struct ImportResult {
  std::string historyPath;
  std::vector<ImportedYear> years;  // in the order of the sources (up to the cancel)
  bool cancelled = false;
};

// The year of a source without --year: the turn number in a turn file's header (BASE.M1..M16,
// BASE the reports' base name), else the folder's name when it is a year 2400..4000. Throws
// ImportError (Refused) when neither gives one, or the turn files disagree.
int sourceYear(const std::string& source, const std::string& base, std::string* yearFrom = nullptr);

// Imports the sources into the history of the game at `mapPath`. Every source is looked at
// before any is loaded, so a refused one stops the import before it has begun. Throws
// ImportError for a source, history::HistoryError for a history that cannot take the years,
// model::LoadError when the game's map cannot be read; nothing of the sources is kept then,
// but those kept already when each source is recorded as it is done.
ImportResult importPastTurns(const std::string& mapPath, const std::vector<std::string>& sources,
                             const ImportOptions& options = {});

}  // namespace corvane::load
