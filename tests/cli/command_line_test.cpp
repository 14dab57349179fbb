/*
 * Puts argument lists through readCommandLine and checks what comes back: an exit status or none,
 * the path the desktop program is to open, and the text on both output streams. Both tests go
 * through read(), which gathers these into an Outcome. The first runs a table of command lines and
 * compares refusals word for word. The second takes each command's help text apart into option
 * lines, holds them against the expected lists, and hands the names back to parseCliOptions, so
 * that help and parser cannot drift apart.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

using Args = std::vector<std::string>;

struct Outcome {
  StartRequest start;
  std::string out, err;
};

// Capturing is global to the process and allows one capture per stream at a time, so both must be
// ended by the Get calls before the next read().
Outcome read(const Args& args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Outcome o;
  o.start = readCommandLine(args);
  o.out = ::testing::internal::GetCapturedStdout();
  o.err = ::testing::internal::GetCapturedStderr();
  return o;
}

// Compared whole after each refusal and as the opening of --help, so a command added to the
// program's usage line has to be added here too.
const std::string kUsage =
    "usage: corvane [--help] [--version] [GAME.map | COMMAND ...] (COMMAND: dump, render, table, history, "
    "changes, animate)\n";

TEST(CommandLine, HelpVersionAndFaultsExitTheDesktopStartsOtherwise) {
  struct Case {
    Args args;
    std::optional<int> status;
    std::string mapPath;  // the desktop's map, when it starts
    std::string err;      // all of standard error
  };
  // A Latin-1 file name on a UTF-8 system: the bytes reach the dialog as they came.
  const testing::TempDir dir;
  // The files are empty, as no case loads a map, but they have to exist: a path to nothing is
  // refused, as missing.map below is.
  const std::string game = dir.write("GAME.map", "");
  const std::string odd = dir.write(
      "G\xE9t\xE9"
      "ANT.MAP",
      "");  // the hex escape ends before "ANT"
  const std::string dash = dir.write("-dash.map", "");
  const std::vector<Case> cases = {
      {{}, std::nullopt, "", ""},
      {{game}, std::nullopt, game, ""},
      {{odd}, std::nullopt, odd, ""},
      {{dir.path().string()}, std::nullopt, dir.path().string(), ""},  // the dialog opens on a folder
      {{"--", dash}, std::nullopt, dash, ""},
      {{"--version"}, 0, "", ""},
      {{"-v"}, 0, "", ""},
      {{game, "--help"}, 0, "", ""},
      {{"--bogus"}, 2, "", "corvane: unknown option --bogus\n" + kUsage},
      {{game, "-x=1"}, 2, "", "corvane: unknown option -x\n" + kUsage},
      {{"--version=2"}, 2, "", "corvane: --version takes no value\n" + kUsage},
      {{game, game}, 2, "", "corvane: more than one map file given\n" + kUsage},
      // A mistyped command is no map to open the desktop program on.
      {{"frobnicate"}, 2, "", "corvane: 'frobnicate' is not a command or a file\n" + kUsage},
      {{"dumpp", game}, 2, "", "corvane: 'dumpp' is not a command or a file\n" + kUsage},
      // The word as typed, its control characters shown, never sent to the terminal.
      {{"\x1b[31mjunk"}, 2, "", "corvane: '\\x1b[31mjunk' is not a command or a file\n" + kUsage},
      {{dir.file("missing.map")},
       2,
       "",
       "corvane: '" + dir.file("missing.map") + "' is not a command or a file\n" + kUsage},
      {{"dump", "--bogus"}, 2, "", ""},  // the command's own message, below
      {{"dump", "--help"}, 0, "", ""},
      {{"render", "-h"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Outcome o = read(c.args);
    EXPECT_EQ(o.start.exitStatus, c.status);
    // The path counts only when the desktop starts; rows that exit leave it unchecked.
    if (!c.status) {
      EXPECT_EQ(o.start.mapPath, c.mapPath);
    }
    // An empty err does not by itself demand silence: the row for dump --bogus leaves it empty and
    // its message is checked after the loop.
    if (!c.err.empty()) {
      EXPECT_EQ(o.err, c.err);
    }
    if (c.status == 0) {
      EXPECT_EQ(o.err, "");
    }
    // An empty optional is unequal to 0, so this covers desktop starts as well as refusals:
    // neither may print to standard output.
    if (c.status != 0) {
      EXPECT_EQ(o.out, "");
    }
  }
  EXPECT_EQ(read({"--version"}).out,
            "Corvane " CORVANE_VERSION_TEXT "\n");  // the caption's and the settings file's
  const Outcome dump = read({"dump", "--bogus"});
  EXPECT_EQ(dump.err.substr(0, dump.err.find('\n')), "corvane dump: unknown option --bogus");
  EXPECT_NE(dump.err.find("usage: corvane dump GAME.map"), std::string::npos);
}

// Each help lists what there is, one line each: the program its commands and options, a
// command every option it takes, and every option line is one the command takes.
TEST(CommandLine, EveryHelpListsEveryOptionOnOneLine) {
  const std::string program = read({"--help"}).out;
  EXPECT_EQ(program.substr(0, kUsage.size()), kUsage);
  // The newline in front ties each row to the start of a line, so a mention within a description
  // does not count.
  for (const char* row :
       {"  GAME.map ", "  dump ", "  render ", "  table ", "  history ", "  -h, --help ", "  -v, --version "}) {
    EXPECT_NE(program.find(std::string("\n") + row), std::string::npos) << row;
  }

  // Spelled as the help prints them, placeholders included, because the whole text before the
  // description is compared.
  const Args loadOptions = {
      "--player <N>",       "--me <N>",     "--year <Y>",        "--report-year <N=Y>", "--soi <S>",
      "--borders",          "--basic",      "--assign <NAME=N>", "--timings",           "--hab <game|classic>",
      "--history-year <Y>", "--out <FILE>", "-h, --help"};
  const Args pictureOptions = {"--layers <LIST>",      "--race <NAME>",         "--orbital-radius <D>",
                               "--view <X0,Y0,X1,Y1>", "--size <PIXELS>",       "--format <png|bmp>",
                               "--changes-from <A>",   "--threat-distance <LY>"};
  struct Case {
    const char* command;
    CliCommand parse;
    Args options;
    Args absent;
  };
  Args renderOptions = loadOptions;
  renderOptions.insert(renderOptions.end(), pictureOptions.begin(), pictureOptions.end());
  Args tableOptions = loadOptions;
  tableOptions.push_back("--sort <COLUMN[:desc]>");
  tableOptions.push_back("--fleets");
  Args tableAbsent = pictureOptions;
  for (const Case& c : {Case{"dump", CliCommand::Dump, loadOptions, pictureOptions},
                        Case{"render", CliCommand::Render, renderOptions, {}},
                        Case{"table", CliCommand::Table, tableOptions, tableAbsent}}) {
    SCOPED_TRACE(c.command);
    const Outcome o = read({c.command, "--help"});
    ASSERT_EQ(o.start.exitStatus, 0);
    EXPECT_EQ(o.out.rfind(std::string("usage: corvane ") + c.command + " GAME.map", 0), 0u) << o.out;
    std::vector<std::string> optionLines;
    std::istringstream lines(o.out);
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("  -", 0) == 0) optionLines.push_back(l);
    for (const std::string& option : c.options) {
      int found = 0;
      for (const std::string& l : optionLines) {
        // The search starts behind the two-space indent, which it would otherwise find first. For
        // "--soi <S>" the gap is at 11, and the 9 characters from 2 on are the option.
        const size_t end = l.find("  ", 2);
        if (l.substr(2, end - 2) != option) continue;
        ++found;
        EXPECT_GT(l.size(), end + 10) << l;  // a description follows
      }
      EXPECT_EQ(found, 1) << option;
    }
    for (const std::string& option : c.absent)
      for (const std::string& l : optionLines) EXPECT_EQ(l.find(option), std::string::npos) << l;
    // With each expected option found once, equal counts rule out extra lines: a --sort line in
    // dump's help would make 14 against 13.
    EXPECT_EQ(optionLines.size(), c.options.size());
    // Every option the help lists, the command takes.
    for (const std::string& l : optionLines) {
      const std::string names = l.substr(2, l.find("  ", 2) - 2);  // "-h, --help", "--soi <S>"
      // "--soi <S>" gives "--soi". In "-h, --help" the long name starts at 4 with no space after
      // it, so the length runs past the end and substr stops at "--help".
      const size_t longName = names.find("--");
      const std::string name = names.substr(longName, names.find(' ', longName) - longName);
      try {
        // The "x" stands in as a value. It may well be refused as one, or as a stray argument, and
        // that passes: only the complaint of an unknown option fails.
        parseCliOptions(c.parse, {"g.map", name, "x"});
      } catch (const UsageError& e) {
        EXPECT_EQ(e.message.find("unknown option"), std::string::npos) << l << ": " << e.message;
      }
    }
  }
}

}  // namespace
}  // namespace corvane::cli
