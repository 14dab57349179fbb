/*
 * Drives the annotation tool with canvas clicks and checks the shape returned for drawing now, the
 * rubber band shown between clicks and the text record appended to the game's annotation list.
 * Shapes keep canvas units, while records hold map coordinates floored to light years, so the two
 * can differ slightly for one drawing. Later tests join tool, map layer and file through that
 * shared list. A redraw with the overlay on reloads the list from the file, so a test that wants
 * its drawings back on the canvas saves them first.
 */
#include "interaction/annotation_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "map/layers.h"
#include "map/redraw.h"
#include "model/annotation_file.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using interaction::AnnotationTool;
using interaction::Tool;
using map::AnnotationShape;
using testing::MapFixture;
using testing::TempDir;
using toolkit::DrawOp;
using Asked = toolkit::ScriptedPrompter::Asked;

// X is floor(cx / DrawScale) plus the window's x0 plus 1000; Y counts down from MaxCoord less y0.
// Zoomed to width 500, canvas (2000, 1000) gives 100 + 400 + 1000 = 1500 and 2000 - 200 - 50 =
// 1750, the same place as (5000, 2500) in the full view.
TEST(CanvasToMap, FloorsInTheFullAndAZoomedView) {
  struct Case {
    int zoomWidth;  // 0: full view of MaxCoord 2000, DrawScale 10; else x0 400, y0 200
    double cx, cy;
    int x, y;
  };
  const Case cases[] = {
      {0, 5000, 2500, 1500, 1750},       {0, 0, 0, 1000, 2000},
      {0, 9.99, 9.99, 1000, 2000},  // floor, not round
      {0, 10, 10, 1001, 1999},           {0, 10000, 10000, 2000, 1000},
      {500, 2000, 1000, 1500, 1750},  // DrawScale 20
      {500, 2019.9, 1019.9, 1500, 1750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zoomWidth << " " << c.cx << "," << c.cy);
    MapFixture f(0, 2000);
    if (c.zoomWidth) f.zoom(400, 200, c.zoomWidth);
    EXPECT_EQ(interaction::mapXFromCanvas(c.cx, f.view), c.x);
    EXPECT_EQ(interaction::mapYFromCanvas(c.cy, f.view, 2000), c.y);
    // And back to the corner of the light-year square the point lies in.
    EXPECT_DOUBLE_EQ(map::canvasXFromMap(c.x, f.view), std::floor(c.cx / f.view.drawScale) * f.view.drawScale);
  }
}

// The default scale of 1 makes the conversion a plain floor: 123 + 1000 for X and, with a MaxCoord
// of 0, 0 - 123 for Y.
TEST(CanvasToMap, AnUnloadedMapDoesNotDivideByZero) {
  map::ViewState view;  // DrawScale 1 before any game
  EXPECT_EQ(interaction::mapXFromCanvas(123.5, view), 1123);
  EXPECT_EQ(interaction::mapYFromCanvas(123.5, view, 0), -123);
}

// GoogleTest builds a new fixture for each test, so the tool starts with no pending band and the
// list starts empty. Clicks are given in canvas units and share one view, game and prompter.
struct AnnotationToolTest : ::testing::Test {
  AnnotationShape click(double x, double y) { return tool.click(x, y, f.view, f.game, f.prompter); }
  MapFixture f{0, 2000};
  AnnotationTool tool;
};

// The first click only fixes the start and shows the band; nothing is recorded until the second.
// That click at (6005, 3509) stays exact in the shape but is floored in the record: 600 + 1000 =
// 1600 and 2000 - 350 = 1650.
TEST_F(AnnotationToolTest, LineTakesTwoClicksAndRecordsMapCoordinates) {
  tool.selectTool(Tool::Line);
  tool.selectColour(5);
  EXPECT_EQ(click(5000, 2500).kind, AnnotationShape::Kind::None);
  EXPECT_TRUE(tool.rubberBand().visible);
  EXPECT_EQ(tool.rubberBand().colour, (toolkit::Colour{255, 255, 0}));
  EXPECT_EQ(f.game.annotationList, "");
  // While the band is visible its free end follows the pointer in unconverted canvas units.
  tool.move(7000, 100);
  EXPECT_DOUBLE_EQ(tool.rubberBand().x2, 7000);
  EXPECT_DOUBLE_EQ(tool.rubberBand().y2, 100);

  AnnotationShape s = click(6005, 3509);
  EXPECT_EQ(s.kind, AnnotationShape::Kind::Line);
  EXPECT_DOUBLE_EQ(s.x1, 5000);
  EXPECT_DOUBLE_EQ(s.y1, 2500);
  EXPECT_DOUBLE_EQ(s.x2, 6005);
  EXPECT_DOUBLE_EQ(s.y2, 3509);
  EXPECT_EQ(s.colour, 5);
  EXPECT_FALSE(tool.rubberBand().visible);
  EXPECT_EQ(f.game.annotationList, "L,1500,1750,1600,1650,5\r\n");
  tool.move(1, 1);  // a hidden band does not follow the pointer
  EXPECT_DOUBLE_EQ(tool.rubberBand().x2, 6005);
}

// The distance between the clicks is rounded to a whole canvas unit, halves to even, and that
// rounded value is then divided by DrawScale and floored. The order shows at 259.6: it becomes 260
// and is stored as 26, where flooring 25.96 directly would give 25.
TEST_F(AnnotationToolTest, CircleRadiusRoundsOnTheCanvasAndFloorsInLightYears) {
  struct Case {
    double dx, dy;
    double canvasRadius;
    int storedRadius;
  };
  const Case cases[] = {
      {257, 0, 257, 25}, {0, -249, 249, 24}, {30, 40, 50, 5}, {2.5, 0, 2, 0}, {3.5, 0, 4, 0}, {-259.6, 0, 260, 26},
  };
  tool.selectTool(Tool::Circle);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    // The tool lives through the whole loop, but the second click of a case ends its band, so
    // clearing the list is enough to leave just the next circle's record.
    f.game.annotationList.clear();
    click(5000, 2500);
    AnnotationShape s = click(5000 + c.dx, 2500 + c.dy);
    EXPECT_EQ(s.kind, AnnotationShape::Kind::Circle);
    EXPECT_DOUBLE_EQ(s.x1, 5000);
    EXPECT_DOUBLE_EQ(s.y1, 2500);
    EXPECT_DOUBLE_EQ(s.radius, c.canvasRadius);
    EXPECT_EQ(f.game.annotationList, "C,1500,1750," + std::to_string(c.storedRadius) + ",1\r\n");
  }
}

// The pending start belongs to the tool object and not to the selected mode. The click under Stop
// neither records nor moves it, so the circle is still centred on (5000, 2500), with radius 257
// stored as 25.
TEST_F(AnnotationToolTest, SwitchingToolsKeepsTheBandAndTheSecondToolFinishesIt) {
  tool.selectTool(Tool::Line);
  click(5000, 2500);
  tool.selectTool(Tool::Stop);
  EXPECT_TRUE(tool.rubberBand().visible);
  EXPECT_EQ(click(100, 100).kind, AnnotationShape::Kind::None);  // "X" draws nothing
  tool.selectTool(Tool::Circle);
  EXPECT_EQ(click(5257, 2500).kind, AnnotationShape::Kind::Circle);
  EXPECT_EQ(f.game.annotationList, "C,1500,1750,25,1\r\n");
  EXPECT_TRUE(f.prompter.asked().empty());
}

// The colour is taken when the shape is finished, not at the first click. An index without a
// button leaves the current colour as it was, so the record ends in 3.
TEST_F(AnnotationToolTest, ColourButtonsRecolourThePendingBand) {
  tool.selectTool(Tool::Line);
  click(5000, 2500);
  tool.selectColour(3);
  EXPECT_EQ(tool.rubberBand().colour, (toolkit::Colour{0, 255, 0}));
  tool.selectColour(8);  // no such button
  EXPECT_EQ(tool.colourIndex(), 3);
  EXPECT_EQ(click(5000, 2600).colour, 3);
  EXPECT_EQ(f.game.annotationList, "L,1500,1750,1500,1740,3\r\n");
}

// A size is read from the leading number, so "24pt" is 24 while "abc" and an empty answer are
// refused. The minimum is tested before any rounding, which is why 7.9 fails. A text holding a
// comma is quoted in the record, since commas separate its fields.
TEST_F(AnnotationToolTest, TextNeedsATextAndASizeOfAtLeastEight) {
  struct Case {
    std::string text, size;
    std::string record;  // "" when refused
    double fontSize;     // drawn now
    // Differs from fontSize when the typed size has a fraction: 8.5 is drawn and recorded as 8.5
    // but parses back as 8, and 9.5 as 10.
    int readBack;        // the size the file gives back: a whole number, halves to even
  };
  const Case cases[] = {
      {"Home", "8", "T,1500,1750,Home,8,2\r\n", 8, 8},
      {"Home", "7", "", 0, 0},
      {"Home", "7.9", "", 0, 0},
      {"Home", "abc", "", 0, 0},
      {"Home", "", "", 0, 0},  // size box cancelled
      {"", "12", "", 0, 0},    // text box cancelled
      {"Home", "8.4", "T,1500,1750,Home,8.4,2\r\n", 8.4, 8},
      {"Home", "8.5", "T,1500,1750,Home,8.5,2\r\n", 8.5, 8},
      {"Home", "9.50", "T,1500,1750,Home,9.5,2\r\n", 9.5, 10},
      {"Home", "24pt", "T,1500,1750,Home,24,2\r\n", 24, 24},
      {"Home", "99999", "T,1500,1750,Home,32767,2\r\n", 32767, 32767},  // kept to what reads back
      {"Home, sweet", "10", "T,1500,1750,\"Home, sweet\",10,2\r\n", 10, 10},
  };
  tool.selectTool(Tool::Text);
  tool.selectColour(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "'" << c.text << "' '" << c.size << "'");
    f.game.annotationList.clear();
    // Requests from the previous case must be dropped, or the count of two below would grow with
    // every pass.
    f.prompter.forget();
    // Answers are queued before the click because the tool asks for both during it. The size
    // answer is needed even when the text is empty, as the second box still appears.
    f.prompter.answerInput(c.text);
    f.prompter.answerInput(c.size);
    AnnotationShape s = click(5000, 2500);

    const auto& asked = f.prompter.asked();
    ASSERT_EQ(asked.size(), 2u);  // both boxes, always
    EXPECT_EQ(asked[0].kind, Asked::Kind::Input);
    EXPECT_EQ(asked[0].text, "Enter text to add here");
    EXPECT_EQ(asked[0].title, "Enter Text");
    EXPECT_EQ(asked[0].defaultAnswer, "");
    EXPECT_EQ(asked[1].text, "Enter size of font (minimum 8)");
    EXPECT_EQ(asked[1].title, "Enter size");
    EXPECT_EQ(asked[1].defaultAnswer, "8");

    EXPECT_EQ(f.game.annotationList, c.record);
    if (c.record.empty()) {
      EXPECT_EQ(s.kind, AnnotationShape::Kind::None);
      // A refused text leaves no record to parse, so the checks on the shape's fields and on the
      // read-back do not apply.
      continue;
    }
    EXPECT_EQ(s.kind, AnnotationShape::Kind::Text);
    EXPECT_EQ(s.text, c.text);
    EXPECT_DOUBLE_EQ(s.fontSize, c.fontSize);
    EXPECT_DOUBLE_EQ(s.x1, 5000);
    EXPECT_DOUBLE_EQ(s.y1, 2500);
    // What is recorded reads back as typed.
    auto back = model::parseAnnotations(f.game.annotationList);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, c.text);
    EXPECT_EQ(back[0].size, c.readBack);
  }
}

// Text needs a single click, unlike line and circle, and takes the colour last chosen, here the
// circle's 7. The order of the records is the order in which the shapes were finished.
TEST_F(AnnotationToolTest, RecordsAreAppendedEachEndingCrLf) {
  tool.selectTool(Tool::Line);
  click(0, 0);
  click(10000, 10000);
  tool.selectTool(Tool::Circle);
  tool.selectColour(7);
  click(5000, 2500);
  click(5257, 2500);
  tool.selectTool(Tool::Text);
  f.prompter.answerInput("Here");
  f.prompter.answerInput("8");
  click(0, 0);
  EXPECT_EQ(f.game.annotationList, "L,1000,2000,2000,1000,1\r\nC,1500,1750,25,7\r\nT,1000,2000,Here,8,7\r\n");
}

// The layer, the tools and the save working together through a real file.
struct ToolsAndLayer : AnnotationToolTest {
  // The map context gets a pointer to the game's own list, so the layer and the tool work on one
  // string. The path names a file that does not exist until a test saves or writes it.
  ToolsAndLayer() {
    f.game.annotationPath = dir.file("game.CVL");
    f.ctx().annotationList = &f.game.annotationList;
  }
  // Members are initialised before the constructor body runs, so the folder is ready when the body
  // asks it for a path.
  TempDir dir;
};

// Records do not depend on the zoom they were drawn in. At DrawScale 20 the canvas point (4000,
// 3000) becomes map (1600, 1650), which the full view at DrawScale 10 puts at (6000, 3500).
TEST_F(ToolsAndLayer, ALineDrawnZoomedIsRedrawnInPlaceAtFullView) {
  f.zoom(400, 200, 500);  // DrawScale 20
  tool.selectTool(Tool::Line);
  click(2000, 1000);
  click(4000, 3000);
  EXPECT_EQ(f.game.annotationList, "L,1500,1750,1600,1650,1\r\n");
  // The redraw below takes its items from the file, so without this save the line would be gone
  // before it could be drawn.
  ASSERT_TRUE(interaction::saveAnnotations(f.game, f.prompter));

  f.switches.on[map::kZoom] = false;
  f.switches.on[map::kAnnotations] = true;
  map::redrawUniverse(f.ctx());
  auto lines = f.canvas.ops(DrawOp::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].x1, 5000);
  EXPECT_FLOAT_EQ(lines[0].y1, 2500);
  EXPECT_FLOAT_EQ(lines[0].x2, 6000);
  EXPECT_FLOAT_EQ(lines[0].y2, 3500);
}

// The stored radius has lost its fraction of a light year: 257 canvas units are kept as 25, and 25
// times DrawScale 10 is drawn as 250.
TEST_F(ToolsAndLayer, ACircleComesBackOneLightYearSmaller) {
  tool.selectTool(Tool::Circle);
  click(5000, 2500);
  EXPECT_DOUBLE_EQ(click(5257, 2500).radius, 257);
  interaction::saveAnnotations(f.game, f.prompter);
  map::drawAnnotations(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_FLOAT_EQ(circles[0].r, 250);
}

// Turning the overlay on replaces the list with what the file holds. The line was saved and
// survives; the circle was added afterwards, so it leaves both the list and the canvas.
TEST_F(ToolsAndLayer, RedrawWithTheOverlayOnLosesUnsavedItems) {
  tool.selectTool(Tool::Line);
  click(0, 0);
  click(5000, 2500);
  interaction::saveAnnotations(f.game, f.prompter);
  tool.selectTool(Tool::Circle);
  click(5000, 2500);
  click(5257, 2500);
  ASSERT_EQ(f.game.annotationList, "L,1000,2000,1500,1750,1\r\nC,1500,1750,25,1\r\n");

  f.switches.on[map::kAnnotations] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(f.game.annotationList, "L,1000,2000,1500,1750,1\r\n");
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Line).size(), 1u);
  EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Circle).empty());
}

// The layer knows nothing of the tool and resets the colour through a callback in the context. An
// empty file is enough to trigger it, and the rubber band's colour changes along with the index.
TEST_F(ToolsAndLayer, DrawingTheOverlayResetsTheToolColour) {
  dir.write("game.CVL", "");
  f.ctx().resetDrawingColour = [this] { tool.selectColour(1); };
  tool.selectColour(6);
  f.switches.on[map::kAnnotations] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(tool.colourIndex(), 1);
  EXPECT_EQ(tool.rubberBand().colour, (toolkit::Colour{255, 255, 255}));
}

TEST_F(ToolsAndLayer, SaveWritesTheListAndSaysWhere) {
  f.game.annotationList = "C,1500,1750,25,1\r\n";
  ASSERT_TRUE(interaction::saveAnnotations(f.game, f.prompter));
  EXPECT_EQ(testing::readAll(f.game.annotationPath), "C,1500,1750,25,1\r\n");
  ASSERT_EQ(f.prompter.asked().size(), 1u);
  EXPECT_EQ(f.prompter.asked()[0].kind, Asked::Kind::Message);
  EXPECT_EQ(f.prompter.asked()[0].text, "Saved to " + f.game.annotationPath);
}

// Clearing empties the list in memory and switches the overlay off. The file keeps its records
// until a save, which overwrites them with the empty list instead of skipping the write.
TEST_F(ToolsAndLayer, ClearThenSaveWritesAnEmptyFile) {
  dir.write("game.CVL", "C,1500,1750,25,1\r\n");
  f.game.annotationList = "C,1500,1750,25,1\r\n";
  f.switches.on[map::kAnnotations] = true;
  interaction::clearAnnotations(f.game, f.switches);
  EXPECT_EQ(f.game.annotationList, "");
  EXPECT_FALSE(f.switches.on[map::kAnnotations]);
  EXPECT_EQ(testing::readAll(f.game.annotationPath), "C,1500,1750,25,1\r\n");  // file untouched
  interaction::saveAnnotations(f.game, f.prompter);
  EXPECT_EQ(testing::readAll(f.game.annotationPath), "");
}

// The parent folder is missing, so the file cannot be opened for writing. The user still gets
// exactly one message; rfind with position 0 tests that it starts with the given words.
TEST_F(ToolsAndLayer, AFailedSaveIsReportedNotClaimed) {
  f.game.annotationPath = dir.file("no such folder/game.CVL");
  f.game.annotationList = "C,1500,1750,25,1\r\n";
  EXPECT_FALSE(interaction::saveAnnotations(f.game, f.prompter));
  ASSERT_EQ(f.prompter.asked().size(), 1u);
  EXPECT_EQ(f.prompter.asked()[0].text.rfind("The drawings were not saved. ", 0), 0u);
  EXPECT_NE(f.prompter.asked()[0].text.find(f.game.annotationPath), std::string::npos);
}

// Drawings count as unsaved exactly when the list holds what the file does not.
TEST_F(ToolsAndLayer, UnsavedWhenTheListDiffersFromTheFile) {
  // A missing file counts as an empty list. Otherwise the list is saved if it equals the file's
  // text or the records a load would make of that text, so a size of 8.5 in the file matches both
  // 8.5 and 8 in the list.
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nothing: no file
    std::string list;
    bool unsaved;
  };
  const std::string line = "L,1000,2000,1500,1750,1\r\n";
  const std::string circle = "C,1500,1750,25,1\r\n";
  const std::vector<Case> cases = {
      {"nothing drawn, no file", std::nullopt, "", false},
      {"drawn, no file", std::nullopt, line, true},
      {"as saved", line + circle, line + circle, false},
      {"one more drawn", line, line + circle, true},
      {"cleared", line, "", true},
      {"typed into the list", line, line + "my note\r\n", true},
      // The load reads the file into records of the standard form.
      {"as loaded", "\r\nL, 1000,2000,1500,1750,1\r\njunk\r\n", line, false},
      {"a size as typed, as saved", "T,1000,2000,Hi,8.5,1\r\n", "T,1000,2000,Hi,8.5,1\r\n", false},
      {"a size as typed, as read back", "T,1000,2000,Hi,8.5,1\r\n", "T,1000,2000,Hi,8,1\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file left by the previous case, so that a case without one really has none.
    // Removing a file that is not there is no error.
    std::filesystem::remove(f.game.annotationPath);
    if (c.file) dir.write("game.CVL", *c.file);
    f.game.annotationList = c.list;
    EXPECT_EQ(interaction::annotationsUnsaved(f.game), c.unsaved);
  }
}

// Passing false silences the success message but not the failure message, so a caller that saves
// as part of another question still learns of a lost write.
TEST_F(ToolsAndLayer, ASaveThatAnswersAQuestionSaysNothingWhenItWorks) {
  f.game.annotationList = "C,1500,1750,25,1\r\n";
  ASSERT_TRUE(interaction::saveAnnotations(f.game, f.prompter, false));
  EXPECT_EQ(testing::readAll(f.game.annotationPath), "C,1500,1750,25,1\r\n");
  EXPECT_TRUE(f.prompter.asked().empty());
  EXPECT_FALSE(interaction::annotationsUnsaved(f.game));

  f.game.annotationPath = dir.file("no such folder/game.CVL");
  EXPECT_FALSE(interaction::saveAnnotations(f.game, f.prompter, false));
  ASSERT_EQ(f.prompter.asked().size(), 1u);
  EXPECT_EQ(f.prompter.asked()[0].text.rfind("The drawings were not saved. ", 0), 0u);
}

}  // namespace
}  // namespace corvane
