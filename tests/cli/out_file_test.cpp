#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "cli/dump.h"
#include "cli/render.h"
#include "cli/table.h"
#include "support/fixtures.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Every --out of the command line saves as the program's companion files do: a file the user
// made read-only stays as it is and the command exits 1 saying so; a symbolic link is written
// through and kept.
struct OutCase {
  const char* command;
  std::function<int(const std::vector<std::string>&)> run;
  std::vector<std::string> options;
  const char* name;
};

TEST(OutFile, ReadOnlyKeptAndLinksWrittenThrough) {
  const OutCase cases[] = {
      {"dump", runDump, {}, "game.json"},
      {"render", runRender, {"--layers", "planets", "--size", "200"}, "map.png"},
      {"table", runTable, {}, "grid.csv"},
  };
  for (const OutCase& c : cases) {
    SCOPED_TRACE(c.command);
    testing::TempDir dir;
    auto run = [&](const std::string& out, std::string& err) {
      std::vector<std::string> args{testing::repoPath("examples/demo/demo.map"), "--year", "2410"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.insert(args.end(), {"--out", out});
      ::testing::internal::CaptureStderr();
      const int status = c.run(args);
      err = ::testing::internal::GetCapturedStderr();
      return status;
    };
    std::string err;

    const std::string readOnly = dir.file(std::string("ro-") + c.name);
    std::ofstream(readOnly) << "kept";
    fs::permissions(readOnly, fs::perms(0444));
    EXPECT_EQ(run(readOnly, err), 1);
    EXPECT_NE(err.find("Cannot write " + readOnly + ": the file is read-only"), std::string::npos) << err;
    EXPECT_EQ(testing::readAll(readOnly), "kept");
    EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms(0444));

    const std::string target = dir.file(c.name);
    const std::string link = dir.file(std::string("link-") + c.name);
    std::ofstream(target) << "old";
    fs::create_symlink(c.name, link);
    EXPECT_EQ(run(link, err), 0) << err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(testing::readAll(target), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
  }
}

// "-" is standard output, and so is /dev/stdout, written where it stands: each gets the very
// bytes a file would, and no file is made.
TEST(OutFile, StandardOutputGetsWhatAFileGets) {
  const OutCase cases[] = {
      {"dump", runDump, {}, "game.json"},
      {"render", runRender, {"--layers", "planets", "--size", "200", "--format", "png"}, "map.png"},
      {"table", runTable, {}, "grid.csv"},
  };
  for (const OutCase& c : cases) {
    SCOPED_TRACE(c.command);
    testing::TempDir dir;
    // The command's exit status, what it wrote on standard output and on standard error.
    auto run = [&](const std::string& out, std::string& written, std::string& err) {
      std::vector<std::string> args{testing::repoPath("examples/demo/demo.map"), "--year", "2410"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.insert(args.end(), {"--out", out});
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      const int status = c.run(args);
      err = ::testing::internal::GetCapturedStderr();
      written = ::testing::internal::GetCapturedStdout();
      return status;
    };
    std::string written, err;
    const std::string file = dir.file(c.name);
    ASSERT_EQ(run(file, written, err), 0) << err;
    const std::string bytes = testing::readAll(file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(written, "");
    fs::remove(file);
    for (const char* out : {"-", "/dev/stdout"}) {
      SCOPED_TRACE(out);
      EXPECT_EQ(run(out, written, err), 0) << err;
      EXPECT_TRUE(written == bytes) << written.size() << " bytes, not " << bytes.size();
      EXPECT_TRUE(fs::is_empty(dir.path()));
    }
  }
}

}  // namespace
}  // namespace corvane
