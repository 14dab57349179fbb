#include "cli/animate.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_writer.h"
#include "base/parallel.h"
#include "cli/history.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/render.h"
#include "history/history.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"
#include "raster/gif_writer.h"
#include "raster/image_bytes.h"

namespace corvane::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: corvane animate GAME.map --layers LIST [--from A] [--to B] [--view X0,Y0,X1,Y1] [--size PIXELS] "
    "[--delay MS] [--stamp|--no-stamp] [--frames DIR] --out FILE.gif";
constexpr const char* kAbout =
    "Draws every year the game's history keeps (or those from A to B) as corvane render --history-year draws it, "
    "and writes them as an animated GIF.";

// Half a second a year: slow enough to read the year and see what moved, a film of a hundred
// years under a minute.
constexpr int kDefaultDelayMs = 500;

struct AnimateOptions {
  std::optional<int> from, to;
  int delayMs = kDefaultDelayMs;
  bool stamp = true;
  std::string framesDir;
  std::string outPath;
};

std::optional<int> wholeValue(const std::string& option, const std::string& text, const char* what, int low,
                              int high) {
  const auto n = model::wholeNumber(text);
  if (!n || *n < low || *n > high) throw UsageError{option + " needs " + what + ", not \"" + text + "\""};
  return static_cast<int>(*n);
}

// Takes animate's own options out of `args` (as "--from 2401" or "--from=2401"); the rest are
// render's and go to its parser.
AnimateOptions takeAnimateOptions(std::vector<std::string>& args) {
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
    if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inline_value = true;
    }
    const bool takesValue =
        name == "--from" || name == "--to" || name == "--delay" || name == "--frames" || name == "--out";
    const bool flag = name == "--stamp" || name == "--no-stamp";
    if (name == "--history-year" || name == "--changes-from" || name == "--format")
      throw UsageError{name + " does not apply to an animation"};
    if (!takesValue && !flag) {
      rest.push_back(a);
      continue;
    }
    if (flag) {
      if (inline_value) throw UsageError{name + " takes no value"};
      o.stamp = name == "--stamp";
      continue;
    }
    if (!inline_value) {
      if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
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
  args = rest;
  if (!outGiven) throw UsageError{"no --out file given"};
  const std::string extension = fs::path(o.outPath).extension().string();
  if (QString::fromStdString(extension).compare(".gif", Qt::CaseInsensitive) != 0)
    throw UsageError{"--out must name a .gif file"};
  return o;
}

// The years to draw: those the history keeps from --from to --to. A bound outside the years
// kept, or the bounds the wrong way round, is a usage fault naming what the history holds.
std::vector<int> animatedYears(const CliOptions& options, const AnimateOptions& a) {
  const std::string path = history::historyPath(options.mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  const history::History kept = history::History::openForReading(path, history::History::Check::Read);
  std::vector<int> all;
  for (const history::YearSummary& y : kept.years()) all.push_back(y.gameYear);
  std::sort(all.begin(), all.end());
  if (all.empty()) throw model::LoadError(path, 0, "the history holds no year");
  const std::string holds = " (it holds " + playersText(all) + ")";
  auto inside = [&](const char* option, const std::optional<int>& y) {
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

// The year in the top left corner, white on black, its letters without shades of grey so the
// frame keeps the few colours of the map.
void stampYear(QImage& image, int year) {
  QPainter painter(&image);
  QFont font("Liberation Sans");
  font.setPixelSize(std::max(10, image.height() / 28));
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  const QString text = QString::number(year);
  const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-4, -2, 4, 2);
  const QRect place(QPoint(0, 0), box.size());
  painter.fillRect(place, Qt::black);
  painter.setPen(Qt::white);
  painter.drawText(place, Qt::AlignCenter, text);
}

// render's help less the options an animation does not take, then the animation's own.
std::string animateHelp() {
  const std::string render = cliHelp(CliCommand::Render, kUsage, kAbout);
  std::string help;
  size_t at = 0;
  while (at < render.size()) {
    size_t end = render.find('\n', at);
    end = end == std::string::npos ? render.size() : end + 1;
    const std::string line = render.substr(at, end - at);
    at = end;
    bool dropped = false;
    for (const char* option : {"--out ", "--format ", "--changes-from ", "--history-year "})
      if (line.rfind(std::string("  ") + option, 0) == 0) dropped = true;
    if (!dropped) help += line;
  }
  return help +
         "\nAnimation options:\n"
         "  --from A, --to B      the first and last years drawn (default: every year kept)\n"
         "  --delay MS            each frame's time on screen, 10..60000 (default 500)\n"
         "  --stamp, --no-stamp   the year in the top left corner, or not (default: on)\n"
         "  --frames DIR          also write one PNG per year into DIR\n"
         "  --out FILE.gif        the animated GIF to write\n";
}

}  // namespace

int runAnimate(const std::vector<std::string>& argsIn) {
  return runCommand("animate", kUsage, [&]() -> int {
    std::vector<std::string> args = argsIn;
    if (std::find(args.begin(), args.end(), "-h") != args.end() ||
        std::find(args.begin(), args.end(), "--help") != args.end()) {
      printText(animateHelp());
      return 0;
    }
    const AnimateOptions a = takeAnimateOptions(args);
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

    HeadlessApp app(layersWriteText(options.switches) || a.stamp);
    app.start();
    const bool png = !a.framesDir.empty();
    std::vector<raster::GifFrame> frames(years.size());
    std::vector<std::string> pngs(png ? years.size() : 0);
    const int count = static_cast<int>(years.size());
    base::forEachPiece(count, base::threadsFor(count), [&](int i) {
      CliOptions year = options;
      year.historyYear = years[i];
      model::Game game = loadForCli(year, nullptr);
      QImage image = drawForRender(game, year);
      if (a.stamp) stampYear(image, years[i]);
      if (png) {
        std::optional<std::string> bytes = raster::imageBytes(image, "PNG");
        if (!bytes)
          throw base::WriteError("Cannot write the frame of " + std::to_string(years[i]) +
                                 ": the picture cannot be encoded");
        pngs[i] = std::move(*bytes);
      }
      frames[i] = raster::gifFrame(image);
    });
    std::string gif;
    try {
      gif = raster::gifBytes(frames, a.delayMs);
    } catch (const std::runtime_error& e) {
      throw base::WriteError("Cannot write " + a.outPath + ": " + e.what());
    }
    frames.clear();

    // The frames and then the film; a failure takes back what this run wrote.
    std::vector<std::string> written;
    bool madeFolder = false;
    try {
      if (png) {
        std::error_code error;
        madeFolder = fs::create_directories(a.framesDir, error);
        if (error) throw base::WriteError("Cannot write " + a.framesDir + ": " + error.message());
        const std::string base = fs::path(options.mapPath).stem().string();
        for (size_t i = 0; i < years.size(); ++i) {
          const std::string file =
              (fs::path(a.framesDir) / (base + "-" + std::to_string(years[i]) + ".png")).string();
          base::replaceFile(file, pngs[i]);
          written.push_back(file);
        }
      }
      base::replaceFile(a.outPath, gif);
    } catch (...) {
      std::error_code ignored;
      for (const std::string& file : written) fs::remove(file, ignored);
      if (madeFolder) fs::remove(a.framesDir, ignored);
      throw;
    }
    app.finish();
    return 0;
  });
}

}  // namespace corvane::cli
