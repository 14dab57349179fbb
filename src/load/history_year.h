// A load and the game's history: what the history keeps of a year loaded from files, and the
// request that loads a kept year again through the same steps as its files on disk.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/history.h"
#include "load/load_game.h"
#include "model/players.h"

namespace corvane::load {

// The files of one year that the history keeps beside its reports: the years file, the game's
// turn files (BASE.M1..M16) and the fleet reports (BASE.F1..F16, BASE.FLE), found in the
// folder of `mapPath` under its base name whatever their case. A file that is there but cannot
// be read is left out with a warning.
std::vector<history::StoredFile> yearCompanionFiles(const std::string& mapPath,
                                                    std::vector<model::LoadWarning>& warnings);

// Wraps the resolver of a load and notes where it placed each name no report identified, for
// the history to place them the same way when the year is shown again.
class RecordingResolver : public model::PlayerResolver {
 public:
  explicit RecordingResolver(model::PlayerResolver* inner) : inner_(inner) {}
  void resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, model::Game& game) override;
  const std::vector<history::Assignment>& placed() const { return placed_; }

 private:
  model::PlayerResolver* inner_;
  std::vector<history::Assignment> placed_;
};

// Places the names as a kept year records them, as Player Setup or --assign placed them then.
class PlacingResolver : public model::PlayerResolver {
 public:
  explicit PlacingResolver(std::vector<history::Assignment> placed) : placed_(std::move(placed)) {}
  void resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, model::Game& game) override;

 private:
  std::vector<history::Assignment> placed_;
};

// What the history keeps of a load: the reports as the load read them (`reportsRead`, by
// slot), each with its player and report year, the user's own player, the names placed by
// hand and the year's other files.
history::YearRecord yearRecordOf(const LoadRequest& request, const std::map<int, std::string>& reportsRead,
                                 std::vector<history::Assignment> placed,
                                 std::vector<history::StoredFile> companions);

// The load of a kept year: the request (its reports' bytes from the history, the user's own
// player, the game year and the report years as recorded; the SOI and the borders as given)
// and the resolver placing the names as they were placed. The reports' paths name the history
// and the year ("BASE.CVH/2405/BASE.P3"), so a message about one says where it came from.
struct KeptYearLoad {
  LoadRequest request;
  PlacingResolver resolver{{}};
};

// Throws LoadError naming the history when it holds no such year or the map beside it is no
// longer the one the history was kept for.
KeptYearLoad keptYearLoad(const std::string& mapPath, const history::History& kept, int year, int16_t soiSetting,
                          bool borders);

// Keeps the year of a successful load in the map's history (BASE.CVH, made when missing). A
// history that cannot take it (read-only, damaged, of another map, a full disk) changes
// nothing and gives the warning that tells why the year was not kept; the load stands.
struct RecordResult {
  std::optional<history::RecordOutcome> outcome;  // nothing when the year was not kept
  std::optional<model::LoadWarning> warning;
  std::optional<history::HistoryError::Kind> fault;  // why, when it was not
  std::vector<int> years;                            // the years the history holds, when it was
};
RecordResult recordYear(const std::string& mapPath, const history::YearRecord& year);

// Keeps the years of one load after another as recordYear does, holding the history open in
// between: it is opened (and checked) at the game's first load and stays open while the
// loads are of the same map and its history is the same file, so a later load pays for its
// record only.
class YearKeeper {
 public:
  YearKeeper();
  ~YearKeeper();
  YearKeeper(const YearKeeper&) = delete;
  YearKeeper& operator=(const YearKeeper&) = delete;

  RecordResult record(const std::string& mapPath, const history::YearRecord& year);
  // Opens (and checks) the map's history ahead of the record, as on another thread while the
  // load runs; a history that cannot be opened is left for the record to tell.
  void prepare(const std::string& mapPath);
  // Lets the history go (before it is renamed, say).
  void close();
  // The history held open since the last record, for reading its years; nothing when none is.
  const history::History* history() const;

 private:
  void openFor(const std::string& mapPath);  // throws HistoryError, LoadError

  struct Open;
  std::unique_ptr<Open> open_;
};

}  // namespace corvane::load
