/*
 * Builds the exact companion path from the map path, then gathers the regular files in that folder
 * whose lower-cased names match it and lets chooseSpelling pick one. findCompanion tries the exact
 * path first and lists the folder only when that fails; findCompanionFile lists it first, since it
 * also returns the spellings passed over.
 */
#include "model/companion_files.h"

#include <algorithm>
#include <filesystem>

#include "model/text_file.h"

namespace corvane::model {

std::string companionPath(const std::string& mapPath, std::string_view ext) {
  // Counts characters without looking for a dot: "GAME.MAP" with ".CVI" gives "GAME.CVI", while a
  // path shorter than four characters is kept whole.
  std::string base = mapPath.size() >= 4 ? mapPath.substr(0, mapPath.size() - 4) : mapPath;
  return base + std::string(ext);
}

namespace {
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

SpellingChoice chooseSpelling(std::vector<std::string> names, std::string_view exact) {
  SpellingChoice c;
  if (names.empty()) return c;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  auto chosen = std::find(names.begin(), names.end(), exact);
  if (chosen == names.end()) chosen = names.begin();
  // Copied before the erase, which invalidates the iterator; the names are distinct by now, so the
  // chosen one cannot remain among the others.
  c.chosen = *chosen;
  names.erase(chosen);
  c.others = std::move(names);
  return c;
}

CompanionFile findCompanionFile(const std::string& mapPath, std::string_view ext) {
  namespace fs = std::filesystem;
  const std::string exact = companionPath(mapPath, ext);
  const fs::path target(exact);
  // A bare file name has no parent, so "." is listed instead; the returned paths are built on the
  // original parent and stay bare.
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string wanted = asciiLower(target.filename().string());
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a failed listing ends the loop instead of throwing, and names already
  // gathered still count.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (asciiLower(name) == wanted && it->is_regular_file(kindError)) names.push_back(name);
  }
  // A folder that cannot be listed still has the file of the exact name when it is there.
  if (names.empty() && fileExists(exact)) return {exact, {}};
  SpellingChoice choice = chooseSpelling(std::move(names), target.filename().string());
  if (choice.chosen.empty()) return {exact, {}};
  CompanionFile found;
  found.path = (target.parent_path() / choice.chosen).string();
  for (const std::string& other : choice.others)
    found.passedOver.push_back((target.parent_path() / other).string());
  return found;
}

std::string findCompanion(const std::string& mapPath, std::string_view ext) {
  const std::string exact = companionPath(mapPath, ext);
  if (fileExists(exact)) return exact;
  return findCompanionFile(mapPath, ext).path;
}

LoadWarning passedOverWarning(const std::string& passedOverPath, const std::string& chosenPath) {
  return {passedOverPath, 0,
          "is passed over for " + std::filesystem::path(chosenPath).filename().string() +
              ", whose name differs from it only in letter case"};
}

}  // namespace corvane::model
