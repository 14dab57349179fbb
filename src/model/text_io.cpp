#include "model/text_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace corvane {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when none starts there:
// overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
size_t utf8SequenceAt(std::string_view s, size_t i, uint32_t& code) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len;
  uint32_t min;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2, min = 0x80, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, min = 0x800, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, min = 0x10000, code = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    code = (code << 6) | (d & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

bool isUtf8(std::string_view s) {
  uint32_t code;
  for (size_t i = 0; i < s.size();) {
    size_t len = utf8SequenceAt(s, i, code);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string describe(const std::string& file, int line, const std::string& fault) {
  std::string s = file;
  if (line > 0) s += ", line " + std::to_string(line);
  s += ": " + fault;
  return s;
}
}  // namespace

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

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path, 0, "the file cannot be opened");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw LoadError(path, 0, "the file cannot be read");
  return std::move(ss).str();
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void replaceFile(const std::string& path, std::string_view content) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path dir = target.parent_path();
  std::random_device rd;
  fs::path tmp = dir / (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw WriteError("Cannot write " + path + ": " + std::strerror(errno));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      throw WriteError("Cannot write " + path);
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw WriteError("Cannot replace " + path + ": " + ec.message());
  }
}

std::string companionPath(const std::string& mapPath, std::string_view ext) {
  std::string base = mapPath.size() >= 4 ? mapPath.substr(0, mapPath.size() - 4) : mapPath;
  return base + std::string(ext);
}

namespace {
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

std::string findCompanion(const std::string& mapPath, std::string_view ext) {
  namespace fs = std::filesystem;
  const std::string exact = companionPath(mapPath, ext);
  std::error_code ec;
  if (fs::is_regular_file(exact, ec)) return exact;
  const fs::path target(exact);
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string wanted = asciiLower(target.filename().string());
  // Of several spellings, the first in byte order, so every run picks the same file.
  std::string found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (asciiLower(name) != wanted || !it->is_regular_file(kindError)) continue;
    if (found.empty() || name < found) found = name;
  }
  if (found.empty()) return exact;
  return (target.parent_path() / found).string();
}

bool ListReader::atLineEnd() const { return pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n'; }

void ListReader::consumeLineEnd() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

std::optional<ListReader::Item> ListReader::next() {
  if (pos_ >= text_.size()) return std::nullopt;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  Item item;
  item.line = line_;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    item.quoted = true;
    size_t i = pos_ + 1;
    for (;;) {
      size_t close = text_.find('"', i);
      size_t end = close == std::string_view::npos ? text_.size() : close;
      std::string_view inner = text_.substr(i, end - i);
      for (char c : inner)
        if (c == '\n' || (c == '\r')) ++line_;
      // A CR LF pair inside quotes counted twice above; count it once.
      for (size_t k = 0; k + 1 < inner.size(); ++k)
        if (inner[k] == '\r' && inner[k + 1] == '\n') --line_;
      item.text += inner;
      if (close == std::string_view::npos) {
        i = text_.size();
        break;
      }
      if (quotes_ == QuoteStyle::Doubled && close + 1 < text_.size() && text_[close + 1] == '"') {
        item.text += '"';
        i = close + 2;
        continue;
      }
      i = close + 1;
      break;
    }
    pos_ = i;
    // Whatever follows the closing quote up to the separator is dropped.
    while (!atLineEnd() && text_[pos_] != ',') ++pos_;
  } else {
    size_t start = pos_;
    while (!atLineEnd() && text_[pos_] != ',') ++pos_;
    std::string_view raw = text_.substr(start, pos_ - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
    item.text = std::string(raw);
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    // A comma directly before a line end leaves an empty item: the next call finds the
    // line end at once, returns "" and consumes it.
    ++pos_;
  } else {
    consumeLineEnd();
  }
  return item;
}

std::optional<std::string> ListReader::restOfLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t start = pos_;
  while (!atLineEnd()) ++pos_;
  std::string rest(text_.substr(start, pos_ - start));
  consumeLineEnd();
  return rest;
}

std::string quoted(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  r += s;
  r += '"';
  return r;
}

std::string quotedDoubled(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

std::string latin1ToUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

std::optional<std::string> utf8ToLatin1(std::string_view s) {
  if (!isUtf8(s)) return std::string(s);
  std::string r;
  r.reserve(s.size());
  uint32_t code;
  for (size_t i = 0; i < s.size();) {
    i += utf8SequenceAt(s, i, code);
    if (code > 0xFF) return std::nullopt;
    r += static_cast<char>(code);
  }
  return r;
}

std::string asUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  uint32_t code;
  for (size_t i = 0; i < s.size();) {
    size_t len = utf8SequenceAt(s, i, code);
    if (len == 0) {
      r += latin1ToUtf8(s.substr(i, 1));
      ++i;
    } else {
      r += s.substr(i, len);
      i += len;
    }
  }
  return r;
}

}  // namespace corvane
