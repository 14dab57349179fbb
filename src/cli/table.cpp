/*
 * Loads a game, builds its planet or fleet grid, sorts it if asked and writes it as CSV. Both
 * grids go through the same order inside runCommand: build, sort, write, then print the timings. A
 * column name is first turned into Latin-1 and then looked up, and a name that fails either step
 * ends the command with a UsageError.
 */
#include "cli/table.h"

#include "base/stopwatch.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/out_file.h"
#include "tables/fleet_table.h"
#include "tables/grid_table.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane table GAME.map [load options of corvane dump] [--fleets] [--sort COLUMN[:desc]] [--timings] "
    "--out FILE.csv|-";
constexpr const char* kAbout =
    "Loads a game without the window, as the file-set dialog would load it, and writes its planet grid (or with "
    "--fleets its fleet grid) as CSV: every column, the texts the grid shows.";

// The column --sort names, by its heading or a race's name, typed in UTF-8 and matched
// against the grid's Latin-1 headings.
int sortColumn(const tables::GridTable& table, const std::string& typed) {
  const CliName name = cliName(typed);
  if (!name.latin1) throw UsageError{unencodableName("--sort", name)};
  if (auto column = tables::gridColumnNamed(table, *name.latin1)) return *column;
  throw UsageError{"--sort \"" + typed + "\": the planet grid has no column of that name"};
}

// The fleet grid's column --sort names, by its heading.
int fleetSortColumn(const std::string& typed) {
  // The fleet lookup takes the name alone, so unlike sortColumn no built table is needed here.
  const CliName name = cliName(typed);
  if (!name.latin1) throw UsageError{unencodableName("--sort", name)};
  if (auto column = tables::fleetColumnNamed(*name.latin1)) return *column;
  throw UsageError{"--sort \"" + typed + "\": the fleet grid has no column of that name"};
}

}  // namespace

int runTable(const std::vector<std::string>& args) {
  return runCommand("table", kUsage, [&]() -> int {
    const CliOptions options = parseCliOptions(CliCommand::Table, args);
    if (options.help) {
      printText(cliHelp(CliCommand::Table, kUsage, kAbout));
      return 0;
    }
    std::vector<base::StepTime> timings;
    // Stays null without --timings, so no step has a list to add to and printTimings gets an empty
    // one.
    std::vector<base::StepTime>* times = options.timings ? &timings : nullptr;
    model::Game game = loadForCli(options, times);
    if (options.fleets) {
      tables::FleetTable fleets;
      base::timeStep(times, "fleet grid", [&] { fleets = tables::buildFleetTable(game); });
      // The name is resolved after the grid is built but before writeOut runs, so a mistyped
      // column leaves an existing output file as it was. The last argument means ascending:
      // "NAME:desc" sets sortDescending and passes false.
      if (!options.sortColumn.empty())
        tables::sortFleetRows(fleets, fleetSortColumn(options.sortColumn), !options.sortDescending);
      base::timeStep(times, "csv", [&] { writeOut(options.outPath, tables::fleetCsv(fleets)); });
      printTimings(timings);
      return 0;
    }
    tables::GridTable table;
    base::timeStep(times, "grid", [&] { table = tables::buildGridTable(game); });
    // Every column shows, as in a grid just opened; the sort is a press on its heading.
    if (!options.sortColumn.empty())
      tables::sortGridRows(table, sortColumn(table, options.sortColumn), !options.sortDescending);
    // This step covers both making the text and writing it, so its time includes the disk or a
    // slow reader of the pipe.
    base::timeStep(times, "csv",
                   [&] { writeOut(options.outPath, tables::gridCsv(table, tables::allGridColumns(table))); });
    printTimings(timings);
    return 0;
  });
}

}  // namespace corvane::cli
