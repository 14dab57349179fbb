// Reading and writing the game's 8-bit text files: whole lines (CR LF, LF or a lone CR end a
// line), list-input items, write-style and print-style output, and safe replacement of a
// companion file.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A file the load cannot use: names the file, the line (1-based, 0 when the whole file is
// at fault) and the fault.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, int line, std::string fault);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_;
  int line_;
  std::string fault_;
};

// Something in a file that the load could use only in part (lines that name no planet,
// bytes no text file holds, records skipped): the load goes on, and the user is told.
struct LoadWarning {
  std::string file;
  int line = 0;  // 1-based; 0 when the whole file is meant
  std::string fault;
  bool operator==(const LoadWarning&) const = default;
};

// "FILE:LINE: fault", or "FILE: fault" for the whole file.
std::string warningText(const LoadWarning& w);

// The lines a reader passed over for one fault: told once per file, at the first of them,
// so a damaged file gives a few warnings rather than one per line.
struct SkippedLines {
  int64_t count = 0;
  int first = 0;
  int last = 0;
  // Counts `line` unless it is the line counted last (a line with several bad items).
  void add(int line);
  // Appends the warning "FILE:FIRST: fault (N such lines, this the first)" when any.
  void warn(std::vector<LoadWarning>& out, const std::string& file, const std::string& fault) const;
};

// A companion file that could not be written.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// Replaces the file at `path` with `content` as a careful editor saves: the bytes go to a
// temporary file beside the file (beside a symbolic link's target, so the link is kept and
// written through), are synced to the disk, and the temporary file is renamed over the old one
// and the folder synced, so a failed or interrupted save never leaves a half-written file.
// Where Linux offers it the temporary file has no name while the bytes are written
// (O_TMPFILE), and gets one just before the rename; elsewhere it is created exclusively as
// ".NAME.corvane-partial-XXXXXX", the name cut to fit the folder's longest name. A save stopped
// by SIGINT, SIGTERM or SIGHUP removes the temporary name before the process ends (where the
// program left those signals to their default action); one killed outright leaves nothing
// where the file had no name, else that telling name.
// The old file's permission bits, owner and group are kept; a new file gets the user's default.
// A file without any write permission is not replaced: the save fails saying it is read-only;
// one the system does not let this user write fails for the system's reason. A file with
// other hard links is rewritten in place after a backup of its old bytes beside it
// (".NAME.corvane-backup-XXXXXX"), so every name keeps seeing the same file; a stop signal
// waits until that rewrite is done.
// A target that is no regular file (a terminal, /dev/null, a pipe, a FIFO) is written straight,
// opened as any program opens it, and a name of one of this process's open descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) writes to that descriptor, so a shell's ">>" keeps
// appending. Throws WriteError naming the file and the system's reason; nothing of the attempt
// is left behind.
void replaceFile(const std::string& path, std::string_view content);

// Writes `content` to the open descriptor `fd` (standard output for "-") where it stands, all
// of it or a WriteError naming `name` and the system's reason.
void writeDescriptor(int fd, const std::string& name, std::string_view content);

// The steps of replaceFile at which a test can make the system call fail or the process be
// stopped: Unnamed is the creation of the unnamed temporary file (EOPNOTSUPP there makes the
// save use a named one, as on a file system without them).
enum class ReplaceStep { Write, Sync, Rename, SyncFolder, Unnamed };
// For tests: the next replaceFile calls fail at `step` as if the call had failed with the
// error number `error`; error 0 ends that step's injection (each step keeps its own).
void injectReplaceFault(ReplaceStep step, int error);
// For tests: the next replaceFile calls raise `signal` at `step` (at Write half-way through the
// bytes; at Rename with the temporary file named); signal 0 ends it.
void injectReplaceSignal(ReplaceStep step, int signal);

// Companion file name: the map path with its last four characters replaced by `ext`.
std::string companionPath(const std::string& mapPath, std::string_view ext);

// The companion file as it is on disk: players and other tools write "game.cvi" as often as
// "GAME.CVI", so the name is matched without regard to (ASCII) case. The exact name wins when
// several differ only in case; with none there, the name of companionPath, to be created.
std::string findCompanion(const std::string& mapPath, std::string_view ext);

// Of the names that differ only in (ASCII) letter case, the one a file is read from: `exact`
// when it is among them, else the first in byte order, so that the same files give the same
// game whatever order the file system lists them in. The others are passed over.
struct SpellingChoice {
  std::string chosen;               // "" when `names` is empty
  std::vector<std::string> others;  // in byte order
};
SpellingChoice chooseSpelling(std::vector<std::string> names, std::string_view exact);

// The companion file with the names beside it that were passed over for it (full paths).
struct CompanionFile {
  std::string path;  // as findCompanion gives it
  std::vector<std::string> passedOver;
};
CompanionFile findCompanionFile(const std::string& mapPath, std::string_view ext);

// The warning that the file at `passedOverPath` was not read because `chosenPath`, whose
// name differs from it only in letter case, was read in its place.
LoadWarning passedOverWarning(const std::string& passedOverPath, const std::string& chosenPath);

// Item-by-item reading with list-input rules: leading blanks are skipped, an item ends at a
// comma or at the line end, an item starting with a double quote runs to the closing quote
// (the rest up to the next comma or line end is dropped). An empty line is one empty item.
//
// With QuoteStyle::Doubled two double quotes inside a quoted item stand for one quote
// character (as quotedDoubled writes them), so the program's own files can keep free text
// that holds quotes. A lone quote still closes the item, so files written without doubling
// read the same in both styles unless they hold "" inside a quoted item.
enum class QuoteStyle { Plain, Doubled };

class ListReader {
 public:
  struct Item {
    std::string text;
    bool quoted = false;
    int line = 0;  // 1-based line the item starts on
  };

  explicit ListReader(std::string_view text, QuoteStyle quotes = QuoteStyle::Plain)
      : text_(text), quotes_(quotes) {}
  // Next item, or nothing at the end of the text.
  std::optional<Item> next();
  // Rest of the current line (after the last item read), consumed with its line end.
  std::optional<std::string> restOfLine();
  bool atEnd() const { return pos_ >= text_.size(); }
  int line() const { return line_; }

 private:
  bool atLineEnd() const;
  void consumeLineEnd();
  std::string_view text_;
  QuoteStyle quotes_;
  size_t pos_ = 0;
  int line_ = 1;
};

// Write style: a text in double quotes. Number formatting is numberText (model/numbers.h).
std::string quoted(std::string_view s);

// Write style for free text: in double quotes, each quote inside doubled; read back with
// QuoteStyle::Doubled. Equals quoted(s) for a text without quotes.
std::string quotedDoubled(std::string_view s);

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

}  // namespace corvane
