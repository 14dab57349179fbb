#include "model/text_io.h"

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
#include <random>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when none starts there:
// overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
size_t utf8SequenceAt(std::string_view s, size_t i, uint32_t& code) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len;
  uint32_t min;
  code = 0;  // what a caller reads where no sequence starts
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2, min = 0x80, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, min = 0x800, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, min = 0x10000, code = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    code = (code << 6) | (d & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

bool isUtf8(std::string_view s) {
  uint32_t code;
  for (size_t i = 0; i < s.size();) {
    size_t len = utf8SequenceAt(s, i, code);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string describe(const std::string& file, int line, const std::string& fault) {
  std::string s = file;
  if (line > 0) s += ", line " + std::to_string(line);
  s += ": " + fault;
  return s;
}
}  // namespace

LoadError::LoadError(std::string file, int line, std::string fault)
    : std::runtime_error(describe(file, line, fault)),
      file_(std::move(file)),
      line_(line),
      fault_(std::move(fault)) {}

std::string warningText(const LoadWarning& w) {
  std::string s = w.file;
  if (w.line > 0) s += ":" + std::to_string(w.line);
  return s + ": " + w.fault;
}

void SkippedLines::add(int line) {
  if (count > 0 && line == last) return;
  if (count++ == 0) first = line;
  last = line;
}

void SkippedLines::warn(std::vector<LoadWarning>& out, const std::string& file, const std::string& fault) const {
  if (count == 0) return;
  std::string text = fault;
  if (count > 1) text += " (" + std::to_string(count) + " such lines, this the first)";
  out.push_back({file, first, std::move(text)});
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string readFileBytes(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  // Read with the system calls: a stream takes a failed read for the end of the file, and a
  // file cut short by a failing disk would load as a shorter one.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw LoadError(path, 0, std::string("the file cannot be opened: ") + std::strerror(errno));
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw LoadError(path, 0, std::string("the file cannot be read: ") + std::strerror(error));
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
#else
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path, 0, "the file cannot be opened");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw LoadError(path, 0, "the file cannot be read");
  return std::move(ss).str();
#endif
}

std::optional<std::string> readOptionalFile(const std::string& path, std::vector<LoadWarning>& warnings) {
  if (path.empty() || !fileExists(path)) return std::nullopt;
  try {
    return readFileBytes(path);
  } catch (const LoadError& e) {
    warnings.push_back({path, 0, e.fault() + "; it is skipped"});
    return std::nullopt;
  }
}

bool holdsControlBytes(std::string_view line) {
  // Every byte of every report passes through here, so eight at a time: in each 64-bit word
  // the high bit of a byte is set when that byte is below 0x20 (its high bit clear and its
  // low seven bits plus 0x60 short of 0x80), equal to the tab or equal to DEL (a byte x is 0
  // when neither its high bit nor (x & 0x7F) + 0x7F has bit 7). No sum carries into the next
  // byte.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x80 * kOnes, kLow7 = 0x7F * kOnes;
  auto zeroBytes = [&](uint64_t x) { return ~(((x & kLow7) + kLow7) | x) & kHigh; };
  size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, line.data() + i, sizeof w);
    const uint64_t below = ~(((w & kLow7) + 0x60 * kOnes) | w) & kHigh;
    const uint64_t tabs = zeroBytes(w ^ ('\t' * kOnes));
    const uint64_t del = zeroBytes(w ^ (0x7F * kOnes));
    if ((below & ~tabs) | del) return true;
  }
  for (; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  }
  return false;
}

std::string shownText(std::string_view text, size_t longest) {
  const bool cut = text.size() > longest;
  std::string s(cut ? text.substr(0, longest) : text);
  for (char& ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) ch = '?';
  }
  if (cut) s += "...";
  return s;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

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

std::string companionPath(const std::string& mapPath, std::string_view ext) {
  std::string base = mapPath.size() >= 4 ? mapPath.substr(0, mapPath.size() - 4) : mapPath;
  return base + std::string(ext);
}

namespace {
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

SpellingChoice chooseSpelling(std::vector<std::string> names, std::string_view exact) {
  SpellingChoice c;
  if (names.empty()) return c;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  auto chosen = std::find(names.begin(), names.end(), exact);
  if (chosen == names.end()) chosen = names.begin();
  c.chosen = *chosen;
  names.erase(chosen);
  c.others = std::move(names);
  return c;
}

CompanionFile findCompanionFile(const std::string& mapPath, std::string_view ext) {
  namespace fs = std::filesystem;
  const std::string exact = companionPath(mapPath, ext);
  const fs::path target(exact);
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string wanted = asciiLower(target.filename().string());
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (asciiLower(name) == wanted && it->is_regular_file(kindError)) names.push_back(name);
  }
  // A folder that cannot be listed still has the file of the exact name when it is there.
  if (names.empty() && fileExists(exact)) return {exact, {}};
  SpellingChoice choice = chooseSpelling(std::move(names), target.filename().string());
  if (choice.chosen.empty()) return {exact, {}};
  CompanionFile found;
  found.path = (target.parent_path() / choice.chosen).string();
  for (const std::string& other : choice.others)
    found.passedOver.push_back((target.parent_path() / other).string());
  return found;
}

std::string findCompanion(const std::string& mapPath, std::string_view ext) {
  const std::string exact = companionPath(mapPath, ext);
  if (fileExists(exact)) return exact;
  return findCompanionFile(mapPath, ext).path;
}

LoadWarning passedOverWarning(const std::string& passedOverPath, const std::string& chosenPath) {
  return {passedOverPath, 0,
          "is passed over for " + std::filesystem::path(chosenPath).filename().string() +
              ", whose name differs from it only in letter case"};
}

bool ListReader::atLineEnd() const { return pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n'; }

void ListReader::consumeLineEnd() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
    ++line_;
  }
}

std::optional<ListReader::Item> ListReader::next() {
  if (pos_ >= text_.size()) return std::nullopt;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  Item item;
  item.line = line_;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    item.quoted = true;
    size_t i = pos_ + 1;
    for (;;) {
      size_t close = text_.find('"', i);
      size_t end = close == std::string_view::npos ? text_.size() : close;
      std::string_view inner = text_.substr(i, end - i);
      for (char c : inner)
        if (c == '\n' || (c == '\r')) ++line_;
      // A CR LF pair inside quotes counted twice above; count it once.
      for (size_t k = 0; k + 1 < inner.size(); ++k)
        if (inner[k] == '\r' && inner[k + 1] == '\n') --line_;
      item.text += inner;
      if (close == std::string_view::npos) {
        i = text_.size();
        break;
      }
      if (quotes_ == QuoteStyle::Doubled && close + 1 < text_.size() && text_[close + 1] == '"') {
        item.text += '"';
        i = close + 2;
        continue;
      }
      i = close + 1;
      break;
    }
    pos_ = i;
    // Whatever follows the closing quote up to the separator is dropped.
    while (!atLineEnd() && text_[pos_] != ',') ++pos_;
  } else {
    size_t start = pos_;
    while (!atLineEnd() && text_[pos_] != ',') ++pos_;
    std::string_view raw = text_.substr(start, pos_ - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
    item.text = std::string(raw);
  }
  if (pos_ < text_.size() && text_[pos_] == ',') {
    // A comma directly before a line end leaves an empty item: the next call finds the
    // line end at once, returns "" and consumes it.
    ++pos_;
  } else {
    consumeLineEnd();
  }
  return item;
}

std::optional<std::string> ListReader::restOfLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t start = pos_;
  while (!atLineEnd()) ++pos_;
  std::string rest(text_.substr(start, pos_ - start));
  consumeLineEnd();
  return rest;
}

std::string quoted(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  r += s;
  r += '"';
  return r;
}

std::string quotedDoubled(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

std::string latin1ToUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x80) {
      r += static_cast<char>(c);
    } else {
      r += static_cast<char>(0xC0 | (c >> 6));
      r += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return r;
}

std::optional<std::string> utf8ToLatin1(std::string_view s) {
  if (!isUtf8(s)) return std::string(s);
  std::string r;
  r.reserve(s.size());
  uint32_t code = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t len = utf8SequenceAt(s, i, code);
    if (len == 0 || code > 0xFF) return std::nullopt;  // no sequence: isUtf8 rules that out
    i += len;
    r += static_cast<char>(code);
  }
  return r;
}

std::string asUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  uint32_t code;
  for (size_t i = 0; i < s.size();) {
    size_t len = utf8SequenceAt(s, i, code);
    if (len == 0) {
      r += latin1ToUtf8(s.substr(i, 1));
      ++i;
    } else {
      r += s.substr(i, len);
      i += len;
    }
  }
  return r;
}

}  // namespace corvane
