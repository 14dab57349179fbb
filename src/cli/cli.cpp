#include "cli/cli.h"

#include <string>
#include <vector>

#include "cli/dump.h"
#include "cli/messages.h"
#include "cli/render.h"
#include "cli/table.h"

namespace corvane {

int runCli(int argc, char** argv) {
  std::vector<std::string> args(argv + 2, argv + argc);
  const std::string command = argv[1];
  if (command == "dump") return runDump(args);
  if (command == "render") return runRender(args);
  if (command == "table") return runTable(args);
  printMessage("corvane: unknown command \"" + command + "\"");
  printMessage("usage: corvane [dump|render|table GAME.map [options]]");
  return 2;
}

}  // namespace corvane
