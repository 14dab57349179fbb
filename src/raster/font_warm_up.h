// Setting up the fonts before the first text is measured or drawn, on threads of their own,
// so that a headless command loads and draws meanwhile. Qt on Linux reads the system's font
// configuration through fontconfig (some 6 ms of parsing its files) and then lists every
// installed font into its font database (2-3 ms); both are kept for the program's life, and
// the first text finds them ready.
#pragma once

#include <thread>

namespace corvane::raster {

// Reads the font configuration; an empty thread where Qt does not use fontconfig. To be joined
// before the Qt application is made: that sets the program's locale, which must not change
// under the configuration's reader.
std::jthread readFontConfiguration();

// Fills Qt's font database (thread-safe in Qt). Only while the Qt application exists: the
// thread is to end before it does.
std::jthread fillFontDatabase();

}  // namespace corvane::raster
