#include "cli/render.h"

#include <QGuiApplication>
#include <QImage>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "analysis/year_changes.h"
#include "base/file_writer.h"
#include "base/stopwatch.h"
#include "cli/history.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/out_file.h"
#include "film/map_picture.h"
#include "map/layer_table.h"
#include "model/text_encoding.h"
#include "raster/font_warm_up.h"
#include "raster/image_bytes.h"
#include "raster/raster_canvas.h"

namespace corvane::cli {

using model::Game;

namespace {

constexpr const char* kUsage =
    "usage: corvane render GAME.map [load options of corvane dump] --layers LIST [--race NAME] "
    "[--orbital-radius D] [--view X0,Y0,X1,Y1] [--size PIXELS] [--changes-from A] [--threat-distance LY] "
    "[--timings] "
    "--out FILE.png|FILE.bmp|- "
    "[--format png|bmp]";
constexpr const char* kAbout =
    "Loads a game without the window and draws its map with the layers asked for into a PNG or BMP picture.";

// Text and the raster canvas need a Qt application; the offscreen platform needs no display.
std::unique_ptr<QGuiApplication> makeHeadlessApp() {
  if (QGuiApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes about the session (no runtime folder and the like) mean nothing to a
  // command-line user; only real failures are shown.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtCriticalMsg || type == QtFatalMsg) printMessage(msg.toUtf8().toStdString());
  });
  static int argc = 1;
  static char name[] = "corvane";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// The layers that write text, for which the fonts are set up ahead.
bool drawsText(const map::MapSwitches& sw) {
  for (const map::LayerEntry& e : map::layerTable())
    if (e.writesText && sw.on[e.id]) return true;
  return false;
}

// Draws the map with the redraw's own code; what its layers tell goes to standard error.
void drawMap(Game& game, film::MapPicture& picture, const film::PictureRequest& shows,
             const map::ComparedYear* compared, std::vector<base::StepTime>* timings) {
  std::vector<std::string> told;
  picture.draw(game, shows, compared, &told, timings);
  for (const std::string& text : told) printMessage(model::latin1ToUtf8(text));
}

// The picture encoded in memory in the format of --format or the file's name; it is then
// written through a temporary file beside the target, as every file the program writes, or to
// standard output.
std::string pictureBytes(const QImage& image, const CliOptions& options) {
  std::optional<std::string> bytes = raster::imageBytes(image, options.format.c_str());
  if (!bytes)
    throw base::WriteError("Cannot write " + outName(options.outPath) + ": the picture cannot be encoded");
  return std::move(*bytes);
}

// Writing the file is mostly waiting for the disk (the file and then its folder are synced,
// 5-20 ms): it is done on a thread of its own while the caller frees what the picture was made
// from, which would otherwise be done after it. The path and the bytes outlive the writing.
class BackgroundWrite {
 public:
  BackgroundWrite(const std::string& path, const std::string& bytes)
      : done_(std::async(std::launch::async, [&path, &bytes] { writeOut(path, bytes); })) {}
  // Waits for the file; a failure to write it is thrown here.
  void wait() { done_.get(); }

 private:
  std::future<void> done_;
};

// The game and the picture, freed while the file is written.
void freeDrawing(Game& game, raster::RasterCanvas& canvas) {
  game = Game();
  canvas.resize(1);
}

}  // namespace

// The race the layers are about, by its name in the files' Latin-1: the one named with
// --race, else the first race of the game.
std::string layerRace(const Game& game, const std::string& race) {
  std::string raceName;
  if (race.empty()) {
    for (int r = 1; r <= model::kMaxPlayers && raceName.empty(); ++r)
      if (game.races.exists(r)) raceName = game.races.name(r);
  } else {
    CliName typed = cliName(race);
    if (!typed.latin1) throw UsageError{unencodableName("--race", typed)};
    if (game.races.findFirst(*typed.latin1) == 0) throw UsageError{"no race named \"" + race + "\" in this game"};
    raceName = *typed.latin1;
  }
  return raceName;
}

// The picture the options ask for: their switches, race and answer to the orbital radius,
// and the full view or the window of --view as a zoom box leaves it.
film::PictureRequest pictureRequest(const CliOptions& options, const std::string& raceName) {
  film::PictureRequest shows;
  shows.switches = options.switches;
  shows.race = raceName;
  shows.answers = {options.orbitalRadius};
  if (const auto& w = options.window)
    shows.window = model::ViewWindow{static_cast<int16_t>((*w)[0]), static_cast<int16_t>((*w)[2]),
                                     static_cast<int16_t>((*w)[1]), static_cast<int16_t>((*w)[3])};
  shows.size = options.size;
  return shows;
}

HeadlessApp::HeadlessApp(bool text) : text_(text) {
  if (text_) configuration_ = raster::readFontConfiguration();
}

void HeadlessApp::start() {
  if (configuration_.joinable()) configuration_.join();
  app_ = makeHeadlessApp();
  if (text_) database_ = raster::fillFontDatabase();
}

void HeadlessApp::finish() {
  if (database_.joinable()) database_.join();
  static_cast<void>(app_.release());
}

bool layersWriteText(const map::MapSwitches& switches) { return drawsText(switches); }

int runRender(const std::vector<std::string>& args) {
  return runCommand("render", kUsage, [&]() -> int {
    CliOptions options = parseCliOptions(CliCommand::Render, args);
    if (options.help) {
      printText(cliHelp(CliCommand::Render, kUsage, kAbout));
      return 0;
    }
    std::vector<base::StepTime> timings;
    std::vector<base::StepTime>* times = options.timings ? &timings : nullptr;
    HeadlessApp app(drawsText(options.switches));
    Game game = loadForCli(options, times);
    // The changes layer's earlier year, and what changed since.
    std::optional<Game> earlier;
    std::vector<analysis::PlanetChange> changes;
    std::optional<map::ComparedYear> compared;
    if (options.changesFrom) {
      if (*options.changesFrom >= game.gameYear)
        throw UsageError{"--changes-from " + std::to_string(*options.changesFrom) + " must be a year before " +
                         std::to_string(game.gameYear) + ", the year drawn"};
      base::timeStep(times, "load " + std::to_string(*options.changesFrom),
                     [&] { earlier = comparedYearForCli(options, *options.changesFrom); });
      base::timeStep(times, "changes", [&] { changes = analysis::yearChanges(*earlier, game); });
      compared.emplace(map::ComparedYear{*earlier, changes});
    }
    const std::string raceName = layerRace(game, options.race);
    app.start();

    film::MapPicture picture(options.size);
    drawMap(game, picture, pictureRequest(options, raceName), compared ? &*compared : nullptr, times);

    const std::string bytes = pictureBytes(picture.image(), options);
    BackgroundWrite written(options.outPath, bytes);
    freeDrawing(game, picture.canvas());
    app.finish();
    written.wait();
    printTimings(timings);
    return 0;
  });
}

}  // namespace corvane::cli
