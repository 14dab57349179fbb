// A table cell: Empty, a 16-bit or 32-bit integer, a double or a text, exactly as a file
// delivered it. Consumers read it only through the four conversions below.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::model {

class Cell {
 public:
  enum class Kind : uint8_t { Empty, Int16, Int32, Double, Text };

  Cell() = default;
  static Cell fromInt16(int16_t v) { return Cell(Value(std::in_place_index<1>, v)); }
  static Cell fromInt32(int32_t v) { return Cell(Value(std::in_place_index<2>, v)); }
  static Cell fromDouble(double v) { return Cell(Value(std::in_place_index<3>, v)); }
  static Cell fromText(std::string v) { return Cell(Value(std::in_place_index<4>, std::move(v))); }

  Kind kind() const { return static_cast<Kind>(value_.index()); }

  // Empty gives 0; a number itself; a text the value of its leading decimal number.
  double numericValue() const;
  // Empty gives ""; a number its shortest decimal text; a text itself.
  std::string textValue() const;
  // Length of the text value.
  size_t length() const;
  // True only for a cell never set (a cell holding "" is not empty).
  bool isEmpty() const { return value_.index() == 0; }

  // Compares the text value with a constant; an Empty cell compares as "".
  bool textEquals(std::string_view s) const;

  bool operator==(const Cell& o) const = default;

 private:
  using Value = std::variant<std::monostate, int16_t, int32_t, double, std::string>;
  explicit Cell(Value v) : value_(std::move(v)) {}
  Value value_;
};

}  // namespace corvane::model
