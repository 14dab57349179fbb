// Where a command's --out goes: a file, saved as every file the program writes, or standard
// output for "-".
#pragma once

#include <string>
#include <string_view>

namespace corvane::cli {

// The --out that stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

// What a message calls the --out `outPath`: "standard output" for "-", else the path.
std::string outName(const std::string& outPath);

// Writes `bytes` to the --out `outPath`: to standard output for "-", where it stands (a shell's
// ">>" keeps appending, a pipe takes it as it comes); else to the file through replaceFile.
// Throws WriteError naming where and why.
void writeOut(const std::string& outPath, std::string_view bytes);

}  // namespace corvane::cli
