#include "base/file_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "support/fixtures.h"

namespace corvane::base {
namespace {

namespace fs = std::filesystem;

// Every name under `root` (folders, files and links, not followed), in order.
std::set<std::string> entriesUnder(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.insert(e.path().lexically_relative(root).generic_string());
  return names;
}

fs::perms modeOf(const fs::path& p) { return fs::status(p).permissions(); }

struct ReplaceCase {
  const char* what = "";
  std::function<void(const fs::path&)> setup = nullptr;  // prepares the case's folder
  const char* saveTo = "";                               // the name the save is given
  const char* fileAt = "";                               // the file whose bytes are checked
  std::optional<ReplaceStep> fault = std::nullopt;
  int error = 0;
  const char* reason = "";                  // the failure's reason after the path; "" when the save succeeds
  const char* bytes = "";                   // fileAt's bytes afterwards (or what `received` finds)
  fs::perms mode = fs::perms::none;         // fileAt's mode afterwards
  std::set<std::string> entries = {};       // all that is in the folder afterwards; '?' is any one character
  int stop = 0;                             // raised at `fault`'s step in place of an error
  int endsBy = 0;                           // the signal the saving process ends by; 0 when it exits
  bool named = false;                       // the folder offers no unnamed files, as on many file systems
  std::function<void()> inSaver = nullptr;  // run first in the saving process
  std::function<std::string()> received = nullptr;  // the bytes where no file of the folder keeps them
};

void put(const fs::path& p, std::string_view bytes, fs::perms mode) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  fs::permissions(p, mode);
}

constexpr auto rw_r = fs::perms(0640);
constexpr auto r_r_r = fs::perms(0444);

// A device of the kind of /dev/null (minor 3) or /dev/full (7) at `p`: made there where the
// user may, else a link to the system's own.
void device(const fs::path& p, int minor) {
  fs::create_directories(p.parent_path());
  if (::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return;
  fs::create_symlink(minor == 3 ? "/dev/null" : "/dev/full", p);
}

// Everything still to be read from `fd`, which is then closed.
std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

// The folder's names against the expected ones, where '?' stands for any one character.
bool sameEntries(const std::set<std::string>& got, const std::set<std::string>& want) {
  if (got.size() != want.size()) return false;
  for (const std::string& pattern : want)
    if (std::none_of(got.begin(), got.end(),
                     [&](const std::string& name) { return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0; }))
      return false;
  return true;
}

std::string listed(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += "[" + n + "] ";
  return s;
}

// Saves "new" to `path` in a process of its own, as the case asks (its faults, its signal,
// its standard output): the message, "" when saved, and how the process ended.
struct Saved {
  std::string message;
  int status = 0;
};

Saved saveInChild(const ReplaceCase& c, const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return {"no pipe", -1};
  std::fflush(nullptr);  // nothing of this process's buffers may reach the child's output
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (c.inSaver) c.inSaver();
    if (c.named) injectReplaceFault(ReplaceStep::Unnamed, EOPNOTSUPP);
    if (c.fault && c.stop) injectReplaceSignal(*c.fault, c.stop);
    if (c.fault && !c.stop) injectReplaceFault(*c.fault, c.error);
    std::string message;
    try {
      replaceFile(path, "new");
    } catch (const WriteError& e) {
      message = e.what();
    }
    [[maybe_unused]] const ssize_t written = ::write(fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  Saved saved{drain(fds[0]), 0};
  ::waitpid(child, &saved.status, 0);
  return saved;
}

TEST(ReplaceFile, SavesAsACarefulEditor) {
  const mode_t oldMask = ::umask(022);
  testing::TempDir dir;
  auto plain = [](const fs::path& d) { put(d / "GAME.CVC", "old", rw_r); };
  auto linked = [](const fs::path& d) {
    put(d / "real/GAME.CVC", "old", fs::perms(0600));
    fs::create_symlink("real/GAME.CVC", d / "GAME.CVC");
  };
  auto hardLinked = [](const fs::path& d) {
    put(d / "GAME.CVC", "old", rw_r);
    fs::create_hard_link(d / "GAME.CVC", d / "OTHER.CVC");
  };
  const std::set<std::string> one{"GAME.CVC"}, two{"GAME.CVC", "OTHER.CVC"};
  const std::set<std::string> link{"GAME.CVC", "real", "real/GAME.CVC"};
  const std::string partial = ".GAME.CVC.corvane-partial-??????";

  // The longest name a folder takes, 255 bytes, with a two-byte letter where the temporary
  // name must cut it.
  std::string e;
  for (int i = 0; i < 10; ++i) e += "\xC3\xA9";
  const std::string longName = std::string(230, 'g') + e + "x.CVC";
  ASSERT_EQ(longName.size(), 255u);
  const std::string longPartial = "." + std::string(230, 'g') + ".corvane-partial-??????";
  auto longPlain = [&](const fs::path& d) { put(d / longName, "old", rw_r); };
  auto longHardLinked = [&](const fs::path& d) {
    put(d / longName, "old", rw_r);
    fs::create_hard_link(d / longName, d / "OTHER.CVC");
  };

  // What the saving process's standard output is, and what stands at the other end.
  int fifoReader = -1, pipeEnds[2] = {-1, -1}, socketEnds[2] = {-1, -1};
  fs::path caseDir;
  auto stdoutAppendingTo = [&](const char* name) {
    return [name, &caseDir] {
      const int fd = ::open((caseDir / name).c_str(), O_WRONLY | O_APPEND);
      ::dup2(fd, STDOUT_FILENO);
    };
  };

  const ReplaceCase cases[] = {
      {"plain file", plain, "GAME.CVC", "GAME.CVC", {}, 0, "", "new", rw_r, one},
      {"new file, the user's default",
       [](const fs::path& d) { fs::create_directories(d); },
       "GAME.CVC",
       "GAME.CVC",
       {},
       0,
       "",
       "new",
       fs::perms(0644),
       one},
      {"read-only file",
       [](const fs::path& d) { put(d / "GAME.CVC", "old", r_r_r); },
       "GAME.CVC",
       "GAME.CVC",
       {},
       0,
       "the file is read-only",
       "old",
       r_r_r,
       one},
      {"symbolic link, written through",
       linked,
       "GAME.CVC",
       "real/GAME.CVC",
       {},
       0,
       "",
       "new",
       fs::perms(0600),
       link},
      {"link to a file not there yet",
       [](const fs::path& d) {
         fs::create_directories(d / "real");
         fs::create_symlink("real/GAME.CVC", d / "GAME.CVC");
       },
       "GAME.CVC",
       "real/GAME.CVC",
       {},
       0,
       "",
       "new",
       fs::perms(0644),
       link},
      {"read-only file behind a link",
       [](const fs::path& d) {
         put(d / "real/GAME.CVC", "old", r_r_r);
         fs::create_symlink("real/GAME.CVC", d / "GAME.CVC");
       },
       "GAME.CVC",
       "real/GAME.CVC",
       {},
       0,
       "the file is read-only",
       "old",
       r_r_r,
       link},
      {"hard link, the other name sees it", hardLinked, "GAME.CVC", "OTHER.CVC", {}, 0, "", "new", rw_r, two},
      {"write fails", plain, "GAME.CVC", "GAME.CVC", ReplaceStep::Write, ENOSPC, "No space left on device", "old",
       rw_r, one},
      {"sync fails", plain, "GAME.CVC", "GAME.CVC", ReplaceStep::Sync, EIO, "Input/output error", "old", rw_r,
       one},
      {"rename fails", plain, "GAME.CVC", "GAME.CVC", ReplaceStep::Rename, EACCES, "Permission denied", "old",
       rw_r, one},
      // After the rename the new bytes are in place; the save still says it is not on the disk.
      {"folder sync fails", plain, "GAME.CVC", "GAME.CVC", ReplaceStep::SyncFolder, EIO, "Input/output error",
       "new", rw_r, one},
      {"hard link, write fails", hardLinked, "GAME.CVC", "OTHER.CVC", ReplaceStep::Write, ENOSPC,
       "No space left on device", "old", rw_r, two},
      {"hard link, sync fails", hardLinked, "GAME.CVC", "GAME.CVC", ReplaceStep::Sync, EIO, "Input/output error",
       "old", rw_r, two},
      {"a folder in the way",
       [](const fs::path& d) { fs::create_directories(d / "GAME.CVC"); },
       "GAME.CVC",
       "",
       {},
       0,
       "it is not a regular file",
       "",
       {},
       one},
      {"no such folder",
       [](const fs::path& d) { fs::create_directories(d); },
       "no/GAME.CVC",
       "",
       {},
       0,
       "No such file or directory",
       "",
       {},
       {}},
      {"unnamed file refused for another reason", plain, "GAME.CVC", "GAME.CVC", ReplaceStep::Unnamed, ENOSPC,
       "No space left on device", "old", rw_r, one},

      // Where the folder has no unnamed files, a named one the same way.
      {.what = "named temporary file",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .reason = "",
       .bytes = "new",
       .mode = rw_r,
       .entries = one,
       .named = true},
      {.what = "named temporary file, write fails",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .error = ENOSPC,
       .reason = "No space left on device",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .named = true},
      {.what = "named temporary file, rename fails",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Rename,
       .error = EACCES,
       .reason = "Permission denied",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .named = true},

      // A name of 255 bytes: the temporary names are cut to fit beside it.
      {"255-byte name", longPlain, longName.c_str(), longName.c_str(), {}, 0, "", "new", rw_r, {longName}},
      {.what = "255-byte name, named temporary file",
       .setup = longPlain,
       .saveTo = longName.c_str(),
       .fileAt = longName.c_str(),
       .reason = "",
       .bytes = "new",
       .mode = rw_r,
       .entries = {longName},
       .named = true},
      {"255-byte name, hard link",
       longHardLinked,
       longName.c_str(),
       "OTHER.CVC",
       {},
       0,
       "",
       "new",
       rw_r,
       {longName, "OTHER.CVC"}},

      // What is no regular file is written straight, and stays what it is.
      {"a device", [](const fs::path& d) { device(d / "GAME.CVC", 3); }, "GAME.CVC", "", {}, 0, "", "", {}, one},
      {"a device that takes nothing",
       [](const fs::path& d) { device(d / "GAME.CVC", 7); },
       "GAME.CVC",
       "",
       {},
       0,
       "No space left on device",
       "",
       {},
       one},
      {.what = "a FIFO",
       .setup =
           [&](const fs::path& d) {
             fs::create_directories(d);
             ::mkfifo((d / "GAME.CVC").c_str(), 0644);
             fifoReader = ::open((d / "GAME.CVC").c_str(), O_RDONLY | O_NONBLOCK);
           },
       .saveTo = "GAME.CVC",
       .fileAt = "",
       .reason = "",
       .bytes = "new",
       .entries = one,
       .received = [&] { return fs::is_fifo(caseDir / "GAME.CVC") ? drain(fifoReader) : "no FIFO now"; }},
      {.what = "standard output appending (>>)",
       .setup = [](const fs::path& d) { put(d / "log", "old", rw_r); },
       .saveTo = "/dev/stdout",
       .fileAt = "log",
       .reason = "",
       .bytes = "oldnew",
       .mode = rw_r,
       .entries = {"log"},
       .inSaver = stdoutAppendingTo("log")},
      {.what = "standard output into a pipe",
       .setup =
           [&](const fs::path& d) {
             fs::create_directories(d);
             static_cast<void>(::pipe(pipeEnds));
           },
       .saveTo = "/dev/stdout",
       .fileAt = "",
       .reason = "",
       .bytes = "new",
       .entries = {},
       .inSaver = [&] { ::dup2(pipeEnds[1], STDOUT_FILENO); },
       .received =
           [&] {
             ::close(pipeEnds[1]);
             return drain(pipeEnds[0]);
           }},
      {.what = "a socket by its descriptor's name",
       .setup =
           [&](const fs::path& d) {
             fs::create_directories(d);
             static_cast<void>(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds));
           },
       .saveTo = "/proc/self/fd/1",
       .fileAt = "",
       .reason = "",
       .bytes = "new",
       .entries = {},
       .inSaver = [&] { ::dup2(socketEnds[1], STDOUT_FILENO); },
       .received =
           [&] {
             ::close(socketEnds[1]);
             return drain(socketEnds[0]);
           }},

      // Stopped in the middle: SIGINT, SIGTERM and SIGHUP leave the old file and nothing beside
      // it; SIGKILL, which no program sees, leaves nothing where the file had no name yet, else
      // a name that says what it is.
      {.what = "SIGTERM in the middle",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .stop = SIGTERM,
       .endsBy = SIGTERM},
      {.what = "SIGTERM once the file is named, before the rename",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Rename,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .stop = SIGTERM,
       .endsBy = SIGTERM},
      {.what = "SIGINT in the middle, named temporary file",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .stop = SIGINT,
       .endsBy = SIGINT,
       .named = true},
      {.what = "SIGHUP before the sync, named temporary file",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Sync,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .stop = SIGHUP,
       .endsBy = SIGHUP,
       .named = true},
      {.what = "SIGKILL in the middle",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = one,
       .stop = SIGKILL,
       .endsBy = SIGKILL},
      {.what = "SIGKILL in the middle, named temporary file",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = {"GAME.CVC", partial},
       .stop = SIGKILL,
       .endsBy = SIGKILL,
       .named = true},
      {.what = "SIGKILL in the middle, named beside a 255-byte name",
       .setup = longPlain,
       .saveTo = longName.c_str(),
       .fileAt = longName.c_str(),
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "old",
       .mode = rw_r,
       .entries = {longName, longPartial},
       .stop = SIGKILL,
       .endsBy = SIGKILL,
       .named = true},
      // A file rewritten in place is whole only before and after: the signal waits for the end.
      {.what = "SIGTERM in the middle of a rewrite in place",
       .setup = hardLinked,
       .saveTo = "GAME.CVC",
       .fileAt = "OTHER.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "new",
       .mode = rw_r,
       .entries = two,
       .stop = SIGTERM,
       .endsBy = SIGTERM},
      // A program that ignores the signal goes on, and so does its save.
      {.what = "SIGTERM ignored",
       .setup = plain,
       .saveTo = "GAME.CVC",
       .fileAt = "GAME.CVC",
       .fault = ReplaceStep::Write,
       .reason = "",
       .bytes = "new",
       .mode = rw_r,
       .entries = one,
       .stop = SIGTERM,
       .inSaver = [] { std::signal(SIGTERM, SIG_IGN); }},
  };
  int n = 0;
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    caseDir = dir.path() / std::to_string(++n);
    const fs::path& d = caseDir;
    c.setup(d);
    const std::string path = (d / c.saveTo).string();
    const Saved saved = saveInChild(c, path);
    if (c.endsBy) {
      EXPECT_TRUE(WIFSIGNALED(saved.status) && WTERMSIG(saved.status) == c.endsBy) << saved.status;
    } else {
      EXPECT_TRUE(WIFEXITED(saved.status) && WEXITSTATUS(saved.status) == 0) << saved.status;
      EXPECT_EQ(saved.message, *c.reason ? "Cannot write " + path + ": " + c.reason : "");
    }
    if (c.received) {
      EXPECT_EQ(c.received(), c.bytes);
    }
    if (*c.fileAt) {
      EXPECT_EQ(testing::readAll((d / c.fileAt).string()), c.bytes);
      EXPECT_EQ(modeOf(d / c.fileAt), c.mode);
    }
    const std::set<std::string> entries = entriesUnder(d);
    EXPECT_TRUE(sameEntries(entries, c.entries)) << listed(entries) << "\nexpected " << listed(c.entries);
    if (c.entries.count("real")) {
      EXPECT_TRUE(fs::is_symlink(d / "GAME.CVC"));
    }
    if (c.entries.count("OTHER.CVC")) {
      EXPECT_TRUE(fs::equivalent(d / c.saveTo, d / "OTHER.CVC"));
    }
  }
  ::umask(oldMask);
}

// The message of saving "new" to `path`, "" when it is saved, by a user the system's permission
// checks apply to: root passes them, so under root the save runs in a child process that has
// given up root for the user nobody.
std::string saveUnprivileged(const std::string& path) {
  auto save = [&]() -> std::string {
    try {
      replaceFile(path, "new");
      return "";
    } catch (const WriteError& e) {
      return e.what();
    }
  };
  if (::geteuid() != 0) return save();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string message = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? save() : "cannot become nobody";
    [[maybe_unused]] const ssize_t written = ::write(fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return message;
}

TEST(ReplaceFile, WhatTheSystemForbidsGivesItsReason) {
  testing::TempDir dir;
  // A folder the writer may not write in: the file stays, nothing is left beside it.
  const fs::path ro = dir.path() / "ro";
  put(ro / "GAME.CVC", "old", fs::perms(0666));
  fs::permissions(ro, fs::perms(0555));
  const std::string path = (ro / "GAME.CVC").string();
  EXPECT_EQ(saveUnprivileged(path), "Cannot write " + path + ": Permission denied");
  EXPECT_EQ(testing::readAll(path), "old");
  EXPECT_EQ(entriesUnder(ro), std::set<std::string>{"GAME.CVC"});
  fs::permissions(ro, fs::perms(0755));

  // Another user's file, writable by its owner only: the system's reason, as the file is not
  // read-only, only not this user's to write.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root to make";
  const fs::path other = dir.path() / "other";
  put(other / "GAME.CVC", "old", fs::perms(0644));
  fs::permissions(other, fs::perms(0777));
  const std::string otherPath = (other / "GAME.CVC").string();
  EXPECT_EQ(saveUnprivileged(otherPath), "Cannot write " + otherPath + ": Permission denied");
  EXPECT_EQ(testing::readAll(otherPath), "old");
  EXPECT_EQ(entriesUnder(other), std::set<std::string>{"GAME.CVC"});
}

}  // namespace
}  // namespace corvane::base
