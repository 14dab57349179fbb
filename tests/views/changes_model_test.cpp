#include "views/changes_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::views {
namespace {

using analysis::ChangeKind;
using analysis::PlanetChange;

PlanetChange change(int planetNo, std::string name, ChangeKind kind, std::string before, std::string after) {
  PlanetChange c;
  c.planetNo = planetNo;
  c.row = planetNo;
  c.x = 1000 + 10 * planetNo;
  c.y = 2000 - planetNo;
  c.name = std::move(name);
  c.kind = kind;
  c.before = std::move(before);
  c.after = std::move(after);
  return c;
}

std::vector<int> planetOrder(const ChangesModel& model) {
  std::vector<int> order;
  for (const PlanetChange& c : model.changes()) order.push_back(c.planetNo);
  return order;
}

// Populations sort as numbers (900 before 12500), names as text whatever their case, the
// kinds in their fixed order rather than by their texts, a population against no figure as
// text, and equal keys keep their order either way.
TEST(ChangesModelTest, SortsEachColumnAsItsValues) {
  const std::vector<PlanetChange> rows = {
      change(1, "beta", ChangeKind::PopulationFell, "12500", "900"),
      change(2, "Alpha", ChangeKind::Captured, "Hobbits", "Orcs"),
      change(3, "gamma", ChangeKind::PopulationFell, "900", "100"),
      change(4, "Delta", ChangeKind::FirstSeen, "", "Orcs"),
  };
  struct Case {
    int column;
    bool ascending;
    std::vector<int> order;
  };
  const Case cases[] = {
      {0, true, {2, 1, 4, 3}},  // Alpha beta Delta gamma
      {0, false, {3, 4, 1, 2}},
      {1, false, {4, 3, 2, 1}},  // X
      {2, true, {4, 3, 2, 1}},   // Y
      // Colonised < Captured < .. < Population fell < .. < First seen: not alphabetical.
      {3, true, {2, 1, 3, 4}},
      {3, false, {4, 1, 3, 2}},
      // The two populations as numbers; "" and "Hobbits" as text, before the digits.
      {4, true, {4, 3, 1, 2}},
      {4, false, {2, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << (c.ascending ? " ascending" : " descending"));
    ChangesModel model;
    model.setChanges(rows);
    model.sortByColumn(c.column, c.ascending);
    EXPECT_EQ(planetOrder(model), c.order);
    // The texts shown go with their rows.
    EXPECT_EQ(model.text(0, 0).toStdString(), model.changes()[0].name);
  }
}

}  // namespace
}  // namespace corvane::views
