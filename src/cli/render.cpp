#include "cli/render.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <memory>
#include <sstream>

#include "cli/load_options.h"
#include "cli/messages.h"
#include "map/redraw.h"
#include "model/numbers.h"
#include "model/text_io.h"
#include "toolkit/prompter.h"
#include "toolkit/raster_canvas.h"

namespace corvane {

namespace {

constexpr const char* kUsage =
    "usage: corvane render GAME.map [load options of corvane dump] --layers LIST [--race NAME] "
    "[--orbital-radius D] [--view X0,Y0,X1,Y1] [--size PIXELS] [--timings] --out FILE.png|FILE.bmp";

struct LayerSwitch {
  const char* name;
  void (*on)(map::MapSwitches&);
};

const LayerSwitch kSwitches[] = {
    {"planets", [](map::MapSwitches& s) { s.button[map::kPlanets] = true; }},
    {"borders", [](map::MapSwitches& s) { s.button[map::kBorders] = true; }},
    {"orbital-radius", [](map::MapSwitches& s) { s.orbitalRadius = true; }},
    {"scanning", [](map::MapSwitches& s) { s.button[map::kScanning] = true; }},
    {"stargates-safe", [](map::MapSwitches& s) { s.button[map::kSafeStargates] = true; }},
    {"stargates-complete", [](map::MapSwitches& s) { s.completeStargates = true; }},
    {"stargates-low-risk", [](map::MapSwitches& s) { s.lowRiskStargates = true; }},
    {"hab-current", [](map::MapSwitches& s) { s.button[map::kCurrentHab] = true; }},
    {"hab-estimated", [](map::MapSwitches& s) { s.button[map::kEstimatedHab] = true; }},
    {"owned", [](map::MapSwitches& s) { s.button[map::kOwned] = true; }},
    {"attack", [](map::MapSwitches& s) { s.button[map::kAttack] = true; }},
    {"growth", [](map::MapSwitches& s) { s.button[map::kGrowth] = true; }},
    {"annotations", [](map::MapSwitches& s) { s.button[map::kAnnotations] = true; }},
    {"names-coloured", [](map::MapSwitches& s) { s.namesColoured = true; }},
    {"names-white", [](map::MapSwitches& s) { s.namesWhite = true; }},
    {"iron", [](map::MapSwitches& s) { s.iron = true; }},
    {"bora", [](map::MapSwitches& s) { s.bora = true; }},
    {"germ", [](map::MapSwitches& s) { s.germ = true; }},
    {"avg-mc", [](map::MapSwitches& s) { s.avgMC = true; }},
    {"age", [](map::MapSwitches& s) { s.age = true; }},
    {"terraform", [](map::MapSwitches& s) { s.terra = true; }},
    {"expansion", [](map::MapSwitches& s) { s.expansion = true; }},
    {"edges", [](map::MapSwitches& s) { s.territoryEdges = true; }},
};

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    std::string_view t = trimBlanks(item);
    if (!t.empty()) out.emplace_back(t);
  }
  return out;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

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

}  // namespace

const std::vector<std::string>& renderLayerNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& s : kSwitches) n.push_back(s.name);
    return n;
  }();
  return names;
}

bool switchLayer(const std::string& name, map::MapSwitches& switches) {
  for (const auto& s : kSwitches) {
    if (name == s.name) {
      s.on(switches);
      return true;
    }
  }
  return false;
}

int runRender(const std::vector<std::string>& args) {
  CliLoadOptions options;
  std::string outPath, race, orbitalRadius = "100";
  std::optional<std::array<int, 4>> window;
  int size = 1024;
  map::MapSwitches switches;
  bool layersGiven = false;
  return runCommand("render", kUsage, [&]() -> int {
    for (size_t i = 0; i < args.size(); ++i) {
      if (parseLoadOption(args, i, options)) continue;
      const std::string& a = args[i];
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        return args[++i];
      };
      if (a == "--layers") {
        layersGiven = true;
        for (const auto& name : splitList(value()))
          if (!switchLayer(name, switches)) throw UsageError{"unknown layer \"" + name + "\""};
      } else if (a == "--race") {
        race = value();
      } else if (a == "--orbital-radius") {
        orbitalRadius = value();
      } else if (a == "--view") {
        auto parts = splitList(value());
        std::array<int, 4> v{};
        bool ok = parts.size() == 4;
        for (size_t k = 0; ok && k < 4; ++k) {
          auto n = wholeNumber(parts[k]);
          ok = n && *n == static_cast<int>(*n) && *n >= 0 && *n <= 32767;
          if (ok) v[k] = static_cast<int>(*n);
        }
        if (!ok || v[2] <= v[0] || v[3] <= v[1]) throw UsageError{"--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"};
        window = v;
      } else if (a == "--size") {
        auto n = wholeNumber(value());
        if (!n || *n < 16 || *n > 16384) throw UsageError{"--size needs a pixel size 16..16384"};
        size = static_cast<int>(*n);
      } else if (a == "--out") {
        outPath = value();
      } else if (!a.empty() && a[0] == '-') {
        throw UsageError{"unknown option " + a};
      } else if (options.mapPath.empty()) {
        options.mapPath = a;
      } else {
        throw UsageError{"more than one map file given"};
      }
    }
    if (options.mapPath.empty()) throw UsageError{"no map file given"};
    if (!layersGiven) throw UsageError{"no --layers given"};
    if (outPath.empty()) throw UsageError{"no --out file given"};
    if (!endsWith(outPath, ".png") && !endsWith(outPath, ".bmp")) throw UsageError{"--out must name a .png or .bmp file"};
    if (switches.namesColoured && switches.namesWhite) throw UsageError{"names-coloured and names-white exclude each other"};
    // The territory layers need the influence grid.
    if (switches.button[map::kBorders] || switches.territoryEdges) options.borders = true;

    std::vector<StepTime> timings;
    Game game = loadForCli(options, options.timings ? &timings : nullptr);

    // The layers take the race by its name in the files' Latin-1.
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

    auto app = makeHeadlessApp();
    toolkit::RasterCanvas canvas(size);
    map::ViewState view = map::ViewState::forGame(game);
    if (window) {
      // As a zoom box leaves it: the zoom button checked, the window in force.
      view.window = ViewWindow{static_cast<int16_t>((*window)[0]), static_cast<int16_t>((*window)[2]),
                               static_cast<int16_t>((*window)[1]), static_cast<int16_t>((*window)[3])};
      view.drawScale = 10000.0 / ((*window)[2] - (*window)[0]);
      view.zoomActive = 1;
      switches.button[map::kZoom] = true;
    }
    toolkit::ScriptedPrompter prompter;
    prompter.answerInput(orbitalRadius);
    map::MapContext ctx{game, view, switches, canvas, prompter, raceName, {}, {}};
    std::vector<StepTime> layerTimes;
    const Stopwatch redrawWatch;
    ctx.annotationList = &game.annotationList;
    map::redrawUniverse(ctx, options.timings ? &layerTimes : nullptr);
    const double redrawMs = redrawWatch.milliseconds();
    for (const auto& a : prompter.asked())
      if (a.kind == toolkit::ScriptedPrompter::Asked::Kind::Message) printMessage(latin1ToUtf8(a.text));

    // Encoded in memory, then written through a temporary file beside the target, as every
    // file the program writes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.image().save(&buffer, endsWith(outPath, ".png") ? "PNG" : "BMP"))
      throw WriteError("Cannot write " + outPath);
    replaceFile(outPath, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (options.timings) {
      printTimings(timings);
      printTimings(layerTimes);
      printMessage(stepTimeText("redraw", redrawMs));
    }
    return 0;
  });
}

}  // namespace corvane
