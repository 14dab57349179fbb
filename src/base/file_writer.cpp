#include "base/file_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane::base {

namespace {

// The error injected at each step, 0 for none.
int g_faultErrors[static_cast<int>(ReplaceStep::Unnamed) + 1] = {};
std::optional<ReplaceStep> g_signalStep;
int g_signal = 0;

// True when a test asked this step to fail; errno then holds the injected error.
bool injected(ReplaceStep step) {
  const int error = g_faultErrors[static_cast<int>(step)];
  if (error == 0) return false;
  errno = error;
  return true;
}

// Raises the signal a test asked for at this step.
void stopHere(ReplaceStep step) {
  if (g_signal != 0 && g_signalStep == step) std::raise(g_signal);
}

[[noreturn]] void failWrite(const std::string& path, const std::string& reason) {
  throw WriteError("Cannot write " + path + ": " + reason);
}

[[noreturn]] void failWrite(const std::string& path, int error) { failWrite(path, std::strerror(error)); }

// A name beside `name` for a file of the save, which tells whoever finds it what it is and
// whose it is (".GAME.CVC.corvane-partial-a1B2c3"): hidden, as editors hide theirs, and `name`
// cut at the start of a character where the whole would pass `limit`, the longest name the
// folder takes (a legal name of 255 bytes leaves no room for anything added).
std::string besideName(const std::string& name, std::string_view what, size_t limit, std::mt19937& gen) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string tail = ".corvane-" + std::string(what) + "-";
  for (int i = 0; i < 6; ++i) tail += kLetters[gen() % (sizeof kLetters - 1)];
  const size_t room = limit > tail.size() + 1 ? limit - tail.size() - 1 : 0;
  size_t keep = std::min(room, name.size());
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + tail;
}

}  // namespace

void injectReplaceFault(ReplaceStep step, int error) { g_faultErrors[static_cast<int>(step)] = error; }

void injectReplaceSignal(ReplaceStep step, int signal) {
  g_signalStep = step;
  g_signal = signal;
}

#if defined(__unix__) || defined(__APPLE__)

namespace {

namespace fs = std::filesystem;

// A save stopped by Ctrl-C (SIGINT), a plain kill (SIGTERM) or a closed terminal (SIGHUP)
// would leave its temporary file behind: the handler below removes every temporary name of a
// save under way, then lets the signal end the process as it would have. A signal handler may
// only touch lock-free atomics and call the few functions safe there (unlink, sigaction,
// raise), so the names wait in a fixed table, each slot claimed and given up by its save.
static_assert(std::atomic<int>::is_always_lock_free);

enum SlotState : int { kFree, kFilling, kArmed, kRemoving };
struct PartialName {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
PartialName g_partialNames[16];
// Rewrites in place under way: a stop signal waits for them, as their file is whole only
// before and after; the signal that waits.
std::atomic<int> g_inPlace{0};
std::atomic<int> g_waitingSignal{0};
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removePartialFiles() {
  for (PartialName& p : g_partialNames) {
    int armed = kArmed;
    if (p.state.compare_exchange_strong(armed, kRemoving)) ::unlink(p.path);
  }
}

// Ends the process by `sig`, the partial files removed first. In the handler the signal is
// blocked, so it ends the process as the handler returns; elsewhere at once.
void stopNow(int sig) {
  removePartialFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(sig, &fallback, nullptr);
  ::raise(sig);
}

void onStopSignal(int sig) {
  const int saved = errno;
  if (g_inPlace.load() == 0) {
    stopNow(sig);
  } else {
    g_waitingSignal.store(sig);
    // The last rewrite may have ended between the two looks; whichever takes the signal acts.
    if (g_inPlace.load() == 0)
      if (const int waiting = g_waitingSignal.exchange(0)) stopNow(waiting);
  }
  errno = saved;
}

// The handler is set once, for the stop signals the program leaves to their default action:
// an ignored signal stays ignored, and a program with a handler of its own decides itself
// what a stop means.
void watchStopSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int sig : kStopSignals) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
        continue;
      struct sigaction act {};
      act.sa_handler = onStopSignal;
      sigemptyset(&act.sa_mask);
      for (const int other : kStopSignals) sigaddset(&act.sa_mask, other);
      act.sa_flags = SA_RESTART;
      ::sigaction(sig, &act, nullptr);
    }
  });
}

// The temporary name of one save, removed by a stop signal while it is set. With every slot
// taken (sixteen saves at once) the name is only not removed on a stop.
class PartialFile {
 public:
  PartialFile() = default;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile() { clear(); }
  void set(const std::string& path) {
    clear();
    if (path.size() >= PATH_MAX) return;
    for (PartialName& p : g_partialNames) {
      int unused = kFree;
      if (!p.state.compare_exchange_strong(unused, kFilling)) continue;
      std::memcpy(p.path, path.c_str(), path.size() + 1);
      p.state.store(kArmed);
      slot_ = &p;
      return;
    }
  }
  // A slot a handler is removing stays taken: the process ends in a moment.
  void clear() {
    if (slot_ == nullptr) return;
    int armed = kArmed;
    slot_->state.compare_exchange_strong(armed, kFree);
    slot_ = nullptr;
  }

 private:
  PartialName* slot_ = nullptr;
};

// While one lives, a stop signal waits; it acts when the last goes.
class StopsWait {
 public:
  StopsWait() { g_inPlace.fetch_add(1); }
  StopsWait(const StopsWait&) = delete;
  StopsWait& operator=(const StopsWait&) = delete;
  ~StopsWait() {
    if (g_inPlace.fetch_sub(1) == 1)
      if (const int waiting = g_waitingSignal.exchange(0)) stopNow(waiting);
  }
};

// The descriptor a name of this process's own open files stands for (/dev/stdout, /dev/fd/1,
// /proc/self/fd/1 and the like). Opened anew such a name would be a file of its own: a shell's
// "2>>log" would lose its O_APPEND, and a pipe or socket behind it reads as a name
// ("pipe:[123]") that is no file at all.
std::optional<int> descriptorNamed(const fs::path& p) {
  std::error_code ec;
  const fs::path absolute = p.is_absolute() ? p : fs::absolute(p, ec);
  if (ec) return std::nullopt;
  const std::string s = absolute.lexically_normal().string();
  if (s == "/dev/stdin") return 0;
  if (s == "/dev/stdout") return 1;
  if (s == "/dev/stderr") return 2;
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"),
        "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
    if (s.size() <= folder.size() || s.size() > folder.size() + 9 || s.compare(0, folder.size(), folder) != 0)
      continue;
    const std::string number = s.substr(folder.size());
    if (number.find_first_not_of("0123456789") == std::string::npos) return std::stoi(number);
  }
  return std::nullopt;
}

// The file a save goes to: `path` itself, or the file its chain of symbolic links ends at
// (which need not exist yet), or one of this process's open descriptors. Replacing the link
// itself would turn it into a plain file and leave its target, the file the user meant, with
// the old bytes.
struct Target {
  fs::path file;
  std::optional<int> descriptor;
};

Target fileBehindLinks(const std::string& path) {
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops) {
    if (auto fd = descriptorNamed(p)) return {p, fd};
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {p, std::nullopt};
    std::error_code ec;
    fs::path next = fs::read_symlink(p, ec);
    if (ec) failWrite(path, ec.message());
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  failWrite(path, ELOOP);
}

// open(2), again where a signal cut it short (a FIFO waiting for its reader).
int openFile(const char* path, int flags, mode_t mode = 0) {
  int fd;
  while ((fd = ::open(path, flags, mode)) < 0 && errno == EINTR) {
  }
  return fd;
}

// Writes all of `bytes`. A descriptor another program left non-blocking (a pipe shared with
// it) is waited on until it has room, as a blocking one would be.
bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The new bytes of a save, with the seams a test uses: a failure, or a stop half-way.
bool writeContent(int fd, std::string_view bytes) {
  if (injected(ReplaceStep::Write)) return false;
  const size_t half = g_signal != 0 && g_signalStep == ReplaceStep::Write ? bytes.size() / 2 : 0;
  if (!writeAll(fd, bytes.substr(0, half))) return false;
  stopHere(ReplaceStep::Write);
  return writeAll(fd, bytes.substr(half));
}

bool readAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

// The longest name a file in `dir` may have.
size_t nameMax(const fs::path& dir) {
  const long n = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : NAME_MAX;
}

// A new file beside `name` in `dir` that says it is `what`, created exclusively so that no
// other file (another program's, or a link planted there) is ever written over; -1 with errno
// on failure. With `partial` the name is removed on a stop signal from before it exists.
int createBeside(const fs::path& dir, const std::string& name, std::string_view what, mode_t mode,
                 std::string& created, PartialFile* partial) {
  std::random_device rd;
  std::mt19937 gen(rd());
  const size_t limit = nameMax(dir);
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = (dir / besideName(name, what, limit, gen)).string();
    if (partial) partial->set(created);
    const int fd = openFile(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    const int error = errno;
    if (partial) partial->clear();
    errno = error;
    if (error != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// The rename is on the disk only once the folder is: without this a crash can bring back the
// old file, or none.
void syncFolder(const fs::path& dir, const std::string& path) {
  if (injected(ReplaceStep::SyncFolder)) failWrite(path, errno);
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failWrite(path, errno);
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; the rename is then as safe as they make it.
  if (result != 0 && error != EINVAL) failWrite(path, error);
}

// A terminal, /dev/null, a FIFO, a device: there is nothing to rename over and nothing to sync,
// so the bytes go in as they come, as any program writes there (a FIFO waits for its reader).
void writeStraight(const std::string& path, const fs::path& target, std::string_view content) {
  const int fd = openFile(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) failWrite(path, errno);
  if (!writeContent(fd, content)) {
    const int error = errno;
    ::close(fd);
    failWrite(path, error);
  }
  if (::close(fd) != 0 && errno != EINTR) failWrite(path, errno);
}

// A file with several names: a rename would give this name a new file and leave the others
// with the old bytes, so the bytes are written into the file itself. A copy of the old bytes
// beside it, on the disk before the file is touched, stands in for the atomic rename: a failed
// write puts them back, and a crash leaves them there. A stop signal waits for the end, when the
// file is whole again and the copy gone.
void rewriteInPlace(const std::string& path, const fs::path& target, const struct stat& st,
                    std::string_view content) {
  StopsWait stops;
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) failWrite(path, errno);
  std::string old;
  if (!readAll(fd, old)) {
    const int error = errno;
    ::close(fd);
    failWrite(path, error);
  }
  std::string backup;
  const int bfd =
      createBeside(target.parent_path(), target.filename().string(), "backup", st.st_mode & 0777, backup, nullptr);
  if (bfd < 0) {
    const int error = errno;
    ::close(fd);
    failWrite(path, error);
  }
  if (!writeAll(bfd, old) || ::fsync(bfd) != 0 || ::close(bfd) != 0) {
    const int error = errno;
    ::close(bfd);
    ::unlink(backup.c_str());
    ::close(fd);
    failWrite(path, error);
  }
  auto put = [&](std::string_view bytes, bool seam) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    if (!(seam ? writeContent(fd, bytes) : writeAll(fd, bytes))) return false;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return false;
    return !(seam && injected(ReplaceStep::Sync)) && ::fsync(fd) == 0;
  };
  if (!put(content, true)) {
    const int error = errno;
    const bool restored = put(old, false);
    ::close(fd);
    if (!restored) failWrite(path, std::string(std::strerror(error)) + "; its old bytes are kept in " + backup);
    ::unlink(backup.c_str());
    failWrite(path, error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    failWrite(path, std::string(std::strerror(error)) + "; its old bytes are kept in " + backup);
  }
  ::unlink(backup.c_str());
  syncFolder(target.parent_path(), path);
}

// What a replaced file keeps: its owner and group where the writer may set them (root saving
// another's file), then its bits, as a change of owner clears the set-id bits. A new file has
// the user's default from its creation.
bool keepOwnerAndMode(int fd, const struct stat* old) {
  if (old == nullptr) return true;
  [[maybe_unused]] const bool owned =
      ::fchown(fd, old->st_uid, old->st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
  return ::fchmod(fd, old->st_mode & 07777) == 0;
}

// The bytes into `fd`, synced and closed; false with errno on failure (`fd` closed then too).
bool fillAndClose(int fd, const struct stat* old, std::string_view content) {
  bool ok = keepOwnerAndMode(fd, old) && writeContent(fd, content);
  if (ok) {
    stopHere(ReplaceStep::Sync);
    ok = !injected(ReplaceStep::Sync) && ::fsync(fd) == 0;
  }
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok) errno = error;
  return ok && closed;
}

// Renames the finished temporary file `tmp` over `target` and syncs the folder; on failure
// removes `tmp`.
void renameOver(const std::string& path, const fs::path& target, const std::string& tmp) {
  stopHere(ReplaceStep::Rename);
  if (injected(ReplaceStep::Rename) || ::rename(tmp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    failWrite(path, error);
  }
}

#ifdef O_TMPFILE
// The save through a file without a name while its bytes are written (Linux's O_TMPFILE), so
// that even a kill no handler sees (SIGKILL, a crash) leaves nothing behind: only the moment
// between its naming and the rename has a name to leave. False, with nothing done, where the
// folder's file system or the kernel has no such files, or /proc is missing to name it.
bool saveUnnamed(const std::string& path, const fs::path& target, const struct stat* old, mode_t mode,
                 std::string_view content) {
  const fs::path dir = target.parent_path();
  int fd = -1;
  if (!injected(ReplaceStep::Unnamed))
    fd = openFile(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    // A kernel without O_TMPFILE takes it for a folder opened to write (EISDIR).
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    failWrite(path, errno);
  }
  auto abandon = [&](int error) {
    ::close(fd);
    failWrite(path, error);
  };
  if (!keepOwnerAndMode(fd, old) || !writeContent(fd, content)) abandon(errno);
  stopHere(ReplaceStep::Sync);
  if (injected(ReplaceStep::Sync) || ::fsync(fd) != 0) abandon(errno);

  // Named beside the file, through /proc as any user may, else by the descriptor itself
  // (which needs a privilege).
  PartialFile partial;
  std::string tmp;
  std::random_device rd;
  std::mt19937 gen(rd());
  const size_t limit = nameMax(dir);
  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0;; ++attempt) {
    tmp = (dir / besideName(target.filename().string(), "partial", limit, gen)).string();
    partial.set(tmp);
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, tmp.c_str(), AT_EMPTY_PATH) == 0) break;
    const int error = errno;
    partial.clear();
    if (error == ENOENT) {
      ::close(fd);
      return false;
    }
    if (error != EEXIST || attempt == 99) abandon(error);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    ::unlink(tmp.c_str());
    failWrite(path, error);
  }
  renameOver(path, target, tmp);
  partial.clear();
  syncFolder(dir, path);
  return true;
}
#endif

// The save through a named temporary file, where no unnamed one can be had.
void saveNamed(const std::string& path, const fs::path& target, const struct stat* old, mode_t mode,
               std::string_view content) {
  const fs::path dir = target.parent_path();
  PartialFile partial;
  std::string tmp;
  const int fd = createBeside(dir, target.filename().string(), "partial", mode, tmp, &partial);
  if (fd < 0) failWrite(path, errno);
  if (!fillAndClose(fd, old, content)) {
    const int error = errno;
    ::unlink(tmp.c_str());
    failWrite(path, error);
  }
  renameOver(path, target, tmp);
  partial.clear();
  syncFolder(dir, path);
}

}  // namespace

void writeDescriptor(int fd, const std::string& name, std::string_view content) {
  // What the program's own stream of that descriptor holds goes first.
  if (fd == STDOUT_FILENO) std::fflush(stdout);
  if (fd == STDERR_FILENO) std::fflush(stderr);
  if (!writeContent(fd, content)) failWrite(name, errno);
}

void replaceFile(const std::string& path, std::string_view content) {
  watchStopSignals();
  const Target target = fileBehindLinks(path);
  if (target.descriptor) {
    writeDescriptor(*target.descriptor, path, content);
    return;
  }
  struct stat st;
  const bool exists = ::stat(target.file.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) failWrite(path, errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) failWrite(path, "it is not a regular file");
    if (!S_ISREG(st.st_mode)) {
      writeStraight(path, target.file, content);
      return;
    }
    // The mode bits are checked here as well as by the system: a program run as root passes
    // the system's check, yet a file the user made read-only is still meant to stay as it is.
    if ((st.st_mode & 0222) == 0) failWrite(path, "the file is read-only");
    // Another user's file, or one the system keeps from this user otherwise: the rename would
    // replace it where the folder allows, so the system's own verdict on writing it is asked.
    if (::access(target.file.c_str(), W_OK) != 0) failWrite(path, errno);
    if (st.st_nlink > 1) {
      rewriteInPlace(path, target.file, st, content);
      return;
    }
  }
  // A new file gets the user's default (0666 less the umask); a replaced one keeps its bits.
  const struct stat* old = exists ? &st : nullptr;
  const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
#ifdef O_TMPFILE
  if (saveUnnamed(path, target.file, old, mode, content)) return;
#endif
  saveNamed(path, target.file, old, mode, content);
}

#else

// Without POSIX calls: the temporary file and the rename, no sync and no mode to keep.
void replaceFile(const std::string& path, std::string_view content) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path dir = target.parent_path();
  std::random_device rd;
  std::mt19937 gen(rd());
  fs::path tmp = dir / besideName(target.filename().string(), "partial", 255, gen);
  std::error_code ec;
  if (fs::exists(tmp, ec)) failWrite(path, "a temporary file of that name is there");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) failWrite(path, std::strerror(errno));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out || injected(ReplaceStep::Write)) {
      const int error = errno;
      out.close();
      fs::remove(tmp, ec);
      failWrite(path, error);
    }
  }
  if (injected(ReplaceStep::Rename)) {
    const int error = errno;
    fs::remove(tmp, ec);
    failWrite(path, error);
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    const std::string reason = ec.message();
    fs::remove(tmp, ec);
    failWrite(path, reason);
  }
}

void writeDescriptor(int fd, const std::string& name, std::string_view content) {
  std::FILE* stream = fd == 1 ? stdout : fd == 2 ? stderr : nullptr;
  if (stream == nullptr) failWrite(name, EBADF);
  if (std::fwrite(content.data(), 1, content.size(), stream) != content.size() || std::fflush(stream) != 0)
    failWrite(name, errno);
}

#endif

}  // namespace corvane::base
