/*
 * Gives tests their surroundings: scratch folders that live as long as their TempDir, whole-file
 * reads and writes in binary mode, paths built from the source root, and commands run with their
 * output captured. File helpers work on real files, so a TempDir must outlive the paths taken from
 * it.
 */
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "model/load_error.h"

namespace corvane::model {

void PrintTo(const LoadWarning& w, std::ostream* os) { *os << warningText(w); }

}  // namespace corvane::model

namespace corvane::testing {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = base / ("corvane-test-" + std::to_string(rd()));
    // False means the name is already taken, so another number is tried; other failures throw at
    // once. A folder is therefore never shared with an earlier owner.
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(std::string_view name, std::string_view content) const {
  auto p = path_ / name;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return p.string();
}

bool writeUnreadable(const TempDir& dir, std::string_view name) {
  std::error_code ec;
  const std::filesystem::path link = dir.path() / name;
  // create_symlink fails on an existing name, so an earlier file is cleared first.
  std::filesystem::remove(link, ec);
  std::filesystem::create_symlink("/proc/self/mem", link, ec);
  // is_regular_file follows the link, so this tests the target, not the link itself.
  if (ec || !std::filesystem::is_regular_file(link, ec)) return false;
  // Asked of the system itself, not of the program's reader, which is what the tests try.
  const int fd = ::open(link.c_str(), O_RDONLY);
  if (fd < 0) return false;
  char byte;
  const ssize_t n = ::read(fd, &byte, 1);
  ::close(fd);
  // Only a failed read (-1) qualifies; 0 would mean an empty but readable file.
  return n < 0;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string repoPath(std::string_view relative) {
  return (std::filesystem::path(CORVANE_SOURCE_DIR) / relative).string();
}

void copyDemo(const std::filesystem::path& to) {
  // Not recursive, and copy_file throws if the target name already exists.
  for (const auto& e : std::filesystem::directory_iterator(repoPath("examples/demo")))
    std::filesystem::copy_file(e.path(), to / e.path().filename());
}

CommandRun runCaptured(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  CommandRun r;
  r.status = command(args);
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace corvane::testing
