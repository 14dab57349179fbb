// The film of the kept years: what it tells as it goes, and a cancel or a failure at any year
// leaving nothing behind.
#include "film/film.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>

#include "map/map_switches.h"
#include "support/fixtures.h"

namespace corvane::film {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The demo in a folder of its own, with its history of 2401-2409: a small film of its planets.
class FilmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::copyDemo(dir.path());
    request.mapPath = dir.file("demo.map");
    request.years = {2401, 2402, 2403, 2404};
    request.picture.switches.on[map::kPlanets] = true;
    request.picture.size = 64;
    request.framesDir = dir.file("frames");
    request.outPath = dir.file("film.gif");
  }
  std::set<std::string> files() const {
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      found.insert(fs::relative(e.path(), dir.path()).string());
    return found;
  }

  TempDir dir;
  FilmRequest request;
};

TEST_F(FilmTest, EveryYearIsToldOnceAndThenTheWriting) {
  std::mutex lock;
  std::vector<FilmProgress> told;
  FilmHooks hooks;
  hooks.progress = [&](const FilmProgress& p) {
    const std::lock_guard<std::mutex> hold(lock);
    told.push_back(p);
  };
  const FilmResult result = writeFilm(request, hooks);
  EXPECT_FALSE(result.cancelled);
  ASSERT_EQ(told.size(), 5u);
  std::set<int> years, done;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(told[i].writing);
    EXPECT_EQ(told[i].count, 4);
    years.insert(told[i].year);
    done.insert(told[i].done);
  }
  EXPECT_EQ(years, (std::set<int>{2401, 2402, 2403, 2404}));
  EXPECT_EQ(done, (std::set<int>{1, 2, 3, 4}));
  EXPECT_TRUE(told.back().writing);
  EXPECT_EQ(told.back().done, 4);
  EXPECT_TRUE(fs::exists(request.outPath));
  EXPECT_EQ(fs::path(framePath(request.framesDir, request.mapPath, 2403)).filename(), "demo-2403.png");
  EXPECT_TRUE(fs::exists(framePath(request.framesDir, request.mapPath, 2403)));
}

// A cancel, or a year whose hook fails, at the first year, a middle one or the last: the film
// stops and takes back the frames written before it; the history and the game stay as they were.
TEST_F(FilmTest, AStopAtAnyYearLeavesNothingBehind) {
  const std::set<std::string> before = files();
  for (const int year : {2401, 2403, 2404}) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::to_string(year) + (fails ? " fails" : " is cancelled"));
      std::atomic<bool> cancel{false};
      FilmHooks hooks;
      hooks.cancel = &cancel;
      hooks.eachYear = [&](model::Game& game, const std::vector<std::string>&) {
        if (game.gameYear != year) return;
        if (fails) throw std::runtime_error("no year for a film");
        cancel = true;
      };
      if (fails) {
        EXPECT_THROW(writeFilm(request, hooks), std::runtime_error);
      } else {
        EXPECT_TRUE(writeFilm(request, hooks).cancelled);
      }
      EXPECT_EQ(files(), before);
    }
  }
}

// A year the history does not keep stops the film with the history named.
TEST_F(FilmTest, AYearTheHistoryDoesNotKeepIsALoadError) {
  request.years = {2401, 2399};
  try {
    writeFilm(request);
    ADD_FAILURE() << "no error";
  } catch (const model::LoadError& e) {
    EXPECT_EQ(fs::path(e.file()).filename(), "demo.CVH");
  }
  EXPECT_FALSE(fs::exists(request.outPath));
  EXPECT_FALSE(fs::exists(request.framesDir));
}

}  // namespace
}  // namespace corvane::film
