// The command line of the corvane binary: the headless commands (dump, render, table), --help and
// --version, or the desktop program, with a map to open.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane::cli {

// Runs the subcommand in argv[1]; returns the exit status (0 ok, 1 bad input, 2 bad arguments).
int runCli(int argc, char** argv);

// What the whole command line asks for.
struct StartRequest {
  std::optional<int> exitStatus;  // set: a command ran or an answer was printed; exit with it
  std::string mapPath;            // else the desktop program, opening the file-set dialog on
                                  // this map ("" for none); the path's bytes as given
};

// A subcommand runs; --help and --version print and exit 0; an unknown option, a second map
// file or a word that is neither a command nor an existing file exits 2 with the usage line;
// anything else starts the desktop program.
StartRequest readCommandLine(const std::vector<std::string>& args);  // args without argv[0]

}  // namespace corvane::cli
