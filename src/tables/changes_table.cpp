/*
 * Turns planet changes into rows of cells and joins those into CSV text. Headings and cells are
 * matched by position alone, so a column must be added, moved or dropped in both at once.
 */
#include "tables/changes_table.h"

#include "model/numbers.h"

namespace corvane::tables {

namespace {

constexpr std::string_view kHeadings[kChangesColumns] = {"Planet", "X",     "Y",         "Change",
                                                         "Before", "After", "Owner in B"};

GridCell cell(std::string text) {
  // Parsed before the return below moves `text` away.
  std::optional<double> number = model::wholeNumber(text);
  return {std::move(text), number};
}

}  // namespace

// `column` is not checked: it must lie in 0 to kChangesColumns - 1.
std::string_view changesHeading(int column) { return kHeadings[static_cast<size_t>(column)]; }

std::vector<GridCell> changesCells(const analysis::PlanetChange& c) {
  return {cell(c.name),
          cell(std::to_string(c.x)),
          cell(std::to_string(c.y)),
          // Texts of the program's own, never a figure even where a year follows.
          {std::string(analysis::changeKindText(c.kind)), std::nullopt},
          cell(c.before),
          cell(c.after),
          {c.ownerInB, std::nullopt}};
}

std::string changesCsv(const std::vector<analysis::PlanetChange>& changes) {
  std::string out;
  for (int k = 0; k < kChangesColumns; ++k) {
    if (k > 0) out += ',';
    appendCsv(out, changesHeading(k), false);
  }
  out += "\r\n";
  for (const analysis::PlanetChange& c : changes) {
    const std::vector<GridCell> cells = changesCells(c);
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) out += ',';
      // The flag keeps a number bare; an owner "-15" carries none, so it is written '-15 and a
      // spreadsheet takes it as text.
      appendCsv(out, cells[k].text, cells[k].number.has_value());
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace corvane::tables
