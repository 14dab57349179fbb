/*
 * Reads the text in one pass with a single index: each turn of the outer loop takes one field,
 * quoted or bare, then what follows it, a comma to continue the record or CR LF to store it. The
 * first breach ends the pass and discards the records read so far. Empty text gives zero records,
 * not a fault.
 */
#include "support/csv_reader.h"

namespace corvane::testing {

std::optional<CsvRecords> readCsv(std::string_view text, std::string* fault) {
  auto refuse = [&](size_t at, const char* why) -> std::optional<CsvRecords> {
    if (fault) *fault = std::string(why) + " at byte " + std::to_string(at);
    return std::nullopt;
  };
  CsvRecords records;
  std::vector<std::string> record;
  size_t i = 0;
  while (i < text.size()) {
    std::string field;
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return refuse(i, "unclosed quote");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        if (text[i] == '"') return refuse(i, "quote inside an unquoted field");
        field += text[i++];
      }
    }
    record.push_back(std::move(field));
    if (i >= text.size()) return refuse(i, "no line end after the last record");
    if (text[i] == ',') {
      ++i;
      // Without this check the loop would end here and the unfinished record would vanish
      // silently.
      if (i >= text.size()) return refuse(i, "no line end after the last record");
      continue;
    }
    // Text after a closing quote also lands here: "a"b is refused at byte 3.
    if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n')
      return refuse(i, "a record not ended by CR LF");
    i += 2;
    records.push_back(std::move(record));
    record.clear();
  }
  return records;
}

}  // namespace corvane::testing
