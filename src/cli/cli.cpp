#include "cli/cli.h"

#include <cstdio>

namespace corvane {
int runCli(int, char**) {
  std::fprintf(stderr, "usage: corvane dump GAME.map [options]\n");
  return 2;
}
}  // namespace corvane
