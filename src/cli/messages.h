// What the headless commands tell the user on standard error: one line per message, in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "model/load_error.h"

namespace corvane::cli {

// Writes `message` and a line end on standard error. The message is UTF-8: names and other
// texts of the game's files (Latin-1) are converted with latin1ToUtf8 where they are put into
// it; paths and arguments are the system's own text already. Control characters are written
// as escapeControls shows them.
void printMessage(std::string_view message);

// `utf8` with each control character (C0, DEL and U+0080..U+009F) written as \xNN, its code
// in two lower-case hex digits: an escape sequence in a race name would otherwise be obeyed
// by the terminal (moving the cursor, clearing the screen, retitling the window) rather than
// shown.
std::string escapeControls(std::string_view utf8);

// Writes `text` as it is on standard output: what the user asked to see (help, version).
void printText(std::string_view text);

// A load error as the user reads it: "FILE, line N: fault". The fault may quote the file's
// own Latin-1 text.
std::string loadErrorMessage(const model::LoadError& e);

// A step's wall time as the timings list it ("influence grid 12.3 ms").
std::string stepTimeText(std::string_view step, double milliseconds);

}  // namespace corvane::cli
