/*
 * Decides whether a command line is answered in the terminal or starts the desktop program. The
 * first word is looked up in kCommands, and a match hands the remaining words to that command's
 * run function, whose return value becomes the exit status. Without a match, readCommandLine
 * answers help, version and faults itself, or returns a StartRequest with no exitStatus and
 * perhaps a map path. The same table feeds the help text, so dispatch and help cannot disagree
 * about which commands exist.
 */
#include "cli/cli.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/animate.h"
#include "cli/arguments.h"
#include "cli/changes.h"
#include "cli/dump.h"
#include "cli/history.h"
#include "cli/messages.h"
#include "cli/render.h"
#include "cli/table.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane [--help] [--version] [GAME.map | COMMAND ...] (COMMAND: dump, render, table, history, "
    "changes, animate)";

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* about;
};

// A new command needs its row here for both dispatch and --help; the list inside kUsage is a
// separate literal and has to be extended by hand.
const Command kCommands[] = {
    {"dump", runDump, "load a game without the window and write its whole model as JSON"},
    {"render", runRender, "load a game without the window and draw its map into a picture"},
    {"table", runTable, "load a game without the window and write its planet grid (or its fleet grid) as CSV"},
    {"history", runHistory, "keep past turns in the game's history and list the years it holds"},
    {"changes", runChanges, "write what changed on the planets, and the fleets come near, between two years kept"},
    {"animate", runAnimate, "draw the years the history keeps one after another into an animated GIF"},
};

// The match is exact and case-sensitive; nullptr means the word is no command, which
// readCommandLine then treats as an option or a map.
const Command* command(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<QCommandLineOption> programOptions() {
  return {helpOption(), QCommandLineOption({"v", "version"}, "show the program's version")};
}

std::string programHelp() {
  HelpSection arguments{"Arguments:", {{"GAME.map", "a game's map file: the file-set dialog opens on it"}}};
  HelpSection commands{"Commands:", {}};
  for (const Command& c : kCommands) commands.rows.emplace_back(c.name, c.about);
  return helpText(kUsage,
                  "Corvane for Stars!: the universe, planets and empires of a Stars! game from the files the "
                  "game exports. Without a command it starts the desktop program.",
                  {arguments, commands, optionSection(programOptions())},
                  "\"corvane COMMAND --help\" lists the options of a command.");
}

// Returns the status as well as printing, so that a caller can pass the fault on in a single
// return statement.
int usageFault(const std::string& message) {
  printMessage("corvane: " + message);
  printMessage(kUsage);
  return 2;
}

}  // namespace

int runCli(int argc, char** argv) {
  // Skips the program's name and the command, so argc must be at least 2 here.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (const Command* c = command(argv[1])) return c->run(args);
  return usageFault("unknown command \"" + std::string(argv[1]) + "\"");
}

StartRequest readCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  // Only the first word can be a command: in "game.map dump", with game.map on disk, "dump" counts
  // as a second map file and is refused.
  if (const Command* c = command(args[0])) return {c->run({args.begin() + 1, args.end()}), ""};
  const ParsedArguments parsed = parseArguments(programOptions(), args);
  // Help and version come before the loop over the arguments, so they are answered even when
  // another word on the line is faulty.
  if (parsed.help) {
    printText(programHelp());
    return {0, ""};
  }
  if (parsed.version) {
    printText(std::string("Corvane ") + CORVANE_VERSION_TEXT + "\n");
    return {0, ""};
  }
  StartRequest start;
  for (const Argument& a : parsed.inOrder) {
    if (a.kind == Argument::Kind::Unknown) return {usageFault("unknown option " + a.option), ""};
    if (a.kind == Argument::Kind::UnexpectedValue) return {usageFault(a.option + " takes no value"), ""};
    if (a.kind != Argument::Kind::Positional) continue;
    if (!start.mapPath.empty()) return {usageFault("more than one map file given"), ""};
    // A mistyped command ("dumpp", "frobnicate") would otherwise start the desktop program on a
    // map that is not there; a word that names nothing on disk is told here, where a terminal
    // reads it, before any window or display is needed.
    struct stat st;
    if (::stat(a.value.c_str(), &st) != 0) return {usageFault("'" + a.value + "' is not a command or a file"), ""};
    start.mapPath = a.value;
  }
  return start;
}

}  // namespace corvane::cli
