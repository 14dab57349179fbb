/*
 * Checks the file name proposed for a saved map picture and the messages that report the outcome.
 */
#include "interaction/map_export.h"

#include <gtest/gtest.h>

namespace corvane::interaction {
namespace {

// Four characters are cut from the end without looking for a dot, so "a.m" loses its whole name.
// The year is added only when it is above 0.
TEST(MapPicturePath, BaseNameNextToTheMapWithOrWithoutTheYear) {
  struct Case {
    const char* mapPath;
    int16_t year;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Games\\game1.map", 2450, "C:\\Games\\game1 Universe Map2450.bmp"},
      {"/games/game1.map", 0, "/games/game1 Universe Map.bmp"},
      {"/games/game1.map", -1, "/games/game1 Universe Map.bmp"},
      {"/games/game1.MAP", 1, "/games/game1 Universe Map1.bmp"},
      // Exactly four characters go, whatever they are.
      {"/games/my.game.xy", 2400, "/games/my.gam Universe Map2400.bmp"},
      {"a.m", 2400, " Universe Map2400.bmp"},
      {"", 2450, ""},  // nothing loaded: nothing to save
  };
  for (const Case& c : cases) EXPECT_EQ(mapPicturePath(c.mapPath, c.year), c.expected) << c.mapPath;
}

// The failure text is passed through whole, so the path appears only because the error names it.
TEST(MapSaveMessages, ConfirmationAndWriteFailureNameThePath) {
  EXPECT_EQ(mapSavedMessage("/g/x Universe Map.bmp"), "Map saved to /g/x Universe Map.bmp");
  EXPECT_EQ(mapNotSavedMessage("Cannot write /g/x.bmp: the file is read-only"),
            "The map picture was not saved. Cannot write /g/x.bmp: the file is read-only");
}

}  // namespace
}  // namespace corvane::interaction
