#include "cli/messages.h"
#include "model/text_encoding.h"

#include <cstdio>

namespace corvane::cli {

std::string escapeControls(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  const auto shown = [&r](unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", code);
    r += escape;
  };
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
    if (b < 0x20 || b == 0x7f) {
      shown(b);
    } else if (b == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080..U+009F
      shown(next);
      ++i;
    } else {
      r += static_cast<char>(b);
    }
  }
  return r;
}

void printMessage(std::string_view message) {
  // A byte that is no UTF-8 (a path in another encoding, a text left unconverted) is shown as
  // its Latin-1 character rather than breaking the terminal's decoding of the whole line. A
  // control character (a race name of a report may hold one) is shown, not obeyed.
  std::string line = escapeControls(model::asUtf8(message));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void printText(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string loadErrorMessage(const model::LoadError& e) {
  std::string s = e.file();
  if (e.line() > 0) s += ", line " + std::to_string(e.line());
  return s + ": " + model::latin1ToUtf8(e.fault());
}

std::string stepTimeText(std::string_view step, double milliseconds) {
  char ms[32];
  std::snprintf(ms, sizeof ms, " %.1f ms", milliseconds);
  return std::string(step) + ms;
}

}  // namespace corvane::cli
