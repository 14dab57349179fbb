// Loading a game for the headless commands: their load options turned into a LoadRequest the
// way the file-set dialog would, and the command's run with its exit status.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "load/load_game.h"

namespace corvane::cli {

// Decides the file set as the dialog would. Throws UsageError for arguments the dialog
// would refuse and LoadError when the map has no usable report files.
load::LoadRequest buildLoadRequest(const CliOptions& options);

// Loads the game with the hab rule of --hab, placing names with --assign, printing unplaced names and (with
// --timings) the step times on standard error.
model::Game loadForCli(const CliOptions& options, std::vector<base::StepTime>* timings);

// Places the names no report identifies as --assign says, telling each it cannot place; it
// writes nothing beside the game.
std::unique_ptr<model::PlayerResolver> assignResolver(const std::vector<std::pair<CliName, int>>& assign);

// Prints step times, one line each ("influence grid 12.3 ms").
void printTimings(const std::vector<base::StepTime>& timings);

// The message for a typed name that no name of the game's files can be ("--race \"...\"").
std::string unencodableName(const std::string& option, const CliName& name);

// Runs a command's body: a UsageError exits 2 with the message and the usage line, a file
// the command cannot read or write exits 1 with the file, line and fault.
int runCommand(const char* name, const char* usage, const std::function<int()>& body);

}  // namespace corvane::cli
