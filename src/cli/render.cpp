#include "cli/render.h"

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "base/file_writer.h"
#include "base/stopwatch.h"
#include "cli/load_options.h"
#include "cli/messages.h"
#include "cli/out_file.h"
#include "map/planet_marks.h"
#include "map/redraw.h"
#include "model/text_encoding.h"
#include "toolkit/font_warm_up.h"
#include "toolkit/image_bytes.h"
#include "toolkit/prompter.h"
#include "toolkit/raster_canvas.h"

namespace corvane {

namespace {

constexpr const char* kUsage =
    "usage: corvane render GAME.map [load options of corvane dump] --layers LIST [--race NAME] "
    "[--orbital-radius D] [--view X0,Y0,X1,Y1] [--size PIXELS] [--timings] --out FILE.png|FILE.bmp|- "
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

// The race the layers are about, by its name in the files' Latin-1: the one named with
// --race, else the first race of the game.
std::string layerRace(const Game& game, const std::string& race) {
  std::string raceName;
  if (race.empty()) {
    for (int r = 1; r <= kMaxPlayers && raceName.empty(); ++r)
      if (game.races.exists(r)) raceName = game.races.name(r);
  } else {
    CliName typed = cliName(race);
    if (!typed.latin1) throw UsageError{unencodableName("--race", typed)};
    if (game.races.findFirst(*typed.latin1) == 0) throw UsageError{"no race named \"" + race + "\" in this game"};
    raceName = *typed.latin1;
  }
  return raceName;
}

// Every letter the planet names hold, each once.
std::string nameLetters(const Game& game) {
  std::array<bool, 256> seen{};
  std::string letters;
  for (int p = 1; p <= game.planets.rowCount(); ++p)
    for (const char c : game.planets.at(p, Col::PlanetName).textValue())
      if (!seen[static_cast<unsigned char>(c)]) {
        seen[static_cast<unsigned char>(c)] = true;
        letters.push_back(c);
      }
  return letters;
}

// The full view, or the window of --view as a zoom box leaves it: the zoom button checked,
// the window in force.
map::ViewState renderView(const Game& game, const std::optional<std::array<int, 4>>& window,
                          map::MapSwitches& switches) {
  map::ViewState view = map::ViewState::forGame(game);
  if (window) {
    view.setWindow(ViewWindow{static_cast<int16_t>((*window)[0]), static_cast<int16_t>((*window)[2]),
                              static_cast<int16_t>((*window)[1]), static_cast<int16_t>((*window)[3])});
    view.zoomActive = true;
    switches.on[map::kZoom] = true;
  }
  return view;
}

// Draws the map with the redraw's own code. A layer's question (the orbital radius) gets the
// option's answer; its messages go to standard error. With `timings`, each layer's time and
// then the whole redraw's are appended.
void drawMap(Game& game, map::ViewState& view, map::MapSwitches& switches, toolkit::Canvas& canvas,
             const std::string& raceName, const std::string& orbitalRadius, std::vector<base::StepTime>* timings) {
  toolkit::ScriptedPrompter prompter;
  prompter.answerInput(orbitalRadius);
  map::TerritoryCache territory(map::TerritoryCache::Use::OneDrawing);
  map::MapContext ctx{game, view, switches, territory, canvas, prompter, raceName, {}, {}};
  ctx.annotationList = &game.annotationList;
  base::timeStep(timings, "redraw", [&] { map::redrawUniverse(ctx, timings); });
  for (const auto& a : prompter.asked())
    if (a.kind == toolkit::ScriptedPrompter::Asked::Kind::Message) printMessage(latin1ToUtf8(a.text));
}

// The picture encoded in memory in the format of --format or the file's name; it is then
// written through a temporary file beside the target, as every file the program writes, or to
// standard output.
std::string pictureBytes(const QImage& image, const CliOptions& options) {
  std::optional<std::string> bytes = toolkit::imageBytes(image, options.format.c_str());
  if (!bytes)
    throw base::WriteError("Cannot write " + outName(options.outPath) + ": the picture cannot be encoded");
  return std::move(*bytes);
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
  return runCommand("render", kUsage, [&]() -> int {
    CliOptions options = parseCliOptions(CliCommand::Render, args);
    if (options.help) {
      printText(cliHelp(CliCommand::Render, kUsage, kAbout));
      return 0;
    }
    std::vector<base::StepTime> timings;
    std::vector<base::StepTime>* times = options.timings ? &timings : nullptr;
    // For the layers that write text the fonts are set up while the game loads and the
    // layers before them draw.
    const map::MapSwitches& sw = options.switches;
    const bool text = sw.on[map::kNamesColoured] || sw.on[map::kNamesWhite] || sw.on[map::kAnnotations];
    std::jthread fontConfiguration;
    if (text) fontConfiguration = toolkit::readFontConfiguration();
    Game game = loadForCli(options, times);
    const std::string raceName = layerRace(game, options.race);

    if (fontConfiguration.joinable()) fontConfiguration.join();
    auto app = makeHeadlessApp();
    std::jthread fontDatabase;
    if (text) fontDatabase = toolkit::fillFontDatabase();
    toolkit::RasterCanvas canvas(options.size);
    map::ViewState view = renderView(game, options.window, options.switches);
    if (sw.on[map::kNamesColoured] || sw.on[map::kNamesWhite])
      canvas.prepareLetters(map::planetNameFontSize(game, view), nameLetters(game));
    drawMap(game, view, options.switches, canvas, raceName, options.orbitalRadius, times);
    const std::string bytes = pictureBytes(canvas.image(), options);
    // Writing the file is mostly waiting for the disk (the file and then its folder are synced,
    // 5-20 ms): meanwhile this thread frees the game and the picture, which would otherwise be
    // done after it.
    auto written = std::async(std::launch::async, [&] { writeOut(options.outPath, bytes); });
    game = Game();
    canvas.resize(1);
    if (fontDatabase.joinable()) fontDatabase.join();
    // The application is left to the end of the process: destroying it has Qt's font database
    // hand fontconfig's configuration back, which reads the configuration first when no text
    // was drawn (some 6 ms) only to free it.
    static_cast<void>(app.release());
    written.get();
    printTimings(timings);
    return 0;
  });
}

}  // namespace corvane
