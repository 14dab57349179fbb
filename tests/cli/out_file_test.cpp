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

}  // namespace
}  // namespace corvane
