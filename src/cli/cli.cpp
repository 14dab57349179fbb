#include "cli/cli.h"

#include <string>
#include <vector>

#include "cli/dump.h"
#include "cli/messages.h"
#include "cli/render.h"

namespace corvane {

int runCli(int argc, char** argv) {
  std::vector<std::string> args(argv + 2, argv + argc);
  const std::string command = argv[1];
  if (command == "dump") return runDump(args);
  if (command == "render") return runRender(args);
  printMessage("corvane: unknown command \"" + command + "\"");
  printMessage("usage: corvane [dump|render GAME.map [options]]");
  return 2;
}

}  // namespace corvane
