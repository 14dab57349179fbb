// File > Import Past Turns...: folders of past exports taken into the shown game's history,
// each kept as soon as it has loaded, behind a progress dialog that can be cancelled.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::desktop {

// Imports `folders` into the history of the game at `mapPath`, the progress dialog
// ("ImportProgress") over `parent`, and tells the outcome through `prompter`: the years kept,
// or why a folder could not be imported (the years kept before it stay), or the cancel. Races
// a year's reports do not identify are asked for in Player Setup, as a load asks for them.
// Returns how many years were kept.
size_t importPastTurns(QWidget* parent, const std::string& mapPath, const std::vector<std::string>& folders,
                       toolkit::Prompter& prompter);

}  // namespace corvane::desktop
