/*
 * Checks the text shown while the pointer moves over the map, and the search that finds a planet
 * by name. Both work with table rows counted from 1, with 0 meaning no planet. A successful search
 * stores the planet's position as the view's selection, which is then turned into the canvas point
 * for a details click. That selection is in table coordinates, without the 1000 offset of the
 * displayed ones.
 */
#include "interaction/hover.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace corvane::interaction {
using model::Cell;
using model::Col;
namespace {

using corvane::testing::MapFixture;

// Full view of a 1000 ly universe: DrawScale 10, hit tolerance 110.
TEST(HoverReadout, DeepSpaceHasNoTooltipAndTheCoordinatesFollowTheCanvas) {
  MapFixture f(1, 2000);
  f.place(1, 50, 50);  // canvas (500, 500)
  const HoverReadout r = hoverReadout(f.game, f.view, 1234, 5678);
  EXPECT_EQ(r.planet, " Deep Space");
  EXPECT_EQ(r.tooltip, "");
  EXPECT_EQ(r.row, 0);
  // X = floor(123.4) + 0 + 1000, Y = (2000 - 0) - floor(567.8).
  EXPECT_EQ(r.coords, " X:1123 Y:1433");
}

// The window's origin enters both axes: floor(149 / 50) = 2 gives 2 + 300 + 1000 = 1302, and
// floor(151 / 50) = 3 gives 2000 - 400 - 3 = 1597.
TEST(HoverReadout, CoordinatesUseTheZoomedWindow) {
  MapFixture f(0, 2000);
  f.zoom(300, 400, 200);  // DrawScale 50
  EXPECT_EQ(hoverReadout(f.game, f.view, 149, 151).coords, " X:1302 Y:1597");
}

// An absent label differs from an empty one: it tells the caller to leave the shown text alone.
// The pointer is 20 units from the planet on both axes, well within the tolerance, so the zoom
// state alone decides.
TEST(HoverReadout, PlanetIsNamedOnlyWhileTheZoomIsIdle) {
  struct Case {
    map::ZoomState zoomState;
    bool named;
  };
  for (const Case c : {Case{map::ZoomState::Idle, true}, Case{map::ZoomState::Armed, false},
                       Case{map::ZoomState::Dragging, false}}) {
    SCOPED_TRACE(static_cast<int>(c.zoomState));
    MapFixture f(1, 2000);
    f.set(1, Col::PlanetName, Cell::fromText("Alpha"));
    f.place(1, 50, 50);
    f.view.zoomState = c.zoomState;
    const HoverReadout r = hoverReadout(f.game, f.view, 520, 480);
    EXPECT_EQ(r.coords, " X:1052 Y:1952");  // the coordinates always update
    if (c.named) {
      EXPECT_EQ(r.planet, " Alpha");
      EXPECT_EQ(r.tooltip, "Click for more details on Alpha");
      EXPECT_EQ(r.row, 1);
    } else {
      EXPECT_FALSE(r.planet.has_value());
      EXPECT_FALSE(r.tooltip.has_value());
      EXPECT_EQ(r.row, 0);
    }
  }
}

// Planet 2 is at canvas (600, 500), 100 units away and inside the tolerance of 110. Row order
// beats distance.
TEST(HoverReadout, TwoPlanetsInTheSquareTheHigherRowIsNamed) {
  MapFixture f(3, 2000);
  f.place(1, 50, 50);
  f.place(2, 60, 50);
  f.place(3, 300, 300);                                           // out of reach
  const HoverReadout r = hoverReadout(f.game, f.view, 500, 500);  // nearer row 1
  EXPECT_EQ(r.planet, " P2");
  EXPECT_EQ(r.tooltip, "Click for more details on P2");
  EXPECT_EQ(r.row, 2);
}

// The view is changed by the call: a scale of 0 is replaced by 1 before the division, and the new
// value stays in the view.
TEST(HoverReadout, BeforeAnyLoadTheScaleBecomesOne) {
  model::Game game;
  map::ViewState view;
  view.drawScale = 0;
  const HoverReadout r = hoverReadout(game, view, 12.7, 30.2);
  EXPECT_DOUBLE_EQ(view.drawScale, 1);
  EXPECT_EQ(r.coords, " X:1012 Y:-30");
  EXPECT_EQ(r.planet, " Deep Space");
}

// Rows: 1 "Alpha" owned by "Humanoids", 2 "beta", 3 "Alpha" again, 4 "Gamma" with "" as owner.
struct SearchFixture {
  // Places row r at (100r, 100r + 5), so Gamma in row 4 is at (400, 405).
  SearchFixture() {
    const char* names[] = {"Alpha", "beta", "Alpha", "Gamma"};
    for (int r = 1; r <= 4; ++r) {
      f.set(r, Col::PlanetName, Cell::fromText(names[r - 1]));
      f.place(r, 100 * r, 100 * r + 5);
    }
    f.set(1, Col::Owner, Cell::fromText("Humanoids"));
    f.set(4, Col::Owner, Cell::fromText(""));
  }
  MapFixture f{4, 2000};
};

TEST(PlanetSearch, ListHasOneItemPerRowInRowOrderWithTheOwner) {
  SearchFixture s;
  EXPECT_EQ(planetListItems(s.f.game), (std::vector<std::string>{"Alpha (Humanoids)", "beta", "Alpha", "Gamma"}));
  // The table still holds four filled rows; the count alone limits the list.
  s.f.game.planetCount = 2;  // a smaller game loaded later: no item past its rows
  EXPECT_EQ(planetListItems(s.f.game).size(), 2u);
}

// The chosen index counts from 0 and -1 means nothing was chosen, so index 2 is row 3. Index 4
// would be row 5, past the table, and gives 0 although a planet called Gamma exists.
TEST(PlanetSearch, TypedNameIgnoresCaseAndTakesTheFirstOfDuplicates) {
  SearchFixture s;
  struct Case {
    const char* typed;
    int chosenIndex;
    int row;
  };
  const Case cases[] = {
      {"alpha", -1, 1},  // the first of the two Alphas
      {"BETA", -1, 2},
      {"Alpha", 2, 3},               // choosing the second Alpha from the list finds it
      {"Alpha (Humanoids)", -1, 0},  // the owner suffix is not part of the name
      {"Alph", -1, 0},               // whole name only
      {"Alpha ", -1, 0},
      {"", -1, 0},
      {"Gamma", 4, 0},  // an item past the rows
  };
  for (const Case& c : cases) EXPECT_EQ(findPlanetRow(s.f.game, c.typed, c.chosenIndex), c.row) << c.typed;
}

// No value means success; otherwise the result is the message to show. A failed search also drops
// the earlier selection, so no old planet stays marked.
TEST(PlanetSearch, GotoSelectsThePlanetOrClearsTheSelectionWithAMessage) {
  SearchFixture s;
  s.f.view.selectedX = 7;
  s.f.view.selectedY = 8;
  EXPECT_EQ(gotoPlanet(s.f.game, s.f.view, "gamma", -1), std::nullopt);
  EXPECT_EQ(s.f.view.selectedX, 400);
  EXPECT_EQ(s.f.view.selectedY, 405);

  EXPECT_EQ(gotoPlanet(s.f.game, s.f.view, "Delta", -1), "Planet Delta not found!");
  EXPECT_EQ(s.f.view.selectedX, 0);
  EXPECT_EQ(s.f.view.selectedY, 0);
}

// The selection is converted with the current window: (300 - 100) * 25 = 5000 and (305 - 200) * 25
// = 2625. A point left of the window is still returned, with a negative x.
TEST(PlanetSearch, DetailsClickOnlyWithTheOptionAndASelection) {
  SearchFixture s;
  s.f.zoom(100, 200, 400);                                     // DrawScale 25
  EXPECT_EQ(foundDetailsClick(s.f.view, true), std::nullopt);  // nothing selected
  s.f.view.selectedX = 300;
  s.f.view.selectedY = 305;
  EXPECT_EQ(foundDetailsClick(s.f.view, false), std::nullopt);
  EXPECT_EQ(foundDetailsClick(s.f.view, true), (CanvasPoint{5000, 2625}));
  s.f.view.selectedX = 0;  // only both 0 means no selection
  EXPECT_EQ(foundDetailsClick(s.f.view, true), (CanvasPoint{-2500, 2625}));
}

}  // namespace
}  // namespace corvane::interaction
