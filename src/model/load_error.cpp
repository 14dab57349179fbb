/*
 * Words the messages of load errors and warnings, and folds repeated faults of one kind into a
 * single warning.
 */
#include "model/load_error.h"

namespace corvane::model {

namespace {
std::string describe(const std::string& file, int line, const std::string& fault) {
  std::string s = file;
  if (line > 0) s += ", line " + std::to_string(line);
  s += ": " + fault;
  return s;
}
}  // namespace

// The base is initialised first, so describe() reads file and fault before they are moved into the
// members.
LoadError::LoadError(std::string file, int line, std::string fault)
    : std::runtime_error(describe(file, line, fault)),
      file_(std::move(file)),
      line_(line),
      fault_(std::move(fault)) {}

std::string warningText(const LoadWarning& w) {
  std::string s = w.file;
  if (w.line > 0) s += ":" + std::to_string(w.line);
  return s + ": " + w.fault;
}

void SkippedLines::add(int line) {
  if (count > 0 && line == last) return;
  if (count++ == 0) first = line;
  last = line;
}

void SkippedLines::warn(std::vector<LoadWarning>& out, const std::string& file, const std::string& fault) const {
  if (count == 0) return;
  std::string text = fault;
  if (count > 1) text += " (" + std::to_string(count) + " such lines, this the first)";
  out.push_back({file, first, std::move(text)});
}

}  // namespace corvane::model
