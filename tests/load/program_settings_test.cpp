#include "load/program_settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "base/file_writer.h"
#include "support/fixtures.h"

namespace corvane::load {
namespace {

namespace fs = std::filesystem;
using testing::readAll;
using testing::TempDir;

// A scratch installation: a config folder, a folder for the game's STARS.INI and the examples.
struct Scratch {
  TempDir dir;
  ProgramSettings settings;
  Scratch() {
    settings.configDir = dir.file("config");
    settings.starsIniCandidates = {dir.file("WINDOWS/STARS.INI"), dir.file("WINNT/STARS.INI")};
    settings.examplesDir = dir.file("examples");
  }
  // Writes `name` (a path below the scratch folder), creating its folders.
  std::string put(const std::string& name, std::string_view content) const {
    fs::create_directories((dir.path() / name).parent_path());
    return dir.write(name, content);
  }
};

TEST(ProgramSettings, FirstRunProposesTheInstallDirAndOkKeepsItQuoted) {
  Scratch s;
  s.put("WINDOWS/STARS.INI", "[Misc]\r\nSound=1\r\nStarsInstallDir=D:\\Games\\Stars\r\n[Recent]\r\n");
  ASSERT_FALSE(readStarsDir(s.settings.cvIniPath()));  // no CV.INI: the first run

  const std::string proposal = proposedStarsDir(s.settings);
  EXPECT_EQ(proposal, "D:\\Games\\Stars");

  writeStarsDir(s.settings.cvIniPath(), proposal);  // the config folder does not exist yet
  EXPECT_EQ(readAll(s.settings.cvIniPath()), "\"D:\\Games\\Stars\"\r\n");
  EXPECT_EQ(readStarsDir(s.settings.cvIniPath()), "D:\\Games\\Stars");
}

TEST(ProgramSettings, CvIniLineIsTheDirectoryInQuotes) {
  EXPECT_EQ(cvIniText("C:\\Stars"), "\"C:\\Stars\"\r\n");
  EXPECT_EQ(cvIniText("C:\\Stars").size(), 10u + 2u);
}

TEST(ProgramSettings, ReadsTheFirstItemOfCvIni) {
  struct Case {
    const char* content;
    const char* dir;
  };
  const Case cases[] = {
      {"\"C:\\Stars\"\r\n", "C:\\Stars"},
      {"\"\"\r\n", ""},                                 // an empty text
      {"", ""},                                         // an empty file
      {"  \"C:\\My Games\"\n", "C:\\My Games"},         // LF only, blanks before the quote
      {"C:\\Stars, second\r\n", "C:\\Stars"},           // unquoted: the comma ends the item
      {"\"C:\\A,B\"\r\n\"D:\\Other\"\r\n", "C:\\A,B"},  // quotes keep the comma; first item only
  };
  for (const Case& c : cases) {
    TempDir dir;
    EXPECT_EQ(readStarsDir(dir.write("CV.INI", c.content)), c.dir) << c.content;
  }
}

TEST(ProgramSettings, EmptyDirectoryFallsBackToTheExamples) {
  Scratch s;
  s.put("config/CV.INI", "\"\"\r\n");
  std::optional<std::string> dir = readStarsDir(s.settings.cvIniPath());
  ASSERT_TRUE(dir);  // the file exists, so Setup is not shown
  EXPECT_EQ(nonEmptyStarsDir(*dir, s.settings), s.settings.examplesDir);
  EXPECT_EQ(nonEmptyStarsDir("E:\\Stars", s.settings), "E:\\Stars");

  s.settings.examplesDir.clear();
  EXPECT_EQ(nonEmptyStarsDir(*dir, s.settings), "C:\\");
}

TEST(ProgramSettings, StarsInstallDirItems) {
  struct Case {
    const char* ini;
    const char* dir;
  };
  const Case cases[] = {
      {"StarsInstallDir=D:\\A\r\nStarsInstallDir=E:\\B\r\n", "E:\\B"},  // the last one wins
      {"StarsInstallDir=D:\\A\r\nStarsInstallDir=\r\n", ""},            // even when empty
      {"StarsInstallDir\r\n", ""},                                      // key alone
      {"starsinstalldir=D:\\A\r\n", ""},                                // case matters
      {"Key=1,StarsInstallDir=E:\\S\r\n", "E:\\S"},                     // items, not lines
      {"StarsInstallDir=C:\\My,Games\r\n", "C:\\My"},                   // a comma ends it
      {"  StarsInstallDir=C:\\Stars  \r\n", "C:\\Stars"},               // blanks around
      {"StarsInstallDir:C:\\Stars\r\n", "C:\\Stars"},                   // 17th character on
      {"[Misc]\r\nSound=1\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(starsInstallDir(c.ini), c.dir) << c.ini;
}

TEST(ProgramSettings, WithoutAnInstallDirTheExamplesAreProposed) {
  Scratch s;
  EXPECT_EQ(proposedStarsDir(s.settings), s.settings.examplesDir);  // no STARS.INI at all

  s.put("WINDOWS/STARS.INI", "[Misc]\r\nSound=1\r\n");  // one without the key
  EXPECT_EQ(proposedStarsDir(s.settings), s.settings.examplesDir);

  s.settings.examplesDir.clear();
  EXPECT_EQ(proposedStarsDir(s.settings), "C:\\");
}

TEST(ProgramSettings, TheFirstStarsIniThatExistsIsRead) {
  Scratch s;
  s.put("WINNT/STARS.INI", "StarsInstallDir=E:\\Winnt\r\n");
  EXPECT_EQ(proposedStarsDir(s.settings), "E:\\Winnt");
  // Once the first exists it is the one read, even when it names no directory.
  s.put("WINDOWS/STARS.INI", "[Misc]\r\n");
  EXPECT_EQ(proposedStarsDir(s.settings), s.settings.examplesDir);
}

TEST(ProgramSettings, StarsIniNameMatchesWhateverItsCase) {
  Scratch s;
  const std::string actual = s.put("WINNT/Stars.ini", "StarsInstallDir=F:\\S\r\n");
  EXPECT_EQ(findStarsIni(s.settings.starsIniCandidates), actual);
  EXPECT_EQ(proposedStarsDir(s.settings), "F:\\S");
}

TEST(ProgramSettings, WinePrefixPathsBecomeLocalFolders) {
  TempDir home;
  const std::string prefix = home.file(".wine");
  fs::create_directories(prefix + "/drive_c/windows");
  fs::create_directories(prefix + "/dosdevices/d:");
  const std::string ini = prefix + "/drive_c/windows/STARS.INI";
  struct Case {
    std::string value, expected;
  };
  const Case cases[] = {
      {"C:\\Stars", prefix + "/drive_c/Stars"},
      {"c:\\Games\\Stars\\", prefix + "/drive_c/Games/Stars/"},
      {"C:\\", prefix + "/drive_c"},
      {"D:\\Stars", prefix + "/dosdevices/d:/Stars"},  // through Wine's drive link
      {"E:\\Stars", "E:\\Stars"},                      // no such drive: as written
      {"\\\\server\\Stars", "\\\\server\\Stars"},      // not a drive path
  };
  for (const Case& c : cases) EXPECT_EQ(windowsPathInWine(c.value, ini), c.expected) << c.value;
  // A STARS.INI outside a Wine prefix keeps its paths.
  EXPECT_EQ(windowsPathInWine("C:\\Stars", home.file("windows/STARS.INI")), "C:\\Stars");
}

#ifndef _WIN32
TEST(ProgramSettings, FindsTheGameInstalledUnderWine) {
  TempDir home;
  const std::string windows = home.file(".wine/drive_c/WINDOWS");
  fs::create_directories(windows);
  home.write(".wine/drive_c/WINDOWS/stars.ini", "[Misc]\r\nStarsInstallDir=C:\\Stars\r\n");
  ProgramSettings settings{home.file("config"), defaultStarsIniCandidates(home.path().string()),
                           home.file("examples")};
  EXPECT_EQ(proposedStarsDir(settings), home.file(".wine/drive_c") + "/Stars");
}
#endif

TEST(ProgramSettings, WriteReplacesAndRefusesWhatItCannotKeep) {
  Scratch s;
  const std::string path = s.put("config/CV.INI", "\"C:\\Old\"\r\n");
  writeStarsDir(path, "C:\\New");
  EXPECT_EQ(readStarsDir(path), "C:\\New");

  // A quote inside would end the quoted text early: refused, the file stays as it was.
  EXPECT_THROW(writeStarsDir(path, "C:\\Say \"Hi\""), base::WriteError);
  EXPECT_EQ(readAll(path), "\"C:\\New\"\r\n");
  EXPECT_FALSE(storableStarsDir("a\"b"));
  EXPECT_TRUE(storableStarsDir("C:\\Stars"));

  // A folder that cannot be made (a file is in its way).
  const std::string blocker = s.put("blocked", "x");
  EXPECT_THROW(writeStarsDir(blocker + "/CV.INI", "C:\\Stars"), base::WriteError);
}

TEST(ProgramSettings, AFailedFirstSaveTakesAwayTheFoldersItMade) {
  TempDir dir;
  const std::string path = dir.file("home/.config/corvane/CV.INI");
  fs::create_directories(dir.file("home"));
  base::injectReplaceFault(base::ReplaceStep::Sync, EIO);
  EXPECT_THROW(writeStarsDir(path, "C:\\Stars"), base::WriteError);
  base::injectReplaceFault(base::ReplaceStep::Sync, 0);
  EXPECT_TRUE(fs::exists(dir.file("home")));
  EXPECT_FALSE(fs::exists(dir.file("home/.config")));
  writeStarsDir(path, "C:\\Stars");
  EXPECT_EQ(readStarsDir(path), "C:\\Stars");
}

}  // namespace
}  // namespace corvane::load
