/*
 * Loads two kept years of one game as two separate games, compares them and writes the differences
 * as CSV or JSON. The arguments are read and checked as a whole first, then the history is opened
 * and both years are looked up in it before either is loaded. The earlier and the later game go to
 * the comparison together, and its list of changes is formatted by the ending of the output path.
 * Each of these steps runs inside a timer that records when timings are asked for.
 */
#include "cli/changes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "base/stopwatch.h"
#include "cli/arguments.h"
#include "cli/history.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/out_file.h"
#include "history/history.h"
#include "load/history_year.h"
#include "model/numbers.h"
#include "model/text_encoding.h"
#include "model/text_file.h"
#include "tables/changes_table.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane changes GAME.map --from A --to B [--threat-distance LY] [--timings] "
    "[--out FILE.csv|FILE.json|-]";
constexpr const char* kAbout =
    "Compares two years the game's history keeps and writes what changed on each planet: colonised, "
    "captured, abandoned, starbases built, lost or changed, populations and defences fallen, planets first "
    "seen, foreign armed fleets come near your planets. CSV as corvane table writes it, or JSON for an --out "
    "ending in .json; standard output without "
    "--out.";

// One list for both the parser and the help text, so an option added here appears in both;
// readArguments still needs a branch to store its value.
std::vector<QCommandLineOption> changesOptions() {
  return {
      {"from", "the earlier year, kept in the history", "A"},
      {"to", "the later year, kept in the history", "B"},
      {"threat-distance",
       "how near (light years) a foreign armed fleet comes to one of your planets to have appeared near it "
       "(default 100)",
       "LY"},
      {"out", "the file to write (.json for JSON, else CSV), or - for standard output", "FILE"},
      {"timings", "print how long each step took on standard error"},
      helpOption(),
  };
}

// The years are optional so that one not given can be told from one given; readArguments returns
// true only with both set, and run relies on that when it dereferences them.
struct ChangesArguments {
  std::string mapPath;
  std::optional<int> from, to;
  std::string outPath = std::string(kStandardOutput);
  bool timings = false;
  int threatDistance = 100;
};

// The range is tested before the cast, so the int holds the year exactly. Year 0 and 32768 are
// both refused.
int yearOf(const std::string& text, const std::string& option) {
  auto y = model::wholeNumber(text);
  if (!y || *y < 1 || *y > 32767) throw UsageError{option + " needs a game year, not \"" + text + "\""};
  return static_cast<int>(*y);
}

// False when help was asked for.
bool readArguments(const std::vector<std::string>& args, ChangesArguments& out) {
  const ParsedArguments parsed = parseArguments(changesOptions(), args);
  // Help wins over the faults below: "--help" beside an unknown option still shows the help.
  if (parsed.help) return false;
  // Walked in the order typed, so the first fault on the line is the one reported. An option given
  // twice keeps its last value.
  for (const Argument& a : parsed.inOrder) {
    if (a.kind == Argument::Kind::Unknown) throw UsageError{"unknown option " + a.option};
    if (a.kind == Argument::Kind::UnexpectedValue) throw UsageError{a.option + " takes no value"};
    if (a.kind == Argument::Kind::MissingValue) throw UsageError{a.option + " needs a value"};
    if (a.kind == Argument::Kind::Positional) {
      if (!out.mapPath.empty()) throw UsageError{"more than one map file given"};
      out.mapPath = a.value;
    } else if (a.option == "--from") {
      out.from = yearOf(a.value, a.option);
    } else if (a.option == "--to") {
      out.to = yearOf(a.value, a.option);
    } else if (a.option == "--threat-distance") {
      const auto d = model::wholeNumber(a.value);
      // Unlike a year, a distance of 0 is accepted.
      if (!d || *d != static_cast<int>(*d) || *d < 0 || *d > 32767)
        throw UsageError{"--threat-distance needs a distance in light years 0..32767, not \"" + a.value + "\""};
      out.threatDistance = static_cast<int>(*d);
    } else if (a.option == "--out") {
      out.outPath = a.value;
    } else if (a.option == "--timings") {
      out.timings = true;
    }
  }
  // What depends on the whole line is checked after the loop, as the options may come in any
  // order. Equal years are refused too: --from 2410 --to 2410 has nothing to compare.
  if (out.mapPath.empty()) throw UsageError{"no map file given"};
  if (!out.from) throw UsageError{"--from needs the earlier year"};
  if (!out.to) throw UsageError{"--to needs the later year"};
  if (*out.from >= *out.to)
    throw UsageError{"--from " + std::to_string(*out.from) + " must be a year before --to " +
                     std::to_string(*out.to)};
  return true;
}

bool endsWithJson(const std::string& path) {
  // Without this a short path such as "-" would make the subtraction below wrap round, and substr
  // would throw. Standard output therefore gets CSV.
  if (path.size() < 5) return false;
  std::string end = path.substr(path.size() - 5);
  // Lower-cased so that "Changes.JSON" counts as JSON. The character is taken as unsigned because
  // tolower is undefined for the negative values a byte above 127 can have as a plain char.
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".json";
}

model::Game loadKept(const std::string& mapPath, const history::History& kept, int year) {
  load::KeptYearLoad k = load::keptYearLoad(mapPath, kept, year, 100, false);
  std::vector<std::string> unplaced;
  load::LoadOptions options;
  // The options point into `k` and at `unplaced`, so both must live until loadGame has returned.
  options.resolver = &k.resolver;
  options.unplaced = &unplaced;
  model::Game game = load::loadGame(k.request, options);
  // Two years are loaded in one run, so each message starts with its year, as in "2401: warning:
  // ...".
  const std::string prefix = std::to_string(year) + ": ";
  for (const auto& name : unplaced) printMessage(prefix + "unplaced race: " + model::latin1ToUtf8(name));
  for (const model::LoadWarning& w : game.warnings) printMessage(prefix + "warning: " + model::warningText(w));
  return game;
}

int run(const ChangesArguments& a) {
  std::vector<base::StepTime> timings;
  // A null pointer makes timeStep run the work without recording it, so the steps below are the
  // same with and without --timings.
  std::vector<base::StepTime>* times = a.timings ? &timings : nullptr;
  // The map is looked at before its history, so a mistyped map name is reported as that and not as
  // a game without a history.
  if (!model::fileExists(a.mapPath)) throw model::LoadError(a.mapPath, 0, "the file cannot be opened");
  const std::string path = history::historyPath(a.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  // Optional because the history is opened inside the timed step but has to outlive it: both loads
  // below read from it.
  std::optional<history::History> kept;
  // SQLite tells of a damaged page it reads; the check of the whole file would take as long
  // as a load of a large game's year.
  base::timeStep(times, "history",
                 [&] { kept.emplace(history::History::openForReading(path, history::History::Check::Read)); });
  std::vector<int> years;
  for (const history::YearSummary& y : kept->years()) years.push_back(y.gameYear);
  // Both years are looked up before either is loaded, so a wrong --to is reported without first
  // waiting for the load of --from. The message lists the years there are.
  for (const auto& [option, year] : {std::pair{"--from", *a.from}, std::pair{"--to", *a.to}})
    if (std::find(years.begin(), years.end(), year) == years.end())
      throw UsageError{std::string(option) + " " + std::to_string(year) + ": the history holds no such year (" +
                       (years.empty() ? std::string("it holds none") : "it holds " + playersText(years)) + ")"};

  model::Game from, to;
  base::timeStep(times, "load " + std::to_string(*a.from), [&] { from = loadKept(a.mapPath, *kept, *a.from); });
  base::timeStep(times, "load " + std::to_string(*a.to), [&] { to = loadKept(a.mapPath, *kept, *a.to); });
  // Set after the load, because the assignment above replaces the whole game and would undo it.
  // The distance is put on the later game alone.
  to.threatDistance = a.threatDistance;
  std::vector<analysis::PlanetChange> changes;
  base::timeStep(times, "changes", [&] { changes = analysis::yearChanges(from, to); });
  // The step's name and the format come from the same test on the path, so the listed name tells
  // which was written. The time covers both the formatting and the writing.
  base::timeStep(times, endsWithJson(a.outPath) ? "json" : "csv", [&] {
    // The JSON text ends without a line break, so one is added; the CSV is written just as
    // changesCsv gives it.
    writeOut(a.outPath,
             endsWithJson(a.outPath) ? changesJson(*a.from, *a.to, changes) + "\n" : tables::changesCsv(changes));
  });
  printTimings(timings);
  return 0;
}

}  // namespace

std::string changesJson(int from, int to, const std::vector<analysis::PlanetChange>& changes) {
  // Made an array from the start, so two years without a difference give "changes":[] and not
  // null. The ordered kind keeps the fields in the order they are set here.
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const analysis::PlanetChange& c : changes) {
    const std::vector<tables::GridCell> cells = tables::changesCells(c);
    nlohmann::ordered_json row;
    row["PlanetNo"] = c.planetNo;
    // The keys are the table's own headings, so the JSON follows the table when a column is added
    // or renamed. Columns 1 and 2 are picked out by number: if the table's order changes, the test
    // below must change with it.
    for (int k = 0; k < tables::kChangesColumns; ++k) {
      const std::string key(tables::changesHeading(k));
      // The coordinates are figures; every other field the text the table shows, so a
      // population "Unknown" and "12000" read alike.
      if (k == 1 || k == 2)
        row[key] = k == 1 ? c.x : c.y;
      else
        row[key] = model::latin1ToUtf8(cells[static_cast<size_t>(k)].text);
    }
    row["OwnerNo"] = c.ownerNoInB;
    rows.push_back(std::move(row));
  }
  nlohmann::ordered_json doc;
  doc["from"] = from;
  doc["to"] = to;
  doc["changes"] = std::move(rows);
  // Written on one line, with characters beyond ASCII as they are. The last argument puts a
  // replacement character where a text is not valid UTF-8; by default dump would throw there and
  // nothing would be written.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Help is printed and the command ends with 0 before any file is touched; otherwise the checked
// arguments go to `run`. Faults found on the way are thrown out of the function handed to
// runCommand, not turned into a return value here.
int runChanges(const std::vector<std::string>& args) {
  return runCommand("changes", kUsage, [&]() -> int {
    ChangesArguments a;
    if (!readArguments(args, a)) {
      printText(helpText(kUsage, kAbout, {optionSection(changesOptions())}));
      return 0;
    }
    return run(a);
  });
}

}  // namespace corvane::cli
