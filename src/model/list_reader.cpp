/*
 * Cuts list-style text into items with one cursor that only moves forward, and writes the quoted
 * forms. next() and restOfLine() share pos_ and line_, so calls can be mixed, each going on where
 * the last stopped. The reader holds only a view, so the text must outlive it.
 */
#include "model/list_reader.h"

namespace corvane::model {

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
  // After a comma that is the text's last character the reader is at the end here, so no empty
  // item follows it.
  if (pos_ >= text_.size()) return std::nullopt;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  Item item;
  // Taken before the text is read, since a quoted item may run over several lines.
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
      // Without a closing quote the item takes all the remaining text.
      if (close == std::string_view::npos) {
        i = text_.size();
        break;
      }
      // With Doubled, "a""b" reads as a"b; with Plain the item closes after a and the rest is
      // dropped.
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
    // The line end goes with the line's last item, so a restOfLine() after that item returns the
    // whole next line.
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

// Writes a"b as "a""b", whereas quoted() leaves inner quotes single.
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

}  // namespace corvane::model
