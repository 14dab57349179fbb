/*
 * Sends a command's finished bytes either to descriptor 1 or into the target file, and words that
 * destination for messages.
 */
#include "cli/out_file.h"

#include "base/file_writer.h"

namespace corvane::cli {

std::string outName(const std::string& outPath) {
  return outPath == kStandardOutput ? "standard output" : outPath;
}

void writeOut(const std::string& outPath, std::string_view bytes) {
  if (outPath == kStandardOutput)
    base::writeDescriptor(1, outName(outPath), bytes);
  else
    base::replaceFile(outPath, bytes);
}

}  // namespace corvane::cli
