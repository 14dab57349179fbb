// The game's history on the large game (16 reports of its 955 planets, about 1.1 MB a year):
// recording a load's year, recording the same year again, opening the history a load records
// into, reading a year back, and a hundred years imported with the size the history then has.
//
// A game's reports change from year to year in some numbers of each line: here every year,
// of each report's planets, 70% age by a year (the rest seen again), half the populations
// grow by up to 10%, and the mines, factories and surface minerals of a third change. That is
// more change than most years bring, so the sizes measured are on the high side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "big_game.h"
#include "history/history.h"

namespace {

namespace fs = std::filesystem;
using namespace corvane::history;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The report a year later, as described above.
std::string nextYear(const std::string& report, std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::string out;
  out.reserve(report.size() + report.size() / 50);
  size_t start = 0;
  bool header = true;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    end = end == std::string::npos ? report.size() : end + 1;
    std::string line = report.substr(start, end - start);
    start = end;
    if (header) {
      out += line;
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    for (size_t a = 0, b; a <= line.size(); a = b + 1) {
      b = line.find('\t', a);
      if (b == std::string::npos) b = line.size();
      fields.push_back(line.substr(a, b - a));
    }
    if (fields.size() > 3 && isNumber(fields[3]))
      fields[3] = unit(random) < 0.7 ? std::to_string(std::stoi(fields[3]) + 1) : "0";
    if (fields.size() > 4 && isNumber(fields[4]) && unit(random) < 0.5)
      fields[4] = std::to_string(std::stol(fields[4]) * (100 + static_cast<long>(unit(random) * 10)) / 100);
    for (size_t f : {7, 8, 10, 11, 12})
      if (fields.size() > f && isNumber(fields[f]) && unit(random) < 0.33)
        fields[f] = std::to_string(std::stol(fields[f]) + static_cast<long>(unit(random) * 20));
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += '\t';
      out += fields[i];
    }
  }
  return out;
}

// The large game's years: year 2401 as written, each later one from the year before.
struct GameYears {
  std::string map;
  std::vector<std::string> reports;  // players 1..16 in the latest year made
  std::mt19937 random{2026};
  int year = 2400;

  GameYears() {
    const corvane::bench::BigGame& game = corvane::bench::bigGame();
    map = readFile(game.request.mapPath);
    for (int p = 1; p <= 16; ++p) reports.push_back(readFile(game.request.fileSet[p].path));
  }
  YearRecord next() {
    if (++year > 2401)
      for (std::string& r : reports) r = nextYear(r, random);
    YearRecord y;
    y.gameYear = year;
    for (int p = 1; p <= 16; ++p)
      y.files.push_back({"HUGE.P" + std::to_string(p), FileKind::Report, p, year, reports[p - 1]});
    return y;
  }
};

std::string scratchHistory(const char* name) {
  const fs::path p = corvane::bench::bigGame().dir / name;
  fs::remove(p);
  return p.string();
}

// A history of `years` years of the large game, made once per benchmark program.
const std::string& hundredYears() {
  static const std::string path = [] {
    const std::string p = scratchHistory("hundred.CVH");
    GameYears game;
    History h = History::openForWriting(p, game.map);
    for (int i = 0; i < 100; ++i) h.record(game.next());
    return p;
  }();
  return path;
}

// A new year's reports recorded into the history that holds the year before.
void BM_RecordNewYear(benchmark::State& state) {
  GameYears game;
  History h = History::openForWriting(scratchHistory("record.CVH"), game.map);
  h.record(game.next());
  for (auto _ : state) {
    state.PauseTiming();
    const YearRecord y = game.next();
    state.ResumeTiming();
    benchmark::DoNotOptimize(h.record(y));
  }
}
BENCHMARK(BM_RecordNewYear)->Unit(benchmark::kMillisecond);

// The year the history already holds, loaded again: compared, nothing written.
void BM_RecordSameYear(benchmark::State& state) {
  GameYears game;
  History h = History::openForWriting(scratchHistory("same.CVH"), game.map);
  const YearRecord y = game.next();
  h.record(y);
  for (auto _ : state) benchmark::DoNotOptimize(h.record(y));
}
BENCHMARK(BM_RecordSameYear)->Unit(benchmark::kMillisecond);

// What a load does before it records: the history of a hundred years opened (and checked).
void BM_OpenHundredYears(benchmark::State& state) {
  const std::string& path = hundredYears();
  const std::string map = GameYears().map;
  for (auto _ : state) benchmark::DoNotOptimize(History::openForWriting(path, map).writable());
}
BENCHMARK(BM_OpenHundredYears)->Unit(benchmark::kMillisecond);

// One year's 16 reports read back from the hundred years' history, as a step to a past year.
void BM_ReadYear(benchmark::State& state) {
  const History h = History::openForReading(hundredYears());
  int year = 2401;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.year(year));
    year = year == 2500 ? 2401 : year + 1;
  }
}
BENCHMARK(BM_ReadYear)->Unit(benchmark::kMillisecond);

// A hundred years recorded one after another into a new history (the reports made outside
// the time), and the history's size per year afterwards.
void BM_ImportHundredYears(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    GameYears game;
    std::vector<YearRecord> years;
    for (int i = 0; i < 100; ++i) years.push_back(game.next());
    const std::string path = scratchHistory("import.CVH");
    state.ResumeTiming();
    {
      History h = History::openForWriting(path, game.map);
      for (const YearRecord& y : years) h.record(y);
    }
    state.PauseTiming();
    size_t raw = 0;
    for (const YearRecord& y : years)
      for (const StoredFile& f : y.files) raw += f.bytes.size();
    state.counters["raw_KB_per_year"] = static_cast<double>(raw) / 100 / 1024;
    state.counters["KB_per_year"] = static_cast<double>(fs::file_size(path)) / 100 / 1024;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportHundredYears)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
