// The load options shared by the headless commands: which reports, whose race, years, SOI,
// borders, placements of races; turned into a LoadRequest the way the file-set dialog would.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "load/load_game.h"

namespace corvane {

// A race name as typed on the command line, and the same name in the files' Latin-1.
struct CliName {
  std::string typed;                 // as the argument arrived (UTF-8)
  std::optional<std::string> latin1;  // nothing when a character of it lies beyond Latin-1
};

// Takes a typed race name over into the files' encoding.
CliName cliName(const std::string& typed);

struct CliLoadOptions {
  std::string mapPath;
  std::vector<int> players;               // --player N (empty: every report found)
  std::optional<int> me;                  // --me N
  std::string year;                       // --year Y ("" = 0)
  std::map<int, std::string> reportYears; // --report-year N=Y
  std::string soi = "100";                // --soi S
  bool borders = false;                   // --borders
  bool basic = false;                     // --basic
  std::vector<std::pair<CliName, int>> assign;  // --assign NAME=N
  bool timings = false;                   // --timings
};

// Thrown for arguments that cannot be used (exit status 2).
struct UsageError {
  std::string message;
};

// Takes the load option at args[i] (advancing i past its value) when it is one; returns
// false for an argument that is no load option. Throws UsageError for a malformed one.
bool parseLoadOption(const std::vector<std::string>& args, size_t& i, CliLoadOptions& out);

// Decides the file set as the dialog would. Throws UsageError for arguments the dialog
// would refuse and LoadError when the map has no usable report files.
LoadRequest buildLoadRequest(const CliLoadOptions& options);

// Loads the game, placing names with --assign, printing unplaced names and (with --timings)
// the step times on standard error.
Game loadForCli(const CliLoadOptions& options, std::vector<StepTime>* timings);

// Prints step times, one line each ("influence grid 12.3 ms").
void printTimings(const std::vector<StepTime>& timings);

// The message for a typed name that no name of the game's files can be ("--race \"...\"").
std::string unencodableName(const std::string& option, const CliName& name);

// Runs a command's body: a UsageError exits 2 with the message and the usage line, a file
// the command cannot read or write exits 1 with the file, line and fault.
int runCommand(const char* name, const char* usage, const std::function<int()>& body);

}  // namespace corvane
