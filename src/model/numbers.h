// The program's number rules: rounding, the leading-number reading of texts and the
// shortest decimal text of a number. Every routine that turns reals into whole numbers or
// numbers into text goes through here so that all views agree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::model {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -1.5 -> -2).
// This is the game's own rounding and is used wherever a real becomes a whole number.
double roundHalfEven(double v);

// v rounded to `places` decimals (0..6), halves to even at the last place kept:
// 28.3333 -> 28.33 (2), 3.08625 -> 3.086 (3), 1.234 -> 1.23 (2).
double roundDecimals(double v, int places);

// The largest whole number not above v.
double floorValue(double v);

// Converts a real to a 16-bit or 32-bit integer the way a stored cell keeps it: rounded
// half to even and clamped to the type's range, so a wild value can never overflow.
int16_t toInt16(double v);
int32_t toInt32(double v);

// The value of the leading decimal number of a text: blanks, tabs and line feeds anywhere
// are skipped; then an optional sign, digits, at most one period and an optional exponent
// are taken; reading stops at the first other character. "45%" gives 45, "1 234" gives
// 1234, "12,5" gives 12, "Unknown" gives 0.
double leadingNumber(std::string_view text);

// The value of a text that is, blanks around it aside, wholly one decimal number
// ("0", "0.0", "-1", " 12 "); nothing for "", "0abc" or "Uninhabited".
std::optional<double> wholeNumber(std::string_view text);

// Shortest decimal text with at most 15 significant digits, no leading blank
// (0.1 + 0.2 gives "0.3", 1350000 gives "1350000", 1e20 gives "1E+20").
std::string numberText(double v);

// Blanks (spaces and tabs) removed from both ends.
std::string_view trimBlanks(std::string_view s);

}  // namespace corvane::model
