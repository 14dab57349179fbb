// The headless commands of the corvane binary (dump, render, table).
#pragma once

namespace corvane {

// Runs the subcommand in argv[1]; returns the exit status (0 ok, 1 bad input, 2 bad arguments).
int runCli(int argc, char** argv);

}  // namespace corvane
