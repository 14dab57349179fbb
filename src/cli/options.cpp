/*
 * Turns the words of a dump, render or table command line into one CliOptions, and builds the help
 * text from the same option lists the parser is given. parseCliOptions walks the parsed arguments
 * in their order and offers each named option to the load, picture and table takers in turn; a
 * taker stores the value and returns true, or returns false to pass it on. Rules that involve more
 * than one option wait until the walk is over, so the order of the arguments does not matter to
 * them. Bad input leaves as a UsageError whose message names the fault.
 */
#include "cli/options.h"

#include <sstream>

#include "cli/arguments.h"
#include "cli/out_file.h"
#include "map/layer_table.h"
#include "model/numbers.h"
#include "model/tables.h"
#include "model/text_encoding.h"

namespace corvane::cli {

namespace {

// The number is compared with itself narrowed to int before the range test, so a value that
// narrowing would change is refused rather than wrapped into 1..16. The result can index arrays by
// player number.
int playerNumber(const std::string& text, const std::string& option) {
  auto v = model::wholeNumber(text);
  if (!v || *v != static_cast<int>(*v) || *v < 1 || *v > model::kMaxPlayers)
    throw UsageError{option + " needs a player number 1..16, not \"" + text + "\""};
  return static_cast<int>(*v);
}

// Splits at the last equals sign, so a race name may hold one itself: "A=B=3" gives "A=B" and "3".
// An empty left side is refused; an empty right side is returned as it is and left to the caller.
std::pair<std::string, std::string> splitAssignment(const std::string& text, const std::string& option) {
  auto eq = text.rfind('=');
  if (eq == std::string::npos || eq == 0) throw UsageError{option + " needs the form X=Y, not \"" + text + "\""};
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// Items are trimmed and empty ones dropped: "planets, ,fleets," gives two items. An empty text
// gives an empty list, not a list of one empty item.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    std::string_view t = model::trimBlanks(item);
    // The view points into item, which the next getline overwrites, so the text is copied into the
    // result here.
    if (!t.empty()) out.emplace_back(t);
  }
  return out;
}

// The options of the load, which both commands take, as the help lists them.
std::vector<QCommandLineOption> loadOptions() {
  return {
      {"player", "use player N's report; repeat for more (default: every report found)", "N"},
      {"me", "your own player (default: as the file-set dialog preselects it)", "N"},
      {"year", "the current game year", "Y"},
      {"report-year", "the year player N's report was made; repeat for more (default: the years file)", "N=Y"},
      {"soi", "the sphere-of-influence limit in light years, 50..500 (default 100)", "S"},
      {"borders", "calculate borders and territory"},
      {"basic", "load the old-style report (GAME.PLA) even where P files lie beside it"},
      {"assign", "place the race NAME, which no report identifies, as player N; repeat for more", "NAME=N"},
      {"timings", "tell each step's time on standard error"},
      {"hab", "estimated hab values as the game computes them (game) or by the classic formula (the default)",
       "game|classic"},
      {"history-year", "load year Y as the game's history keeps it (its reports, players and years)", "Y"},
  };
}

// The options of the picture, which only render takes.
std::vector<QCommandLineOption> pictureOptions() {
  return {
      {"layers", "the layers to draw, separated by commas (the names are listed below)", "LIST"},
      {"race", "the race the layers are about (default: the first race)", "NAME"},
      {"orbital-radius", "the distance the orbital radius layer draws, in light years (default 100)", "D"},
      {"view", "draw only this window of the universe, as a zoom box leaves it", "X0,Y0,X1,Y1"},
      {"size", "the picture's width and height in pixels, 16..16384 (default 1024)", "PIXELS"},
      {"changes-from", "the year the changes layer compares with, one the history keeps before the year drawn",
       "A"},
      {"threat-distance",
       "how near (light years) a foreign armed fleet comes to one of your planets to be a threat (default 100)",
       "LY"},
  };
}

// The single list of what a command accepts: parseCliOptions hands it to the parser and cliHelp
// prints it. An option added here also needs a branch in one of the takers or in parseCliOptions,
// or its value is never stored.
std::vector<QCommandLineOption> commandOptions(CliCommand command) {
  std::vector<QCommandLineOption> all = loadOptions();
  if (command == CliCommand::Render) {
    for (QCommandLineOption& o : pictureOptions()) all.push_back(o);
    all.emplace_back("out", "the picture to write: FILE.png or FILE.bmp, or - for standard output", "FILE");
    all.emplace_back(
        "format", "the picture's format (default: by the --out file's extension; needed with --out -)", "png|bmp");
  } else if (command == CliCommand::Table) {
    all.emplace_back("sort", "sort the rows by this column (a heading or a race's name), :desc for descending",
                     "COLUMN[:desc]");
    all.emplace_back("fleets",
                     "write the fleet grid (every fleet the fleet reports tell of) in place of the planets");
    all.emplace_back("out", "the CSV file to write, or - for standard output", "FILE");
  } else {
    all.emplace_back("out", "write the JSON into FILE, or - for standard output (the default)", "FILE");
  }
  all.push_back(helpOption());
  return all;
}

// The arguments as the parser found them, one by one, with the value of an option that
// takes one.
class Arguments {
 public:
  // Keeps a reference, so the vector must outlive this object.
  explicit Arguments(const std::vector<Argument>& args) : args_(args) {}
  // Has to be called before the first argument is read: the index starts at the largest size_t,
  // and the first increment wraps it to 0. False means the arguments are used up, and the
  // accessors must not be called after that.
  bool next() { return ++i_ < args_.size(); }
  const Argument& argument() const { return args_[i_]; }
  const std::string& current() const { return args_[i_].option; }
  // The value of the current option; `what` names it in the message when it is missing.
  const std::string& value(const char* what = "a value") {
    // A missing value is reported when a taker asks for it, not while the line is parsed, because
    // the taker knows what to call it, such as "a year".
    if (args_[i_].kind == Argument::Kind::MissingValue) throw UsageError{current() + " needs " + what};
    return args_[i_].value;
  }

 private:
  const std::vector<Argument>& args_;
  size_t i_ = static_cast<size_t>(-1);
};

// The options of the load, which both commands take. False for any other argument.
bool takeLoadOption(Arguments& in, CliOptions& out) {
  // Repeating an option either adds to a list, as --player and --assign do, or replaces what was
  // stored before, as --me and --year do.
  const std::string& a = in.current();
  if (a == "--player") {
    out.players.push_back(playerNumber(in.value(), a));
  } else if (a == "--me") {
    out.me = playerNumber(in.value(), a);
  } else if (a == "--year") {
    // The year is kept as the text typed, as are the SOI and the report years; nothing checks them
    // here, and buildLoadRequest passes them on to the file-set check in that form.
    out.year = in.value();
  } else if (a == "--report-year") {
    auto [n, y] = splitAssignment(in.value(), a);
    // Keyed by player, so a second --report-year for the same player replaces the first.
    out.reportYears[playerNumber(n, a)] = y;
  } else if (a == "--soi") {
    out.soi = in.value();
  } else if (a == "--borders") {
    out.borders = true;
  } else if (a == "--basic") {
    out.basic = true;
  } else if (a == "--assign") {
    auto [name, n] = splitAssignment(in.value(), a);
    // A name that Latin-1 cannot hold is no error at this point; AssignResolver reports it when
    // the races are placed. A bad player number is refused at once.
    out.assign.emplace_back(cliName(name), playerNumber(n, a));
  } else if (a == "--timings") {
    out.timings = true;
  } else if (a == "--history-year") {
    const std::string& text = in.value("a year");
    auto y = model::wholeNumber(text);
    // The bounds are tested before the cast below, so the narrowing to int cannot change the
    // value.
    if (!y || *y < 1 || *y > 32767) throw UsageError{"--history-year needs a game year, not \"" + text + "\""};
    out.historyYear = static_cast<int>(*y);
  } else if (a == "--hab") {
    const std::string& rule = in.value("game or classic");
    if (rule == "game")
      out.habRule = model::HabRule::Game;
    else if (rule == "classic")
      out.habRule = model::HabRule::Classic;
    else
      throw UsageError{"--hab needs game or classic, not \"" + rule + "\""};
  } else {
    return false;
  }
  return true;
}

// The options of the picture, which only render takes. False for any other argument.
bool takePictureOption(Arguments& in, CliOptions& out, bool& layersGiven) {
  const std::string& a = in.current();
  if (a == "--layers") {
    // Records that the option was present, which checkPicture asks about. Layers of repeated
    // --layers options add up, since switchLayer turns switches on and never off.
    layersGiven = true;
    for (const auto& name : splitList(in.value()))
      if (!switchLayer(name, out.switches)) throw UsageError{"unknown layer \"" + name + "\""};
  } else if (a == "--race") {
    out.race = in.value();
  } else if (a == "--orbital-radius") {
    out.orbitalRadius = in.value();
  } else if (a == "--view") {
    auto parts = splitList(in.value());
    std::array<int, 4> v{};
    // ok turns false at the first part that is missing or out of range, and that ends the loop.
    // "0,0,400,300" passes; "400,0,100,300" has four good numbers but fails below because 100 is
    // not greater than 400.
    bool ok = parts.size() == 4;
    for (size_t k = 0; ok && k < 4; ++k) {
      auto n = model::wholeNumber(parts[k]);
      ok = n && *n == static_cast<int>(*n) && *n >= 0 && *n <= 32767;
      if (ok) v[k] = static_cast<int>(*n);
    }
    // The corners are compared only when all four were read, as || stops at !ok. Equal edges are
    // refused too, so a window is at least one unit wide and high.
    if (!ok || v[2] <= v[0] || v[3] <= v[1]) throw UsageError{"--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"};
    out.window = v;
  } else if (a == "--changes-from") {
    const std::string& text = in.value("a year");
    auto y = model::wholeNumber(text);
    if (!y || *y < 1 || *y > 32767) throw UsageError{"--changes-from needs a game year, not \"" + text + "\""};
    out.changesFrom = static_cast<int>(*y);
  } else if (a == "--threat-distance") {
    const std::string& text = in.value("a distance");
    auto d = model::wholeNumber(text);
    // Zero is accepted here, unlike in the year options.
    if (!d || *d != static_cast<int>(*d) || *d < 0 || *d > 32767)
      throw UsageError{"--threat-distance needs a distance in light years 0..32767, not \"" + text + "\""};
    out.threatDistance = static_cast<int>(*d);
  } else if (a == "--size") {
    auto n = model::wholeNumber(in.value());
    if (!n || *n < 16 || *n > 16384) throw UsageError{"--size needs a pixel size 16..16384"};
    out.size = static_cast<int>(*n);
  } else if (a == "--format") {
    const std::string& format = in.value("png or bmp");
    // The lower-case word is stored in upper case, the form checkPicture compares with what
    // pictureFormat returns for the file name.
    if (format == "png")
      out.format = "PNG";
    else if (format == "bmp")
      out.format = "BMP";
    else
      throw UsageError{"--format needs png or bmp, not \"" + format + "\""};
  } else {
    return false;
  }
  return true;
}

// What only table takes: --fleets for the fleet grid, and the order of the rows, --sort
// COLUMN, or COLUMN:desc for the descending order (":asc" is taken too). False for any other
// argument.
bool takeTableOption(Arguments& in, CliOptions& out) {
  if (in.current() == "--fleets") {
    out.fleets = true;
    return true;
  }
  if (in.current() != "--sort") return false;
  // A copy, because the suffix is cut off it below.
  std::string column = in.value("a column");
  auto endsWith = [&](std::string_view suffix) {
    return column.size() >= suffix.size() &&
           column.compare(column.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  // Assigned for every --sort, so a later one without a suffix also resets the direction. One
  // suffix is cut: "Name:desc" loses five characters and sorts by "Name" descending, while a
  // column whose own name holds a colon keeps it.
  out.sortDescending = endsWith(":desc");
  if (out.sortDescending)
    column.resize(column.size() - 5);
  else if (endsWith(":asc"))
    column.resize(column.size() - 4);
  // Catches a bare ":desc" as well, which is empty once the suffix is gone. Blanks are trimmed for
  // this test only; the column is stored with them.
  if (model::trimBlanks(column).empty()) throw UsageError{"--sort needs a column"};
  out.sortColumn = column;
  return true;
}

// What render needs besides the map: layers and a picture it can write, in the format --format
// names or else the file's name does. A name of no picture (a FIFO, /dev/fd/3) takes the one
// --format names; a name of the other format is a slip.
void checkPicture(CliOptions& o, bool layersGiven) {
  // Runs after the whole line is read, since --format, --out and --layers may come in any order.
  // Besides checking, it fills in o.format and may turn o.borders on.
  if (!layersGiven) throw UsageError{"no --layers given"};
  if (o.outPath.empty()) throw UsageError{"no --out file given"};
  // Null when the name tells no format. Standard output is treated so without asking
  // pictureFormat, which is why "-" needs --format.
  const char* named = o.outPath == kStandardOutput ? nullptr : pictureFormat(o.outPath);
  if (o.format.empty()) {
    if (o.outPath == kStandardOutput) throw UsageError{"--out - needs --format png or bmp"};
    if (!named) throw UsageError{"--out must name a .png or .bmp file"};
    o.format = named;
  } else if (named && o.format != named) {
    // There are two formats, so once the names disagree the file's is the one --format did not
    // name.
    const bool png = o.format == "PNG";
    throw UsageError{std::string("--format ") + (png ? "png" : "bmp") + " but --out names a ." +
                     (png ? "bmp" : "png") + " file"};
  }
  for (const map::LayerEntry& e : map::layerTable()) {
    if (!o.switches.on[e.id]) continue;
    // kSwitchCount in excludes means the layer excludes none, so it is ruled out before excludes
    // is used as an index.
    if (e.excludes != map::kSwitchCount && o.switches.on[e.excludes])
      throw UsageError{std::string(e.cliName) + " and " + map::layerEntry(e.excludes).cliName +
                       " exclude each other"};
    // The territory layers need the influence grid.
    if (e.needs == map::Needs::Borders) o.borders = true;
  }
  // The changes are told against an earlier year, and that year is of use to them only.
  if (o.switches.on[map::kChanges] && !o.changesFrom) throw UsageError{"changes needs --changes-from A"};
  // The reverse of the check above: a year given without the layer is refused rather than silently
  // ignored.
  if (o.changesFrom && !o.switches.on[map::kChanges])
    throw UsageError{"--changes-from goes with the changes layer"};
}

// A kept year is loaded with the reports, the user's own player, the years and the races'
// places that were recorded with it: the options that choose those cannot go with it.
void checkHistoryYear(const CliOptions& o) {
  // Runs parallel to names below, so both must keep the same order and length. The first one given
  // is reported. --soi, --borders, --hab and --timings are not listed, as they may accompany a
  // kept year.
  const bool given[] = {!o.players.empty(),     o.me.has_value(), !o.year.empty(),
                        !o.reportYears.empty(), o.basic,          !o.assign.empty()};
  const char* names[] = {"--player", "--me", "--year", "--report-year", "--basic", "--assign"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (given[i])
      throw UsageError{std::string(names[i]) +
                       " cannot go with --history-year: the kept year's reports, players and years are loaded"};
}

}  // namespace

// Keeps the typed text for messages beside its Latin-1 form for comparing with the game's names;
// the second is empty when a character has no Latin-1 code.
CliName cliName(const std::string& typed) { return CliName{typed, model::utf8ToLatin1(typed)}; }

// Built on the first call and shared after that, in the order of the layer table. Entries without
// a command-line name are left out.
const std::vector<std::string>& renderLayerNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const map::LayerEntry& e : map::layerTable())
      if (e.cliName) n.push_back(e.cliName);
    return n;
  }();
  return names;
}

// An unknown name returns false and leaves the switches as they were; the caller words the error.
bool switchLayer(const std::string& name, map::MapSwitches& switches) {
  const map::LayerEntry* e = map::layerNamed(name);
  if (e) switches.on[e->id] = true;
  return e != nullptr;
}

CliOptions parseCliOptions(CliCommand command, const std::vector<std::string>& args) {
  const bool render = command == CliCommand::Render;
  const bool table = command == CliCommand::Table;
  CliOptions o;
  // The parser reports problems as argument kinds rather than deciding on them, which lets the
  // help request below win over a faulty line.
  const ParsedArguments parsed = parseArguments(commandOptions(command), args);
  // Asked for help, the user gets it, whatever else the line holds.
  if (parsed.help) {
    o.help = true;
    return o;
  }
  bool layersGiven = false;
  Arguments in(parsed.inOrder);
  while (in.next()) {
    const Argument& a = in.argument();
    if (a.kind == Argument::Kind::Unknown) throw UsageError{"unknown option " + a.option};
    if (a.kind == Argument::Kind::UnexpectedValue) throw UsageError{a.option + " takes no value"};
    if (a.kind == Argument::Kind::Positional) {
      if (!o.mapPath.empty()) throw UsageError{"more than one map file given"};
      o.mapPath = a.value;
      continue;
    }
    // The takers are tried only for the commands they belong to; an option none of them takes
    // falls through to the --out test.
    if (takeLoadOption(in, o)) continue;
    if (render && takePictureOption(in, o, layersGiven)) continue;
    if (table && takeTableOption(in, o)) continue;
    // dump's message names the file it wants; render's is the one of all its options.
    if (a.option == "--out") o.outPath = in.value(render ? "a value" : "a file");
  }
  if (o.mapPath.empty()) throw UsageError{"no map file given"};
  // Comes before checkPicture, so a clash with --history-year is reported ahead of a missing layer
  // or file.
  if (o.historyYear) checkHistoryYear(o);
  if (render) checkPicture(o, layersGiven);
  // dump has no such check: an empty outPath stands for its default, standard output.
  if (table && o.outPath.empty()) throw UsageError{"no --out file given"};
  return o;
}

std::string cliHelp(CliCommand command, std::string_view usage, std::string_view about) {
  std::vector<HelpSection> sections;
  sections.push_back({"Arguments:", {{"GAME.map", "the game's map file; its reports are found beside it"}}});
  sections.push_back(optionSection(commandOptions(command)));
  std::string footer;
  if (command == CliCommand::Render) {
    footer = "Layers (for --layers):";
    std::string line;
    for (const std::string& name : renderLayerNames()) {
      // Each name is added with a blank before it and the line gets one more when written, so a
      // line of the list is at most 76 characters wide: 74 + 1 + 1.
      if (line.size() + name.size() > 74) {
        footer += "\n " + line;
        line.clear();
      }
      line += " " + name;
    }
    // The loop writes a line only when the next name would overflow it, so the last one is still
    // waiting here.
    footer += "\n " + line;
  }
  return helpText(usage, about, sections, footer);
}

}  // namespace corvane::cli
