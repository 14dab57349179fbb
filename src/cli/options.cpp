#include "cli/options.h"

#include <cctype>
#include <sstream>

#include "model/numbers.h"
#include "model/tables.h"
#include "model/text_io.h"

namespace corvane {

namespace {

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

int playerNumber(const std::string& text, const std::string& option) {
  auto v = wholeNumber(text);
  if (!v || *v != static_cast<int>(*v) || *v < 1 || *v > kMaxPlayers)
    throw UsageError{option + " needs a player number 1..16, not \"" + text + "\""};
  return static_cast<int>(*v);
}

std::pair<std::string, std::string> splitAssignment(const std::string& text, const std::string& option) {
  auto eq = text.rfind('=');
  if (eq == std::string::npos || eq == 0) throw UsageError{option + " needs the form X=Y, not \"" + text + "\""};
  return {text.substr(0, eq), text.substr(eq + 1)};
}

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

// The arguments one by one, with the value of an option that takes one.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool next() { return ++i_ < args_.size(); }
  const std::string& current() const { return args_[i_]; }
  // The value after the current option; `what` names it in the message when it is missing.
  const std::string& value(const char* what = "a value") {
    if (i_ + 1 >= args_.size()) throw UsageError{current() + " needs " + what};
    return args_[++i_];
  }

 private:
  const std::vector<std::string>& args_;
  size_t i_ = static_cast<size_t>(-1);
};

// The options of the load, which both commands take. False for any other argument.
bool takeLoadOption(Arguments& in, CliOptions& out) {
  const std::string& a = in.current();
  if (a == "--player") {
    out.players.push_back(playerNumber(in.value(), a));
  } else if (a == "--me") {
    out.me = playerNumber(in.value(), a);
  } else if (a == "--year") {
    out.year = in.value();
  } else if (a == "--report-year") {
    auto [n, y] = splitAssignment(in.value(), a);
    out.reportYears[playerNumber(n, a)] = y;
  } else if (a == "--soi") {
    out.soi = in.value();
  } else if (a == "--borders") {
    out.borders = true;
  } else if (a == "--basic") {
    out.basic = true;
  } else if (a == "--assign") {
    auto [name, n] = splitAssignment(in.value(), a);
    out.assign.emplace_back(cliName(name), playerNumber(n, a));
  } else if (a == "--timings") {
    out.timings = true;
  } else {
    return false;
  }
  return true;
}

// The options of the picture, which only render takes. False for any other argument.
bool takePictureOption(Arguments& in, CliOptions& out, bool& layersGiven) {
  const std::string& a = in.current();
  if (a == "--layers") {
    layersGiven = true;
    for (const auto& name : splitList(in.value()))
      if (!switchLayer(name, out.switches)) throw UsageError{"unknown layer \"" + name + "\""};
  } else if (a == "--race") {
    out.race = in.value();
  } else if (a == "--orbital-radius") {
    out.orbitalRadius = in.value();
  } else if (a == "--view") {
    auto parts = splitList(in.value());
    std::array<int, 4> v{};
    bool ok = parts.size() == 4;
    for (size_t k = 0; ok && k < 4; ++k) {
      auto n = wholeNumber(parts[k]);
      ok = n && *n == static_cast<int>(*n) && *n >= 0 && *n <= 32767;
      if (ok) v[k] = static_cast<int>(*n);
    }
    if (!ok || v[2] <= v[0] || v[3] <= v[1]) throw UsageError{"--view needs X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1"};
    out.window = v;
  } else if (a == "--size") {
    auto n = wholeNumber(in.value());
    if (!n || *n < 16 || *n > 16384) throw UsageError{"--size needs a pixel size 16..16384"};
    out.size = static_cast<int>(*n);
  } else {
    return false;
  }
  return true;
}

// The order of the planet table, which only table takes: --sort COLUMN, or COLUMN:desc for
// the descending order (":asc" is taken too). False for any other argument.
bool takeTableOption(Arguments& in, CliOptions& out) {
  if (in.current() != "--sort") return false;
  std::string column = in.value("a column");
  auto endsWith = [&](std::string_view suffix) {
    return column.size() >= suffix.size() &&
           column.compare(column.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  out.sortDescending = endsWith(":desc");
  if (out.sortDescending)
    column.resize(column.size() - 5);
  else if (endsWith(":asc"))
    column.resize(column.size() - 4);
  if (trimBlanks(column).empty()) throw UsageError{"--sort needs a column"};
  out.sortColumn = column;
  return true;
}

// What render needs besides the map: layers and a picture file it can write.
void checkPicture(CliOptions& o, bool layersGiven) {
  if (!layersGiven) throw UsageError{"no --layers given"};
  if (o.outPath.empty()) throw UsageError{"no --out file given"};
  if (!pictureFormat(o.outPath)) throw UsageError{"--out must name a .png or .bmp file"};
  if (o.switches.namesColoured && o.switches.namesWhite)
    throw UsageError{"names-coloured and names-white exclude each other"};
  // The territory layers need the influence grid.
  if (o.switches.button[map::kBorders] || o.switches.territoryEdges) o.borders = true;
}

}  // namespace

CliName cliName(const std::string& typed) { return CliName{typed, utf8ToLatin1(typed)}; }

const char* pictureFormat(const std::string& path) {
  auto endsWith = [&](std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) != suffix[i])
        return false;
    return true;
  };
  if (endsWith(".png")) return "PNG";
  if (endsWith(".bmp")) return "BMP";
  return nullptr;
}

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

CliOptions parseCliOptions(CliCommand command, const std::vector<std::string>& args) {
  const bool render = command == CliCommand::Render;
  const bool table = command == CliCommand::Table;
  CliOptions o;
  bool layersGiven = false;
  Arguments in(args);
  while (in.next()) {
    if (takeLoadOption(in, o)) continue;
    if (render && takePictureOption(in, o, layersGiven)) continue;
    if (table && takeTableOption(in, o)) continue;
    const std::string& a = in.current();
    if (a == "--out") {
      // dump's message names the file it wants; render's is the one of all its options.
      o.outPath = in.value(render ? "a value" : "a file");
    } else if (!a.empty() && a[0] == '-') {
      throw UsageError{"unknown option " + a};
    } else if (o.mapPath.empty()) {
      o.mapPath = a;
    } else {
      throw UsageError{"more than one map file given"};
    }
  }
  if (o.mapPath.empty()) throw UsageError{"no map file given"};
  if (render) checkPicture(o, layersGiven);
  if (table && o.outPath.empty()) throw UsageError{"no --out file given"};
  return o;
}

}  // namespace corvane
