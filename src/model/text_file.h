// Reading the game's 8-bit text files: the whole file's bytes, its lines (CR LF, LF or a lone
// CR end a line), the check for bytes no text holds, and a line's text as a message shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/load_error.h"

namespace corvane::model {

bool fileExists(const std::string& path);

// The whole file as bytes; throws LoadError when it cannot be opened or read, with the
// system's reason (a read that fails part way is no shorter file).
std::string readFileBytes(const std::string& path);

// An optional companion file's bytes: nothing when there is no such file, and nothing with a
// warning in `warnings` when it cannot be read, so that such a file never fails a load.
std::optional<std::string> readOptionalFile(const std::string& path, std::vector<LoadWarning>& warnings);

// True when a line holds a byte no text file of the game holds: a control character other
// than the tab (a NUL above all) or DEL. Bytes above 127 are the game's code page.
bool holdsControlBytes(std::string_view line);

// A text of a file for a message: control characters shown as '?' (so that no escape
// sequence reaches a terminal) and a long text cut after `longest` bytes with "...".
std::string shownText(std::string_view text, size_t longest = 24);

// Splits text into lines; CR LF, LF and a lone CR each end a line. A last line without a
// line end counts; the text after the last line end is no line when it is empty.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace corvane::model
