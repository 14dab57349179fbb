// The binary itself: its command line answers before any window is made, so help, version
// and a usage fault work without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/fixtures.h"

namespace {

struct Outcome {
  int status;
  std::string out;
};

// Runs a shell command; its exit status and its output, standard error included.
Outcome capture(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  Outcome run{-1, ""};
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

Outcome corvane(const std::string& args) {
  return capture("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " CORVANE_BINARY_DIR "/app/corvane " +
                 args);
}

TEST(Corvane, AnswersItsCommandLineWithoutADisplay) {
  struct Case {
    const char* args;
    int status;
    const char* firstLine;
  };
  for (const Case& c : {Case{"--version", 0, "Corvane " CORVANE_VERSION_TEXT},
                        Case{"--help", 0,
                             "usage: corvane [--help] [--version] [GAME.map | COMMAND ...] (COMMAND: dump, "
                             "render, table, history, changes, animate)"},
                        Case{"dump --help", 0, "usage: corvane dump GAME.map"},
                        Case{"render --help", 0, "usage: corvane render GAME.map"},
                        Case{"--bogus", 2, "corvane: unknown option --bogus"},
                        Case{"dump --bogus", 2, "corvane dump: unknown option --bogus"}}) {
    const Outcome run = corvane(c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << c.args << "\n" << run.out;
  }
}

// A headless command needs neither Qt Widgets nor the desktop part: the executable does not
// link them (the dynamic linker's list of what it loads, without running the program).
TEST(Corvane, TheExecutableLinksNoWidgets) {
  const Outcome run = capture("env LD_TRACE_LOADED_OBJECTS=1 " CORVANE_BINARY_DIR "/app/corvane");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("libQt6Core"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("libQt6Widgets"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("libcorvane_desktop"), std::string::npos) << run.out;
}

// The desktop program starts from its module: without a display, Qt's own complaint about the
// display shows the module was found and its QApplication reached, and the program ends with
// one line saying why and status 1, not with Qt's abort.
TEST(Corvane, TheDesktopProgramLoadsItsDesktopPartAndSaysWhenThereIsNoDisplay) {
  const Outcome run = corvane("");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("could not connect to display"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("corvane: the desktop program cannot open a display (DISPLAY is not set); the commands "
                         "dump, render and table run without one\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("cannot start the desktop program"), std::string::npos) << run.out;
}

// A mistyped command is told as one, before any display is needed.
TEST(Corvane, AWordThatIsNeitherACommandNorAFileIsAUsageFault) {
  const Outcome run = corvane("frobnicate");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_EQ(run.out.rfind("corvane: 'frobnicate' is not a command or a file\n", 0), 0u) << run.out;
}

// The headless commands' --out as a shell hands it over: standard output appended to (">>") or
// piped on; and a standard output that takes nothing is told.
TEST(Corvane, OutAsTheShellHandsItOver) {
  const corvane::testing::TempDir dir;
  const std::string d = dir.path().string();
  const std::string bin = CORVANE_BINARY_DIR "/app/corvane";
  const std::string demo = corvane::testing::repoPath("examples/demo/demo.map") + " --year 2410";
  const std::string picture = " --layers planets --size 100";
  // What each command writes into a file of its own.
  ASSERT_EQ(capture(bin + " dump " + demo + " --out " + d + "/ref.json").status, 0);
  ASSERT_EQ(capture(bin + " table " + demo + " --out " + d + "/ref.csv").status, 0);
  ASSERT_EQ(capture(bin + " render " + demo + picture + " --out " + d + "/ref.bmp").status, 0);
  const std::string json = corvane::testing::readAll(d + "/ref.json");
  const std::string csv = corvane::testing::readAll(d + "/ref.csv");
  const std::string bmp = corvane::testing::readAll(d + "/ref.bmp");
  ASSERT_FALSE(json.empty() || csv.empty() || bmp.empty());

  struct Case {
    std::string line;
    std::string file;      // where the bytes end up
    std::string expected;  // its bytes then
    int status;
    std::string message;  // all the command says
  };
  const std::vector<Case> cases = {
      {"printf 'old\\n' > " + d + "/log; " + bin + " dump " + demo + " --out /dev/stdout >> " + d + "/log", "log",
       "old\n" + json, 0, ""},
      {bin + " dump " + demo + " --out - | cat > " + d + "/piped.json", "piped.json", json, 0, ""},
      {bin + " table " + demo + " --out /dev/stdout | cat > " + d + "/piped.csv", "piped.csv", csv, 0, ""},
      {bin + " render " + demo + picture + " --format bmp --out - > " + d + "/map", "map", bmp, 0, ""},
      {"(" + bin + " dump " + demo + " > /dev/full)", "", "", 1,
       "Cannot write standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = capture(c.line);
    EXPECT_EQ(run.status, c.status) << c.line;
    EXPECT_EQ(run.out, c.message) << c.line;
    if (!c.file.empty()) {
      EXPECT_TRUE(corvane::testing::readAll(d + "/" + c.file) == c.expected) << c.line;
    }
  }
}

}  // namespace
