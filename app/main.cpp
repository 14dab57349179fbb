// Corvane: without arguments the desktop program, with a subcommand the headless tools; a map
// file as the one argument opens the desktop program on it (a file manager's "Open with").
//
// The executable itself holds only the headless side (Qt Core and Gui). The desktop part is
// the module libcorvane_desktop.so, loaded here when the desktop starts, so that a headless
// command does not pay for loading Qt Widgets and its libraries at every start.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/cli.h"
#include "desktop_entry.h"

namespace {

// The module lies at the same place relative to the executable in the build tree and in an
// installation (CORVANE_DESKTOP_MODULE, e.g. ../lib/x86_64-linux-gnu/corvane/libcorvane_desktop.so), so
// both run without any search path and an installation can move to another prefix.
std::filesystem::path desktopModulePath() {
  std::error_code error;
  // The executable's real file, through any symbolic link the user started it by.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return CORVANE_DESKTOP_MODULE;
  return (self.parent_path() / CORVANE_DESKTOP_MODULE).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
  const corvane::cli::StartRequest request = corvane::cli::readCommandLine({argv + 1, argv + argc});
  if (request.exitStatus) return *request.exitStatus;
  const std::filesystem::path module = desktopModulePath();
  // RTLD_LOCAL: the module's copies of the shared engine code stay its own.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "corvane: cannot start the desktop program: %s\n", dlerror());
    return 1;
  }
  auto entry = reinterpret_cast<corvane::DesktopEntry>(dlsym(handle, corvane::kDesktopEntryName));
  if (!entry) {
    std::fprintf(stderr, "corvane: cannot start the desktop program: %s\n", dlerror());
    return 1;
  }
  // The module stays loaded until the process ends: Qt's objects and exit handlers live in it.
  return entry(argc, argv, request.mapPath.c_str());
}
