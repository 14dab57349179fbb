// The game's history: the years kept beside its map in BASE.CVH, an SQLite database. Each
// recorded year holds the files of one load exactly as they were read (the reports with their
// players and report years, the years file, a turn file, the fleet reports), the load mode and
// the map's checksum; the map itself is kept once, for a history belongs to one game.
//
// Every change is one transaction, so a crash, a kill or a full disk never leaves half a year
// and never harms the years already there. Files are kept compressed (zstd) and once: a year
// whose report is the same as another year's shares its bytes, and a report that changed is
// kept as its differences from an earlier version of the same player's report.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::history {

// What a kept file is to the load. The map is not among them: it is kept once per history.
enum class FileKind { Report, OldStyleReport, Years, TurnFile, Fleet, OldStyleFleet };

// How the year was loaded: from new-style reports (GAME.P1..P16) or the old-style GAME.PLA.
enum class Mode { NewStyle, OldStyle };

// "new-style" or "old-style", as `corvane history list` prints it.
const char* modeName(Mode m);

struct StoredFile {
  std::string name;  // the exported file's name, without its folder, e.g. "GAME.P3"
  FileKind kind = FileKind::Report;
  int player = 0;      // 0 when none
  int reportYear = 0;  // 0 when none
  std::string bytes;   // exactly as read
  bool operator==(const StoredFile&) const = default;
};

// A race name no report identified, placed on a player by the user (Player Setup, --assign).
struct Assignment {
  std::string name;  // as the game's files spell it (Latin-1)
  int player = 0;
  bool operator==(const Assignment&) const = default;
};

struct YearRecord {
  int gameYear = 0;
  Mode mode = Mode::NewStyle;
  std::vector<StoredFile> files;  // names differ (as the history is given them, case counts)
  int myRace = 0;                 // the player loaded as the user's own
  std::vector<Assignment> assignments;
  bool operator==(const YearRecord&) const = default;
};

struct YearSummary {
  int gameYear = 0;
  Mode mode = Mode::NewStyle;
  std::vector<int> players;  // the players whose reports the year holds, in order
  int64_t recordedAt = 0;    // seconds since 1970, UTC
  std::string mapChecksum;   // mapChecksum() of the map the year was loaded with
  bool operator==(const YearSummary&) const = default;
};

// The measures of one race in one year, as the curves over the years draw them: kept in the
// history so they are computed once. Which planets count and how is the business of the
// computing side, which gives the way it computed them a number (the method).
struct MeasureRow {
  int player = 0;
  std::string race;  // Latin-1
  int64_t planets = 0;
  int64_t planetsKnown = 0;
  double population = 0;
  double resources = 0;
  int64_t starbases = 0;
  std::optional<int64_t> territory;
  double score = 0;
  bool operator==(const MeasureRow&) const = default;
};

enum class RecordOutcome { Added, Replaced, Unchanged };

// A history that cannot be read or written: names the file and the fault ("FILE: fault").
class HistoryError : public std::runtime_error {
 public:
  enum class Kind {
    Missing,      // there is no such file
    NotAHistory,  // no SQLite database, or one of another program
    Damaged,      // an SQLite database of ours that fails its check or cannot be read
    NewerSchema,  // written by a newer version of the program
    ReadOnly,     // the file or its folder cannot be written, or it was opened for reading
    OtherMap,     // the history of another game
    Busy,         // another process kept it locked too long
    Io,           // the system failed a read or a write (a full disk among them)
  };
  HistoryError(Kind kind, std::string file, std::string fault);
  Kind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& fault() const { return fault_; }

 private:
  Kind kind_;
  std::string file_;
  std::string fault_;
};

// The map's checksum: its SHA-256 in hexadecimal. A strong hash, so two maps that differ
// never pass for one game, and the same whatever produced it.
std::string mapChecksum(std::string_view mapBytes);

// The history file of the map at `mapPath`: BASE.CVH beside it, found whatever its case.
std::string historyPath(const std::string& mapPath);

// How long a write waits for another process's write to end before it gives up as Busy.
constexpr int kBusyTimeoutMs = 5000;

// One history file opened; used by one thread at a time (each thread or process opens its own).
class History {
 public:
  // Opens an existing history to read it. The file is checked (its kind, version and
  // SQLite's quick check) and not changed. A new history, made but never written, reads as
  // one without years.
  // SQLite's check reads the whole file, which takes as long as the history is large; a reader
  // of one year may leave it out (Check::Read): a damaged part it reads is told all the same.
  enum class Check { Whole, Read };
  static History openForReading(const std::string& path, Check check = Check::Whole);
  // Opens the history to record years of the game of `mapBytes`, made when missing (the map
  // then kept in it). Refuses (OtherMap) a history whose map differs, and any file it cannot
  // write or that is not a sound history of this or an older version; the file is then
  // left as it is.
  static History openForWriting(const std::string& path, std::string_view mapBytes);

  History(History&&) noexcept;
  History& operator=(History&&) noexcept;
  ~History();

  const std::string& path() const;
  bool writable() const;

  // Keeps the year in one transaction: Added when it is new, Replaced when it was there with
  // other files (or another mode), Unchanged (nothing written, its time kept) when it was
  // there with the same. Throws ReadOnly for a history opened for reading, and
  // std::invalid_argument for a record whose files share a name.
  RecordOutcome record(const YearRecord& year);
  // Keeps the years in one transaction, each as record() would: all of them or, when one
  // fails, none. The outcomes are in the years' order.
  std::vector<RecordOutcome> recordAll(const std::vector<YearRecord>& years);

  // The years kept, in order.
  std::vector<YearSummary> years() const;
  // The year's files, in the order they were recorded; nothing when it is not kept. With
  // `reportsOnly` only its reports and fleet reports, which are all a load of the year reads.
  std::optional<YearRecord> year(int gameYear, bool reportsOnly = false) const;
  // The measures kept of every year with the method `method`, by year; a year absent has
  // none kept (or only those of another method, or it was recorded again since). A year
  // whose measures gave no race has an empty list. A history of a layout before the measures
  // were kept reads as one without any.
  std::map<int, std::vector<MeasureRow>> measures(int method) const;
  // Keeps the year's measures computed with `method`, in place of any it had. Throws
  // ReadOnly for a history opened for reading, std::invalid_argument for a year not kept.
  void keepMeasures(int gameYear, int method, const std::vector<MeasureRow>& rows);
  // The map's bytes; empty in a history made but never written.
  std::string mapBytes() const;

 private:
  struct Impl;
  explicit History(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Renames a history that cannot be used (for when the user agrees to start a new one) to a
// free name beside it, "BASE.CVH.damaged" or "BASE.CVH.damaged-N", together with the journal
// SQLite may have left beside it, so nothing of it is lost and no new history takes up its
// journal. Returns the new name; throws HistoryError (Io) naming the file when it cannot.
std::string setAside(const std::string& path);

}  // namespace corvane::history
