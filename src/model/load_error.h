// What a load tells of a file it cannot use, or can use only in part: the error that stops
// it and the warnings that go with a load that goes on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::model {

// A file the load cannot use: names the file, the line (1-based, 0 when the whole file is
// at fault) and the fault.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, int line, std::string fault);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_;
  int line_;
  std::string fault_;
};

// Something in a file that the load could use only in part (lines that name no planet,
// bytes no text file holds, records skipped): the load goes on, and the user is told.
struct LoadWarning {
  std::string file;
  int line = 0;  // 1-based; 0 when the whole file is meant
  std::string fault;
  bool operator==(const LoadWarning&) const = default;
};

// "FILE:LINE: fault", or "FILE: fault" for the whole file.
std::string warningText(const LoadWarning& w);

// The lines a reader passed over for one fault: told once per file, at the first of them,
// so a damaged file gives a few warnings rather than one per line.
struct SkippedLines {
  int64_t count = 0;
  int first = 0;
  int last = 0;
  // Counts `line` unless it is the line counted last (a line with several bad items).
  void add(int line);
  // Appends the warning "FILE:FIRST: fault (N such lines, this the first)" when any.
  void warn(std::vector<LoadWarning>& out, const std::string& file, const std::string& fault) const;
};

}  // namespace corvane::model
