// A strict reader of CSV tables for the tests: records end CR LF, fields are separated by
// commas, a quoted field may hold commas, doubled quotes and line breaks. Anything else (a
// bare LF, a quote inside an unquoted field, text after a closing quote, a missing last
// line end) is refused, so a test reads back only what any careful reader takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::testing {

using CsvRecords = std::vector<std::vector<std::string>>;

// The records of `text`; nothing with `fault` set when the text breaks a rule above.
std::optional<CsvRecords> readCsv(std::string_view text, std::string* fault = nullptr);

}  // namespace corvane::testing
