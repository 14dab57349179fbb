// corvane-gamegen MAP OUTBASE [--players K] [--report P,P,...] [--owned F] [--known F] [--seed S]
//                 [--race-data P,P,...] [--scan-range L] [--fleets N]
//                 [--years N [--first-year Y] [--old-style]]
// Writes OUTBASE.map, the planet reports and the fleet reports (N fleets in all; 0, the
// default, one for every two owned planets; -1 none) of a generated game for a real universe, and
// OUTBASE.CVD with the races of the --race-data players as the game holds them. With --years,
// the game's N years from Y (2401) on, each in the folder <year> beside OUTBASE.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gamegen/game_series.h"
#include "gamegen/report_writer.h"
#include "model/numbers.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: corvane-gamegen MAP OUTBASE [--players K] [--report P,P,...] [--owned F] [--known F] "
                 "[--seed S] [--race-data P,P,...] [--scan-range L] [--fleets N] [--years N [--first-year Y] "
                 "[--old-style]]\n");
    return 2;
  }
  corvane::gamegen::GameSpec plan;
  plan.mapPath = argv[1];
  plan.outBase = argv[2];
  corvane::gamegen::SeriesSpec series;
  bool inSeries = false, seriesOptions = false;
  for (int i = 3; i < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--old-style") {
      series.oldStyle = seriesOptions = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", a.c_str());
      return 2;
    }
    std::string v = argv[i + 1];
    if (a == "--players") {
      auto n = corvane::model::wholeNumber(v);
      if (!n || *n < 1 || *n > 16 || *n != static_cast<int>(*n)) {
        std::fprintf(stderr, "--players needs 1..16, not \"%s\"\n", v.c_str());
        return 2;
      }
      plan.players = static_cast<int>(*n);
    } else if (a == "--years" || a == "--first-year") {
      auto n = corvane::model::wholeNumber(v);
      if (!n || *n != static_cast<int>(*n)) {
        std::fprintf(stderr, "%s needs a whole number, not \"%s\"\n", a.c_str(), v.c_str());
        return 2;
      }
      if (a == "--years") {
        series.years = static_cast<int>(*n);
        inSeries = true;
      } else {
        series.firstYear = static_cast<int>(*n);
        seriesOptions = true;
      }
    } else if (a == "--owned")
      plan.ownedFraction = std::atof(v.c_str());
    else if (a == "--known")
      plan.knownFraction = std::atof(v.c_str());
    else if (a == "--scan-range") {
      auto n = corvane::model::wholeNumber(v);
      if (!n || *n < 0 || *n > 10000 || *n != static_cast<int>(*n)) {
        std::fprintf(stderr, "--scan-range needs 0..10000 light-years, not \"%s\"\n", v.c_str());
        return 2;
      }
      plan.scanRange = static_cast<int>(*n);
    } else if (a == "--fleets") {
      auto n = corvane::model::wholeNumber(v);
      if (!n || *n < -1 || *n > 1000000 || *n != static_cast<int>(*n)) {
        std::fprintf(stderr, "--fleets needs -1..1000000, not \"%s\"\n", v.c_str());
        return 2;
      }
      plan.fleets = static_cast<int>(*n);
    } else if (a == "--seed")
      plan.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
    else if (a == "--report" || a == "--race-data") {
      std::vector<int>& players = a == "--report" ? plan.reporting : plan.raceData;
      std::stringstream ss(v);
      std::string item;
      while (std::getline(ss, item, ',')) players.push_back(std::atoi(item.c_str()));
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (seriesOptions && !inSeries) {
    std::fprintf(stderr, "--first-year and --old-style need --years\n");
    return 2;
  }
  try {
    const auto written =
        inSeries ? corvane::gamegen::writeSeries(plan, series) : corvane::gamegen::writeGame(plan);
    for (const auto& p : written) std::printf("%s\n", p.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
