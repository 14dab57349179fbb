// The players' planet reports: one line per planet a player knows, fields cut at tabs,
// merged into the planet table so that each planet holds the freshest of all views.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace corvane::model {

// The fields of a report line, numbered from 1 in the order the game writes them (and names
// them in its header line). A line holds at most these 37; anything after them is ignored.
enum class ReportField : int {
  PlanetName = 1,
  Owner,      // the owning race's name
  Starbase,   // the starbase design's name
  ReportAge,  // years since the player last saw the planet
  Population,
  HabValue,         // the planet's value for the reporting race, percent
  ProductionQueue,  // "Unknown" unless the player sees the planet first-hand
  Mines,
  Factories,
  Defences,  // coverage, a number and a percent sign
  SurfaceIron,
  SurfaceBora,
  SurfaceGerm,
  IronMR,  // mining rates; -1 is remote mining
  BoraMR,
  GermMR,
  IronMC,  // concentrations
  BoraMC,
  GermMC,
  Resources,  // above 0 only on the reporting player's own planets
  Grav,       // the environment now
  Temp,
  Rad,
  OrigGrav,  // the environment before terraforming
  OrigTemp,
  OrigRad,
  TerraValue,  // the value after terraforming, percent
  CapPercent,
  Scan,  // scanner ranges, ly
  PenScan,
  Driver,  // not used, nor the two after it; empty, these and all later fields read 0
  DriverWarp,
  Routing,
  GateRange,  // ly, -1 unlimited
  GateMass,   // kT, -1 unlimited
  PctDamage,  // not used
  LastField,  // headed "Col"; not used
};
constexpr int kReportFields = static_cast<int>(ReportField::LastField);
static_assert(kReportFields == 37);

// A report file read once: its path, its header line and the lines after it.
struct ReportLines {
  std::string path;
  std::vector<std::string> lines;  // lines[i] is line i + 2 of the file
  bool hasHeader = false;          // false for an empty file
  std::string header;
};

// What one merge made of a report's lines.
struct ReportReading {
  int64_t planetLines = 0;   // lines that named a planet of the map
  SkippedLines unmatched;    // lines with text whose field 1 names no planet of the map
  std::vector<size_t> used;  // those lines, as indices into ReportLines::lines, in order
  bool advanced = false;     // the merge took the environment, scanner and gate fields too
};

// Reads a report file (any line ends); throws LoadError when it cannot be read.
ReportLines readReportLines(const std::string& path);
// The same from the file's bytes, read before or kept elsewhere; `path` names it in messages.
ReportLines reportLinesOf(std::string path, std::string_view bytes);

// Cuts one report line into its fields (index 0 is ReportField::PlanetName), repairing a short line
// that ends in "%" first. Missing fields are simply absent (the caller reads them as Empty).
std::vector<std::string> cutReportLine(std::string_view line);

// The trimmed field 1 of a report line: the planet name it is matched on; "" when the line
// names no planet.
std::string_view reportPlanetName(std::string_view line);

// Number of lines after the header.
int32_t countReportLines(const ReportLines& report);

// Merges the first n lines of player `slot`'s report into the planet table; `ownPlayer` is
// the user's own player number (MyRace).
ReportReading readPlanetReport(Game& game, int slot, const ReportLines& report, int32_t n, int16_t ownPlayer);

// One report of a merge of several: player `slot`'s, its first `lines` lines.
struct ReportMerge {
  int slot;
  const ReportLines* report;
  int32_t lines;
};

// Merges the reports one after the other, exactly as readPlanetReport would one by one (on
// several threads when they are large); what each merge made of its report, in their order.
std::vector<ReportReading> readPlanetReports(Game& game, std::span<const ReportMerge> merges, int16_t ownPlayer);

// What the user should hear about a report the merge used: a first line that is no
// report header, bytes no text report holds, lines that name no planet of the map, lines
// cut short, fields holding text the game never writes there, and a report that yields no
// planet at all. Empty for a sound report.
std::vector<LoadWarning> reportWarnings(const ReportLines& report, const ReportReading& reading);

}  // namespace corvane::model
