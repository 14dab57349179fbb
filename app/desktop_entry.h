// The meeting point of the corvane executable and its desktop part. The desktop part (Qt
// Widgets and everything drawn on screen) is a module the executable loads only when the
// desktop program starts, so a headless command loads none of its libraries.
#pragma once

// The module's entry: runs the desktop program, opening the file-set dialog on `mapPath` ("" for
// none); the program's exit status. C linkage, so the executable finds it by this plain name.
extern "C" int corvaneDesktopMain(int argc, char** argv, const char* mapPath);

namespace corvane {
inline constexpr const char* kDesktopEntryName = "corvaneDesktopMain";
using DesktopEntry = int (*)(int argc, char** argv, const char* mapPath);
}  // namespace corvane
