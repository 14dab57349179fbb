/*
 * Turns the command line of an animation into one film request and has it written as a GIF. The
 * arguments are split in two: the animation's own options are taken out first, and what is left
 * goes through render's parser, so the picture options mean what they mean for a single picture.
 * The years, the SOI and the race name are then checked and put into the request together with the
 * picture settings. The drawing starts after these checks, between the start and the finish of the
 * headless app. A hook handles each year's game as it comes and prints its unplaced races and
 * warnings.
 */
#include "cli/animate.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/file_writer.h"
#include "cli/history.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/render.h"
#include "film/film.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_encoding.h"
#include "model/text_file.h"

namespace corvane::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: corvane animate GAME.map --layers LIST [--from A] [--to B] [--view X0,Y0,X1,Y1] [--size PIXELS] "
    "[--delay MS] [--stamp|--no-stamp] [--legend] [--frames DIR] --out FILE.gif";
constexpr const char* kAbout =
    "Draws every year the game's history keeps (or those from A to B) as corvane render --history-year draws it, "
    "and writes them as an animated GIF.";

// An empty `from` or `to` stands for that end of the history, which animatedYears fills in once
// the kept years are known.
struct AnimateOptions {
  std::optional<int> from, to;
  int delayMs = film::kDefaultDelayMs;
  bool stamp = true;
  bool legend = false;
  std::string framesDir;
  std::string outPath;
};

// Gives a number or throws, never an empty optional, so a caller may dereference the result at
// once. The range is tested before the cast, so the int holds the value exactly. With "5" for
// --delay the message reads: --delay needs a delay in milliseconds, 10..60000, not "5".
std::optional<int> wholeValue(const std::string& option, const std::string& text, const char* what, int low,
                              int high) {
  const auto n = model::wholeNumber(text);
  if (!n || *n < low || *n > high) throw UsageError{option + " needs " + what + ", not \"" + text + "\""};
  return static_cast<int>(*n);
}

// Takes animate's own options out of `args` (as "--from 2401" or "--from=2401"); the rest are
// render's and go to its parser.
AnimateOptions takeAnimateOptions(std::vector<std::string>& args) {
  // An option given twice keeps its last value, and of --stamp and --no-stamp the later one
  // counts.
  AnimateOptions o;
  std::vector<std::string> rest;
  bool outGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    std::string name = a, value;
    bool inline_value = false;
    // Only an argument with two dashes is split, and at its first '=', so "--out=a=b.gif" gives
    // the name "--out" and the value "a=b.gif".
    if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inline_value = true;
    }
    const bool takesValue =
        name == "--from" || name == "--to" || name == "--delay" || name == "--frames" || name == "--out";
    const bool flag = name == "--stamp" || name == "--no-stamp" || name == "--legend";
    // These are refused here, before the rest goes to render's parser, with a message that speaks
    // of an animation. Being tested after the split, "--format=png" is caught as well.
    if (name == "--history-year" || name == "--changes-from" || name == "--format")
      throw UsageError{name + " does not apply to an animation"};
    // Passed on whole, with any "=value" still attached. A value standing as the next argument
    // gets its own turn in the loop and lands in `rest` right behind its option, so the order is
    // kept.
    if (!takesValue && !flag) {
      rest.push_back(a);
      continue;
    }
    if (flag) {
      if (inline_value) throw UsageError{name + " takes no value"};
      if (name == "--legend")
        o.legend = true;
      else
        o.stamp = name == "--stamp";
      continue;
    }
    if (!inline_value) {
      if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
      // The next argument is the value whatever it looks like: "--frames --legend" names a folder
      // "--legend". Advancing `i` keeps the loop from reading it again as an option.
      value = args[++i];
    }
    if (name == "--from") o.from = wholeValue(name, value, "a game year", 1, 32767);
    if (name == "--to") o.to = wholeValue(name, value, "a game year", 1, 32767);
    if (name == "--delay") o.delayMs = *wholeValue(name, value, "a delay in milliseconds, 10..60000", 10, 60000);
    if (name == "--frames") o.framesDir = value;
    if (name == "--out") {
      o.outPath = value;
      outGiven = true;
    }
  }
  // Replaced after the loop, since the loop reads `args` by reference and by index.
  args = rest;
  if (!outGiven) throw UsageError{"no --out file given"};
  // The letter case does not matter, so "film.GIF" passes. An empty "--out=" counts as given and
  // is refused here, as is a bare ".gif", which is a name without an extension.
  const std::string extension = fs::path(o.outPath).extension().string();
  if (QString::fromStdString(extension).compare(".gif", Qt::CaseInsensitive) != 0)
    throw UsageError{"--out must name a .gif file"};
  return o;
}

// The years to draw: those the history keeps from --from to --to. A bound outside the years
// kept, or the bounds the wrong way round, is a usage fault naming what the history holds.
std::vector<int> animatedYears(const CliOptions& options, const AnimateOptions& a) {
  // The first and last elements serve as the bounds below, so the list must be in ascending order
  // and hold at least one year.
  const std::vector<int> all = film::keptYears(options.mapPath);
  const std::string holds = " (it holds " + playersText(all) + ")";
  auto inside = [&](const char* option, const std::optional<int>& y) {
    // A bound needs to lie between the first and last years, not to be a kept year itself. With
    // 2401, 2403 and 2405 kept, --from 2402 is accepted and draws 2403 and 2405.
    if (y && (*y < all.front() || *y > all.back()))
      throw UsageError{std::string(option) + " " + std::to_string(*y) + " lies outside the history" + holds};
  };
  inside("--from", a.from);
  inside("--to", a.to);
  const int from = a.from.value_or(all.front()), to = a.to.value_or(all.back());
  if (from > to) throw UsageError{"--from " + std::to_string(from) + " comes after --to " + std::to_string(to)};
  std::vector<int> years;
  for (const int y : all)
    if (y >= from && y <= to) years.push_back(y);
  return years;
}

// The SOI each year is loaded with, as --history-year takes it.
int16_t soiSetting(const CliOptions& o) {
  // Looked at before the number, so a missing map is reported as such even when the SOI is out of
  // range too. Both limits, 50 and 500, are themselves allowed.
  if (!model::fileExists(o.mapPath)) throw model::LoadError(o.mapPath, 0, "the file cannot be opened");
  const double soi = model::leadingNumber(o.soi);
  if (soi < 50) throw UsageError{"Minimum SOI must be 50ly"};
  if (soi > 500) throw UsageError{"Maximum SOI must be 500ly"};
  return model::toInt16(soi);
}

// render's help less the options an animation does not take, then the animation's own.
std::string animateHelp() {
  const std::string render = cliHelp(CliCommand::Render, kUsage, kAbout);
  std::string help;
  size_t at = 0;
  while (at < render.size()) {
    size_t end = render.find('\n', at);
    // `end` is moved past the line break so that a kept line carries its own; a last line without
    // one ends at the end of the text.
    end = end == std::string::npos ? render.size() : end + 1;
    const std::string line = render.substr(at, end - at);
    at = end;
    bool dropped = false;
    // A line is dropped when it starts with two blanks, the option and another blank. The match
    // rests on how cliHelp lays out its rows: with another indentation the option would stay in
    // the help.
    for (const char* option : {"--out ", "--format ", "--changes-from ", "--history-year "})
      if (line.rfind(std::string("  ") + option, 0) == 0) dropped = true;
    if (!dropped) help += line;
  }
  return help +
         "\nAnimation options:\n"
         "  --from A, --to B      the first and last years drawn (default: every year kept)\n"
         "  --delay MS            each frame's time on screen, 10..60000 (default 500)\n"
         "  --stamp, --no-stamp   the year in the top left corner, or not (default: on)\n"
         "  --legend              the races' names in their colours in the top right corner\n"
         "  --frames DIR          also write one PNG per year into DIR\n"
         "  --out FILE.gif        the animated GIF to write\n";
}

}  // namespace

int runAnimate(const std::vector<std::string>& argsIn) {
  return runCommand("animate", kUsage, [&]() -> int {
    std::vector<std::string> args = argsIn;
    // Looked for before any parsing, so help is shown even when other arguments are missing or
    // wrong.
    if (std::find(args.begin(), args.end(), "-h") != args.end() ||
        std::find(args.begin(), args.end(), "--help") != args.end()) {
      printText(animateHelp());
      return 0;
    }
    const AnimateOptions a = takeAnimateOptions(args);
    // takeAnimateOptions has removed the user's --out, so render's parser is handed a fixed name.
    // The film's own path comes from `a.outPath`.
    args.insert(args.end(), {"--out", "frame.png"});
    CliOptions options = parseCliOptions(CliCommand::Render, args);
    // Each frame is a kept year, loaded with its own reports, players and years.
    const bool given[] = {!options.players.empty(),     options.me.has_value(), !options.year.empty(),
                          !options.reportYears.empty(), options.basic,          !options.assign.empty()};
    const char* names[] = {"--player", "--me", "--year", "--report-year", "--basic", "--assign"};
    for (size_t i = 0; i < std::size(names); ++i)
      if (given[i])
        throw UsageError{
            std::string(names[i]) +
            " does not apply to an animation: each kept year's reports, players and years are loaded"};
    const std::vector<int> years = animatedYears(options, a);

    // A race named with --race is looked for in every year, as render would look for it.
    std::string raceName;
    if (!options.race.empty()) {
      const CliName typed = cliName(options.race);
      // The name is carried as Latin-1 from here on, so one that cannot be written in it is
      // refused before any drawing.
      if (!typed.latin1) throw UsageError{unencodableName("--race", typed)};
      raceName = *typed.latin1;
    }
    film::FilmRequest request;
    request.mapPath = options.mapPath;
    request.years = years;
    request.picture = pictureRequest(options, raceName);
    request.soiSetting = soiSetting(options);
    request.borders = options.borders;
    request.habRule = options.habRule;
    request.stamp = a.stamp;
    request.legend = a.legend;
    request.delayMs = a.delayMs;
    request.framesDir = a.framesDir;
    request.outPath = a.outPath;
    film::FilmHooks hooks;
    // Holds `options` by reference, which is sound because writeFilm is called while this scope is
    // still open. A hook kept longer would need its own copy.
    hooks.eachYear = [&options](model::Game& game, const std::vector<std::string>& unplaced) {
      if (!options.race.empty()) layerRace(game, options.race);
      for (const auto& name : unplaced) printMessage("unplaced race: " + model::latin1ToUtf8(name));
      for (const model::LoadWarning& w : game.warnings) printMessage("warning: " + model::warningText(w));
    };

    // The stamp and the legend are text as well, so either one asks for what a layer with writing
    // asks for. As the stamp is on by default, the layers alone decide only with --no-stamp and
    // without --legend.
    HeadlessApp app(layersWriteText(options.switches) || a.stamp || a.legend);
    app.start();
    const film::FilmResult result = film::writeFilm(request, hooks);
    for (const std::string& text : result.told) printMessage(model::latin1ToUtf8(text));
    app.finish();
    return 0;
  });
}

}  // namespace corvane::cli
