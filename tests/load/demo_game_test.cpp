#include "load/demo_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/fixtures.h"

namespace corvane::load {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::repoPath;
using testing::TempDir;

// Every file of a folder, name to bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = readAll(e.path().string());
  return files;
}

// A bundled demo as an installation holds it: the repository's demo, read-only.
std::string readOnlyBundle(const TempDir& dir) {
  const fs::path bundle = dir.path() / "share/corvane/examples/demo";
  fs::create_directories(bundle);
  for (const auto& e : fs::directory_iterator(repoPath("examples/demo"))) {
    fs::copy_file(e.path(), bundle / e.path().filename());
    fs::permissions(bundle / e.path().filename(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  return bundle.string();
}

TEST(DemoGame, FirstStartCopiesEveryFileWritableAndLeavesTheBundleAsItWas) {
  TempDir dir;
  const std::string bundle = readOnlyBundle(dir);
  const auto before = contents(bundle);
  ASSERT_GE(before.size(), 7u);  // the map, three reports, years, settings, annotations, README
  const fs::path userDemo = dir.path() / "home/.local/share/Corvane/demo";

  ASSERT_TRUE(provideUserDemo(bundle, userDemo.string()));

  EXPECT_EQ(contents(userDemo), before);
  EXPECT_EQ(contents(bundle), before);
  for (const auto& e : fs::directory_iterator(userDemo))
    EXPECT_NE(fs::status(e.path()).permissions() & fs::perms::owner_write, fs::perms::none) << e.path();
  // Only the finished copy is left in the data folder, no scratch folder beside it.
  std::vector<std::string> dataFolder;
  for (const auto& e : fs::directory_iterator(userDemo.parent_path())) dataFolder.push_back(e.path().filename());
  EXPECT_EQ(dataFolder, std::vector<std::string>{"demo"});
}

// What the user's demo folder holds before the start, and what it holds after.
TEST(DemoGame, AnExistingCopyIsKeptAndOnlyAMissingOrEmptyOneIsMade) {
  enum class Before { Missing, Empty, DemoWithUserNotes, OtherFilesOnly };
  struct Case {
    Before before;
    bool bundled;
    bool holdsDemo;    // the result of provideUserDemo
    bool bundledCopy;  // the folder then holds exactly the bundled files
  };
  const Case cases[] = {
      {Before::Missing, true, true, true},
      {Before::Empty, true, true, true},
      {Before::DemoWithUserNotes, true, true, false},
      {Before::OtherFilesOnly, true, false, false},
      {Before::Missing, false, false, false},
      {Before::DemoWithUserNotes, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before) * 10 + c.bundled);
    TempDir dir;
    const std::string bundle = c.bundled ? readOnlyBundle(dir) : dir.file("no-such-bundle");
    const fs::path userDemo = dir.path() / "data/demo";
    if (c.before != Before::Missing) fs::create_directories(userDemo);
    if (c.before == Before::DemoWithUserNotes) {
      dir.write("data/demo/demo.map", "the user's own map\r\n");
      dir.write("data/demo/demo.CVD", "the user's notes\r\n");
    }
    if (c.before == Before::OtherFilesOnly) dir.write("data/demo/letter.txt", "not a game\r\n");
    const auto userBefore = fs::exists(userDemo) ? contents(userDemo) : std::map<std::string, std::string>{};

    EXPECT_EQ(provideUserDemo(bundle, userDemo.string()), c.holdsDemo);

    if (c.bundledCopy) {
      EXPECT_EQ(contents(userDemo), contents(repoPath("examples/demo")));
    } else if (c.before == Before::Missing) {
      EXPECT_FALSE(fs::exists(userDemo));
    } else {
      EXPECT_EQ(contents(userDemo), userBefore);  // nothing of the user's is touched
    }
    // Nothing but the demo folder in the data folder, which is not even made without a bundle.
    if (c.before == Before::Missing && !c.bundled) {
      EXPECT_FALSE(fs::exists(dir.path() / "data"));
    } else {
      std::size_t entries = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "data")) ++entries;
      EXPECT_EQ(entries, 1u);
    }
  }
}

TEST(DemoGame, ADataFolderThatCannotBeMadeGivesNoDemo) {
  TempDir dir;
  const std::string bundle = readOnlyBundle(dir);
  dir.write("data", "a file where the data folder should be");
  EXPECT_FALSE(provideUserDemo(bundle, dir.file("data/Corvane/demo")));
  EXPECT_EQ(readAll(dir.file("data")), "a file where the data folder should be");
}

TEST(DemoGame, TheInstalledDemoComesFirstThenTheSourceTree) {
  TempDir dir;
  const std::string installed = readOnlyBundle(dir);
  const std::string source = repoPath("examples/demo");
  // An installation keeps its data in share/ beside bin/.
  EXPECT_EQ(installedDemoDir((dir.path() / "bin").string()), installed);
  EXPECT_EQ(installedDemoDir("/opt/corvane/bin"), "/opt/corvane/share/corvane/examples/demo");

  EXPECT_EQ(findBundledDemo({installed, source}), installed);
  EXPECT_EQ(findBundledDemo({dir.file("build/app/../share/corvane/examples/demo"), source}), source);
  EXPECT_EQ(findBundledDemo({"", dir.file("nothing")}), "");
}

}  // namespace
}  // namespace corvane::load
