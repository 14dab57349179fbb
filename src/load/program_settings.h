// The program's own settings: the directory of the user's Stars! games, kept in CV.INI, and
// the first-run proposal for it, read from the game's own STARS.INI.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::load {

inline constexpr std::string_view kProgramSettingsName = "CV.INI";

// Where the settings live and where to look for the game's. Every path is explicit, so the
// desktop passes the real folders and tests pass scratch ones.
struct ProgramSettings {
  std::string configDir;                        // the folder that holds CV.INI
  std::vector<std::string> starsIniCandidates;  // STARS.INI paths; the first that exists is read
  std::string examplesDir;                      // proposed when no STARS.INI names a directory
  std::string cvIniPath() const;
};

// Where the game keeps STARS.INI: "C:\WINDOWS\STARS.INI" then "C:\WINNT\STARS.INI" on
// Windows; elsewhere the Windows folder of the default Wine prefix under `homeDir`
// (drive_c/windows, then drive_c/WINDOWS).
std::vector<std::string> defaultStarsIniCandidates(const std::string& homeDir);

// CV.INI's first item (list-input rules, so the quotes are gone); "" for an empty file.
// Nothing when the file does not exist or cannot be read: the first run, which asks.
std::optional<std::string> readStarsDir(const std::string& cvIniPath);

// The one line CV.INI holds: the directory in double quotes, CR LF.
std::string cvIniText(std::string_view dir);

// False for a directory that the quoted line cannot hold faithfully (one with a double quote).
bool storableStarsDir(std::string_view dir);

// Creates or replaces CV.INI (through a temporary file), creating its folder when needed.
// Throws WriteError when the file cannot be written or the directory is not storable.
void writeStarsDir(const std::string& cvIniPath, const std::string& dir);

// The value of the last item of STARS.INI whose first 15 characters are "StarsInstallDir":
// the item from its 17th character on. "" when no item has the key.
std::string starsInstallDir(std::string_view starsIniText);

// The first candidate that exists, its file name matched without regard to case (a Wine
// prefix may hold stars.ini or Stars.ini). Nothing when none exists.
std::optional<std::string> findStarsIni(const std::vector<std::string>& candidates);

// A Windows path read from a STARS.INI at `starsIniPath`, made usable here: when that file
// lies in the Windows folder of a Wine prefix (<prefix>/drive_c/<windows>/), a path on drive C
// becomes the same path under <prefix>/drive_c, another drive letter the path under the
// prefix's dosdevices link for it when that link exists; backslashes become slashes. Any other
// path is returned unchanged.
std::string windowsPathInWine(const std::string& value, const std::string& starsIniPath);

// Used where the game names no directory: the examples folder, or "C:\" without one.
std::string fallbackStarsDir(const ProgramSettings& settings);

// `dir`, or the fallback when it is empty.
std::string nonEmptyStarsDir(const std::string& dir, const ProgramSettings& settings);

// The Setup dialog's proposal on a first run: the installation directory from the first
// STARS.INI found (the last StarsInstallDir wins; translated out of a Wine prefix), else the
// fallback. A STARS.INI that cannot be read counts as none.
std::string proposedStarsDir(const ProgramSettings& settings);

}  // namespace corvane::load
