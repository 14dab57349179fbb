// Helpers shared by the tests: a scratch folder per test and paths into the repository.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <ostream>

namespace corvane::model {

struct LoadWarning;
// Test messages show a warning as the user reads it.
void PrintTo(const LoadWarning& w, std::ostream* os);

}  // namespace corvane::model

namespace corvane::testing {

// A fresh empty folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `content` byte for byte to `name` inside the folder; returns the full path.
  std::string write(std::string_view name, std::string_view content) const;
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Makes `name` in `dir` a file that is there but cannot be read, as a file on a failing disk:
// a link to this process's memory, whose first page no read reaches. False where the system
// has no such file (the test then has nothing to check).
bool writeUnreadable(const TempDir& dir, std::string_view name);

// A file's bytes.
std::string readAll(const std::string& path);

// Path of a file in the repository (relative to its root), e.g. "tests/data/maps/x.map".
std::string repoPath(std::string_view relative);

// Copies the bundled demo game's files (examples/demo) into the folder `to`, which must exist.
void copyDemo(const std::filesystem::path& to);

// What a headless command did: its exit status and what it wrote to stdout and stderr.
struct CommandRun {
  int status = 0;
  std::string out, err;
};
CommandRun runCaptured(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& args);

}  // namespace corvane::testing
