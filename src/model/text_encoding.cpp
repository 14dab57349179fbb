/*
 * Converts text between Latin-1 and UTF-8 through one decoder that checks the sequence at an index
 * and yields its length and code point. The way to Latin-1 validates the whole text before
 * converting; the lenient pass decides at each position instead. No state outlives a call.
 */
#include "model/text_encoding.h"

#include <cstdint>

namespace corvane::model {

namespace {

// overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
size_t utf8SequenceAt(std::string_view s, size_t i, uint32_t& code) {
  // The caller keeps i below s.size(), so this read and the subtraction below stay in range.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len;
  uint32_t min;
  code = 0;  // what a caller reads where no sequence starts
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
  // The lead byte alone cannot settle this: E0 80 80 gives 0, below 0x800, and ED A0 80 gives the
  // surrogate 0xD800.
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

}  // namespace

std::string latin1ToUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else {
      // 0xE9 becomes C3 A9.
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

std::optional<std::string> utf8ToLatin1(std::string_view s) {
  // Checked up front, so a bad byte late in the text outweighs an earlier character beyond
  // Latin-1.
  if (!isUtf8(s)) return std::string(s);
  std::string r;
  r.reserve(s.size());
  uint32_t code = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t len = utf8SequenceAt(s, i, code);
    if (len == 0 || code > 0xFF) return std::nullopt;  // no sequence: isUtf8 rules that out
    i += len;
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
      // One byte only, so the next may start a sequence: E9 41 becomes C3 A9 41.
      ++i;
    } else {
      r += s.substr(i, len);
      i += len;
    }
  }
  return r;
}

}  // namespace corvane::model
