#include "map/layer_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "map/redraw.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using map::LayerEntry;
using testing::MapFixture;
using testing::TempDir;

std::string text(const char* s) { return s ? s : "(none)"; }

// What the readers of the table rely on: each switch's row found by its id, a layer's
// switches together, a name and a control for each, and pairs that exclude each other both
// ways.
TEST(LayerTable, EverySwitchHasOneRowAndEachLayerItsSwitchesTogether) {
  for (int i = 0; i < map::kSwitchCount; ++i) EXPECT_EQ(map::layerEntry(map::Switch(i)).id, i);

  std::set<std::string> cliNames, layersSeen, menuNames, buttonNames;
  const char* previousLayer = nullptr;
  const LayerEntry* previous = nullptr;
  for (const LayerEntry& e : map::layerTable()) {
    SCOPED_TRACE(text(e.menu.name));
    EXPECT_EQ(e.layer != nullptr, e.draw != nullptr);
    EXPECT_EQ(e.layer != nullptr, e.cliName != nullptr);
    if (e.cliName) {
      EXPECT_TRUE(cliNames.insert(e.cliName).second) << "twice: " << e.cliName;
    }
    if (e.layer) {
      const bool continues = previousLayer && std::string(previousLayer) == e.layer;
      if (continues) {
        EXPECT_EQ(e.draw, previous->draw);
        EXPECT_EQ(e.whenOff, previous->whenOff);
      } else {
        EXPECT_TRUE(layersSeen.insert(e.layer).second) << e.layer << " is split by another layer";
      }
    }
    previousLayer = e.layer;
    previous = &e;

    const bool onToolbar = e.id < map::kToolbarButtons;
    EXPECT_EQ(e.button.name != nullptr, onToolbar);
    if (onToolbar) {
      EXPECT_TRUE(buttonNames.insert(e.button.name).second);
      EXPECT_TRUE(e.button.tooltip || e.button.caption);
    }
    EXPECT_EQ(e.menu.group == map::MenuGroup::OtherViews, !onToolbar);
    ASSERT_TRUE(e.menu.name && e.menu.caption);
    EXPECT_TRUE(menuNames.insert(e.menu.name).second);
    if (e.excludes != map::kSwitchCount) {
      EXPECT_EQ(map::layerEntry(e.excludes).excludes, e.id);
    }
  }
  EXPECT_EQ(buttonNames.size(), static_cast<size_t>(map::kToolbarButtons));
}

TEST(LayerTable, NamesOnTheCommandLineFindTheirRows) {
  for (const LayerEntry& e : map::layerTable()) {
    if (!e.cliName) continue;
    const LayerEntry* found = map::layerNamed(e.cliName);
    ASSERT_TRUE(found) << e.cliName;
    EXPECT_EQ(found->id, e.id);
  }
  for (const char* unknown : {"", "Planets", "planets ", "stargates", "OvButt(2)"})
    EXPECT_EQ(map::layerNamed(unknown), nullptr) << unknown;
}

// The redraw draws what the table says, in its order: each switch alone its own layer and
// nothing else, every switch on each layer once.
TEST(LayerTable, TheRedrawDrawsEachLayerOnceInTheTablesOrder) {
  auto drawn = [](const std::vector<map::Switch>& on) {
    MapFixture f(1);
    f.place(1, 300, 300);
    for (map::Switch id : on) f.switches.on[id] = true;
    f.prompter.answerInput("100");  // the orbital radius asks its distance
    std::vector<base::StepTime> times;
    map::redrawUniverse(f.ctx(), &times);
    std::vector<std::string> steps;
    for (const base::StepTime& t : times) steps.push_back(t.step);
    return steps;
  };

  std::vector<map::Switch> all;
  std::vector<std::string> layers;
  for (const LayerEntry& e : map::layerTable()) {
    if (!e.layer) continue;
    SCOPED_TRACE(e.cliName);
    EXPECT_EQ(drawn({e.id}), std::vector<std::string>{e.layer});
    all.push_back(e.id);
    if (layers.empty() || layers.back() != e.layer) layers.push_back(e.layer);
  }
  EXPECT_EQ(drawn(all), layers);
}

// A headless render sets the fonts up only for the layers the table marks as writing text: a
// layer that writes text unmarked would draw with fonts not ready, one marked needlessly would
// wait for them.
TEST(LayerTable, TheLayersMarkedAsWritingTextAreThoseThatDo) {
  TempDir dir;
  for (const LayerEntry& e : map::layerTable()) {
    if (!e.layer) continue;
    SCOPED_TRACE(e.cliName);
    MapFixture f(1);
    f.place(1, 1500, 1500);
    // The user's planet, with two armed foreign fleets in orbit: the fleets overlay counts
    // them, the threats overlay tells when they arrive.
    f.game.myRace = 1;
    f.set(1, model::Col::OwnerNo, model::Cell::fromInt16(1));
    for (int n : {1, 2}) {
      model::Fleet raider;
      raider.ownerNo = 2;
      raider.number = n;
      raider.x = 2500;  // stored (1500, 1500) in the game's coordinates
      raider.y = 500;
      raider.warship = 1;
      raider.eta = 0;
      f.game.fleets.push_back(raider);
    }
    f.game.annotationPath = dir.write("game.CVL", "T,1000,2000,Home,12,3\r\n");
    f.ctx().annotationList = &f.game.annotationList;
    f.switches.on[e.id] = true;
    f.prompter.answerInput("100");
    map::redrawUniverse(f.ctx());
    bool wroteText = false;
    for (const auto& op : f.canvas.ops()) wroteText = wroteText || op.kind == toolkit::DrawOp::Kind::Text;
    EXPECT_EQ(wroteText, e.writesText);
  }
}

}  // namespace
}  // namespace corvane
