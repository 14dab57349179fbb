// The demo game the program ships with: where the installed program and a build-tree run find
// it, and the user's own copy of it, which is the one the program opens and writes beside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::load {

inline constexpr std::string_view kDemoMapName = "demo.map";

// Where an installed program keeps the demo game: `programDir` (the folder of the executable,
// <prefix>/bin) with the installation's relative path to <prefix>/share/corvane/examples/demo.
std::string installedDemoDir(const std::string& programDir);

// The first of `candidates` that holds the demo's map; "" when none does (or a candidate is "").
std::string findBundledDemo(const std::vector<std::string>& candidates);

// Makes `userDemoDir` hold the demo game. The bundled copy is read-only (an installation's
// share folder, or a source tree that must stay as checked out), and the program writes the
// game's companion files (notes, colours, annotations) beside the map, so the user plays on a
// copy. A folder that already holds the demo's map is left as it is: what the user saved there
// stays. Otherwise every file of `bundledDir` is copied into a fresh folder beside
// `userDemoDir`, made writable by its owner, and that folder is renamed into place, so an
// interrupted copy never leaves half a game behind. Returns whether `userDemoDir` holds the
// demo's map afterwards; false when there is nothing to copy or the folder cannot be written.
bool provideUserDemo(const std::string& bundledDir, const std::string& userDemoDir);

}  // namespace corvane::load
