#include "model/annotation_file.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "model/list_reader.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::model {

namespace {

constexpr int kColourCount = 7;

// A whole-number field: the field's number rounded half to even, when it fits in
// [lo, hi]; nothing for a field that is not a number.
std::optional<int> wholeField(const ListReader::Item& item, double lo, double hi) {
  auto v = wholeNumber(item.text);
  if (!v) return std::nullopt;
  double r = roundHalfEven(*v);
  if (!(r >= lo && r <= hi)) return std::nullopt;
  return static_cast<int>(r);
}

std::optional<int> coordinate(const ListReader::Item& item) {
  return wholeField(item, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

std::optional<int> colourIndex(const ListReader::Item& item) { return wholeField(item, 1, kColourCount); }

// Reads the `count` fields of one record; nothing when the file ends first.
std::optional<std::vector<ListReader::Item>> fields(ListReader& reader, int count) {
  std::vector<ListReader::Item> f;
  f.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    auto item = reader.next();
    if (!item) return std::nullopt;
    f.push_back(std::move(*item));
  }
  return f;
}

// Each reader takes its record's fields whole and gives nothing when one of them is
// unusable: the record is dropped and reading goes on after it.
std::optional<Annotation> lineRecord(const std::vector<ListReader::Item>& f) {
  auto x1 = coordinate(f[0]), y1 = coordinate(f[1]), x2 = coordinate(f[2]), y2 = coordinate(f[3]);
  auto c = colourIndex(f[4]);
  if (!x1 || !y1 || !x2 || !y2 || !c) return std::nullopt;
  Annotation a;
  a.kind = Annotation::Kind::Line;
  a.x1 = *x1, a.y1 = *y1, a.x2 = *x2, a.y2 = *y2, a.colour = *c;
  return a;
}

std::optional<Annotation> circleRecord(const std::vector<ListReader::Item>& f) {
  auto x = coordinate(f[0]), y = coordinate(f[1]), r = coordinate(f[2]);
  auto c = colourIndex(f[3]);
  if (!x || !y || !r || !c) return std::nullopt;
  Annotation a;
  a.kind = Annotation::Kind::Circle;
  a.x1 = *x, a.y1 = *y, a.radius = *r, a.colour = *c;
  return a;
}

std::optional<Annotation> textRecord(const std::vector<ListReader::Item>& f) {
  auto x = coordinate(f[0]), y = coordinate(f[1]);
  // The font size is kept as a 16-bit integer.
  auto size = wholeField(f[3], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
  auto c = colourIndex(f[4]);
  if (!x || !y || !size || !c) return std::nullopt;
  Annotation a;
  a.kind = Annotation::Kind::Text;
  a.x1 = *x, a.y1 = *y, a.text = f[2].text, a.size = *size, a.colour = *c;
  return a;
}

// A text goes into its record bare, as typed, unless the reader would not give it back
// that way: a comma or a line break would split it, a quote would start a quoted field and
// blanks around it would be dropped. Such a text is written as a quoted field with its
// quotes doubled.
std::string textField(const std::string& text) {
  bool plain = text.find_first_of(",\"\r\n") == std::string::npos;
  if (plain && !text.empty()) {
    char first = text.front(), last = text.back();
    if (first == ' ' || first == '\t' || last == ' ' || last == '\t') plain = false;
  }
  return plain ? text : quotedDoubled(text);
}

}  // namespace

std::vector<Annotation> parseAnnotations(std::string_view text, SkippedLines* skipped) {
  std::vector<Annotation> records;
  ListReader reader(text, QuoteStyle::Doubled);
  auto skip = [&](int line) {
    if (skipped) skipped->add(line);
  };
  int drawnLine = 0;  // the line of the last usable record
  while (auto kind = reader.next()) {
    std::optional<Annotation> a;
    std::optional<std::vector<ListReader::Item>> f;
    if (kind->text == "L" || kind->text == "T") {
      f = fields(reader, 5);
    } else if (kind->text == "C") {
      f = fields(reader, 4);
    } else {
      // Anything else is passed over and the next field read as a kind; an empty line is
      // no damage, nor are extra fields behind a usable record; other stray fields are.
      if ((!kind->text.empty() || kind->quoted) && kind->line != drawnLine) skip(kind->line);
      continue;
    }
    if (!f) {  // the file ends inside the record
      skip(kind->line);
      break;
    }
    if (kind->text == "L")
      a = lineRecord(*f);
    else if (kind->text == "C")
      a = circleRecord(*f);
    else
      a = textRecord(*f);
    if (a) {
      records.push_back(std::move(*a));
      drawnLine = kind->line;
    } else {
      skip(kind->line);
    }
  }
  return records;
}

std::string annotationRecord(const Annotation& a) {
  auto n = [](int v) { return std::to_string(v); };
  switch (a.kind) {
    case Annotation::Kind::Line:
      return "L," + n(a.x1) + "," + n(a.y1) + "," + n(a.x2) + "," + n(a.y2) + "," + n(a.colour) + "\r\n";
    case Annotation::Kind::Circle:
      return "C," + n(a.x1) + "," + n(a.y1) + "," + n(a.radius) + "," + n(a.colour) + "\r\n";
    case Annotation::Kind::Text:
      return "T," + n(a.x1) + "," + n(a.y1) + "," + textField(a.text) + "," + numberText(a.size) + "," +
             n(a.colour) + "\r\n";
  }
  return {};
}

void loadAnnotationList(Game& game) {
  game.annotationList.clear();
  auto bytes = readOptionalFile(game.annotationPath, game.warnings);
  if (!bytes) return;
  SkippedLines skipped;
  for (const Annotation& a : parseAnnotations(*bytes, &skipped)) game.annotationList += annotationRecord(a);
  skipped.warn(game.warnings, game.annotationPath,
               "is no line (L), circle (C) or text (T) record the map can draw, and is skipped");
}

}  // namespace corvane::model
