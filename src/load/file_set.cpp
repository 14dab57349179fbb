#include "load/file_set.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/companion_files.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/settings_file.h"
#include "model/text_file.h"
#include "model/years_file.h"

namespace corvane::load {

using model::DataMode;
using model::kMaxPlayers;
using model::leadingNumber;

namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

FileSetRefusal refusal(std::string message, std::optional<std::string> soiText = std::nullopt,
                       bool chooseMapAgain = false) {
  return FileSetRefusal{std::move(message), std::move(soiText), chooseMapAgain, {}};
}
}  // namespace

int FileDiscovery::newStyleCount() const {
  return static_cast<int>(
      std::count_if(reportPaths.begin() + 1, reportPaths.end(), [](const std::string& p) { return !p.empty(); }));
}

FileDiscovery discoverGameFiles(const std::string& mapPath) {
  FileDiscovery d;
  d.mapPath = mapPath;
  fs::path map(mapPath);
  fs::path dir = map.parent_path().empty() ? fs::path(".") : map.parent_path();
  std::string fileName = map.filename().string();
  std::string base = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
  const std::string lowBase = lower(base);

  // One look at the folder; every companion is matched by its lower-case name. Several
  // spellings of one name are gathered and chosen between afterwards, never by the order
  // the folder lists them in.
  std::array<std::vector<std::string>, kMaxPlayers + 1> reportNames;
  std::vector<std::string> plaNames, yearsNames, oldMyRaceNames;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string name = entry.path().filename().string();
    std::string low = lower(name);
    if (low.size() <= lowBase.size() || low.compare(0, lowBase.size(), lowBase) != 0) continue;
    std::string ext = low.substr(lowBase.size());
    if (ext.size() >= 2 && ext.compare(0, 2, ".p") == 0) {
      d.anyPlayerFile = true;
      if (ext == ".pla") plaNames.push_back(name);
      for (int n = 1; n <= kMaxPlayers; ++n)
        if (ext == ".p" + std::to_string(n)) reportNames[static_cast<size_t>(n)].push_back(name);
    } else if (ext == ".yrs") {
      yearsNames.push_back(name);
    } else if (ext == ".cvr") {
      oldMyRaceNames.push_back(name);
    }
  }
  // The chosen spelling's full path, "" when there is none; the others go to `passedOver`.
  auto choose = [&](std::vector<std::string> names, const std::string& exact,
                    std::vector<std::string>& passedOver) {
    model::SpellingChoice c = model::chooseSpelling(std::move(names), exact);
    for (const std::string& other : c.others) passedOver.push_back((dir / other).string());
    return c.chosen.empty() ? std::string() : (dir / c.chosen).string();
  };
  for (int n = 1; n <= kMaxPlayers; ++n)
    d.reportPaths[static_cast<size_t>(n)] =
        choose(std::move(reportNames[static_cast<size_t>(n)]), base + ".P" + std::to_string(n),
               d.reportsPassedOver[static_cast<size_t>(n)]);
  d.plaPath = choose(std::move(plaNames), base + ".PLA", d.plaPassedOver);
  std::vector<std::string> passedOver;
  d.yearsPath = choose(std::move(yearsNames), base + ".YRS", passedOver);
  for (const std::string& p : passedOver) d.warnings.push_back(model::passedOverWarning(p, d.yearsPath));
  passedOver.clear();
  d.oldMyRacePath = choose(std::move(oldMyRaceNames), base + ".CVR", passedOver);
  for (const std::string& p : passedOver) d.warnings.push_back(model::passedOverWarning(p, d.oldMyRacePath));
  if (d.yearsPath.empty()) d.yearsPath = (dir / (base + ".YRS")).string();
  if (d.oldMyRacePath.empty()) d.oldMyRacePath = (dir / (base + ".CVR")).string();

  if (auto entries = model::readYearsFileEntries(d.yearsPath, &d.warnings)) {
    d.years = entries->years;
    d.yearLines = entries->lines;
  }
  d.oldMyRace = model::readOldMyRaceFile(d.oldMyRacePath, &d.warnings);
  // The load reads the settings file again for its race names and tells what it finds
  // wrong there (a file it cannot read, other spellings of its name); "[My Race]" is this
  // step's own.
  std::vector<model::LoadWarning> settings;
  d.rememberedMyRace = model::readMyRaceSection(model::findCompanion(mapPath, ".CVI"), &settings);
  for (model::LoadWarning& w : settings)
    if (w.line > 0) d.warnings.push_back(std::move(w));
  return d;
}

std::optional<FileSetChoice> initialChoice(const FileDiscovery& found, bool useOldStyle) {
  if (!found.anyPlayerFile) return std::nullopt;
  FileSetChoice c;
  c.warnings = found.warnings;
  auto passedOver = [](const std::vector<std::string>& others, const std::string& chosen) {
    std::vector<model::LoadWarning> told;
    for (const std::string& other : others) told.push_back(model::passedOverWarning(other, chosen));
    return told;
  };
  if (useOldStyle && !found.plaPath.empty()) {
    c.dataMode = DataMode::Basic;
    c.fileSet[1].path = found.plaPath;
    c.fileSet[1].selected = true;
    c.slotWarnings[1] = passedOver(found.plaPassedOver, found.plaPath);
    c.myRace = 1;
    return c;
  }
  c.dataMode = DataMode::Advanced;
  for (int n = 1; n <= kMaxPlayers; ++n) {
    if (found.reportPaths[n].empty()) continue;
    c.fileSet[n].path = found.reportPaths[n];
    c.fileSet[n].selected = true;
    c.slotWarnings[n] = passedOver(found.reportsPassedOver[n], found.reportPaths[n]);
    if (c.myRace == 0) c.myRace = static_cast<int16_t>(n);
  }
  if (found.years) c.yearBoxes = *found.years;
  // The old my-race file and then the settings file may name another player, but only one
  // whose report is there.
  for (const auto& remembered : {found.oldMyRace, found.rememberedMyRace})
    if (remembered && *remembered >= 1 && *remembered <= kMaxPlayers && !c.fileSet[*remembered].path.empty())
      c.myRace = static_cast<int16_t>(*remembered);
  return c;
}

std::optional<FileSetRefusal> checkTypedSoi(const std::string& soiText) {
  if (!soiText.empty() && leadingNumber(soiText) > 500) return refusal("Maximum SOI must be 500ly", "500");
  return std::nullopt;
}

std::optional<FileSetRefusal> checkFileSet(const FileSetChoice& choice, const std::string& mapPath,
                                           const std::string& soiText, const std::string& gameYearText,
                                           LoadRequest& out) {
  const double soi = leadingNumber(soiText);
  if (soi < 50) return refusal("Minimum SOI must be 50ly", "50");
  if (soi > 500) return refusal("Maximum SOI must be 500ly", "500");
  // A report that went away, or an own report left out: the file set is chosen afresh.
  for (int n = 1; n <= kMaxPlayers; ++n)
    if (!choice.fileSet[n].path.empty() && !model::fileExists(choice.fileSet[n].path))
      return refusal("Some files have been deleted/renamed. Try again", std::nullopt, true);
  const FileSetRefusal ownLeftOut =
      refusal("You have not included the datafile you have selected as your race", std::nullopt, true);
  if (choice.myRace >= 1 && choice.myRace <= kMaxPlayers && !choice.fileSet[choice.myRace].selected)
    return ownLeftOut;
  bool anySelected = false;
  for (int n = 1; n <= kMaxPlayers; ++n) anySelected = anySelected || choice.fileSet[n].selected;
  if (!anySelected) return refusal("No planet files selected");
  // In the dialog a missing own player cannot be confirmed: the option buttons always hold one.
  if (choice.myRace < 1 || choice.myRace > kMaxPlayers || choice.fileSet[choice.myRace].path.empty())
    return ownLeftOut;

  const double gameYear = leadingNumber(gameYearText);
  double yearSum = 0;
  std::vector<int> withYear, above;
  // The old-style report has no year box of its own: it is made in the game year.
  if (choice.dataMode == DataMode::Advanced) {
    for (int n = 1; n <= kMaxPlayers; ++n) {
      double y = leadingNumber(choice.yearBoxes[n]);
      yearSum += y;
      if (y != 0) withYear.push_back(n);
      if (y > gameYear) above.push_back(n);
    }
  }
  if (yearSum > 0 && gameYear == 0) {
    FileSetRefusal r = refusal("You have entered Years for player files but not for the Game");
    r.yearPlayers = std::move(withYear);
    return r;
  }
  if (!above.empty()) {
    FileSetRefusal r = refusal("One or more game files has a Year higher then the Game Year");
    r.yearPlayers = std::move(above);
    return r;
  }

  out = LoadRequest{};
  out.mapPath = mapPath;
  out.soiSetting = model::toInt16(soi);
  out.myRace = choice.myRace;
  out.gameYear = model::toInt16(gameYear);
  out.loadMode = model::LoadMode{choice.dataMode, false};
  out.fileSet = choice.fileSet;
  for (int n = 1; n <= kMaxPlayers; ++n) {
    const std::string& box = choice.dataMode == DataMode::Advanced ? choice.yearBoxes[n] : std::string();
    out.fileSet[n].year = leadingNumber(box) != 0 ? box : gameYearText;
  }
  out.warnings = choice.warnings;
  for (int n = 1; n <= kMaxPlayers; ++n)
    if (choice.fileSet[n].selected && !choice.fileSet[n].path.empty())
      out.warnings.insert(out.warnings.end(), choice.slotWarnings[n].begin(), choice.slotWarnings[n].end());
  return std::nullopt;
}

std::optional<std::string> confirmFileSet(const FileSetChoice& choice, const std::string& mapPath,
                                          const std::string& soiText, const std::string& gameYearText,
                                          LoadRequest& out) {
  if (auto refusal = checkFileSet(choice, mapPath, soiText, gameYearText, out)) return refusal->message;
  return std::nullopt;
}

void rememberMyRace(const std::string& mapPath, int myRace) {
  model::Game names;
  names.setMapPath(mapPath);
  // The file's own lines, as they stand (every name empty when there is no file yet): a line
  // the load passes over is still the user's to mend, not this command's to drop.
  const std::array<std::string, kMaxPlayers + 1> lines = model::playerRaceLines(names.settingsPath);
  for (int p = 1; p <= kMaxPlayers; ++p)
    if (!lines[static_cast<size_t>(p)].empty())
      names.races.at(model::Attr::RaceName, p) = model::Cell::fromText(lines[static_cast<size_t>(p)]);
  names.myRace = static_cast<int16_t>(myRace);
  model::writeSettingsFile(names);
}

}  // namespace corvane::load
