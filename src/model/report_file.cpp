#include "model/report_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "base/parallel.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

// A line that stops at a percentage (the planet's last known value) is repaired by appending
// nine times TAB "0": the percentage and eight "0" after it become fields; the ninth "0" has
// no tab behind it and is no field.
constexpr int kShortLinePadding = 8;

// The fields 1..count of one line, as views into the line (or into static text for the
// padding of a short line).
struct LineFields {
  std::array<std::string_view, kReportFields> text;
  int count = 0;
  int tabs = 0;     // the tabs behind fields, up to the 37th field
  int written = 0;  // the fields as the line holds them, before a short line's repair

  void add(std::string_view piece) {
    if (count < kReportFields) text[count++] = piece;
  }
};

// Cuts at tabs: each piece followed by a tab is a field. The game's old-style dump leaves
// no tab after the last field when that field has a value, so non-empty text after the last
// tab is a field as well; an empty remainder (a line ending in a tab) is not.
void cutFields(std::string_view line, LineFields& out) {
  out.count = 0;
  const bool shortLine = !line.empty() && line.back() == '%';
  // Fields are short, so a search per field costs more than it finds, and a test per byte
  // guesses wrong at every tab. The tabs are found eight bytes at a time instead: in a word
  // XORed with eight tabs a tab is a zero byte, whose high bit the mask below sets (neither
  // the byte's high bit nor its low seven bits plus 0x7F reach bit 7); no sum carries into
  // the next byte. Each set bit, lowest first, is the next tab.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x80 * kOnes, kLow7 = 0x7F * kOnes, kTabs = '\t' * kOnes;
  size_t start = 0, i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= line.size() && out.count < kReportFields; i += 8) {
      uint64_t w;
      std::memcpy(&w, line.data() + i, sizeof w);
      const uint64_t x = w ^ kTabs;
      uint64_t tabs = ~(((x & kLow7) + kLow7) | x) & kHigh;
      while (tabs != 0 && out.count < kReportFields) {
        const size_t at = i + static_cast<size_t>(std::countr_zero(tabs) >> 3);
        out.add(line.substr(start, at - start));
        start = at + 1;
        tabs &= tabs - 1;
      }
    }
  }
  for (; i < line.size() && out.count < kReportFields; ++i) {
    if (line[i] == '\t') {
      out.add(line.substr(start, i - start));
      start = i + 1;
    }
  }
  out.tabs = out.count;
  if (out.count < kReportFields && start < line.size()) out.add(line.substr(start));
  out.written = out.count;
  if (shortLine) {
    // The percentage (always non-empty) was taken above as the line's last field. Taking
    // text after the last tab as a field belongs to the line as the game wrote it, not to
    // the repair: of the nine "0" appended, the last has no tab behind it.
    for (int k = 0; k < kShortLinePadding; ++k) out.add("0");
  }
}

// A field of a line as the merge reads it: an empty field is replaced by the game's meaning
// of "nothing there", a missing field (a short line) stays Empty.
class ReportFields {
 public:
  explicit ReportFields(const LineFields& f) : f_(f) {}

  bool missing(ReportField i) const { return static_cast<int>(i) > f_.count; }

  // The field's text after replacement; "" when missing.
  std::string_view text(ReportField i) const {
    if (missing(i)) return {};
    std::string_view t = f_.text[static_cast<size_t>(i) - 1];
    if (!t.empty()) return t;
    if (i == ReportField::Owner) return "";
    if (i == ReportField::Starbase) return "None";
    if (i == ReportField::Population) return "Uninhabited";
    if (i >= ReportField::Driver) return "0";
    return "Unknown";
  }

  // A text cell of the field, or Empty when the line has no such field.
  Cell cell(ReportField i) const {
    if (missing(i)) return Cell();
    return Cell::fromText(std::string(text(i)));
  }

  // The field's numeric value (0 when missing).
  double number(ReportField i) const { return leadingNumber(text(i)); }

  // True when the field is, blanks aside, wholly one decimal number of value v.
  bool wholly(ReportField i, double v) const {
    if (missing(i)) return false;
    std::optional<double> n = wholeNumber(text(i));
    return n.has_value() && *n == v;
  }

 private:
  const LineFields& f_;
};

// Rows by trimmed planet name; all rows of one name in row order. A hash of the names and a
// chain of further rows per name, so a line finds its planets without scanning the table.
class PlanetNameIndex {
 public:
  PlanetNameIndex(const PlanetTable& planets, int rows) : next_(static_cast<size_t>(rows) + 1, 0) {
    names_.reserve(static_cast<size_t>(rows));
    for (int k = 1; k <= rows; ++k) names_.emplace_back(trimBlanks(planets.at(k, Col::PlanetName).textValue()));
    chains_.reserve(static_cast<size_t>(rows));
    for (int k = 1; k <= rows; ++k) {
      auto [it, fresh] = chains_.try_emplace(names_[static_cast<size_t>(k) - 1], Chain{k, k});
      if (!fresh) {
        next_[static_cast<size_t>(it->second.last)] = k;
        it->second.last = k;
      }
    }
  }

  // The first row whose trimmed name equals `name`; 0 when the map has no such planet.
  int firstRow(std::string_view name) const {
    auto it = chains_.find(name);
    return it == chains_.end() ? 0 : it->second.first;
  }

  // Visits `first` and every later row of the same name, in row order.
  template <typename F>
  void forEachRowFrom(int first, F&& f) const {
    for (int k = first; k != 0; k = next_[static_cast<size_t>(k)]) f(k);
  }

 private:
  struct Chain {
    int first, last;
  };
  std::vector<std::string> names_;  // trimmed names, row k at k - 1; the keys point into them
  std::unordered_map<std::string_view, Chain> chains_;
  std::vector<int> next_;  // next row of the same name, 0 after the last
};

// The population a starbase stands for when the report shows none on the planet.
int32_t starbaseDefaultPopulation(const Cell& starbase) {
  struct Default {
    std::string_view design;
    int32_t population;
  };
  static constexpr std::array<Default, 6> kDefaults = {{{"Orbital Fort", 250000},
                                                        {"Starter Colony", 250000},
                                                        {"Space Dock", 500000},
                                                        {"Space Station", 1000000},
                                                        {"Ultra Station", 2000000},
                                                        {"Death Star", 3000000}}};
  for (const Default& d : kDefaults)
    if (starbase.textEquals(d.design)) return d.population;
  return 1350000;
}

// "Current", or the age right-aligned in four characters with " years old"; the number is
// written with a leading blank where a minus sign would stand.
std::string ageText(double age) {
  if (age == 0) return "Current";
  // Ages are whole years almost always; those need no search for the shortest form.
  std::string n = (age == floorValue(age) && age > -1e9 && age < 1e9) ? std::to_string(static_cast<int64_t>(age))
                                                                      : numberText(age);
  if (age > 0) n.insert(n.begin(), ' ');
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return n + " years old";
}

bool ownerUnknown(const Cell& ownerNo) { return ownerNo.isEmpty() || ownerNo.numericValue() == 0; }

// The report line that last named the slot's race (a line the merge comes to later, or a
// later row of the same line, names it again).
struct RaceNaming {
  bool named = false;
  size_t line = 0;
  int row = 0;
  Cell name;
  bool before(const RaceNaming& o) const {
    return !named || (o.named && (line < o.line || (line == o.line && row < o.row)));
  }
};

struct MergeContext {
  Game& game;
  int slot;
  int16_t ownPlayer;
  bool advanced;
  size_t line;         // the report line being written
  RaceNaming& naming;  // where the race's name goes; the merge puts it into the race table
};

// Writes one report line into planet row k. `population` is the population once a starbase
// default has been put in for it (a number), or nothing.
void applyLine(const MergeContext& ctx, int k, const ReportFields& f, double age,
               std::optional<int32_t>& population) {
  PlanetTable& t = ctx.game.planets;
  const double soiSetting = ctx.game.soiSetting;

  t.at(k, Col::HasReport) = Cell::fromInt16(1);
  t.at(k, Col::Owner) = f.cell(ReportField::Owner);
  t.at(k, Col::Starbase) = f.cell(ReportField::Starbase);
  t.at(k, Col::AgeYears) = Cell::fromDouble(age);
  t.at(k, Col::AgeText) = Cell::fromText(ageText(age));

  const Cell& starbase = t.at(k, Col::Starbase);
  if (!population && !starbase.textEquals("None") && f.wholly(ReportField::Population, 0))
    population = starbaseDefaultPopulation(starbase);
  const double reported = population ? static_cast<double>(*population) : f.number(ReportField::Population);

  if (ownerUnknown(t.at(k, Col::OwnerNo)))
    t.at(k, Col::Population) = population ? Cell::fromInt32(*population) : f.cell(ReportField::Population);

  // Influence radius: grows with population, shrinks with weak defences; a starbase adds
  // reach. Keep the operation order: the territory grid depends on the exact values.
  double soi = 0;
  if (t.num(k, Col::Population) > 0) {
    const double p = floorValue(reported / 10000);
    double r = p * soiSetting / 100;
    if (r < 10) r = 10;
    const double base = starbase.textEquals("None") ? 0.7 : 1.0;
    std::string_view def = f.text(ReportField::Defences);
    double d = 0;
    if (def != "Unknown" && !def.empty()) d = leadingNumber(def.substr(0, def.size() - 1));
    const double factor = base - (97.92 - d) / 489.6;
    soi = floorValue(factor * r);
  }
  if (soi > soiSetting) soi = soiSetting;
  if (t.at(k, Col::Owner).length() > 0 && soi < 5) soi = 5;
  t.at(k, Col::SOI) = Cell::fromInt32(toInt32(soi));

  if (ctx.slot == ctx.ownPlayer) t.at(k, Col::Hab) = Cell::fromDouble(f.number(ReportField::HabValue));

  t.at(k, Col::Mines) = f.cell(ReportField::Mines);
  t.at(k, Col::Factories) = f.cell(ReportField::Factories);
  t.at(k, Col::Resources) = f.cell(ReportField::Resources);

  // A player sees resources only on its own planets: that names the player's race.
  if (t.num(k, Col::Resources) > 0 && ownerUnknown(t.at(k, Col::OwnerNo))) {
    ctx.naming = RaceNaming{true, ctx.line, k, t.at(k, Col::Owner)};
    t.at(k, Col::OwnerNo) = Cell::fromInt16(static_cast<int16_t>(ctx.slot));
  }

  t.at(k, Col::SourcePlayer) = Cell::fromInt16(static_cast<int16_t>(ctx.slot));

  t.at(k, Col::Defenses) = f.cell(ReportField::Defences);
  t.at(k, Col::StoredIron) = f.cell(ReportField::SurfaceIron);
  t.at(k, Col::StoredBora) = f.cell(ReportField::SurfaceBora);
  t.at(k, Col::StoredGerm) = f.cell(ReportField::SurfaceGerm);

  // A mining rate of -1 is the game's mark for remote mining.
  static constexpr std::pair<ReportField, Col> kRates[3] = {
      {ReportField::IronMR, Col::IronMR}, {ReportField::BoraMR, Col::BoraMR}, {ReportField::GermMR, Col::GermMR}};
  for (const auto& [field, col] : kRates)
    t.at(k, col) = f.wholly(field, -1) ? Cell::fromText("Remote") : f.cell(field);
  t.at(k, Col::IronMC) = f.cell(ReportField::IronMC);
  t.at(k, Col::BoraMC) = f.cell(ReportField::BoraMC);
  t.at(k, Col::GermMC) = f.cell(ReportField::GermMC);

  if (ctx.advanced) {
    t.at(k, Col::TerraValue) = Cell::fromDouble(f.number(ReportField::TerraValue));
    t.at(k, Col::RawField28) = Cell::fromDouble(f.number(ReportField::CapPercent));
    static constexpr std::pair<ReportField, Col> kEnv[6] = {
        {ReportField::Grav, Col::Grav},         {ReportField::Temp, Col::Temp},
        {ReportField::Rad, Col::Rad},           {ReportField::OrigGrav, Col::OrigGrav},
        {ReportField::OrigTemp, Col::OrigTemp}, {ReportField::OrigRad, Col::OrigRad}};
    for (const auto& [field, col] : kEnv) t.at(k, col) = f.cell(field);
    // -1 is an unlimited stargate.
    double range = f.number(ReportField::GateRange);
    if (range == -1) range = 10000;
    double mass = f.number(ReportField::GateMass);
    if (mass == -1) mass = 10000;
    t.at(k, Col::GateRange) = Cell::fromDouble(range);
    t.at(k, Col::GateMass) = Cell::fromDouble(mass);
    t.at(k, Col::ScanRange) = Cell::fromDouble(f.number(ReportField::Scan));
    t.at(k, Col::PenScanRange) = Cell::fromDouble(f.number(ReportField::PenScan));
  }
}

}  // namespace

ReportLines readReportLines(const std::string& path) { return reportLinesOf(path, readFileBytes(path)); }

ReportLines reportLinesOf(std::string path, std::string_view bytes) {
  std::vector<std::string_view> all = splitLines(bytes);
  ReportLines r;
  r.path = std::move(path);
  if (!all.empty()) {
    r.hasHeader = true;
    r.header = std::string(all[0]);
  }
  if (all.size() > 1) {
    r.lines.reserve(all.size() - 1);
    for (size_t i = 1; i < all.size(); ++i) r.lines.emplace_back(all[i]);
  }
  return r;
}

std::vector<std::string> cutReportLine(std::string_view line) {
  LineFields f;
  cutFields(line, f);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(f.count));
  for (int i = 0; i < f.count; ++i) out.emplace_back(f.text[i]);
  return out;
}

std::string_view reportPlanetName(std::string_view line) {
  // Field 1 is the text before the first tab, or the whole line when it has none (a short
  // line's padding starts with a tab, so it never changes field 1).
  size_t tab = line.find('\t');
  return trimBlanks(tab == std::string_view::npos ? line : line.substr(0, tab));
}

int32_t countReportLines(const ReportLines& report) {
  return static_cast<int32_t>(std::min<size_t>(report.lines.size(), INT32_MAX));
}

namespace {

// Field 2 (the owner) of a line as the merge reads it is the text after the first tab, up
// to the next; without a tab it is missing or a short line's padding, both short.
std::string_view ownerText(std::string_view line) {
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {};
  const std::string_view rest = line.substr(tab + 1);
  return rest.substr(0, rest.find('\t'));
}

// The merge writes each planet row on its own: a row's cells follow only from the lines that
// name it, in the order of the reports and of their lines. So bands of rows are merged apart
// on several threads, each going through every report's lines in order; a report line whose
// rows lie in several bands is cut once in each. Of the shared state, only a race's name is
// written (by a line that shows the player's resources): the bands note the last line that
// named it and the merge puts in the latest of them.
constexpr int kMergeBandRows = 64;
constexpr size_t kLinesPerThread = 1500;

}  // namespace

std::vector<ReportReading> readPlanetReports(Game& game, std::span<const ReportMerge> merges, int16_t ownPlayer) {
  const int rows = game.planetRows();
  const PlanetNameIndex index(game.planets, rows);
  struct Matched {
    size_t line;
    int first;  // the first row of the planet it names
  };
  std::vector<std::vector<Matched>> matched(merges.size());
  std::vector<ReportReading> readings(merges.size());
  size_t matchedLines = 0;

  // The lines that name a planet, report by report; what fails the load fails it here, in
  // the reports' and the lines' order.
  for (size_t i = 0; i < merges.size(); ++i) {
    const ReportMerge& m = merges[i];
    if (m.slot < 1 || m.slot > kMaxPlayers) throw std::out_of_range("report slot out of range");
    const ReportLines& report = *m.report;
    const size_t count = m.lines <= 0 ? 0 : std::min(static_cast<size_t>(m.lines), report.lines.size());
    ReportReading& reading = readings[i];
    reading.advanced = game.advanced();
    for (size_t li = 0; li < count; ++li) {
      const std::string_view line = report.lines[li];
      const std::string_view name = reportPlanetName(line);
      // The header is line 1.
      const int lineNo = static_cast<int>(std::min<size_t>(li + 2, INT32_MAX));
      // A name longer than any planet's names no planet either: binary junk often reads so.
      if (name.empty()) {
        // A blank line is harmless; a line of fields without a name is damage.
        if (!trimBlanks(line).empty()) reading.unmatched.add(lineNo);
        continue;
      }
      const int first = index.firstRow(name);
      if (first == 0) {
        reading.unmatched.add(lineNo);
        continue;
      }
      ++reading.planetLines;
      reading.used.push_back(li);
      checkNameLength(ownerText(line), "owner's race name", report.path, lineNo);
      matched[i].push_back({li, first});
    }
    matchedLines += matched[i].size();
  }

  const bool advanced = game.advanced();
  const int bands = std::max(1, (rows + kMergeBandRows - 1) / kMergeBandRows);
  const int threads = static_cast<int>(
      std::min<size_t>(static_cast<size_t>(base::threadsFor(bands)), matchedLines / kLinesPerThread + 1));
  const int bandRows = threads <= 1 ? std::max(rows, 1) : kMergeBandRows;
  const int bandCount = threads <= 1 ? 1 : bands;
  std::vector<std::vector<RaceNaming>> namings(static_cast<size_t>(bandCount),
                                               std::vector<RaceNaming>(merges.size()));
  base::forEachPiece(bandCount, threads, [&](int band) {
    const int top = band * bandRows + 1, bottom = std::min(rows, (band + 1) * bandRows);  // rows [top, bottom]
    auto inBand = [&](int k) { return k >= top && k <= bottom; };
    LineFields cut;
    for (size_t i = 0; i < merges.size(); ++i) {
      const ReportMerge& m = merges[i];
      const double yearShift =
          static_cast<double>(game.gameYear) - leadingNumber(game.fileSet[static_cast<size_t>(m.slot)].year);
      RaceNaming& naming = namings[static_cast<size_t>(band)][i];
      for (const Matched& line : matched[i]) {
        bool touches = false;
        index.forEachRowFrom(line.first, [&](int k) { touches = touches || inBand(k); });
        if (!touches) continue;
        cutFields(m.report->lines[line.line], cut);
        const ReportFields f(cut);
        const MergeContext ctx{game, m.slot, ownPlayer, advanced, line.line, naming};
        // The age as of the current game year, once per line however many planets share the name.
        const double age = yearShift + f.number(ReportField::ReportAge);
        // The production queue is known only from a player's own, current view of the planet; a
        // line without the field at all (a short line) counts as such a view too.
        const bool firstHand =
            f.missing(ReportField::ProductionQueue) || f.text(ReportField::ProductionQueue) != "Unknown";
        std::optional<int32_t> population;  // the population once a starbase default replaced it

        index.forEachRowFrom(line.first, [&](int k) {
          if (!inBand(k)) return;
          PlanetTable& t = game.planets;
          // The user's own planets keep the user's own view.
          if (ownPlayer >= 1 && t.num(k, Col::OwnerNo) == ownPlayer) return;
          const bool newer = t.num(k, Col::AgeYears) > age;
          if (newer || t.at(k, Col::SourcePlayer).isEmpty() || firstHand) applyLine(ctx, k, f, age, population);
        });
      }
    }
  });
  for (size_t i = 0; i < merges.size(); ++i) {
    const RaceNaming* last = nullptr;
    for (const auto& band : namings)
      if (band[i].named && (!last || last->before(band[i]))) last = &band[i];
    if (last) game.races.at(Attr::RaceName, merges[i].slot) = last->name;
  }
  return readings;
}

ReportReading readPlanetReport(Game& game, int slot, const ReportLines& report, int32_t n, int16_t ownPlayer) {
  const ReportMerge merge{slot, &report, n};
  return readPlanetReports(game, std::span<const ReportMerge>(&merge, 1), ownPlayer).front();
}

namespace {

// What the game writes in a field the merge reads as a number: a plain number (a count of
// people, mines, kilotons, light-years or years; -1 for remote mining and unlimited gates),
// a percentage, or an environment figure with its unit. Any of them may be empty (unknown).
enum class FieldForm { Number, Percentage, Gravity, Temperature, Radiation };

struct CheckedField {
  ReportField field;
  const char* name;  // as the game's header names it
  FieldForm form;
};

// The fields checked: those both kinds of report hold (up to Resources), then the fields
// only new-style reports give.
constexpr CheckedField kCheckedFields[] = {
    {ReportField::ReportAge, "Report Age", FieldForm::Number},
    {ReportField::Population, "Population", FieldForm::Number},
    {ReportField::HabValue, "Value", FieldForm::Percentage},
    {ReportField::Mines, "Mines", FieldForm::Number},
    {ReportField::Factories, "Factories", FieldForm::Number},
    {ReportField::Defences, "Def %", FieldForm::Percentage},
    {ReportField::SurfaceIron, "S Iron", FieldForm::Number},
    {ReportField::SurfaceBora, "S Bora", FieldForm::Number},
    {ReportField::SurfaceGerm, "S Germ", FieldForm::Number},
    {ReportField::IronMR, "Iron MR", FieldForm::Number},
    {ReportField::BoraMR, "Bora MR", FieldForm::Number},
    {ReportField::GermMR, "Germ MR", FieldForm::Number},
    {ReportField::IronMC, "Iron MC", FieldForm::Number},
    {ReportField::BoraMC, "Bora MC", FieldForm::Number},
    {ReportField::GermMC, "Germ MC", FieldForm::Number},
    {ReportField::Resources, "Resources", FieldForm::Number},
    {ReportField::Grav, "Grav", FieldForm::Gravity},
    {ReportField::Temp, "Temp", FieldForm::Temperature},
    {ReportField::Rad, "Rad", FieldForm::Radiation},
    {ReportField::OrigGrav, "Orig Grav", FieldForm::Gravity},
    {ReportField::OrigTemp, "Orig Temp", FieldForm::Temperature},
    {ReportField::OrigRad, "Orig Rad", FieldForm::Radiation},
    {ReportField::TerraValue, "Terra %", FieldForm::Percentage},
    {ReportField::CapPercent, "Cap %", FieldForm::Percentage},
    {ReportField::Scan, "Scan", FieldForm::Number},
    {ReportField::PenScan, "Pen Scan", FieldForm::Number},
    {ReportField::GateRange, "Gate Range", FieldForm::Number},
    {ReportField::GateMass, "Gate Mass", FieldForm::Number},
};
constexpr size_t kBasicCheckedFields = 16;
static_assert(kCheckedFields[kBasicCheckedFields - 1].field == ReportField::Resources);

const char* formName(FieldForm form) {
  switch (form) {
    case FieldForm::Number: return "a number";
    case FieldForm::Percentage: return "a percentage";
    case FieldForm::Gravity: return "a gravity";
    case FieldForm::Temperature: return "a temperature";
    case FieldForm::Radiation: return "a radiation level";
  }
  return "a number";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the decimal number that starts at t[i] as the game writes one (a sign, digits
// with at most one period, an exponent); npos when no number starts there.
size_t numberEnd(std::string_view t, size_t i) {
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false;
  while (i < t.size() && isDigit(t[i])) ++i, digits = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, digits = true;
  }
  if (!digits) return std::string_view::npos;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    size_t k = i + 1;
    if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
    const size_t first = k;
    while (k < t.size() && isDigit(t[k])) ++k;
    if (k > first) i = k;
  }
  return i;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view lowerB) {
  if (a.size() != lowerB.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerB[i]) return false;
  return true;
}

// True when the field's text is one the game writes in a field of that form: nothing, or a
// number with the form's unit behind it (letter case and blanks aside) or none. Temperatures
// are in degrees Celsius, the degree sign the code page's byte (or UTF-8's two, for a file a
// tool has converted). Every field of every report line passes through here: one scan.
bool writtenByTheGame(std::string_view t, FieldForm form) {
  size_t i = 0, n = t.size();
  while (i < n && t[i] == ' ') ++i;
  if (i == n) return true;  // unknown
  i = numberEnd(t, i);
  if (i == std::string_view::npos) return false;
  while (i < n && t[i] == ' ') ++i;
  while (n > i && t[n - 1] == ' ') --n;
  const std::string_view unit = t.substr(i, n - i);
  if (unit.empty()) return true;
  switch (form) {
    case FieldForm::Number: return false;
    case FieldForm::Percentage: return unit == "%";
    case FieldForm::Gravity: return equalNoCase(unit, "g");
    case FieldForm::Radiation: return equalNoCase(unit, "mr");
    case FieldForm::Temperature:
      // "\260" is the code page's degree sign, "\302\260" UTF-8's (octal: "c" ends the escape).
      return equalNoCase(unit, "c") || equalNoCase(unit, "\260c") || equalNoCase(unit, "\302\260c");
  }
  return false;
}

// A line the game's repair covers: it stops at a percentage, and eight fields "0" are put
// behind it.
bool repairedShortLine(std::string_view line) { return !line.empty() && line.back() == '%'; }

}  // namespace

std::vector<LoadWarning> reportWarnings(const ReportLines& report, const ReportReading& reading) {
  std::vector<LoadWarning> out;
  const bool header = report.hasHeader && reportPlanetName(report.header) == "Planet Name";
  if (!report.hasHeader)
    out.push_back({report.path, 0, "the file is empty: it is no planet report"});
  else if (!header)
    out.push_back(
        {report.path, 1, "the first line is not a planet report's header, which begins \"Planet Name\""});

  SkippedLines binary;
  if (report.hasHeader && holdsControlBytes(report.header)) binary.add(1);
  for (size_t i = 0; i < report.lines.size(); ++i)
    if (holdsControlBytes(report.lines[i])) binary.add(static_cast<int>(std::min<size_t>(i + 2, INT32_MAX)));
  binary.warn(out, report.path, "holds a NUL or another control character, which no text report holds");

  reading.unmatched.warn(out, report.path, "names no planet of the map and is ignored");

  // One cut of each line the merge used: its fields are checked, its tabs and fields kept.
  LineFields cut;
  SkippedLines junk;
  std::string firstJunk;
  const size_t checked = reading.advanced ? std::size(kCheckedFields) : kBasicCheckedFields;
  std::vector<uint8_t> tabs(reading.used.size()), fields(reading.used.size());
  for (size_t u = 0; u < reading.used.size(); ++u) {
    cutFields(report.lines[reading.used[u]], cut);
    tabs[u] = static_cast<uint8_t>(cut.tabs);
    fields[u] = static_cast<uint8_t>(cut.written);
    for (size_t k = 0; k < checked; ++k) {
      const CheckedField& f = kCheckedFields[k];
      const int index = static_cast<int>(f.field);
      if (index > cut.count) break;
      const std::string_view text = cut.text[static_cast<size_t>(index) - 1];
      if (writtenByTheGame(text, f.form)) continue;
      if (junk.count == 0)
        firstJunk = "field " + std::to_string(index) + " (" + f.name + ") holds \"" + shownText(text) +
                    "\", where the game writes " + formName(f.form);
      junk.add(static_cast<int>(std::min<size_t>(reading.used[u] + 2, INT32_MAX)));
      break;
    }
  }

  // Lines cut short, as the last line of a file cut in mid-line is: the game writes every
  // line of a report with the same tabs (a line that stops at its percentage aside), so a
  // line of the merge with fewer tabs than most lines of the file, the header among them,
  // lost the fields at its end. (Tabs beyond the 37th field, which nothing reads, are not
  // counted.)
  std::array<int64_t, kReportFields + 1> tabCounts{};
  int headerTabs = -1, headerFields = 0;
  if (header && !repairedShortLine(report.header)) {
    cutFields(report.header, cut);
    headerTabs = cut.tabs;
    headerFields = cut.written;
    ++tabCounts[static_cast<size_t>(headerTabs)];
  }
  for (size_t u = 0; u < reading.used.size(); ++u)
    if (!repairedShortLine(report.lines[reading.used[u]])) ++tabCounts[tabs[u]];
  int fullTabs = 0;
  for (int t = 0; t <= kReportFields; ++t)
    if (tabCounts[static_cast<size_t>(t)] > 0 &&
        tabCounts[static_cast<size_t>(t)] >= tabCounts[static_cast<size_t>(fullTabs)])
      fullTabs = t;  // of equally many, the longer lines
  // The fields of a whole line, for the message: the game leaves no tab behind a last field
  // that holds text in its old-style reports, so whole lines differ by that one field.
  int fullFields = headerTabs == fullTabs ? headerFields : 0;
  SkippedLines shortened;
  int firstShortFields = 0;
  for (size_t u = 0; u < reading.used.size(); ++u) {
    if (repairedShortLine(report.lines[reading.used[u]])) continue;
    if (tabs[u] == fullTabs) fullFields = std::max<int>(fullFields, fields[u]);
    if (tabs[u] >= fullTabs) continue;
    if (shortened.count == 0) firstShortFields = fields[u];
    shortened.add(static_cast<int>(std::min<size_t>(reading.used[u] + 2, INT32_MAX)));
  }
  shortened.warn(out, report.path,
                 "stops after field " + std::to_string(firstShortFields) + ", where the file's other lines hold " +
                     std::to_string(fullFields) + ": the line is cut short, its missing fields read as empty");
  junk.warn(out, report.path, firstJunk);

  if (reading.planetLines == 0)
    out.push_back({report.path, 0, "no line names a planet of the map: the report adds nothing"});
  return out;
}

}  // namespace corvane::model
