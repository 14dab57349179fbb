/*
 * Checks the map layer that draws a game's annotation file, and what the redraw does with its
 * answer. Tests write records to a scratch file; drawAnnotations reads them, draws on a recording
 * canvas and returns the usable records as text. The first group calls the layer directly and
 * compares the recorded operations and the returned text. The second goes through redrawUniverse,
 * which puts that text in the game's list, or switches the overlay off when there is no file. A
 * last test covers the colour numbers that records carry.
 */
#include <gtest/gtest.h>

#include <string>

#include "map/annotations.h"
#include "map/layers.h"
#include "map/redraw.h"
#include "support/fixtures.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;
using testing::TempDir;
using toolkit::Colour;
using toolkit::DrawOp;
using Asked = toolkit::ScriptedPrompter::Asked;

// MaxCoord 2000: the full view has DrawScale 10.
struct AnnotationLayer : ::testing::Test {
  AnnotationLayer() {
    f.game.annotationPath = dir.file("game.CVL");
    // The redraw writes the returned records through this pointer, so a test can look at the
    // game's own list afterwards, or set the pointer to null to have no target.
    f.ctx().annotationList = &f.game.annotationList;
    f.ctx().resetDrawingColour = [this] { ++resets; };
    f.switches.on[map::kAnnotations] = true;
    // A state no annotation draws with, so every value the layer relies on is set by it.
    f.canvas.setPenMode(toolkit::PenMode::Merge);
    f.canvas.setLineWidth(5);
    f.canvas.setOutlineStyle(toolkit::OutlineStyle::None);
    f.canvas.setFillStyle(toolkit::FillStyle::Solid);
    f.canvas.setTextColour({1, 2, 3});
    f.canvas.setFontSize(30);
  }
  // The name must match annotationPath above. Until a test calls this there is no file, which is
  // the missing-file case.
  void writeFile(const std::string& text) { dir.write("game.CVL", text); }
  // A redraw with nothing but the annotations on.
  void redraw() {
    f.canvas.reset();
    map::redrawUniverse(f.ctx());
  }

  TempDir dir;
  MapFixture f{0, 2000};
  int resets = 0;
};

// The fields are L x1,y1,x2,y2,colour, then C x,y,radius,colour, then T x,y,text,size,colour.
TEST_F(AnnotationLayer, DrawsEachRecordInFileOrderWithItsState) {
  writeFile("L,1100,1900,1500,1750,2\r\nC,1500,1750,25,7\r\nT,1000,2000,Home,12,3\r\n");
  // Checks that the optional holds a value; an empty list would pass here too.
  ASSERT_TRUE(map::drawAnnotations(f.layer()));

  const auto& ops = f.canvas.ops();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::Line);
  // x grows from map 1000 and y is turned over from map 2000, both times DrawScale 10: x (1100 -
  // 1000) * 10 = 1000 and y (2000 - 1900) * 10 = 1000.
  EXPECT_FLOAT_EQ(ops[0].x1, 1000);
  EXPECT_FLOAT_EQ(ops[0].y1, 1000);
  EXPECT_FLOAT_EQ(ops[0].x2, 5000);
  EXPECT_FLOAT_EQ(ops[0].y2, 2500);
  EXPECT_EQ(ops[0].colour, (Colour{255, 0, 0}));

  EXPECT_EQ(ops[1].kind, DrawOp::Kind::Circle);
  EXPECT_FLOAT_EQ(ops[1].x1, 5000);
  EXPECT_FLOAT_EQ(ops[1].y1, 2500);
  EXPECT_FLOAT_EQ(ops[1].r, 250);  // stored 25 light-years
  EXPECT_EQ(ops[1].colour, (Colour{255, 0, 255}));
  EXPECT_EQ(ops[1].state.fillStyle, toolkit::FillStyle::None);

  EXPECT_EQ(ops[2].kind, DrawOp::Kind::Text);
  EXPECT_EQ(ops[2].text, "Home");
  EXPECT_FLOAT_EQ(ops[2].x1, 0);
  EXPECT_FLOAT_EQ(ops[2].y1, 0);
  EXPECT_EQ(ops[2].state.textColour, (Colour{0, 255, 0}));
  EXPECT_DOUBLE_EQ(ops[2].state.fontSize, 12);

  for (const DrawOp& op : ops) {
    // The fixture left Merge, width 5 and no outline, so these values can come only from the
    // drawing itself.
    EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(op.state.lineWidth, 2);
    EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::Solid);
  }
  // A line leaves the fill style alone; only circles set it.
  EXPECT_EQ(ops[0].state.fillStyle, toolkit::FillStyle::Solid);
  EXPECT_TRUE(f.prompter.asked().empty());
}

TEST_F(AnnotationLayer, ConvertsMapCoordinatesInAZoomedView) {
  writeFile("L,1500,1750,1600,1650,1\r\nC,1500,1750,25,1\r\n");
  f.zoom(400, 200, 500);  // DrawScale 20
  map::drawAnnotations(f.layer());
  const auto& ops = f.canvas.ops();
  ASSERT_EQ(ops.size(), 2u);
  // The view now starts at map x 1400 and y 1800: (1500 - 1400) * 20 = 2000 and (1800 - 1750) * 20
  // = 1000. The radius follows the scale as well, 25 * 20 = 500.
  EXPECT_FLOAT_EQ(ops[0].x1, 2000);
  EXPECT_FLOAT_EQ(ops[0].y1, 1000);
  EXPECT_FLOAT_EQ(ops[0].x2, 4000);
  EXPECT_FLOAT_EQ(ops[0].y2, 3000);
  EXPECT_FLOAT_EQ(ops[1].r, 500);
}

TEST_F(AnnotationLayer, GivesBackTheFilesRecordsAndSkipsWhatIsNoRecord) {
  // Spaces around fields, a quoted text, an empty line, a stray field, a bad colour and a
  // lower-case kind: the usable records come back in the standard form.
  writeFile(
      "L, 1100 ,1900,1500,1750,2\r\n\r\nX\r\nT,1000,2000,\"Home, sweet\",8,3\r\n"
      "C,1500,1750,25,9\r\nc,1500,1750,25,1\r\nC,1500,1750,25,4");
  // The quotes stay because the text holds a comma, and the last record gains the line end it
  // lacked in the file.
  EXPECT_EQ(map::drawAnnotations(f.layer()),
            "L,1100,1900,1500,1750,2\r\nT,1000,2000,\"Home, sweet\",8,3\r\nC,1500,1750,25,4\r\n");
  ASSERT_EQ(f.canvas.ops().size(), 3u);
  EXPECT_EQ(f.canvas.ops()[1].text, "Home, sweet");
}

// The returned text replaces the game's list on a redraw, so a record left out merely because it
// cannot be drawn would vanish from that list.
TEST_F(AnnotationLayer, TextOfNoSizeIsKeptButNotDrawn) {
  writeFile("T,1000,2000,Zero,0,1\r\nT,1000,2000,Minus,-3,1\r\nT,1000,2000,Small,7,1\r\n");
  EXPECT_EQ(map::drawAnnotations(f.layer()),
            "T,1000,2000,Zero,0,1\r\nT,1000,2000,Minus,-3,1\r\nT,1000,2000,Small,7,1\r\n");
  ASSERT_EQ(f.canvas.ops().size(), 1u);
  EXPECT_EQ(f.canvas.ops()[0].text, "Small");
}

// No file gives nullopt, while an empty file gives an empty text. The redraw depends on the
// difference: the first leaves the list alone, the second clears it.
TEST_F(AnnotationLayer, MissingFileIsToldAndGivesNothing) {
  EXPECT_EQ(map::drawAnnotations(f.layer()), std::nullopt);
  ASSERT_EQ(f.prompter.asked().size(), 1u);
  EXPECT_EQ(f.prompter.asked()[0].kind, Asked::Kind::Message);
  EXPECT_EQ(f.prompter.asked()[0].text, "No file found for this map");
  EXPECT_TRUE(f.canvas.ops().empty());
}

TEST_F(AnnotationLayer, EmptyFileGivesAnEmptyList) {
  writeFile("");
  EXPECT_EQ(map::drawAnnotations(f.layer()), "");
  EXPECT_TRUE(f.prompter.asked().empty());
  EXPECT_TRUE(f.canvas.ops().empty());
}

// ---- what the redraw does with the layer's answer -------------------------------------------

TEST_F(AnnotationLayer, TheRedrawReplacesTheListWithTheFilesRecords) {
  writeFile("C,1500,1750,25,4\r\n");
  f.game.annotationList = "L,1000,1000,1001,1001,1\r\n";  // drawn but never saved
  redraw();
  EXPECT_EQ(f.game.annotationList, "C,1500,1750,25,4\r\n");
  EXPECT_TRUE(f.switches.on[map::kAnnotations]);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Circle).size(), 1u);
  // The drawing colour is reset once per redraw, and equally when the file is missing.
  EXPECT_EQ(resets, 1);
}

TEST_F(AnnotationLayer, TheRedrawEmptiesTheListForAnEmptyFile) {
  writeFile("");
  f.game.annotationList = "C,1500,1750,25,4\r\n";
  redraw();
  EXPECT_EQ(f.game.annotationList, "");
  EXPECT_TRUE(f.switches.on[map::kAnnotations]);
}

// A null target stops only the handing back of records; the circle from the file is still drawn.
TEST_F(AnnotationLayer, WithoutAListTargetTheRedrawOnlyDraws) {
  writeFile("C,1500,1750,25,4\r\n");
  f.ctx().annotationList = nullptr;
  f.game.annotationList = "unsaved\r\n";
  redraw();
  EXPECT_EQ(f.game.annotationList, "unsaved\r\n");
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Circle).size(), 1u);
}

TEST_F(AnnotationLayer, MissingFileSwitchesTheOverlayOff) {
  f.game.annotationList = "C,1500,1750,25,4\r\n";
  redraw();
  ASSERT_EQ(f.prompter.asked().size(), 1u);
  EXPECT_EQ(f.prompter.asked()[0].text, "No file found for this map");
  // With the switch off, the circle still in the list is not drawn in place of the missing file.
  EXPECT_FALSE(f.switches.on[map::kAnnotations]);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Circle).size(), 0u);
  EXPECT_EQ(f.game.annotationList, "C,1500,1750,25,4\r\n");  // left alone
  EXPECT_EQ(resets, 1);
}

TEST(DrawColours, SevenColoursWhiteOutsideTheRange) {
  const Colour expected[] = {{255, 255, 255}, {255, 0, 0},   {0, 255, 0},  {0, 0, 255},
                             {255, 255, 0},   {0, 255, 255}, {255, 0, 255}};
  // Colour numbers start at 1, so number i is entry i - 1: 2 is red and 7 is magenta. The numbers
  // just outside, 0 and 8, fall back to white.
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(map::drawColour(i), expected[i - 1]) << i;
  EXPECT_EQ(map::drawColour(0), expected[0]);
  EXPECT_EQ(map::drawColour(8), expected[0]);
}

}  // namespace
}  // namespace corvane
