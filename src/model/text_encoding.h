// Between the game's code page (Latin-1, close enough for names) and the UTF-8 of JSON,
// widgets, terminals and the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::model {

// Latin-1 (the game's code page, close enough for names) to UTF-8, for JSON and widgets.
std::string latin1ToUtf8(std::string_view s);

// UTF-8 to Latin-1, for what the user types (a race name on the command line) that is to be
// compared with the files' names. Nothing when a character lies beyond Latin-1: no name in
// the game's files can hold it. A text that is not UTF-8 at all is taken to be Latin-1
// already (typed in a Latin-1 locale) and returned as it is.
std::optional<std::string> utf8ToLatin1(std::string_view s);

// A text for a UTF-8 terminal or log: valid UTF-8 passes unchanged, every other byte is
// taken as Latin-1. Messages are built in UTF-8, with the files' Latin-1 texts converted
// where they are put in; this keeps a line readable whatever a stray byte (a path in another
// encoding) holds.
std::string asUtf8(std::string_view s);

}  // namespace corvane::model
