// The command lines of `corvane dump`, `corvane render` and `corvane table`: one set of options
// and one parser. All take the load options (which reports, whose race, years, SOI, borders,
// placements of races, the rule of the estimated hab values) and --out (a file, or "-" for standard
// output); render also takes what the picture shows, how large and in which format, table the column its
// rows are sorted by.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interaction/map_export.h"
#include "map/map_switches.h"
#include "model/hab_rule.h"

namespace corvane::cli {

enum class CliCommand { Dump, Render, Table };

// A race name as typed on the command line, and the same name in the files' Latin-1.
struct CliName {
  std::string typed;                  // as the argument arrived (UTF-8)
  std::optional<std::string> latin1;  // nothing when a character of it lies beyond Latin-1
};

// Takes a typed race name over into the files' encoding.
CliName cliName(const std::string& typed);

struct CliOptions {
  bool help = false;  // -h or --help: the command lists its options and does nothing else

  std::string mapPath;

  // What to load, as the file-set dialog would be told.
  std::vector<int> players;                          // --player N (empty: every report found)
  std::optional<int> me;                             // --me N
  std::string year;                                  // --year Y ("" = 0)
  std::map<int, std::string> reportYears;            // --report-year N=Y
  std::string soi = "100";                           // --soi S
  bool borders = false;                              // --borders; render also for a layer of territory
  bool basic = false;                                // --basic
  std::vector<std::pair<CliName, int>> assign;       // --assign NAME=N
  bool timings = false;                              // --timings
  model::HabRule habRule = model::HabRule::Classic;  // --hab game|classic: how estimated hab values are computed
  std::optional<int> historyYear;                    // --history-year Y: the year kept in the game's history

  std::string outPath;  // --out FILE, or "-" for standard output; dump writes standard output without it

  // The picture, render only.
  map::MapSwitches switches;                 // --layers LIST
  std::string race;                          // --race NAME ("" = the first race)
  std::string orbitalRadius = "100";         // --orbital-radius D, the answer to its question
  std::optional<std::array<int, 4>> window;  // --view X0,Y0,X1,Y1
  std::optional<int> changesFrom;            // --changes-from A: the kept year the changes layer compares with
  int threatDistance = 100;                  // --threat-distance LY: how near a foreign armed fleet threatens
  int size = 1024;                           // --size PIXELS
  std::string format;                        // "PNG" or "BMP": --format png|bmp, else by the --out file's name

  // The planet table, table only: --sort COLUMN[:desc] (ascending without ":desc").
  std::string sortColumn;  // "" = the table's own order
  bool sortDescending = false;
  bool fleets = false;  // --fleets: the fleet grid in place of the planet grid
};

// Thrown for arguments that cannot be used (exit status 2).
struct UsageError {
  std::string message;
};

// Reads the arguments after the command's name (with QCommandLineParser: "--soi=120" and
// "--" before a file that starts with a dash work as in other programs). With -h or --help
// only `help` is set. Otherwise throws UsageError for the first argument, in the order given,
// that the command does not take or whose value it cannot use, and then for what the command
// needs but was not given.
CliOptions parseCliOptions(CliCommand command, const std::vector<std::string>& args);

// The help of a command: `usage` and `about`, then every option it takes, one line each.
std::string cliHelp(CliCommand command, std::string_view usage, std::string_view about);

// Switches a layer named as on the command line ("planets", "borders", ...); false for an
// unknown name.
bool switchLayer(const std::string& name, map::MapSwitches& switches);

// The layer names in the redraw's order.
const std::vector<std::string>& renderLayerNames();

// The picture format a file name asks for by its extension is the export's own rule.
using interaction::pictureFormat;

}  // namespace corvane::cli
