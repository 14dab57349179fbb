/*
 * Each conversion switches on the index of the variant's active type, so the case numbers must
 * follow the order of types in Value; length and textEquals format a cell only when it holds a
 * number.
 */
#include "model/cell.h"

#include "model/numbers.h"

namespace corvane::model {

double Cell::numericValue() const {
  switch (value_.index()) {
    case 1: return std::get<1>(value_);
    case 2: return std::get<2>(value_);
    case 3: return std::get<3>(value_);
    case 4: return leadingNumber(std::get<4>(value_));
    default: return 0.0;
  }
}

std::string Cell::textValue() const {
  switch (value_.index()) {
    case 1: return std::to_string(std::get<1>(value_));
    case 2: return std::to_string(std::get<2>(value_));
    case 3: return numberText(std::get<3>(value_));
    case 4: return std::get<4>(value_);
    default: return {};
  }
}

size_t Cell::length() const {
  if (value_.index() == 4) return std::get<4>(value_).size();
  if (value_.index() == 0) return 0;
  return textValue().size();
}

bool Cell::textEquals(std::string_view s) const {
  if (value_.index() == 4) return std::get<4>(value_) == s;
  if (value_.index() == 0) return s.empty();
  // A number matches its own formatted text alone: an Int16 of 7 equals "7" but not "07".
  return textValue() == s;
}

}  // namespace corvane::model
