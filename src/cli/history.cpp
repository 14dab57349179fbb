/*
 * Runs `corvane history` and loads kept years for other commands. runHistory picks the command,
 * readArguments fills one ImportArguments for whichever it is, and runImport, runList or runTable
 * does the work. Import is the only one of them that adds years; the others open the history for
 * reading. keptYearForCli and comparedYearForCli turn a year of the history into a load request or
 * a loaded game. Wrong arguments are thrown as UsageError and missing files as LoadError, both
 * left to runCommand, while runImport reports import and history errors itself.
 */
#include "cli/history.h"

#include <algorithm>
#include <ctime>

#include "cli/arguments.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/out_file.h"
#include "load/history_import.h"
#include "load/history_measures.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_encoding.h"
#include "model/text_file.h"
#include "tables/history_table.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane history import GAME.map SOURCE... [--me N] [--assign NAME=N]... [--year Y] | "
    "corvane history list GAME.map | corvane history table GAME.map [--out FILE.csv]";
constexpr const char* kAbout =
    "Keeps past turns in the game's history (GAME.CVH beside its map), lists the years it holds and "
    "tables each race's measures over them. "
    "Each SOURCE is a folder of one year's exported files.";

std::vector<QCommandLineOption> importOptions() {
  return {
      {"me", "your own player in every source (default: as a load of its files preselects it)", "N"},
      {"assign", "place the race NAME, which no report identifies, as player N; repeat for more", "NAME=N"},
      {"year", "the year of the one SOURCE (default: its turn files' header, else the folder's name)", "Y"},
      helpOption(),
  };
}

std::vector<QCommandLineOption> tableOptions() {
  return {{"out", "the CSV file table writes, or - for standard output (the default)", "FILE"}, helpOption()};
}

std::string help() {
  HelpSection commands{
      "Commands:",
      {{"import GAME.map SOURCE...", "load each SOURCE folder's files and keep them as its year"},
       {"list GAME.map", "one line per year kept: year, mode, players with reports, recorded when"},
       {"table GAME.map",
        "one CSV row per year and race: planets seen, population, resources, starbases, "
        "territory cells, score"}}};
  // One list of options: import's, then table's --out, then help.
  std::vector<QCommandLineOption> options = importOptions();
  // Inserting before end() - 1 relies on helpOption() being the last entry of importOptions().
  options.insert(options.end() - 1, tableOptions().front());
  return helpText(kUsage, kAbout, {commands, optionSection(options)});
}

// Shared by --me and --assign; the option's name is passed in only so that the message can say
// which one was wrong. The range check comes before the cast, so the narrowing to int loses
// nothing.
int playerOf(const std::string& text, const std::string& option) {
  auto v = model::wholeNumber(text);
  if (!v || *v < 1 || *v > model::kMaxPlayers)
    throw UsageError{option + " needs a player number 1..16, not \"" + text + "\""};
  return static_cast<int>(*v);
}

enum class Command { Import, List, Table };

// One structure serves all three commands: list uses only mapPath, table adds outPath, and import
// uses everything but outPath.
struct ImportArguments {
  std::string mapPath;
  std::string outPath = std::string(kStandardOutput);
  std::vector<std::string> sources;
  std::optional<int> me;
  std::optional<int> year;
  std::vector<std::pair<CliName, int>> assign;
};

// The arguments after the command; false when help was asked for.
bool readArguments(const std::vector<std::string>& args, Command command, ImportArguments& out) {
  const bool import = command == Command::Import;
  // List has no options of its own but is parsed with import's, so that --help works there; its
  // other options are refused in the loop below.
  const ParsedArguments parsed =
      parseArguments(command == Command::Table ? tableOptions() : importOptions(), args);
  if (parsed.help) return false;
  for (const Argument& a : parsed.inOrder) {
    if (a.kind == Argument::Kind::Unknown) throw UsageError{"unknown option " + a.option};
    if (a.kind == Argument::Kind::UnexpectedValue) throw UsageError{a.option + " takes no value"};
    if (a.kind == Argument::Kind::Positional) {
      // The first plain word is the map. Further words are sources for import, in the order given,
      // and an error for list and table.
      if (out.mapPath.empty())
        out.mapPath = a.value;
      else if (import)
        out.sources.push_back(a.value);
      else
        throw UsageError{"more than one map file given"};
      continue;
    }
    // Has to stand before the check for a missing value: "list GAME.map --me" should be told that
    // --me is unknown, not that it needs a value.
    if (command == Command::List) throw UsageError{"unknown option " + a.option};
    if (a.kind == Argument::Kind::MissingValue) throw UsageError{a.option + " needs a value"};
    if (a.option == "--out") {
      out.outPath = a.value;
    } else if (a.option == "--me") {
      // A repeated --me, --year or --out overwrites the earlier one, whereas each --assign adds a
      // pair.
      out.me = playerOf(a.value, a.option);
    } else if (a.option == "--year") {
      auto y = model::wholeNumber(a.value);
      if (!y || *y < 2400 || *y > 4000)
        throw UsageError{"--year needs a game year 2400..4000, not \"" + a.value + "\""};
      out.year = static_cast<int>(*y);
    } else if (a.option == "--assign") {
      // Splits at the last '=', so a race name may contain one itself: "A=B=3" places the race
      // "A=B" as player 3. An '=' at position 0 would leave the name empty and is refused.
      const size_t eq = a.value.rfind('=');
      if (eq == std::string::npos || eq == 0)
        throw UsageError{"--assign needs the form NAME=N, not \"" + a.value + "\""};
      out.assign.emplace_back(cliName(a.value.substr(0, eq)), playerOf(a.value.substr(eq + 1), a.option));
    }
  }
  // Checked after the loop, because options and plain words may come in any order.
  if (out.mapPath.empty()) throw UsageError{"no map file given"};
  if (import && out.sources.empty()) throw UsageError{"no SOURCE folder given"};
  return true;
}

// Written in UTC, so the same history lists the same times whatever the machine's time zone.
std::string recordedText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

const char* outcomeText(history::RecordOutcome o) {
  switch (o) {
    case history::RecordOutcome::Added: return "added";
    case history::RecordOutcome::Replaced: return "replaced";
    case history::RecordOutcome::Unchanged: return "unchanged";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers that
  // check enum switches can point out a new outcome.
  return "";
}

int runImport(const ImportArguments& a) {
  // The options hold just a raw pointer to the resolver, so this owner must stay alive until
  // importPastTurns has returned.
  const std::unique_ptr<model::PlayerResolver> resolver = assignResolver(a.assign);
  load::ImportOptions options;
  options.me = a.me;
  options.year = a.year;
  options.resolver = resolver.get();
  options.progress = [](const load::ImportProgress& p) {
    // A progress call without a year has no result to show yet. With one, its warnings and
    // unplaced races are printed first and its summary line last; index counts from 0, so the
    // first of three sources shows as [1/3].
    if (!p.year) return;
    const load::ImportedYear& y = *p.year;
    for (const model::LoadWarning& w : y.warnings) printMessage("warning: " + model::warningText(w));
    for (const std::string& name : y.unplaced) printMessage("unplaced race: " + model::latin1ToUtf8(name));
    printMessage("[" + std::to_string(p.index + 1) + "/" + std::to_string(p.count) + "] " + p.source + ": " +
                 std::to_string(y.year) + " (from " + y.yearFrom + "), " + history::modeName(y.mode) +
                 ", players " + playersText(y.players));
  };
  try {
    const load::ImportResult result = load::importPastTurns(a.mapPath, a.sources, options);
    int counts[3] = {};
    // The outcome's numeric value is the index, so Added, Replaced and Unchanged must keep the
    // values 0, 1 and 2 that the message below assumes. Every year of a successful result must
    // have its outcome set, as it is read without a check.
    for (const load::ImportedYear& y : result.years) ++counts[static_cast<int>(*y.outcome)];
    printMessage(result.historyPath + ": " + std::to_string(result.years.size()) + " years kept (" +
                 std::to_string(counts[0]) + " " + outcomeText(history::RecordOutcome::Added) + ", " +
                 std::to_string(counts[1]) + " " + outcomeText(history::RecordOutcome::Replaced) + ", " +
                 std::to_string(counts[2]) + " " + outcomeText(history::RecordOutcome::Unchanged) + ")");
    return 0;
  } catch (const load::ImportError& e) {
    // An error that wraps a load error is told in that error's words; otherwise the import's own
    // fault text is used.
    const std::string fault = e.cause() ? loadErrorMessage(*e.cause()) : e.fault();
    printMessage("corvane history import: " + e.source() + ": " + fault);
    printMessage("corvane history import: nothing of this import was kept");
    // A refused import counts as bad arguments (2), any other import failure as bad input (1).
    return e.kind() == load::ImportError::Kind::Refused ? 2 : 1;
  } catch (const history::HistoryError& e) {
    printMessage(std::string("corvane history import: ") + e.what());
    printMessage("corvane history import: nothing of this import was kept");
    return 1;
  }
}

int runList(const ImportArguments& a) {
  // The map is checked before the history, whose path is derived from it; a mistyped map name
  // would otherwise be reported as a game without a history.
  if (!model::fileExists(a.mapPath)) throw model::LoadError(a.mapPath, 0, "the file cannot be opened");
  const std::string path = history::historyPath(a.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  const history::History kept = history::History::openForReading(path);
  std::string text;
  for (const history::YearSummary& y : kept.years())
    text += std::to_string(y.gameYear) + "  " + history::modeName(y.mode) + "  players " + playersText(y.players) +
            "  " + recordedText(y.recordedAt) + "\n";
  printText(text);
  return 0;
}

int runTable(const ImportArguments& a) {
  if (!model::fileExists(a.mapPath)) throw model::LoadError(a.mapPath, 0, "the file cannot be opened");
  const std::string path = history::historyPath(a.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  // A headless command writes the history only when told to (import): measures not kept yet
  // are computed for this table and left for the desktop program to keep.
  history::History kept = history::History::openForReading(path, history::History::Check::Read);
  const load::HistoryMeasures measures = load::historyMeasures(a.mapPath, kept);
  for (const std::string& fault : measures.faults) printMessage("corvane history table: " + fault);
  // The table is written even when years are missing from it; the exit status is what tells a
  // script that it is incomplete.
  writeOut(a.outPath, tables::historyCsv(measures.years));
  // A year left out (it could not be loaded) is a table that does not tell everything.
  return measures.years.size() == kept.years().size() ? 0 : 1;
}

}  // namespace

// Shortens runs of three or more consecutive numbers and leaves pairs as they are: 1,2,3,5,6,9
// gives "1-3,5,6,9". The numbers must be in ascending order for runs to be found. An empty list
// gives an empty text. comparedYearForCli uses it for years as well.
std::string playersText(const std::vector<int>& players) {
  std::string text;
  for (size_t i = 0; i < players.size();) {
    // j moves to the last number of the run that starts at i. For 1,2,3 it ends two places on and
    // a dash is written; for 5,6 it ends one place on and a comma is.
    size_t j = i;
    while (j + 1 < players.size() && players[j + 1] == players[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(players[i]);
    if (j >= i + 2)
      text += "-" + std::to_string(players[j]);
    else if (j == i + 1)
      text += "," + std::to_string(players[j]);
    i = j + 1;
  }
  return text;
}

// Prepares the load of one kept year without performing it. o.historyYear must be set, since it is
// dereferenced unchecked.
load::KeptYearLoad keptYearForCli(const CliOptions& o) {
  if (!model::fileExists(o.mapPath)) throw model::LoadError(o.mapPath, 0, "the file cannot be opened");
  const double soi = model::leadingNumber(o.soi);
  // Both limits are allowed values: 50 and 500 pass. The check comes before the history is opened,
  // so a wrong SOI is reported without touching that file.
  if (soi < 50) throw UsageError{"Minimum SOI must be 50ly"};
  if (soi > 500) throw UsageError{"Maximum SOI must be 500ly"};
  const std::string path = history::historyPath(o.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  // One year is read: SQLite tells of a damaged page it reads, and the check of the whole
  // file would take as long again as the load of a large game's year.
  const history::History kept = history::History::openForReading(path, history::History::Check::Read);
  return load::keptYearLoad(o.mapPath, kept, *o.historyYear, model::toInt16(soi), o.borders);
}

// Goes further than keptYearForCli and loads the game as well. The year is a parameter because it
// is the one to compare with, not o.historyYear.
model::Game comparedYearForCli(const CliOptions& o, int year) {
  const std::string path = history::historyPath(o.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  const history::History kept = history::History::openForReading(path, history::History::Check::Read);
  std::vector<int> years;
  for (const history::YearSummary& y : kept.years()) years.push_back(y.gameYear);
  // The years held are listed in the message so that the user can pick one; years 2400, 2401 and
  // 2402 appear as "2400-2402". An empty history gets its own wording, as playersText would give
  // nothing to show.
  if (std::find(years.begin(), years.end(), year) == years.end())
    throw UsageError{"--changes-from " + std::to_string(year) + ": the history holds no such year (" +
                     (years.empty() ? std::string("it holds none") : "it holds " + playersText(years)) + ")"};
  const double soi = model::leadingNumber(o.soi);
  // Must be a named variable that outlives loadGame: the load options point to the resolver inside
  // it.
  load::KeptYearLoad k = load::keptYearLoad(o.mapPath, kept, year, model::toInt16(soi), o.borders);
  load::LoadOptions options;
  options.resolver = &k.resolver;
  model::Game game = load::loadGame(k.request, options);
  // The year in front tells these warnings apart from those of the other year being compared.
  for (const model::LoadWarning& w : game.warnings)
    printMessage(std::to_string(year) + ": warning: " + model::warningText(w));
  return game;
}

int runHistory(const std::vector<std::string>& args) {
  return runCommand("history", kUsage, [&]() -> int {
    if (args.empty()) throw UsageError{"no command given (import, list or table)"};
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Table is also the provisional answer for any word that is neither import nor list; the next
    // check sorts out real table commands, help and unknown words.
    const Command command = args[0] == "import" ? Command::Import
                            : args[0] == "list" ? Command::List
                                                : Command::Table;
    if (command == Command::Table && args[0] != "table") {
      if (args[0] == "-h" || args[0] == "--help") {
        printText(help());
        return 0;
      }
      throw UsageError{"unknown command \"" + args[0] + "\" (import, list or table)"};
    }
    ImportArguments a;
    // False means that --help stood somewhere after the command; it wins over other faults there
    // because readArguments looks at it first.
    if (!readArguments(rest, command, a)) {
      printText(help());
      return 0;
    }
    if (command == Command::Import) return runImport(a);
    return command == Command::List ? runList(a) : runTable(a);
  });
}

}  // namespace corvane::cli
