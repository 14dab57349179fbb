/*
 * Pins down how command-line arguments become a CliOptions value for the dump, render and table
 * commands, and which message a refused line gets. Accepted lines go straight to parseCliOptions
 * and the resulting fields are compared; refused ones go through refusal, which turns the thrown
 * UsageError into text that can be compared. The layer names are held against the layer table, the
 * render help and the README, so a change to one of them has to be carried to the others. Nothing
 * here opens a map or writes a picture: the paths are only text to the parser.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "map/layer_table.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

using Args = std::vector<std::string>;

// The message a parse refuses with; "" when it takes the arguments.
std::string refusal(CliCommand command, const Args& args) {
  // Only UsageError is turned into text; an exception of another type leaves this function and
  // fails the test that called it. A line that is taken when it should be refused shows up as a
  // mismatch against the expected message.
  try {
    parseCliOptions(command, args);
    return "";
  } catch (const UsageError& e) {
    return e.message;
  }
}

TEST(CliOptions, EveryCommandTakesTheLoadOptions) {
  // One line holds an option of each kind: a repeated one (--player), a keyed one (--report-year
  // 2=2408, player 2 mapped to year 2408), bare switches (--borders, --timings) and plain values.
  // The file name ends in .png because render, given no --format, refuses a name without a picture
  // extension; dump and table take the same name as it is.
  const Args args = {"g.map",     "--player",      "2",      "--player", "5",    "--me",      "5",        "--year",
                     "2410",      "--report-year", "2=2408", "--soi",    "120",  "--borders", "--assign", "Ants=3",
                     "--timings", "--hab",         "game",   "--out",    "x.png"};
  for (CliCommand command : {CliCommand::Dump, CliCommand::Render, CliCommand::Table}) {
    // A fresh copy for each command, since render refuses a line without --layers while dump and
    // table refuse the option itself.
    Args withLayers = args;
    if (command == CliCommand::Render) withLayers.insert(withLayers.end(), {"--layers", "planets"});
    const CliOptions o = parseCliOptions(command, withLayers);
    EXPECT_EQ(o.mapPath, "g.map");
    // A repeated --player adds to the list in the order given, where a repeated --hab replaces the
    // earlier value.
    EXPECT_EQ(o.players, (std::vector<int>{2, 5}));
    EXPECT_EQ(o.me, 5);
    EXPECT_EQ(o.year, "2410");
    EXPECT_EQ(o.reportYears, (std::map<int, std::string>{{2, "2408"}}));
    EXPECT_EQ(o.soi, "120");
    // Comes from --borders alone, for render too: its one layer here, planets, does not ask for
    // borders.
    EXPECT_TRUE(o.borders);
    EXPECT_FALSE(o.basic);
    ASSERT_EQ(o.assign.size(), 1u);
    // Ants=3 is split at the equals sign: the name is kept as typed on the left, the player number
    // becomes an int on the right.
    EXPECT_EQ(o.assign[0].first.typed, "Ants");
    EXPECT_EQ(o.assign[0].second, 3);
    EXPECT_TRUE(o.timings);
    EXPECT_EQ(o.habRule, model::HabRule::Game);
    EXPECT_EQ(o.outPath, "x.png");
  }
  // Without --hab, and with "classic", the classic formula.
  EXPECT_EQ(parseCliOptions(CliCommand::Dump, {"g.map"}).habRule, model::HabRule::Classic);
  // The last --hab wins, and the two spellings, value as the next argument or after an equals
  // sign, count as the same option.
  EXPECT_EQ(parseCliOptions(CliCommand::Dump, {"g.map", "--hab", "game", "--hab=classic"}).habRule,
            model::HabRule::Classic);
}

TEST(CliOptions, RenderTakesWhatThePictureShows) {
  // The space after the first comma in the layer list is deliberate: blanks around a name must not
  // become part of it. The upper-case .BMP likewise has to pass as a picture extension.
  const CliOptions o =
      parseCliOptions(CliCommand::Render, {"g.map", "--layers", "planets, owned,fleets,threats", "--race", "Ants",
                                           "--orbital-radius", "250", "--view", "10,20,310,320", "--size", "512",
                                           "--threat-distance", "40", "--out", "m.BMP"});
  EXPECT_TRUE(o.switches.on[map::kPlanets]);
  EXPECT_TRUE(o.switches.on[map::kOwned]);
  EXPECT_TRUE(o.switches.on[map::kFleets]);
  EXPECT_TRUE(o.switches.on[map::kThreats]);
  EXPECT_EQ(o.threatDistance, 40);
  // The switch says whether the layer is drawn; the borders field checked further down says
  // whether the load works them out. They are separate, so both are checked.
  EXPECT_FALSE(o.switches.on[map::kBorders]);
  EXPECT_EQ(o.race, "Ants");
  EXPECT_EQ(o.orbitalRadius, "250");
  EXPECT_EQ(o.window, (std::array<int, 4>{10, 20, 310, 320}));
  EXPECT_EQ(o.size, 512);
  EXPECT_FALSE(o.borders);

  // Nothing given: the full view, a 1024-pixel picture, the radius the question offers.
  const CliOptions plain = parseCliOptions(CliCommand::Render, {"g.map", "--layers", "planets", "--out", "m.png"});
  // The window is optional, and an empty one stands for the full view, so code that uses it must
  // test it before reading the four coordinates.
  EXPECT_FALSE(plain.window);
  EXPECT_EQ(plain.size, 1024);
  EXPECT_EQ(plain.orbitalRadius, "100");
  EXPECT_EQ(plain.soi, "100");
  EXPECT_EQ(plain.threatDistance, 100);
}

// No --borders is given here, so the flag can only come from the layers named. One layer that
// needs borders is enough, wherever it stands in the list: planets,edges sets it although planets
// alone does not.
TEST(CliOptions, TerritoryLayersLoadWithBorders) {
  struct Case {
    const char* layers;
    bool borders;
  };
  for (const Case& c : {Case{"borders", true}, Case{"edges", true}, Case{"planets,edges", true},
                        Case{"planets,owned,scanning", false}}) {
    const CliOptions o = parseCliOptions(CliCommand::Render, {"g.map", "--layers", c.layers, "--out", "m.png"});
    EXPECT_EQ(o.borders, c.borders) << c.layers;
  }
}

// --layers knows the names of the layer table, lists them in its order and switches with
// each name that row's switch alone; the help names every one.
TEST(CliOptions, LayersAreTheRowsOfTheLayerTable) {
  std::vector<std::string> names;
  for (const map::LayerEntry& e : map::layerTable()) {
    // A row without a cliName cannot be named on the command line, so it is left out of the names
    // expected below.
    if (!e.cliName) continue;
    SCOPED_TRACE(e.cliName);
    names.push_back(e.cliName);
    std::vector<std::string> args = {"g.map", "--layers", e.cliName, "--out", "m.png"};
    // The changes are told against an earlier year.
    if (e.id == map::kChanges) args.insert(args.end(), {"--changes-from", "2400"});
    const CliOptions o = parseCliOptions(CliCommand::Render, args);
    // The expected value starts from default switches with one turned on, and the whole set is
    // compared, so a name that also turned on a neighbour's switch would fail.
    map::MapSwitches only;
    only.on[e.id] = true;
    EXPECT_EQ(o.switches, only);
    // The table's needs column decides the load flag, so a new row that needs borders is covered
    // here without a change to the test.
    EXPECT_EQ(o.borders, e.needs == map::Needs::Borders);
  }
  // Vectors compare element by element, so the order has to match the table as well as the names.
  EXPECT_EQ(renderLayerNames(), names);
  const std::string help = cliHelp(CliCommand::Render, "usage", "about");
  const size_t list = help.find("Layers (for --layers):");
  ASSERT_NE(list, std::string::npos);
  // 22 is the length of the heading searched for above, so reading starts just after its colon;
  // the number must change with the heading. Words are then read to the end of the help, which
  // means the layer list has to come last: any text after it would count as further names.
  std::istringstream listed(help.substr(list + 22));
  std::vector<std::string> words;
  for (std::string w; listed >> w;) words.push_back(w);
  EXPECT_EQ(words, names);
  // The message quotes only the name that failed, not the whole list, even though a valid name
  // comes before it.
  EXPECT_EQ(refusal(CliCommand::Render, {"g.map", "--layers", "planets,OvButt(2)", "--out", "m.png"}),
            "unknown layer \"OvButt(2)\"");
}

// The README lists the layers as render takes them, in their order.
TEST(CliOptions, TheReadmeListsTheLayersAsRenderTakesThem) {
  const std::string readme = testing::readAll(std::string(CORVANE_SOURCE_DIR) + "/README.md");
  const std::string lead = "as the redraw draws them, later ones over earlier ones: `";
  // The lead ends with the backtick that opens the list, so the names run from there to the next
  // backtick. Rewording that README sentence fails the check below until the lead is changed to
  // match.
  const size_t start = readme.find(lead);
  ASSERT_NE(start, std::string::npos);
  const size_t end = readme.find('`', start + lead.size());
  std::string list = readme.substr(start + lead.size(), end - start - lead.size());
  // With commas turned into blanks, the stream splits the list the same way whether or not a space
  // follows each comma.
  std::replace(list.begin(), list.end(), ',', ' ');
  std::istringstream in(list);
  std::vector<std::string> names;
  for (std::string w; in >> w;) names.push_back(w);
  EXPECT_EQ(names, renderLayerNames());
}

TEST(CliOptions, RefusesInTheOrderGivenThenWhatIsMissing) {
  struct Case {
    CliCommand command;
    Args args;
    std::string message;
  };
  const CliCommand dump = CliCommand::Dump, render = CliCommand::Render, table = CliCommand::Table;
  // Each row is one line and the exact message it gets. Values are checked as they are read, so
  // --view 5,5,5,9 is refused for its X0 equal to X1 although --layers and --out are absent too.
  // Number limits are tried just outside the range: 0 and 17 for players 1..16, 15 and 16385 for
  // sizes 16..16384. The command is part of the case because an option can be unknown to one
  // command and valid for another.
  const std::vector<Case> cases = {
      {dump, {}, "no map file given"},
      {dump, {"a.map", "b.map"}, "more than one map file given"},
      {dump, {"a.map", "--bogus"}, "unknown option --bogus"},
      {dump, {"a.map", "--layers", "planets"}, "unknown option --layers"},  // a picture option
      {dump, {"a.map", "--out"}, "--out needs a file"},
      {render, {"a.map", "--layers", "planets", "--out"}, "--out needs a value"},
      {dump, {"a.map", "--soi"}, "--soi needs a value"},
      {dump, {"a.map", "--player", "17"}, "--player needs a player number 1..16, not \"17\""},
      {dump, {"a.map", "--me", "2.5"}, "--me needs a player number 1..16, not \"2.5\""},
      {dump, {"a.map", "--assign", "=3"}, "--assign needs the form X=Y, not \"=3\""},
      {dump, {"a.map", "--report-year", "0=2400"}, "--report-year needs a player number 1..16, not \"0\""},
      {dump, {"a.map", "--hab", "Game"}, "--hab needs game or classic, not \"Game\""},
      {table, {"a.map", "--hab"}, "--hab needs game or classic"},
      // The first bad argument is told, before anything missing.
      {render, {"--layers", "nebula", "--bogus"}, "unknown layer \"nebula\""},
      {render, {"a.map", "--bogus", "--layers", "nebula"}, "unknown option --bogus"},
      {render, {"--layers", "planets", "--out", "m.png"}, "no map file given"},
      {render, {"a.map", "--out", "m.png"}, "no --layers given"},
      {render, {"a.map", "--layers", "planets"}, "no --out file given"},
      {render, {"a.map", "--layers", "planets", "--out", "m.jpg"}, "--out must name a .png or .bmp file"},
      {render, {"a.map", "--layers", "planets", "--out", "-"}, "--out - needs --format png or bmp"},
      {render,
       {"a.map", "--layers", "planets", "--out", "m.png", "--format", "bmp"},
       "--format bmp but --out names a .png file"},
      {render, {"a.map", "--format", "jpg"}, "--format needs png or bmp, not \"jpg\""},
      {render, {"a.map", "--format"}, "--format needs png or bmp"},
      {dump, {"a.map", "--format", "png"}, "unknown option --format"},  // a picture option
      {table, {"a.map", "--format", "png"}, "unknown option --format"},
      {render,
       {"a.map", "--layers", "names-white,names-coloured", "--out", "m.png"},
       "names-coloured and names-white exclude each other"},
      {render, {"a.map", "--view", "5,5,5,9"}, "--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"},
      {render, {"a.map", "--view", "0,0,40000,100"}, "--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"},
      {render, {"a.map", "--view", "0,0,100"}, "--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"},
      {render, {"a.map", "--size", "15"}, "--size needs a pixel size 16..16384"},
      {render, {"a.map", "--size", "16385"}, "--size needs a pixel size 16..16384"},
      {render,
       {"a.map", "--threat-distance", "-1"},
       "--threat-distance needs a distance in light years 0..32767, not \"-1\""},
      {render,
       {"a.map", "--threat-distance", "2.5"},
       "--threat-distance needs a distance in light years 0..32767, not \"2.5\""},
      {render, {"a.map", "--threat-distance"}, "--threat-distance needs a distance"},
      {dump, {"a.map", "--threat-distance", "50"}, "unknown option --threat-distance"},  // a picture option
      {dump, {"a.map", "--sort", "Name"}, "unknown option --sort"},                      // a table option
      {render, {"a.map", "--sort", "Name"}, "unknown option --sort"},
      {table, {"a.map", "--layers", "planets"}, "unknown option --layers"},
      {table, {"a.map", "--sort"}, "--sort needs a column"},
      {table, {"a.map", "--sort", ":desc"}, "--sort needs a column"},
      {table, {"a.map", "--sort", "Name"}, "no --out file given"},
  };
  for (const Case& c : cases) {
    // The arguments joined with blanks, printed on failure to tell which row of the table it was.
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(refusal(c.command, c.args), c.message) << line;
  }
}

// "-" is standard output for every command; render's picture is in the format --format names,
// else in the one of the file's extension.
TEST(CliOptions, OutToStandardOutputAndThePicturesFormat) {
  // Render is left out because it takes "-" only together with --format, which the cases below
  // cover.
  for (CliCommand command : {CliCommand::Dump, CliCommand::Table})
    EXPECT_EQ(parseCliOptions(command, {"g.map", "--out", "-"}).outPath, "-");
  struct Case {
    Args args;
    std::string outPath;
    std::string format;
  };
  const std::vector<Case> cases = {
      {{"--out", "m.png"}, "m.png", "PNG"},
      {{"--out", "M.BMP"}, "M.BMP", "BMP"},
      {{"--out", "-", "--format", "png"}, "-", "PNG"},
      {{"--format=bmp", "--out=-"}, "-", "BMP"},
      {{"--out", "m.png", "--format", "png"}, "m.png", "PNG"},
      // A name that tells no format (a FIFO, another descriptor) takes the one named.
      {{"--out", "/dev/fd/3", "--format", "bmp"}, "/dev/fd/3", "BMP"},
  };
  for (const Case& c : cases) {
    Args args{"g.map", "--layers", "planets"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliOptions o = parseCliOptions(CliCommand::Render, args);
    // The second argument labels a failure, so each case needs at least two arguments of its own.
    EXPECT_EQ(o.outPath, c.outPath) << c.args[1];
    EXPECT_EQ(o.format, c.format) << c.args[1];
  }
}

TEST(CliOptions, TableTakesTheLoadOptionsAndTheSort) {
  struct Case {
    std::string sort;
    std::string column;
    bool descending;
  };
  // The direction is cut off only when the text ends in one of the two known suffixes:
  // Population:desc gives column Population, descending, while a:b stays whole and ascending.
  // Column names may hold blanks and hyphens.
  const std::vector<Case> cases = {
      {"Name", "Name", false},   {"Population:desc", "Population", true},
      {"Hab:asc", "Hab", false}, {"Y Co-ord:desc", "Y Co-ord", true},
      {"a:b", "a:b", false},  // only :desc and :asc say the direction
  };
  for (const Case& c : cases) {
    const CliOptions o =
        parseCliOptions(CliCommand::Table, {"g.map", "--player", "2", "--sort", c.sort, "--out", "t.csv"});
    EXPECT_EQ(o.sortColumn, c.column) << c.sort;
    EXPECT_EQ(o.sortDescending, c.descending) << c.sort;
    EXPECT_EQ(o.players, std::vector<int>{2});
    EXPECT_EQ(o.outPath, "t.csv");
  }
  // The sort is optional for table; a map and --out are enough.
  EXPECT_EQ(parseCliOptions(CliCommand::Table, {"g.map", "--out", "t.csv"}).sortColumn, "");
}

TEST(PictureFormat, ByTheExtensionWhateverItsCase) {
  // The result is a C string or null, so names that tell a format are compared by text and the
  // others against nullptr.
  EXPECT_STREQ(pictureFormat("m.png"), "PNG");
  EXPECT_STREQ(pictureFormat("M.PnG"), "PNG");
  // Only the ending of the whole path counts: the .png inside the directory name is passed over. A
  // bare "png" has no dot and so tells no format.
  EXPECT_STREQ(pictureFormat("dir.png/m.bmp"), "BMP");
  EXPECT_EQ(pictureFormat("m.jpg"), nullptr);
  EXPECT_EQ(pictureFormat("png"), nullptr);
  EXPECT_EQ(pictureFormat(""), nullptr);
}

// The line is read as other programs read theirs, and every argument keeps its bytes.
TEST(CliOptions, ReadsTheLineAsOtherProgramsDo) {
  const std::string latin1Path = "/games/\xE9t\xE9/g.map";  // no UTF-8: a file copied from Windows
  // Three habits in one line: a value joined by an equals sign, a long option with a single dash,
  // and "--" ending the options so that what follows is the map path.
  const CliOptions o = parseCliOptions(
      CliCommand::Dump, {"--soi=120", "-year", "2410", "--assign", "\xC3\x86r\xC3\xB8=3", "--", latin1Path});
  EXPECT_EQ(o.mapPath, latin1Path);
  EXPECT_EQ(o.soi, "120");
  EXPECT_EQ(o.year, "2410");
  ASSERT_EQ(o.assign.size(), 1u);
  EXPECT_EQ(o.assign[0].first.typed, "\xC3\x86r\xC3\xB8");
  // The name is kept twice, as typed and in Latin-1. The two-byte UTF-8 letters C3 86 and C3 B8
  // become the single bytes C6 and F8 and the r stays, so five bytes turn into three.
  EXPECT_EQ(o.assign[0].first.latin1, std::string("\xC6r\xF8"));
  // An option's value is the next argument, whatever it looks like.
  EXPECT_EQ(parseCliOptions(CliCommand::Dump, {"g.map", "--out", "--help"}).outPath, "--help");
  // Here --help was used up as the value of --out, so it must not also count as a request for
  // help.
  EXPECT_FALSE(parseCliOptions(CliCommand::Dump, {"g.map", "--out", "--help"}).help);

  EXPECT_EQ(refusal(CliCommand::Dump, {"g.map", "--borders=1"}), "--borders takes no value");
  // After "--" even --soi is a plain argument, so it is taken as a second map file rather than as
  // an option lacking its value.
  EXPECT_EQ(refusal(CliCommand::Dump, {"g.map", "--", "--soi"}), "more than one map file given");
  // Help is given whatever else the line holds, even with nothing the command needs.
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--bogus", "--soi", "9", "--help"}})
    EXPECT_TRUE(parseCliOptions(CliCommand::Render, args).help);
}

}  // namespace
}  // namespace corvane::cli
