#include "load/program_settings.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_writer.h"
#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/text_file.h"

namespace corvane::load {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kInstallKey = "StarsInstallDir";

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string joinPath(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  char last = dir.back();
  if (last == '/' || last == '\\') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

bool isDriveLetterPath(std::string_view value) {
  return value.size() >= 2 && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':';
}

}  // namespace

std::string ProgramSettings::cvIniPath() const { return joinPath(configDir, kProgramSettingsName); }

std::vector<std::string> defaultStarsIniCandidates(const std::string& homeDir) {
  std::vector<std::string> candidates;
#ifdef _WIN32
  (void)homeDir;
  candidates.push_back("C:\\WINDOWS\\STARS.INI");
  candidates.push_back("C:\\WINNT\\STARS.INI");
#else
  // The game runs here under Wine, which keeps the Windows folder inside its prefix; older
  // prefixes spell that folder in capitals.
  const std::string driveC = joinPath(homeDir, ".wine/drive_c");
  candidates.push_back(driveC + "/windows/STARS.INI");
  candidates.push_back(driveC + "/WINDOWS/STARS.INI");
#endif
  return candidates;
}

std::optional<std::string> readStarsDir(const std::string& cvIniPath) {
  if (!model::fileExists(cvIniPath)) return std::nullopt;
  std::string bytes;
  try {
    bytes = model::readFileBytes(cvIniPath);
  } catch (const model::LoadError&) {
    // A settings file we cannot read is as good as none: Setup asks again and OK replaces it.
    return std::nullopt;
  }
  model::ListReader reader(bytes);
  auto item = reader.next();
  return item ? item->text : std::string();
}

std::string cvIniText(std::string_view dir) { return model::quoted(dir) + "\r\n"; }

bool storableStarsDir(std::string_view dir) { return dir.find('"') == std::string_view::npos; }

void writeStarsDir(const std::string& cvIniPath, const std::string& dir) {
  if (!storableStarsDir(dir))
    throw base::WriteError("A directory containing a double quote cannot be kept in " + cvIniPath);
  // The user's configuration folder does not exist before the program's first save.
  const fs::path folder = fs::path(cvIniPath).parent_path();
  // The folders this save creates, deepest first: a failed save takes them away again, so it
  // leaves the user's configuration as it found it.
  std::vector<fs::path> created;
  std::error_code ec;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    created.push_back(p);
    if (p == p.parent_path()) break;
  }
  auto removeCreated = [&] {
    for (const fs::path& p : created) fs::remove(p, ec);
  };
  if (!created.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      const std::string reason = ec.message();
      removeCreated();
      throw base::WriteError("Cannot create " + folder.string() + ": " + reason);
    }
  }
  try {
    base::replaceFile(cvIniPath, cvIniText(dir));
  } catch (const base::WriteError&) {
    removeCreated();
    throw;
  }
}

std::string starsInstallDir(std::string_view starsIniText) {
  std::string dir;
  model::ListReader reader(starsIniText);
  while (auto item = reader.next()) {
    const std::string& text = item->text;
    if (text.size() < kInstallKey.size() || text.compare(0, kInstallKey.size(), kInstallKey) != 0) continue;
    // The key, the equals sign, then the value: the value starts at the 17th character.
    dir = text.size() > kInstallKey.size() + 1 ? text.substr(kInstallKey.size() + 1) : std::string();
  }
  return dir;
}

std::optional<std::string> findStarsIni(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (model::fileExists(candidate)) return candidate;
    const fs::path path(candidate);
    const fs::path folder = path.parent_path();
    if (folder.empty()) continue;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) continue;
    const std::string wanted = path.filename().string();
    for (const fs::directory_entry& entry : it) {
      std::error_code typeEc;
      if (!entry.is_regular_file(typeEc)) continue;
      if (equalNoCase(entry.path().filename().string(), wanted)) return entry.path().string();
    }
  }
  return std::nullopt;
}

std::string windowsPathInWine(const std::string& value, const std::string& starsIniPath) {
  if (!isDriveLetterPath(value)) return value;
  const fs::path windowsFolder = fs::path(starsIniPath).parent_path();
  const fs::path driveC = windowsFolder.parent_path();
  if (windowsFolder.empty() || driveC.filename() != "drive_c") return value;

  std::string rest = value.substr(2);
  for (char& c : rest)
    if (c == '\\') c = '/';
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);

  std::string root;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(value[0])));
  if (letter == 'c') {
    root = driveC.string();
  } else {
    // Wine maps every other drive letter through a link in the prefix's dosdevices folder.
    const fs::path device = driveC.parent_path() / "dosdevices" / (std::string(1, letter) + ":");
    std::error_code ec;
    if (!fs::is_directory(device, ec)) return value;
    root = device.string();
  }
  return rest.empty() ? root : joinPath(root, rest);
}

std::string fallbackStarsDir(const ProgramSettings& settings) {
  return settings.examplesDir.empty() ? std::string("C:\\") : settings.examplesDir;
}

std::string nonEmptyStarsDir(const std::string& dir, const ProgramSettings& settings) {
  return dir.empty() ? fallbackStarsDir(settings) : dir;
}

std::string proposedStarsDir(const ProgramSettings& settings) {
  std::string dir;
  if (auto starsIni = findStarsIni(settings.starsIniCandidates)) {
    try {
      dir = windowsPathInWine(starsInstallDir(model::readFileBytes(*starsIni)), *starsIni);
    } catch (const model::LoadError&) {
      dir.clear();  // the game's file is only a hint; unreadable, it proposes nothing
    }
  }
  return nonEmptyStarsDir(dir, settings);
}

}  // namespace corvane::load
