// The rules behind the empire statistics dialog: what a shown race's labels read, the small
// territory picture, the habitability range edits and their limits, the Re-Calc of a race's
// ranges from its planets, and the save of the race information. No widgets here.
#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/game.h"

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::views {

inline constexpr std::string_view kNoPlanets = "No Planets!";
inline constexpr std::string_view kUnavailable = "Unavailable";
inline constexpr std::string_view kImmune = "Immune";
inline constexpr std::string_view kEnterNewValue = "Enter New Value";
inline constexpr std::string_view kImmuneMessage = "This race is Immune to this hab type";
inline constexpr std::string_view kOutOfLimits = "New Value either exceeds minimum or maximum allowed";
inline constexpr std::string_view kInformationSaved = "Information Saved";
// Our own wording for an answer that is no number, which the limits cannot judge.
std::string notANumberMessage(std::string_view answer);

// The attributes shown as totals, ShowData(2) .. ShowData(17); 8..13 are the range labels.
constexpr int kFirstShownAttr = 2;
constexpr int kLastShownAttr = 17;
constexpr int kFirstRangeAttr = 8;
constexpr int kLastRangeAttr = 13;
constexpr int kAverages = 7;    // AvgData(0) .. AvgData(6)
constexpr int kImmunities = 3;  // gravity, temperature, radiation
constexpr int kLesserTraits = 14;
constexpr int kPreviewSide = 65;  // the territory picture, one pixel every 10 grid cells

// The race a shown name stands for: the first race 0..16 whose name equals `name`. Race 0
// never has a name, so "" shows it (as a race without planets). Nothing when no race has it.
std::optional<int> raceNamed(const model::RaceTable& races, std::string_view name);

// Everything the dialog's controls show for one race.
struct RaceView {
  int race = 0;
  bool hasPlanets = false;
  std::array<std::string, kLastShownAttr + 1> shown;  // ShowData(n) at n = 2..17
  std::array<std::string, kAverages> averages;        // AvgData(0..6)
  std::array<bool, kImmunities> immune{};             // ImmuneMark(0..2)
  std::string prt;
  std::array<bool, kLesserTraits> lrt{};  // LRT(0..13)
  std::string notes;
};

// The texts of race `race` as the dialog shows it: the totals (the territory "Unavailable"
// without borders), the averages, or "No Planets!" throughout for a race that owns none; the
// range labels of an immune hab type read "Immune".
RaceView raceView(const model::Game& game, int race);

// Whether the load computed borders (its mode ends in "Y") and left a grid to picture.
bool previewAvailable(const model::Game& game);

// The 65 x 65 territory picture of `race`: black, with pixel (x, y) in the race's colour
// wherever influence-grid cell (10x, 10y) is the race's. All black without a grid.
QImage empirePreview(const model::Game& game, int race);

// What clicking range label ShowData(n), n = 8..13, asks and accepts for race `race`.
struct RangeRule {
  std::string prompt;
  double lowest = 0;
  double highest = 0;
};
// The prompt names the race; the limits come from the race's current ranges, so a low end
// can never pass the high end (nor the reverse).
RangeRule rangeRule(const model::RaceTable& races, int race, int n);

// What an answer of the input box does.
struct RangeOutcome {
  enum class Kind { Unchanged, Accepted, Refused, NotANumber };
  Kind kind = Kind::Unchanged;
  double value = 0;  // the accepted value, rounded to 2 decimals
};
// An empty answer (or one of blanks) changes nothing. An answer that is, blanks around it
// aside, one decimal number is rounded to 2 decimals (halves to even) and accepted when it
// lies within the rule's limits, else refused; a number too large for a double is refused
// too. Anything else is no number ("abc", "1,5", "45 C", "1 50") and is refused as such:
// read as far as it goes, it would put a value the player never typed in place of the old.
RangeOutcome judgeRangeAnswer(const RangeRule& rule, std::string_view answer);

// A click on range label ShowData(n) that reads `labelText`: the immunity message for an
// "Immune" label, otherwise the input box (starting with the label's text, blanks trimmed),
// the check, a message for a refused answer and, when accepted, the new value stored in
// attribute n. Returns the label's new text when a value was stored.
std::optional<std::string> editRange(model::RaceTable& races, int race, int n, std::string_view labelText,
                                     toolkit::Prompter& prompter);

// Recomputes the habitability ranges of race `race` (1..16) from the environments of the
// planets whose OwnerNo is the race, widened where they span too little to tell a range.
// A race without such planets keeps the widened starting values.
void recalcHabRanges(model::Game& game, int race);

// Writes the race data file. The message for the user is "Information Saved", or, when the
// file could not be written, that the information was not saved and why.
struct SaveOutcome {
  bool saved = false;
  std::string message;
};
SaveOutcome saveRaceInformation(const model::Game& game);

}  // namespace corvane::views
