/*
 * Turns a loaded game into JSON, in two ways. gameToJson builds a tree that can be walked and
 * compared, while runDump parses the options, loads the game and has writeGameJson stream the text
 * without that tree. Both must give the same keys in the same order, so a change to a section here
 * needs its counterpart in writeGameJson. Fleets share fleetDumpFields, which keeps their fields
 * in step by itself.
 */
#include "cli/dump.h"

#include "analysis/habitability.h"
#include "base/stopwatch.h"
#include "cli/dump_writer.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/out_file.h"
#include "model/load_error.h"
#include "model/text_encoding.h"

namespace corvane::cli {

using model::Cell;

namespace {

constexpr const char* kUsage =
    "usage: corvane dump GAME.map [--player N]... [--me N] [--year Y] [--report-year N=Y]... "
    "[--soi S] [--borders] [--basic] [--assign NAME=N]... [--timings] [--hab game|classic] [--history-year Y] "
    "[--out FILE|-]";
constexpr const char* kAbout =
    "Loads a game without the window, as the file-set dialog would load it, and writes its whole model as JSON.";

// Keeps the cell's kind visible in the JSON: an Int16 or Int32 holding 3 is cast so that it prints
// as 3, while a Double holding 3 stays a double and prints as 3.0. An empty cell becomes null
// rather than a missing key.
nlohmann::ordered_json cellJson(const Cell& c) {
  switch (c.kind()) {
    case Cell::Kind::Empty: return nullptr;
    case Cell::Kind::Int16:
    case Cell::Kind::Int32: return static_cast<int64_t>(c.numericValue());
    case Cell::Kind::Double: return c.numericValue();
    case Cell::Kind::Text: return model::latin1ToUtf8(c.textValue());
  }
  return nullptr;
}

}  // namespace

// The tree is an ordered_json because the keys must stay in the order they are inserted; the plain
// json type would sort them by name.
nlohmann::ordered_json gameToJson(const model::Game& game) {
  using json = nlohmann::ordered_json;
  json out;
  out["geometry"] = {{"MaxCoord", game.geometry.maxCoord},
                     {"GridCells", game.geometry.gridCells},
                     {"LyPerCell", game.geometry.lyPerCell},
                     {"DrawScale", game.geometry.drawScale}};

  json planets = json::array();
  // Planet rows and columns count from 1, so row 1 lands at index 0 of the JSON array.
  for (int row = 1; row <= game.planets.rowCount(); ++row) {
    json p = json::object();
    for (int c = 1; c <= model::kPlanetColumns; ++c)
      p[std::string(model::columnName(model::colAt(c)))] = cellJson(game.planets.at(row, model::colAt(c)));
    // Starts as an explicit object so that a game without races gives {} here; a default json
    // value would print as null.
    json hab = json::object();
    for (int r = 1; r <= model::kMaxPlayers; ++r)
      if (game.races.exists(r))
        hab[model::latin1ToUtf8(game.races.name(r))] =
            analysis::calcHabValue(game.races, game.planets, r, row, game.habRule);
    p["EstHab"] = std::move(hab);
    planets.push_back(std::move(p));
  }
  out["planets"] = std::move(planets);

  json races = json::array();
  // Slot 0 is written too, which makes the index in "races" equal to the slot number. The colours
  // below start at 1, so slot 5 is races[5] but colours[4].
  for (int r = 0; r <= model::kMaxPlayers; ++r) {
    json race = json::object();
    for (int a = 1; a <= model::kRaceAttributes; ++a)
      race[std::string(model::attributeName(model::attrAt(a)))] = cellJson(game.races.at(model::attrAt(a), r));
    races.push_back(std::move(race));
  }
  out["races"] = std::move(races);

  json colours = json::array();
  for (int p = 1; p <= model::kMaxPlayers; ++p) {
    model::Rgb c = game.colours.of(p);
    colours.push_back({c.red, c.green, c.blue});
  }
  out["colours"] = std::move(colours);
  out["annotations"] = model::latin1ToUtf8(game.annotationList);
  json fleets = json::array();
  for (const model::Fleet& fleet : game.fleets) {
    json f = json::object();
    for (const auto& [key, value] : fleetDumpFields(fleet, game)) {
      if (const int64_t* n = std::get_if<int64_t>(&value))
        f[key] = *n;
      else if (const std::string* t = std::get_if<std::string>(&value))
        f[key] = model::latin1ToUtf8(*t);
      else
        f[key] = nullptr;
    }
    fleets.push_back(std::move(f));
  }
  out["fleets"] = std::move(fleets);
  json warnings = json::array();
  for (const model::LoadWarning& w : game.warnings)
    warnings.push_back({{"file", w.file}, {"line", w.line}, {"fault", w.fault}});
  out["warnings"] = std::move(warnings);

  // Without a grid the "grid" key is left out altogether, not set to null.
  if (game.grid) {
    const model::InfluenceGrid& g = *game.grid;
    json owner = json::array();
    json strength = json::array();
    // Both bounds are inclusive: a grid of 650 cells gives 651 x 651 values, read as owner[i][j]
    // and strength[i][j].
    for (int i = 0; i <= g.cells(); ++i) {
      json oc = json::array();
      json sc = json::array();
      for (int j = 0; j <= g.cells(); ++j) {
        oc.push_back(g.owner(i, j));
        sc.push_back(g.strength(i, j));
      }
      owner.push_back(std::move(oc));
      strength.push_back(std::move(sc));
    }
    out["grid"] = {{"owner", std::move(owner)}, {"strength", std::move(strength)}};
  }
  return out;
}

int runDump(const std::vector<std::string>& args) {
  return runCommand("dump", kUsage, [&]() -> int {
    const CliOptions options = parseCliOptions(CliCommand::Dump, args);
    if (options.help) {
      printText(cliHelp(CliCommand::Dump, kUsage, kAbout));
      return 0;
    }
    std::vector<base::StepTime> timings;
    // A null pointer stands for "no timings wanted"; the vector then stays empty when it reaches
    // printTimings.
    std::vector<base::StepTime>* times = options.timings ? &timings : nullptr;
    model::Game game = loadForCli(options, times);
    // The whole text is built before writeOut is called, so an exception while writing the JSON
    // leaves the output untouched. The "json" step covers both the building and the output.
    base::timeStep(times, "json", [&] {
      std::string text;
      writeGameJson(game, text);
      text += '\n';
      writeOut(options.outPath.empty() ? std::string(kStandardOutput) : options.outPath, text);
    });
    printTimings(timings);
    return 0;
  });
}

}  // namespace corvane::cli
