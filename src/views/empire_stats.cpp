/*
 * Turns the race table, planet table and influence grid into the texts, flags and picture shown
 * for one race, and carries the user's changes back. raceView and empirePreview only read the
 * game, while editRange and recalcHabRanges write into its race table. An edit runs from the
 * label's text through rangeRule, the prompter and judgeRangeAnswer to a single stored attribute.
 * Neither kind of change touches the disk; saveRaceInformation does that as a separate step.
 */
#include "views/empire_stats.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/scores.h"
#include "base/file_writer.h"
#include "model/numbers.h"
#include "model/race_data_file.h"
#include "toolkit/prompter.h"

namespace corvane::views {

using model::Attr;
using model::attrAt;
using model::Col;
using model::Game;
using model::RaceTable;

namespace {

bool isOne(const model::Cell& c) { return c.numericValue() == 1; }

void setNumber(RaceTable& races, Attr a, int r, double v) { races.at(a, r) = model::Cell::fromDouble(v); }

}  // namespace

std::optional<int> raceNamed(const RaceTable& races, std::string_view name) {
  // Searching upward makes the lowest race number win when two races carry the same name.
  for (int r = 0; r <= model::kMaxPlayers; ++r)
    if (races.at(Attr::RaceName, r).textEquals(name)) return r;
  return std::nullopt;
}

RaceView raceView(const Game& game, int race) {
  const RaceTable& races = game.races;
  RaceView v;
  v.race = race;
  const double planets = races.num(Attr::TotalPlanets, race);
  v.hasPlanets = planets > 0;
  // This test also guards the averages below, which divide by the planet count.
  if (v.hasPlanets) {
    for (int n = kFirstShownAttr; n <= kLastShownAttr; ++n) v.shown[n] = races.at(attrAt(n), race).textValue();
    // Without borders there is no territory to count.
    if (!game.withBorders()) v.shown[static_cast<int>(Attr::Territory)] = kUnavailable;
    // Population, mines, factories and resources per planet in whole units, rounded down;
    // the minerals (already in thousands of kT) to three decimals.
    for (int i = 0; i <= 3; ++i)
      v.averages[i] = model::numberText(model::floorValue(races.num(attrAt(4 + i), race) / planets));
    // The offset changes from 4 to 11 here: averages 0 to 3 come from attributes 4 to 7, averages
    // 4 to 6 from attributes 15 to 17. The range attributes 8 to 13 lie between and have no
    // average.
    for (int i = 4; i <= 6; ++i)
      v.averages[i] = model::numberText(model::roundDecimals(races.num(attrAt(11 + i), race) / planets, 3));
  } else {
    for (int n = kFirstShownAttr; n <= kLastShownAttr; ++n) v.shown[n] = kNoPlanets;
    for (auto& a : v.averages) a = kNoPlanets;
  }

  // Runs after both branches above, so an immune race without planets still reads "Immune" rather
  // than "No Planets!" on its range labels. Each hab type owns two neighbouring labels: k = 1
  // overwrites shown[10] and shown[11]. This relies on the immunity attributes following
  // GravImmune in the same order as the range pairs.
  for (int k = 0; k < kImmunities; ++k) {
    v.immune[k] = isOne(races.at(attrAt(static_cast<int>(Attr::GravImmune) + k), race));
    if (!v.immune[k]) continue;
    v.shown[kFirstRangeAttr + 2 * k] = kImmune;
    v.shown[kFirstRangeAttr + 2 * k + 1] = kImmune;
  }
  v.prt = races.at(Attr::PRT, race).textValue();
  // The trait attributes are numbered from 1, the view's array from 0.
  for (int i = 0; i < kLesserTraits; ++i) v.lrt[i] = isOne(races.at(model::lrt(i + 1), race));
  v.notes = races.at(Attr::RaceNotes, race).textValue();
  return v;
}

bool previewAvailable(const Game& game) { return game.grid.has_value() && game.withBorders(); }

QImage empirePreview(const Game& game, int race) {
  QImage image(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
  image.fill(Qt::black);
  if (!game.grid || race < 1 || race > model::kMaxPlayers) return image;
  const model::InfluenceGrid& grid = *game.grid;
  const model::Rgb c = game.colours.of(race);
  const QRgb colour = qRgb(c.red, c.green, c.blue);
  // Samples one cell in ten instead of averaging: x = 64, the last column, reads grid column 640.
  // Territory lying wholly between sampled cells does not show.
  for (int x = 0; x < kPreviewSide; ++x) {
    // A grid smaller than the picture leaves the rest black.
    if (10 * x > grid.cells()) break;
    for (int y = 0; y < kPreviewSide && 10 * y <= grid.cells(); ++y)
      if (grid.owner(10 * x, 10 * y) == race) image.setPixel(x, y, colour);
  }
  return image;
}

// One limit is a constant and the other is the race's current opposite end. With a minimum
// temperature of -40, case 11 accepts -40 to 200, so both ends may become equal but cannot cross.
RangeRule rangeRule(const RaceTable& races, int race, int n) {
  const std::string name = races.name(race);
  // The gravity prompts remind the player of the decimal point; the maximum one says it in
  // double brackets, as the game's own tool always did.
  switch (n) {
    case 8:
      return {"Enter New Minimum Gravity Value for " + name + "\n\n(Enter Decimals using a dot . )", 0.12,
              races.num(Attr::MaxGrav, race)};
    case 9:
      return {"Enter New Maximum Gravity Value for " + name + "\n\n((Enter Decimals using a dot . ))",
              races.num(Attr::MinGrav, race), 8};
    case 10: return {"Enter New Minimum Temperature Value for " + name, -200, races.num(Attr::MaxTemp, race)};
    case 11: return {"Enter New Maximum Temperature Value for " + name, races.num(Attr::MinTemp, race), 200};
    case 12: return {"Enter New Minimum Radiation Value for " + name, 0, races.num(Attr::MaxRad, race)};
    case 13: return {"Enter New Maximum Radiation Value for " + name, races.num(Attr::MinRad, race), 100};
    default: throw std::invalid_argument("not a habitability range attribute");
  }
}

std::string notANumberMessage(std::string_view answer) {
  return "New Value \"" + std::string(answer) + "\" is not a number";
}

namespace {

// The number an answer is, blanks around it aside; infinite when it lies beyond a double,
// so no limit admits it.
std::optional<double> typedNumber(std::string_view answer) {
  if (!model::wholeNumber(answer)) return std::nullopt;
  std::string_view digits = model::trimBlanks(answer);
  // std::from_chars accepts a leading minus but not a plus. The caller has already turned away
  // blank answers, so there is a first character to look at.
  if (digits.front() == '+') digits.remove_prefix(1);
  double v = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The sign is dropped, yet a hugely negative answer is still refused, because plus infinity
  // exceeds a finite upper limit.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  // Parsing must reach the end of the text, otherwise a valid beginning would pass for the whole
  // answer.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

}  // namespace

RangeOutcome judgeRangeAnswer(const RangeRule& rule, std::string_view answer) {
  if (model::trimBlanks(answer).empty()) return {};
  const std::optional<double> typed = typedNumber(answer);
  if (!typed) return {RangeOutcome::Kind::NotANumber, 0};
  // Rounding comes before the limit check, so the value judged is the value stored. Against an
  // upper limit of 8, 8.004 becomes 8 and is accepted, while 8.006 becomes 8.01 and is refused.
  const double v = std::isinf(*typed) ? *typed : model::roundDecimals(*typed, 2);
  if (rule.lowest <= v && v <= rule.highest) return {RangeOutcome::Kind::Accepted, v};
  return {RangeOutcome::Kind::Refused, v};
}

std::optional<std::string> editRange(RaceTable& races, int race, int n, std::string_view labelText,
                                     toolkit::Prompter& prompter) {
  // Keeps numbers outside 8 to 13 away from rangeRule, which throws for them.
  if (n < kFirstRangeAttr || n > kLastRangeAttr) return std::nullopt;
  // Immunity is judged by the label's text, not by the race table, so the caller has to keep the
  // label in step with the immunity mark.
  if (labelText == kImmune) {
    prompter.message(std::string(kImmuneMessage), "", toolkit::MessageIcon::None);
    return std::nullopt;
  }
  // The rule is built anew for each click, so its limits already reflect earlier edits of the
  // opposite end.
  const RangeRule rule = rangeRule(races, race, n);
  const std::string answer =
      prompter.input(rule.prompt, std::string(kEnterNewValue), std::string(model::trimBlanks(labelText)));
  const RangeOutcome outcome = judgeRangeAnswer(rule, answer);
  switch (outcome.kind) {
    case RangeOutcome::Kind::Unchanged: return std::nullopt;
    case RangeOutcome::Kind::Refused:
      prompter.message(std::string(kOutOfLimits), "", toolkit::MessageIcon::None);
      return std::nullopt;
    case RangeOutcome::Kind::NotANumber:
      prompter.message(notANumberMessage(answer), "", toolkit::MessageIcon::None);
      return std::nullopt;
    case RangeOutcome::Kind::Accepted: break;
  }
  // Only an accepted answer gets here; the other outcomes return with the table untouched.
  setNumber(races, attrAt(n), race, outcome.value);
  return model::numberText(outcome.value);
}

void recalcHabRanges(Game& game, int race) {
  if (race < 1 || race > model::kMaxPlayers) return;
  const model::PlanetTable& planets = game.planets;
  RaceTable& races = game.races;
  // The order matters: the ranges get their starting values, then take in each planet, and are
  // widened once, after the last planet.
  analysis::startHabRanges(races, race);
  for (int i = 1; i <= planets.rowCount(); ++i) {
    // A row with an empty Owner is skipped whatever its OwnerNo holds.
    if (planets.at(i, Col::Owner).length() == 0) continue;
    if (planets.num(i, Col::OwnerNo) != race) continue;
    analysis::includeInHabRanges(races, race, planets.num(i, Col::Grav), planets.num(i, Col::Temp),
                                 planets.num(i, Col::Rad));
  }
  analysis::widenHabRanges(races, race);
}

SaveOutcome saveRaceInformation(const Game& game) {
  // Only a write error becomes a message for the user; other exceptions pass through to the
  // caller.
  try {
    model::writeRaceDataFile(game);
  } catch (const base::WriteError& e) {
    return {false, std::string("The race information could not be saved.\n") + e.what()};
  }
  return {true, std::string(kInformationSaved)};
}

}  // namespace corvane::views
