/*
 * Takes folders of past reports into a game's history in two passes. The first looks at each
 * folder's file names, compares its map with the game's and settles its year, so a refusal there
 * comes before any load. The second turns each folder into a load request, loads it, and builds a
 * year record from the bytes that load read. Records go to the history one by one or as one batch
 * at the end, as the options ask. The sources share the game's map bytes, one discovery of the
 * game's own files and one history handle, opened at first need.
 */
#include "load/history_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>

#include "history/turn_file.h"
#include "load/file_set.h"
#include "load/history_year.h"
#include "model/companion_files.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::load {

namespace fs = std::filesystem;
using model::kMaxPlayers;

namespace {

// Both bounds apply to a year read from a folder's name; the upper one also limits a turn file's
// year.
constexpr int kFirstYear = 2400;
constexpr int kLastYear = 4000;

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

[[noreturn]] void refuse(const std::string& source, const std::string& fault) {
  throw ImportError(ImportError::Kind::Refused, source, fault);
}

// The folder's own name, whatever slashes end the path.
std::string folderName(const std::string& source) {
  // Normalising turns "past/2410/." into "past/2410/", whose filename is empty; the parent step
  // then yields "2410".
  fs::path p = fs::path(source).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p.filename().string();
}

// Expects a name already in lower case. The extension must match whole, so "game.p16" passes while
// "game.p17" and "game.p01" do not, and a name that is only an extension is no report.
bool isReportName(const std::string& lowName) {
  const size_t dot = lowName.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = lowName.substr(dot);
  if (ext == ".pla") return true;
  for (int n = 1; n <= kMaxPlayers; ++n)
    if (ext == ".p" + std::to_string(n)) return true;
  return false;
}

// A source as it was found before its load: the reports' base name and the year.
struct SourcePlan {
  std::string source;
  std::string sourceMap;  // SOURCE/BASE.map, whether or not the source holds a map
  int year = 0;
  std::string yearFrom;
};

// Settles what can be known without loading: at most one map, identical to the game's if present,
// at least one report under the expected base name, and a year. A failed check leaves through
// refuse(), so a returned plan has passed them all.
SourcePlan examine(const std::string& source, const std::string& gameMapPath, const std::string& gameMap,
                   std::optional<int> givenYear) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) refuse(source, "no such folder");
  std::vector<std::string> maps, reports;
  for (const auto& entry : fs::directory_iterator(source, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    const std::string low = lower(name);
    if (low.size() > 4 && low.compare(low.size() - 4, 4, ".map") == 0) maps.push_back(name);
    if (isReportName(low)) reports.push_back(name);
  }
  if (ec) refuse(source, "the folder cannot be read (" + ec.message() + ")");
  // Directory order is unspecified; sorting keeps the names quoted in the messages the same from
  // run to run.
  std::sort(maps.begin(), maps.end());
  std::sort(reports.begin(), reports.end());
  if (maps.size() > 1)
    refuse(source, "holds two maps (" + maps[0] + ", " + maps[1] + "): a folder holds one year of one game");

  // The reports are named after the map beside them, else after the game's map.
  std::string mapName = fs::path(gameMapPath).filename().string();
  if (maps.size() == 1) {
    const std::string path = (fs::path(source) / maps[0]).string();
    std::string bytes;
    try {
      bytes = model::readFileBytes(path);
    } catch (const model::LoadError& e) {
      refuse(source, maps[0] + " cannot be read (" + e.fault() + ")");
    }
    // Compared byte by byte, so a map with the same name but other contents is refused, while an
    // identical map under another name is accepted and lends its name to the search for reports.
    if (bytes != gameMap)
      refuse(source, "holds the reports of another map: " + maps[0] + " is not the game's map " + mapName);
    mapName = maps[0];
  }
  const std::string base = mapName.size() >= 4 ? mapName.substr(0, mapName.size() - 4) : mapName;
  const std::string lowBase = lower(base);
  bool ours = false;
  // The whole stem must equal the base without regard to case: for base "game", "GAME.P2" counts
  // and "game2.p2" does not. One match is enough; reports under other names beside it do not cause
  // a refusal.
  for (const std::string& r : reports) ours = ours || lower(r).compare(0, r.rfind('.'), lowBase) == 0;
  if (!ours) {
    if (reports.empty())
      refuse(source, "holds no reports (" + base + ".P1.." + base + ".P16 or " + base + ".PLA)");
    refuse(source, "holds the reports of another map (" + reports.front() + "), none of " + mapName);
  }

  SourcePlan plan;
  plan.source = source;
  plan.sourceMap = (fs::path(source) / mapName).string();
  // A given year wins outright: the turn files are not read, so even ones that disagree do not
  // stop the source.
  if (givenYear) {
    plan.year = *givenYear;
    plan.yearFrom = "--year";
  } else {
    plan.year = sourceYear(source, base, &plan.yearFrom);
  }
  return plan;
}

// The load of a source as the file-set dialog would choose it for those files: every report,
// the old-style one where there is no new-style one, the lowest player the user's own (or as
// the game's settings remember it), the report years of the source's years file, else the
// source's year. The companion files are the game's current ones.
LoadRequest requestFor(const SourcePlan& plan, const std::string& mapPath, const FileDiscovery& game,
                       const ImportOptions& options) {
  FileDiscovery found = discoverGameFiles(plan.sourceMap);
  // The my-race values found beside the source are replaced by the game's, even when the game has
  // none, so a stray settings file in an old folder cannot choose the player.
  found.oldMyRace = game.oldMyRace;
  found.rememberedMyRace = game.rememberedMyRace;
  const bool oldStyle = found.newStyleCount() == 0 && !found.plaPath.empty();
  std::optional<FileSetChoice> choice = initialChoice(found, oldStyle);
  if (!choice) refuse(plan.source, "holds no reports");
  if (options.me) {
    if (oldStyle) refuse(plan.source, "--me does not apply to an old-style report");
    if (choice->fileSet[*options.me].path.empty())
      refuse(plan.source, "--me " + std::to_string(*options.me) + ": no report file for that player");
    choice->myRace = static_cast<int16_t>(*options.me);
  }
  LoadRequest request;
  // The check gets the game's map path, not the source's, while the report paths in the choice
  // still point into the source folder. The year goes in as text because the check takes what a
  // user would type.
  if (auto refusal = checkFileSet(*choice, mapPath, "100", std::to_string(plan.year), request)) {
    // The report years come from the source's years file: a year after the source's is its fault.
    for (int player : refusal->yearPlayers)
      if (found.years && found.yearLines[player] > 0)
        throw ImportError(
            ImportError::Kind::LoadFailed, plan.source, refusal->message,
            model::LoadError(found.yearsPath, found.yearLines[player],
                             refusal->message + " (player " + std::to_string(player) + "'s report " +
                                 choice->yearBoxes[player] + ", the year " + std::to_string(plan.year) + ")"));
    throw ImportError(ImportError::Kind::LoadFailed, plan.source, refusal->message);
  }
  return request;
}

}  // namespace

// The base class is initialised first, so the message is put together from `source` and `fault`
// before they are moved into the members.
ImportError::ImportError(Kind kind, std::string source, std::string fault, std::optional<model::LoadError> cause)
    : std::runtime_error(source + ": " + fault),
      kind_(kind),
      source_(std::move(source)),
      fault_(std::move(fault)),
      cause_(std::move(cause)) {}

int sourceYear(const std::string& source, const std::string& base, std::string* yearFrom) {
  const std::string beside = (fs::path(source) / (base + ".map")).string();
  std::map<int, std::string> years;  // year -> the first turn file giving it
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const std::string path = model::findCompanion(beside, ".M" + std::to_string(n));
    std::vector<model::LoadWarning> unread;
    const std::optional<std::string> bytes = model::readOptionalFile(path, unread);
    if (!bytes) continue;
    // emplace keeps the first file for a year: if .M1 and .M3 both give 2410, the map has one
    // entry, naming the .M1 file. A second entry therefore means a real disagreement.
    if (const std::optional<int> year = history::turnFileYear(*bytes))
      years.emplace(*year, fs::path(path).filename().string());
  }
  if (years.size() > 1) {
    std::string told;
    for (const auto& [year, file] : years)
      told += (told.empty() ? "" : ", ") + std::to_string(year) + " in " + file;
    refuse(source, "its turn files give different years (" + told + ")");
  }
  if (years.size() == 1) {
    const auto& [year, file] = *years.begin();
    if (year > kLastYear)
      refuse(source, "its turn file " + file + " gives the year " + std::to_string(year) + ", after 4000");
    if (yearFrom) *yearFrom = file;
    return year;
  }
  const std::string name = folderName(source);
  // Limiting the name to four digits also keeps std::stoi from overflowing. "2410" is taken;
  // "0241" reads as 241 and fails the range, and "year2410" fails the digit test.
  const bool digits = !name.empty() && name.size() <= 4 &&
                      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digits && std::stoi(name) >= kFirstYear && std::stoi(name) <= kLastYear) {
    if (yearFrom) *yearFrom = "the folder's name";
    return std::stoi(name);
  }
  refuse(source, "no year to be found: no turn file (" + base + ".M1.." + base +
                     ".M16) beside its reports, and the folder's name is no year 2400..4000 (give --year)");
}

ImportResult importPastTurns(const std::string& mapPath, const std::vector<std::string>& sources,
                             const ImportOptions& options) {
  if (options.year && sources.size() > 1)
    refuse(sources[1],
           "--year gives the year of one source, and " + std::to_string(sources.size()) + " are given");
  // Read once and used twice: to compare with each source's map, and to open the history.
  const std::string gameMap = model::readFileBytes(mapPath);

  std::vector<SourcePlan> plans;
  std::map<int, std::string> sourceOfYear;
  for (const std::string& source : sources) {
    plans.push_back(examine(source, mapPath, gameMap, options.year));
    // Two sources of one year would compete for the same place in the history, so the second is
    // refused, naming the first, while nothing has been loaded.
    const auto [at, fresh] = sourceOfYear.emplace(plans.back().year, source);
    if (!fresh)
      refuse(source, "the year " + std::to_string(plans.back().year) + " is also the year of " + at->second);
  }

  ImportResult result;
  result.historyPath = history::historyPath(mapPath);
  // A history that is there is checked before the loads; a new one is made only to keep years.
  std::optional<history::History> kept;
  // Opens the history on the first call and returns the same handle afterwards. The lambda shares
  // its name with the namespace, but a name before `::` is looked up without regard to variables,
  // so `history::` still finds the namespace.
  auto history = [&]() -> history::History& {
    if (!kept) kept = history::History::openForWriting(result.historyPath, gameMap);
    return *kept;
  };
  if (model::fileExists(result.historyPath)) history();

  const FileDiscovery game = discoverGameFiles(mapPath);
  std::vector<history::YearRecord> records;
  for (size_t i = 0; i < plans.size(); ++i) {
    const SourcePlan& plan = plans[i];
    if (options.cancel && options.cancel->load()) {
      result.cancelled = true;
      break;
    }
    if (options.progress) options.progress({i, plans.size(), plan.source, nullptr});
    const LoadRequest request = requestFor(plan, mapPath, game, options);
    // The load fills `read` with the report bytes by player and the wrapping resolver notes the
    // placements made. The record is built from these, so it holds what was loaded, not a second
    // reading of the files.
    std::map<int, std::string> read;
    RecordingResolver resolver(options.resolver);
    LoadOptions load;
    load.reportsRead = &read;
    load.resolver = &resolver;
    ImportedYear year;
    year.source = plan.source;
    year.year = plan.year;
    year.yearFrom = plan.yearFrom;
    // The load writes through this pointer into `year`, so `year` may be moved into the result
    // only after the load is over.
    load.unplaced = &year.unplaced;
    try {
      const model::Game loaded = loadGame(request, load);
      year.warnings = loaded.warnings;
      year.myRace = loaded.myRace;
    } catch (const model::LoadError& e) {
      throw ImportError(ImportError::Kind::LoadFailed, plan.source, e.what(), e);
    }
    // Has to follow the load: the assignment of `year.warnings` above replaces the whole list, and
    // would drop anything put there earlier.
    history::YearRecord record =
        yearRecordOf(request, read, resolver.placed(), yearCompanionFiles(plan.sourceMap, year.warnings));
    year.mode = record.mode;
    for (const auto& [slot, bytes] : read) year.players.push_back(slot);
    if (options.recordEachSource)
      year.outcome = history().record(record);
    else
      records.push_back(std::move(record));
    result.years.push_back(std::move(year));
    // The pointer is good only during the call, since a later push_back may move the elements of
    // `result.years`.
    if (options.progress) options.progress({i, plans.size(), plan.source, &result.years.back()});
  }
  // A cancelled batch keeps nothing, though `result.years` still lists the sources loaded, without
  // outcomes. Otherwise each loaded source added one record and one year in the same order, so
  // index i means the same source in both. With no records the history is not opened here, so none
  // is created for an empty run.
  if (!options.recordEachSource && !result.cancelled && !records.empty()) {
    const std::vector<history::RecordOutcome> outcomes = history().recordAll(records);
    for (size_t i = 0; i < outcomes.size(); ++i) result.years[i].outcome = outcomes[i];
  }
  return result;
}

}  // namespace corvane::load
