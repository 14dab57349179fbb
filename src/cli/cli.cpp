#include "cli/cli.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/dump.h"
#include "cli/render.h"

namespace corvane {

int runCli(int argc, char** argv) {
  std::vector<std::string> args(argv + 2, argv + argc);
  const std::string command = argv[1];
  if (command == "dump") return runDump(args);
  if (command == "render") return runRender(args);
  std::fprintf(stderr, "corvane: unknown command \"%s\"\nusage: corvane [dump|render GAME.map [options]]\n", command.c_str());
  return 2;
}

}  // namespace corvane
