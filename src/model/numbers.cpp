#include "model/numbers.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace corvane::model {

double roundHalfEven(double v) {
  // nearbyint follows the current rounding mode; the program never changes it from the
  // default round-to-nearest-even.
  return std::nearbyint(v);
}

double roundDecimals(double v, int places) {
  static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scale = kScale[places < 0 ? 0 : places > 6 ? 6 : places];
  return roundHalfEven(v * scale) / scale;
}

double floorValue(double v) { return std::floor(v); }

namespace {
template <typename T>
T clampedInt(double v) {
  if (std::isnan(v)) return 0;
  double r = roundHalfEven(v);
  if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

bool isSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Collects the characters of the leading number (without the skipped blanks) into buf and
// returns how many input characters the number used, blanks included.
size_t scanNumber(std::string_view text, std::string& buf, bool skipInnerBlanks) {
  size_t i = 0;
  auto skip = [&] {
    if (!skipInnerBlanks) return;
    while (i < text.size() && isSkippedBlank(text[i])) ++i;
  };
  auto peek = [&]() -> char { return i < text.size() ? text[i] : '\0'; };
  skip();
  if (peek() == '+' || peek() == '-') {
    buf += peek();
    ++i;
  }
  bool digits = false;
  bool period = false;
  for (;;) {
    skip();
    char c = peek();
    if (isDigit(c)) {
      buf += c;
      digits = true;
      ++i;
    } else if (c == '.' && !period) {
      buf += c;
      period = true;
      ++i;
    } else {
      break;
    }
  }
  if (!digits) {
    buf.clear();
    return 0;
  }
  // Exponent: only taken when digits follow it, otherwise the number ends before the E.
  size_t save = i;
  std::string expPart;
  skip();
  if (peek() == 'E' || peek() == 'e') {
    expPart += 'E';
    ++i;
    skip();
    if (peek() == '+' || peek() == '-') {
      expPart += peek();
      ++i;
    }
    bool expDigits = false;
    for (;;) {
      skip();
      if (isDigit(peek())) {
        expPart += peek();
        expDigits = true;
        ++i;
      } else {
        break;
      }
    }
    if (expDigits) {
      buf += expPart;
      return i;
    }
  }
  return save;
}

double parseCollected(const std::string& buf) {
  if (buf.empty()) return 0.0;
  const char* first = buf.data();
  if (*first == '+') ++first;
  double v = 0.0;
  auto res = std::from_chars(first, buf.data() + buf.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: treat as no usable number rather than infinity,
    // so no later whole-number conversion can go wrong.
    return 0.0;
  }
  if (res.ec != std::errc()) return 0.0;
  return v;
}
}  // namespace

int16_t toInt16(double v) { return clampedInt<int16_t>(v); }
int32_t toInt32(double v) { return clampedInt<int32_t>(v); }

double leadingNumber(std::string_view text) {
  std::string buf;
  scanNumber(text, buf, true);
  return parseCollected(buf);
}

std::string_view trimBlanks(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

std::optional<double> wholeNumber(std::string_view text) {
  std::string_view t = trimBlanks(text);
  if (t.empty()) return std::nullopt;
  std::string buf;
  size_t used = scanNumber(t, buf, false);
  if (used == 0 || used != t.size()) return std::nullopt;
  return parseCollected(buf);
}

std::string numberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0) return "0";
  // The value as fifteen significant digits give it, then the fewest digits that still give
  // that value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  const double target = std::strtod(buf, nullptr);
  int digits = 15;
  for (int p = 1; p < 15; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    if (std::strtod(buf, nullptr) == target) {
      digits = p;
      break;
    }
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  const char* e = std::strchr(buf, 'e');
  const int exponent = std::atoi(e + 1);
  if (exponent < -5 || exponent >= 15) {
    // Exponent form as the program writes it: "1E+20", "1.5E-07".
    std::string mant(buf, static_cast<size_t>(e - buf));
    char expText[16];
    std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mant + expText;
  }
  const int decimals = std::max(0, digits - 1 - exponent);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace corvane::model
