#include "film/film.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "base/file_writer.h"
#include "base/parallel.h"
#include "film/race_legend_corner.h"
#include "history/compression.h"
#include "history/history.h"
#include "load/history_year.h"
#include "load/load_game.h"
#include "model/load_error.h"
#include "model/text_file.h"
#include "raster/gif_writer.h"
#include "raster/image_bytes.h"

namespace corvane::film {

namespace {

namespace fs = std::filesystem;

// Thrown inside the drawing once the film is cancelled, to stop the frames not yet begun.
struct Cancelled {};

bool cancelled(const FilmHooks& hooks) { return hooks.cancel && hooks.cancel->load(); }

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

// One year loaded from the history as a load of its files would load it.
model::Game loadYear(const FilmRequest& request, int year, const FilmHooks& hooks) {
  // Each frame opens the history for itself, so the years are read on their threads at once.
  // One year is read: SQLite tells of a damaged page it reads.
  const history::History kept =
      history::History::openForReading(history::historyPath(request.mapPath), history::History::Check::Read);
  load::KeptYearLoad k = load::keptYearLoad(request.mapPath, kept, year, request.soiSetting, request.borders);
  std::vector<std::string> unplaced;
  load::LoadOptions options;
  options.resolver = &k.resolver;
  options.unplaced = &unplaced;
  model::Game game = load::loadGame(k.request, options);
  game.habRule = request.habRule;
  if (hooks.eachYear) hooks.eachYear(game, unplaced);
  return game;
}

// What the writing of the files did, to take it back: the files written (with the bytes a
// file had before, when there was one) and the folders made, innermost last.
class Written {
 public:
  // Makes the folder and those above it that are missing.
  void makeFolder(const std::string& dir) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path p = fs::absolute(dir, error); !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    std::reverse(missing.begin(), missing.end());
    fs::create_directories(dir, error);
    if (error) throw base::WriteError("Cannot write " + dir + ": " + error.message());
    if (!fs::is_directory(dir, error)) throw base::WriteError("Cannot write " + dir + ": it is no folder");
    folders_ = std::move(missing);
  }

  // Writes one file; on any thread.
  void replace(const std::string& path, const std::string& bytes) {
    std::optional<std::string> before;
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
      try {
        before = model::readFileBytes(path);
      } catch (const model::LoadError&) {
        throw base::WriteError("Cannot write " + path + ": the file there cannot be read");
      }
    }
    base::replaceFile(path, bytes);
    const std::lock_guard<std::mutex> hold(lock_);
    files_.push_back({path, std::move(before)});
  }

  // Every file back as it was, and the folders made gone.
  void takeBack() noexcept {
    std::error_code ignored;
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
      if (it->before) {
        try {
          base::replaceFile(it->path, *it->before);
        } catch (const std::exception&) {
          // Nothing more can be done for it than was tried.
        }
      } else {
        fs::remove(it->path, ignored);
      }
    }
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove(*it, ignored);
    files_.clear();
    folders_.clear();
  }

 private:
  struct File {
    std::string path;
    std::optional<std::string> before;
  };
  std::mutex lock_;
  std::vector<File> files_;
  std::vector<fs::path> folders_;
};

// A frame made ready for the GIF, its pixels packed while the other frames are drawn: a map's
// indices pack to a few hundredths of their size, so a film of a hundred large years does not
// hold a hundred frames' pixels.
struct Frame {
  raster::GifFrame gif;  // its size and colours; its pixels are in `packed`
  std::string packed;
  std::vector<std::string> told;
};

Frame drawFrame(const FilmRequest& request, int year, const FilmHooks& hooks, Written& written) {
  Frame frame;
  QImage image;
  {
    // The year's game and the canvas go before the picture is encoded.
    model::Game game = loadYear(request, year, hooks);
    if (cancelled(hooks)) throw Cancelled{};
    MapPicture picture(request.picture.size);
    picture.draw(game, request.picture, nullptr, &frame.told);
    if (request.legend) drawRaceLegendCorner(picture.canvas(), game);
    image = picture.image().copy();
  }
  if (request.stamp) stampYear(image, year);
  if (!request.framesDir.empty()) {
    std::optional<std::string> bytes = raster::imageBytes(image, "PNG");
    if (!bytes)
      throw base::WriteError("Cannot write the frame of " + std::to_string(year) +
                             ": the picture cannot be encoded");
    written.replace(framePath(request.framesDir, request.mapPath, year), *bytes);
  }
  frame.gif = raster::gifFrame(image);
  image = QImage();
  const std::vector<uint8_t>& pixels = frame.gif.pixels;
  frame.packed =
      history::compressFrame(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
  frame.packed.shrink_to_fit();  // made in room for the worst case
  frame.gif.pixels = std::vector<uint8_t>();
  return frame;
}

}  // namespace

std::vector<int> keptYears(const std::string& mapPath) {
  const std::string path = history::historyPath(mapPath);
  if (!model::fileExists(path))
    throw model::LoadError(path, 0, "the game has no history (corvane history import keeps past turns in it)");
  const history::History kept = history::History::openForReading(path, history::History::Check::Read);
  std::vector<int> years;
  for (const history::YearSummary& y : kept.years()) years.push_back(y.gameYear);
  std::sort(years.begin(), years.end());
  if (years.empty()) throw model::LoadError(path, 0, "the history holds no year");
  return years;
}

std::string framePath(const std::string& framesDir, const std::string& mapPath, int year) {
  return (fs::path(framesDir) / (fs::path(mapPath).stem().string() + "-" + std::to_string(year) + ".png"))
      .string();
}

FilmResult writeFilm(const FilmRequest& request, const FilmHooks& hooks) {
  FilmResult result;
  const int count = static_cast<int>(request.years.size());
  if (count == 0) throw std::invalid_argument("a film needs a year");
  // The PNG frames are written as they are drawn, the GIF once they all are; a failure or a
  // cancel takes back what was written.
  Written written;
  try {
    if (!request.framesDir.empty()) written.makeFolder(request.framesDir);
    std::vector<Frame> frames(request.years.size());
    std::atomic<int> done{0};
    base::forEachPiece(count, base::threadsFor(count), [&](int i) {
      if (cancelled(hooks)) throw Cancelled{};
      frames[i] = drawFrame(request, request.years[i], hooks, written);
      const int n = ++done;
      if (hooks.progress) hooks.progress(FilmProgress{n, count, request.years[i]});
    });
    for (Frame& f : frames)
      for (std::string& text : f.told)
        if (std::find(result.told.begin(), result.told.end(), text) == result.told.end())
          result.told.push_back(std::move(text));

    if (hooks.progress) hooks.progress(FilmProgress{count, count, request.years.back(), true});
    std::vector<raster::GifFrame> gifFrames;
    gifFrames.reserve(frames.size());
    for (Frame& f : frames) gifFrames.push_back(std::move(f.gif));
    std::string gif;
    try {
      gif = raster::gifBytes(gifFrames, request.delayMs, [&](size_t i) {
        if (cancelled(hooks)) throw Cancelled{};
        const std::string bytes = history::decompressFrame(
            frames[i].packed, static_cast<size_t>(gifFrames[i].width) * static_cast<size_t>(gifFrames[i].height));
        frames[i].packed = std::string();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
      });
    } catch (const std::runtime_error& e) {
      throw base::WriteError("Cannot write " + request.outPath + ": " + e.what());
    }
    if (cancelled(hooks)) throw Cancelled{};
    base::replaceFile(request.outPath, gif);
  } catch (const Cancelled&) {
    written.takeBack();
    result.cancelled = true;
    result.told.clear();
  } catch (...) {
    written.takeBack();
    throw;
  }
  return result;
}

}  // namespace corvane::film
