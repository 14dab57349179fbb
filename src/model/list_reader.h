// Reading and writing the items of the game's list-style text: the list input of its reports
// and the program's own files, and the quoted text of write-style output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::model {

// Item-by-item reading with list-input rules: leading blanks are skipped, an item ends at a
// comma or at the line end, an item starting with a double quote runs to the closing quote
// (the rest up to the next comma or line end is dropped). An empty line is one empty item.
//
// With QuoteStyle::Doubled two double quotes inside a quoted item stand for one quote
// character (as quotedDoubled writes them), so the program's own files can keep free text
// that holds quotes. A lone quote still closes the item, so files written without doubling
// read the same in both styles unless they hold "" inside a quoted item.
enum class QuoteStyle { Plain, Doubled };

class ListReader {
 public:
  struct Item {
    std::string text;
    bool quoted = false;
    int line = 0;  // 1-based line the item starts on
  };

  explicit ListReader(std::string_view text, QuoteStyle quotes = QuoteStyle::Plain)
      : text_(text), quotes_(quotes) {}
  // Next item, or nothing at the end of the text.
  std::optional<Item> next();
  // Rest of the current line (after the last item read), consumed with its line end.
  std::optional<std::string> restOfLine();
  bool atEnd() const { return pos_ >= text_.size(); }
  int line() const { return line_; }

 private:
  bool atLineEnd() const;
  void consumeLineEnd();
  std::string_view text_;
  QuoteStyle quotes_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Write style: a text in double quotes. Number formatting is numberText (model/numbers.h).
std::string quoted(std::string_view s);

// Write style for free text: in double quotes, each quote inside doubled; read back with
// QuoteStyle::Doubled. Equals quoted(s) for a text without quotes.
std::string quotedDoubled(std::string_view s);

}  // namespace corvane::model
