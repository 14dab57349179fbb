#include "load/demo_game.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace corvane::load {

namespace fs = std::filesystem;

namespace {

bool holdsDemo(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / kDemoMapName, ec);
}

// A name for the folder the copy is built in, beside the target so the final rename stays on
// one file system; the random part keeps two programs started at once out of each other's way.
fs::path scratchBeside(const fs::path& target) {
  std::random_device random;
  return target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(random()));
}

}  // namespace

std::string installedDemoDir(const std::string& programDir) {
  return (fs::path(programDir) / CORVANE_INSTALLED_DEMO).lexically_normal().string();
}

std::string findBundledDemo(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates)
    if (!candidate.empty() && holdsDemo(candidate)) return candidate;
  return {};
}

bool provideUserDemo(const std::string& bundledDir, const std::string& userDemoDir) {
  const fs::path target(userDemoDir);
  if (holdsDemo(target)) return true;
  if (bundledDir.empty() || !holdsDemo(bundledDir) || target.filename().empty()) return false;

  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return false;
  const fs::path scratch = scratchBeside(target);
  fs::create_directory(scratch, ec);
  if (ec) return false;
  bool copied = true;
  for (fs::directory_iterator it(bundledDir, ec), end; copied && !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    const fs::path copy = scratch / it->path().filename();
    copied = fs::copy_file(it->path(), copy, ec) && !ec;
    // The installed files are read-only; the user's copy is the user's to change.
    if (copied) fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    copied = copied && !ec;
  }
  if (ec) copied = false;
  // An empty folder in the way (left by hand, or by an older start) is replaced; a folder
  // with anything in it is not ours to remove, so the copy is dropped instead.
  if (copied) {
    std::error_code removeEc;
    if (fs::is_directory(target, removeEc) && fs::is_empty(target, removeEc)) fs::remove(target, removeEc);
    fs::rename(scratch, target, ec);
    copied = !ec;
  }
  std::error_code cleanupEc;
  if (!copied) fs::remove_all(scratch, cleanupEc);
  // Another start of the program may have put its own copy in place first: as good as ours.
  return holdsDemo(target);
}

}  // namespace corvane::load
