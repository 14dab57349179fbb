#include "cli/messages.h"

#include <cstdio>

namespace corvane {

void printMessage(std::string_view message) {
  // A byte that is no UTF-8 (a path in another encoding, a text left unconverted) is shown as
  // its Latin-1 character rather than breaking the terminal's decoding of the whole line.
  std::string line = asUtf8(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void printText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string loadErrorMessage(const LoadError& e) {
  std::string s = e.file();
  if (e.line() > 0) s += ", line " + std::to_string(e.line());
  return s + ": " + latin1ToUtf8(e.fault());
}

std::string stepTimeText(std::string_view step, double milliseconds) {
  char ms[32];
  std::snprintf(ms, sizeof ms, " %.1f ms", milliseconds);
  return std::string(step) + ms;
}

}  // namespace corvane
