#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "cli/dump.h"
#include "cli/render.h"
#include "cli/table.h"
#include "support/fixtures.h"

namespace corvane::cli {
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

// A FIFO is written straight to its reader, and stays a FIFO; a name that tells no picture
// format takes the one of --format.
TEST(OutFile, AFifoGivesItsReaderEveryByte) {
  const OutCase cases[] = {
      {"dump", runDump, {}, "game.json"},
      {"render", runRender, {"--layers", "planets", "--size", "200", "--format", "png"}, "map.png"},
      {"table", runTable, {}, "grid.csv"},
  };
  for (const OutCase& c : cases) {
    SCOPED_TRACE(c.command);
    testing::TempDir dir;
    std::vector<std::string> args{testing::repoPath("examples/demo/demo.map"), "--year", "2410"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string err;
    auto run = [&](const std::string& out) {
      std::vector<std::string> line = args;
      line.insert(line.end(), {"--out", out});
      ::testing::internal::CaptureStderr();
      const int status = c.run(line);
      err = ::testing::internal::GetCapturedStderr();
      return status;
    };
    ASSERT_EQ(run(dir.file(c.name)), 0) << err;
    const std::string bytes = testing::readAll(dir.file(c.name));

    // The reader is there before the command, and a writer of the test's own holds the FIFO
    // open until the command is done, so the reader sees its end only then, whatever the
    // command did.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETFL, 0);
    const int holder = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    std::string received;
    std::thread reading([&] {
      char buffer[65536];
      for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<size_t>(n));
    });
    const int status = run(fifo);
    ::close(holder);
    reading.join();
    ::close(reader);
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(received == bytes) << received.size() << " bytes, not " << bytes.size();
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

}  // namespace
}  // namespace corvane::cli
