#include "model/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane::model {

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string readFileBytes(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  // Read with the system calls: a stream takes a failed read for the end of the file, and a
  // file cut short by a failing disk would load as a shorter one.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw LoadError(path, 0, std::string("the file cannot be opened: ") + std::strerror(errno));
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw LoadError(path, 0, std::string("the file cannot be read: ") + std::strerror(error));
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
#else
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path, 0, "the file cannot be opened");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw LoadError(path, 0, "the file cannot be read");
  return std::move(ss).str();
#endif
}

std::optional<std::string> readOptionalFile(const std::string& path, std::vector<LoadWarning>& warnings) {
  if (path.empty() || !fileExists(path)) return std::nullopt;
  try {
    return readFileBytes(path);
  } catch (const LoadError& e) {
    warnings.push_back({path, 0, e.fault() + "; it is skipped"});
    return std::nullopt;
  }
}

bool holdsControlBytes(std::string_view line) {
  // Every byte of every report passes through here, so eight at a time: in each 64-bit word
  // the high bit of a byte is set when that byte is below 0x20 (its high bit clear and its
  // low seven bits plus 0x60 short of 0x80), equal to the tab or equal to DEL (a byte x is 0
  // when neither its high bit nor (x & 0x7F) + 0x7F has bit 7). No sum carries into the next
  // byte.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x80 * kOnes, kLow7 = 0x7F * kOnes;
  auto zeroBytes = [&](uint64_t x) { return ~(((x & kLow7) + kLow7) | x) & kHigh; };
  size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, line.data() + i, sizeof w);
    const uint64_t below = ~(((w & kLow7) + 0x60 * kOnes) | w) & kHigh;
    const uint64_t tabs = zeroBytes(w ^ ('\t' * kOnes));
    const uint64_t del = zeroBytes(w ^ (0x7F * kOnes));
    if ((below & ~tabs) | del) return true;
  }
  for (; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

std::string shownText(std::string_view text, size_t longest) {
  const bool cut = text.size() > longest;
  std::string s(cut ? text.substr(0, longest) : text);
  for (char& ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) ch = '?';
  }
  if (cut) s += "...";
  return s;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  // A line ends at CR LF, LF or a lone CR. Every byte of every file passes through here, so the
  // ends are found with memchr: LF first, then a CR before it.
  std::vector<std::string_view> lines;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = lf ? lf : end;
    if (const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)))) {
      lines.emplace_back(p, static_cast<size_t>(cr - p));
      p = cr + 1;
      if (p < end && *p == '\n') ++p;
      continue;
    }
    lines.emplace_back(p, static_cast<size_t>(stop - p));
    if (!lf) break;
    p = lf + 1;
  }
  return lines;
}

}  // namespace corvane::model
