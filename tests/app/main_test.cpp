// The binary itself: its command line answers before any window is made, so help, version
// and a usage fault work without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string out;
};

Outcome corvane(const std::string& args) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " CORVANE_BINARY_DIR "/app/corvane " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome run{-1, ""};
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Corvane, AnswersItsCommandLineWithoutADisplay) {
  struct Case {
    const char* args;
    int status;
    const char* firstLine;
  };
  for (const Case& c :
       {Case{"--version", 0, "Corvane 1.7.1"},
        Case{"--help", 0, "usage: corvane [--help] [--version] [GAME.map | dump|render|table GAME.map [options]]"},
        Case{"dump --help", 0, "usage: corvane dump GAME.map"},
        Case{"render --help", 0, "usage: corvane render GAME.map"},
        Case{"--bogus", 2, "corvane: unknown option --bogus"},
        Case{"dump --bogus", 2, "corvane dump: unknown option --bogus"}}) {
    const Outcome run = corvane(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << c.args << "\n" << run.out;
  }
}

}  // namespace
