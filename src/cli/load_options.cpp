#include "cli/load_options.h"

#include "base/file_writer.h"
#include "cli/history.h"
#include "cli/messages.h"
#include "load/file_set.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_encoding.h"
#include "model/text_file.h"

namespace corvane::cli {

using model::LoadError;

namespace {

// Places the names no report identifies as --assign says, as the Player Setup dialog would;
// it writes nothing beside the game.
class AssignResolver : public model::PlayerResolver {
 public:
  explicit AssignResolver(const std::vector<std::pair<CliName, int>>& assign) : assign_(assign) {}
  void resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, model::Game&) override {
    for (const auto& [name, player] : assign_) {
      const std::string what = "--assign " + name.typed + "=" + std::to_string(player);
      if (!name.latin1) {
        printMessage(unencodableName("--assign", name));
        continue;
      }
      bool isUnplaced = false;
      for (const auto& u : unplaced) isUnplaced = isUnplaced || u == *name.latin1;
      if (!isUnplaced) {
        printMessage(what + ": no unplaced race of that name");
        continue;
      }
      if (races.exists(player)) {
        printMessage(what + ": player " + std::to_string(player) + " is already " +
                     model::latin1ToUtf8(races.name(player)));
        continue;
      }
      races.at(model::Attr::RaceName, player) = model::Cell::fromText(*name.latin1);
    }
  }

 private:
  const std::vector<std::pair<CliName, int>>& assign_;
};

// A refusal of report years that the years file gave (no --report-year replaced them): a year
// after the game year is a fault of the file, shown at its line; years without a game year
// still want the --year argument, but the user is told where the years come from.
void refuseYears(const load::FileSetRefusal& refusal, const load::FileDiscovery& found,
                 const load::FileSetChoice& choice, const CliOptions& o) {
  for (int player : refusal.yearPlayers) {
    if (!found.years || o.reportYears.count(player) || found.yearLines[player] == 0) continue;
    if (model::leadingNumber(o.year) == 0)
      throw UsageError{refusal.message + " (the report years come from " + found.yearsPath + "; give --year)"};
    throw LoadError(found.yearsPath, found.yearLines[player],
                    refusal.message + " (player " + std::to_string(player) + "'s report " +
                        model::numberText(model::leadingNumber(choice.yearBoxes[player])) + ", the game " +
                        model::numberText(model::leadingNumber(o.year)) + ")");
  }
}

}  // namespace

std::unique_ptr<model::PlayerResolver> assignResolver(const std::vector<std::pair<CliName, int>>& assign) {
  return std::make_unique<AssignResolver>(assign);
}

std::string unencodableName(const std::string& option, const CliName& name) {
  return option + " \"" + name.typed +
         "\": no race has that name, the game's files cannot hold "
         "one of its characters (they are Latin-1)";
}

load::LoadRequest buildLoadRequest(const CliOptions& o) {
  if (!model::fileExists(o.mapPath)) throw LoadError(o.mapPath, 0, "the file cannot be opened");
  load::FileDiscovery found = load::discoverGameFiles(o.mapPath);
  if (o.basic && found.plaPath.empty()) throw LoadError(o.mapPath, 0, "no old-style report (.PLA) beside the map");
  // With both kinds beside the map the dialog asks; the new-style reports are its Yes.
  bool oldStyle = o.basic || (found.newStyleCount() == 0 && !found.plaPath.empty());
  std::optional<load::FileSetChoice> choice = load::initialChoice(found, oldStyle);
  if (!choice || (!oldStyle && found.newStyleCount() == 0))
    throw LoadError(o.mapPath, 0, "No Player files found for this map");

  if (!oldStyle) {
    if (!o.players.empty()) {
      for (int n = 1; n <= model::kMaxPlayers; ++n) choice->fileSet[n].selected = false;
      for (int n : o.players) {
        if (choice->fileSet[n].path.empty())
          throw UsageError{"--player " + std::to_string(n) + ": no report file for that player"};
        choice->fileSet[n].selected = true;
      }
    }
    if (o.me) {
      if (choice->fileSet[*o.me].path.empty())
        throw UsageError{"--me " + std::to_string(*o.me) + ": no report file for that player"};
      choice->myRace = static_cast<int16_t>(*o.me);
    }
    for (const auto& [n, y] : o.reportYears) choice->yearBoxes[n] = y;
  } else if (!o.players.empty() || o.me || !o.reportYears.empty()) {
    throw UsageError{"--player, --me and --report-year do not apply to an old-style report"};
  }

  load::LoadRequest request;
  if (auto refusal = load::checkFileSet(*choice, o.mapPath, o.soi, o.year, request)) {
    refuseYears(*refusal, found, *choice, o);
    throw UsageError{refusal->message};
  }
  request.loadMode.borders = o.borders;
  return request;
}

model::Game loadForCli(const CliOptions& o, std::vector<base::StepTime>* timings) {
  // A kept year places the races as they were placed then; files on disk as --assign says.
  std::optional<load::KeptYearLoad> kept;
  if (o.historyYear) base::timeStep(timings, "history", [&] { kept = keptYearForCli(o); });
  const load::LoadRequest request = kept ? kept->request : buildLoadRequest(o);
  AssignResolver resolver(o.assign);
  std::vector<std::string> unplaced;
  load::LoadOptions options;
  options.resolver = kept ? static_cast<model::PlayerResolver*>(&kept->resolver) : &resolver;
  options.timings = timings;
  options.unplaced = &unplaced;
  model::Game game = load::loadGame(request, options);
  game.habRule = o.habRule;
  game.threatDistance = o.threatDistance;
  for (const auto& name : unplaced) printMessage("unplaced race: " + model::latin1ToUtf8(name));
  // What the load could use only in part; the command still succeeds.
  for (const model::LoadWarning& w : game.warnings) printMessage("warning: " + model::warningText(w));
  return game;
}

int runCommand(const char* name, const char* usage, const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    printMessage(std::string("corvane ") + name + ": " + e.message);
    printMessage(usage);
    return 2;
  } catch (const LoadError& e) {
    printMessage(loadErrorMessage(e));
    return 1;
  } catch (const base::WriteError& e) {
    printMessage(e.what());
    return 1;
  } catch (const history::HistoryError& e) {
    printMessage(e.what());
    return 1;
  }
}

void printTimings(const std::vector<base::StepTime>& timings) {
  for (const auto& t : timings) printMessage(stepTimeText(t.step, t.milliseconds));
}

}  // namespace corvane::cli
