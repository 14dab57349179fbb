#include "history/history.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <charconv>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "history/compression.h"
#include "history/sha256.h"
#include "history/sqlite.h"
#include "model/companion_files.h"

namespace corvane::history {

namespace {

// "CVH1" in the database header's application id: how a Corvane history is told from other
// programs' SQLite databases.
constexpr int64_t kApplicationId = 0x43564831;
// The layout this version writes and reads. A later layout gets the next number and the steps
// that bring a file of an earlier one up to it when it is opened for writing.
constexpr int64_t kSchemaVersion = 2;

// Each file's bytes once ("blob"), compressed: whole (base NULL) or as the differences from the
// whole bytes of the blob `base`, which is itself always whole. Years and their files refer
// to blobs; the map is one of them.
constexpr const char* kSchema = R"(
CREATE TABLE blob (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sha256 BLOB NOT NULL,
  size INTEGER NOT NULL,
  base INTEGER REFERENCES blob(id),
  frame BLOB NOT NULL);
CREATE INDEX blob_by_sha256 ON blob(sha256);
CREATE INDEX blob_by_base ON blob(base) WHERE base IS NOT NULL;
CREATE TABLE game (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  map_sha256 BLOB NOT NULL,
  map INTEGER NOT NULL REFERENCES blob(id));
CREATE TABLE year (
  game_year INTEGER PRIMARY KEY,
  mode TEXT NOT NULL CHECK (mode IN ('new-style', 'old-style')),
  map_checksum TEXT NOT NULL,
  recorded_at INTEGER NOT NULL,
  my_race INTEGER NOT NULL,
  assignments BLOB NOT NULL);
CREATE TABLE year_file (
  game_year INTEGER NOT NULL REFERENCES year(game_year) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  player INTEGER NOT NULL,
  report_year INTEGER NOT NULL,
  blob INTEGER NOT NULL REFERENCES blob(id),
  PRIMARY KEY (game_year, seq),
  UNIQUE (game_year, name));
CREATE INDEX year_file_by_blob ON year_file(blob);
CREATE INDEX year_file_by_kind ON year_file(kind, player, game_year);
)";

// The measures of each year per race (version 2 on), with the way they were computed
// (`method`); they go with their year when it is recorded again or removed.
constexpr const char* kMeasuresSchema = R"(
CREATE TABLE year_measure (
  game_year INTEGER NOT NULL REFERENCES year(game_year) ON DELETE CASCADE,
  method INTEGER NOT NULL,
  player INTEGER NOT NULL,
  race BLOB NOT NULL,
  planets INTEGER NOT NULL,
  planets_known INTEGER NOT NULL,
  population REAL NOT NULL,
  resources REAL NOT NULL,
  starbases INTEGER NOT NULL,
  territory INTEGER,
  score REAL NOT NULL,
  PRIMARY KEY (game_year, player));
)";

// A year whose measures were computed but gave no race keeps this row (player 0), so it is
// not computed again each time.
constexpr int64_t kNoRacesRow = 0;

constexpr const char* kKindNames[] = {"report", "old-style report", "years", "turn file",
                                      "fleet",  "old-style fleet"};

const char* kindName(FileKind k) { return kKindNames[static_cast<int>(k)]; }

// A year's race assignments as one column: "player TAB name" per line. Names come from the
// game's files, which hold neither tabs nor line ends in a race name.
std::string assignmentsText(const std::vector<Assignment>& assignments) {
  std::string text;
  for (const Assignment& a : assignments) text += std::to_string(a.player) + "\t" + a.name + "\n";
  return text;
}

std::optional<std::vector<Assignment>> assignmentsOf(std::string_view text) {
  std::vector<Assignment> out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t tab = text.find('\t');
    if (end == std::string_view::npos || tab == std::string_view::npos || tab > end) return std::nullopt;
    int player = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + tab, player);
    if (ec != std::errc() || ptr != text.data() + tab) return std::nullopt;
    out.push_back({std::string(text.substr(tab + 1, end - tab - 1)), player});
    text.remove_prefix(end + 1);
  }
  return out;
}

std::optional<FileKind> kindOf(const std::string& name) {
  for (int i = 0; i < 6; ++i)
    if (name == kKindNames[i]) return static_cast<FileKind>(i);
  return std::nullopt;
}

std::optional<Mode> modeOf(const std::string& name) {
  if (name == modeName(Mode::NewStyle)) return Mode::NewStyle;
  if (name == modeName(Mode::OldStyle)) return Mode::OldStyle;
  return std::nullopt;
}

std::string_view digestBytes(const Digest& d) { return {reinterpret_cast<const char*>(d.data()), d.size()}; }

using Kind = HistoryError::Kind;

// A kept blob's whole bytes, for the comparisons and as the base of new differences. Ids are
// never used twice (AUTOINCREMENT), so a kept entry stays right until a transaction that
// added it is rolled back.
class BlobCache {
 public:
  const std::string* find(int64_t id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const std::string& keep(int64_t id, std::string bytes) {
    // Enough for every report, years file and fleet report of a game's year and the map.
    if (entries_.size() >= 48) entries_.clear();
    return entries_[id] = std::move(bytes);
  }
  void clear() { entries_.clear(); }

 private:
  std::map<int64_t, std::string> entries_;
};

bool startsAsSqlite(const std::string& path, bool& empty) {
  empty = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // SQLite tells what is wrong with it
  char head[16];
  ssize_t n = 0;
  while (n < 16) {
    const ssize_t r = ::read(fd, head + n, static_cast<size_t>(16 - n));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    n += r;
  }
  ::close(fd);
  if (n == 0) {
    empty = true;
    return true;
  }
  return n == 16 && std::memcmp(head, "SQLite format 3\0", 16) == 0;
}

}  // namespace

const char* modeName(Mode m) { return m == Mode::NewStyle ? "new-style" : "old-style"; }

HistoryError::HistoryError(Kind kind, std::string file, std::string fault)
    : std::runtime_error(file + ": " + fault), kind_(kind), file_(std::move(file)), fault_(std::move(fault)) {}

std::string mapChecksum(std::string_view mapBytes) { return hexDigest(sha256(mapBytes)); }

std::string historyPath(const std::string& mapPath) { return model::findCompanion(mapPath, ".CVH"); }

struct History::Impl {
  std::string path;
  bool writable = false;
  bool initialized = false;  // false: a new file without the layout yet (reads as no years)
  int64_t version = 0;       // the file's layout, once initialized
  std::unique_ptr<sql::Db> db;
  std::string checksum;  // the map's, for the years recorded
  BlobCache cache;

  [[noreturn]] void fail(Kind kind, const std::string& fault) const { throw HistoryError(kind, path, fault); }

  // The user's words for what SQLite could not do.
  [[noreturn]] void fail(const sql::Failure& f) const {
    const std::string why = f.what();
    switch (f.primary()) {
      case SQLITE_NOTADB:  // the SQLite header is there, the rest is not
      case SQLITE_CORRUPT: fail(Kind::Damaged, "the history is damaged (" + why + ")");
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        fail(Kind::Busy, "another program kept the history locked for more than " +
                             std::to_string(kBusyTimeoutMs / 1000) + " seconds");
      case SQLITE_READONLY: fail(Kind::ReadOnly, "the history cannot be written (" + why + ")");
      case SQLITE_FULL: fail(Kind::Io, "the disk is full");
      case SQLITE_IOERR:
      case SQLITE_CANTOPEN:
      case SQLITE_NOMEM:
      case SQLITE_PERM:
      case SQLITE_PROTOCOL: fail(Kind::Io, "the history cannot be read or written (" + why + ")");
      default: fail(Kind::Damaged, "the history is damaged (" + why + ")");
    }
  }

  void open(int flags) {
    db = std::make_unique<sql::Db>(path, flags);
    sqlite3_busy_timeout(db->get(), kBusyTimeoutMs);
    db->exec("PRAGMA foreign_keys = ON");
    // The rollback journal (SQLite's default) rather than WAL: it is beside the game only
    // while a year is written, readers need no write access to the folder, and it works on
    // shared network folders. Every commit is synced to the disk before it counts.
    db->exec("PRAGMA synchronous = FULL");
  }

  // Checks what the file is. Sets `initialized`; throws for anything but a sound history of
  // this version or an older one, or a database without any table (a new file).
  void inspect(bool checkWhole = true) {
    const int64_t app = db->number("PRAGMA application_id");
    const int64_t version = db->number("PRAGMA user_version");
    const int64_t objects = db->number("SELECT count(*) FROM sqlite_schema");
    if (app == 0 && version == 0 && objects == 0) {
      initialized = false;
      return;
    }
    if (app != kApplicationId)
      fail(Kind::NotAHistory, "not a Corvane history (an SQLite database of another program)");
    if (version > kSchemaVersion)
      fail(Kind::NewerSchema, "written by a newer version of Corvane (history version " + std::to_string(version) +
                                  ", this version reads up to " + std::to_string(kSchemaVersion) + ")");
    if (version < 1) fail(Kind::Damaged, "the history is damaged (it has no version)");
    this->version = version;
    if (checkWhole) {
      sql::Stmt check(*db, "PRAGMA quick_check(1)");
      if (check.step() && check.text(0) != "ok")
        fail(Kind::Damaged, "the history is damaged (" + check.text(0) + ")");
    }
    initialized = true;
  }

  void create(std::string_view mapBytes) {
    db->exec(kSchema);
    db->exec(kMeasuresSchema);
    version = kSchemaVersion;
    const int64_t map = insertBlob(mapBytes, sha256(mapBytes), std::nullopt);
    sql::Stmt game(*db, "INSERT INTO game (id, map_sha256, map) VALUES (1, ?, ?)");
    game.bindBlob(1, digestBytes(sha256(mapBytes))).bind(2, map).run();
    db->exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    db->exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    initialized = true;
  }

  // The whole bytes of blob `id`.
  const std::string& bytesOf(int64_t id, int depth = 0) {
    if (const std::string* hit = cache.find(id)) return *hit;
    sql::Stmt s(*db, "SELECT size, base, frame FROM blob WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) fail(Kind::Damaged, "the history is damaged (a year's file is missing)");
    const auto size = static_cast<size_t>(s.number(0));
    std::string prefix;
    if (!s.isNull(1)) {
      // A base is always whole; anything else is no file of ours.
      if (depth > 0) fail(Kind::Damaged, "the history is damaged (a file's base is no whole file)");
      prefix = bytesOf(s.number(1), depth + 1);
    }
    std::string bytes;
    try {
      bytes = decompressFrame(s.blob(2), size, prefix);
    } catch (const CorruptFrame& e) {
      fail(Kind::Damaged, std::string("the history is damaged (") + e.what() + ")");
    }
    // Only the whole ones are asked for again, as the bases of others.
    if (s.isNull(1)) return cache.keep(id, std::move(bytes));
    scratch = std::move(bytes);
    return scratch;
  }
  std::string scratch;

  int64_t insertBlob(std::string_view bytes, const Digest& digest, std::optional<int64_t> base) {
    std::string frame;
    if (base) {
      const std::string& prefix = bytesOf(*base);
      frame = compressFrame(bytes, prefix);
      // The differences from a base long ago may grow as large as the file itself: past half
      // its base's own size the file is kept whole and becomes the base of the years after.
      sql::Stmt baseSize(*db, "SELECT length(frame) FROM blob WHERE id = ?");
      baseSize.bind(1, *base);
      if (baseSize.step() && frame.size() * 2 > static_cast<size_t>(baseSize.number(0))) base.reset();
    }
    if (!base) frame = compressFrame(bytes);
    sql::Stmt s(*db, "INSERT INTO blob (sha256, size, base, frame) VALUES (?, ?, ?, ?)");
    s.bindBlob(1, digestBytes(digest)).bind(2, static_cast<int64_t>(bytes.size()));
    if (base)
      s.bind(3, *base);
    else
      s.bindNull(3);
    s.bindBlob(4, frame).run();
    const int64_t id = sqlite3_last_insert_rowid(db->get());
    return id;
  }

  // The blob holding exactly `bytes`, kept now when there is none: a hash match alone is not
  // taken for the same bytes.
  int64_t blobFor(const StoredFile& file, const Digest& digest) {
    {
      sql::Stmt same(*db, "SELECT id FROM blob WHERE sha256 = ? AND size = ?");
      same.bindBlob(1, digestBytes(digest)).bind(2, static_cast<int64_t>(file.bytes.size()));
      std::vector<int64_t> candidates;
      while (same.step()) candidates.push_back(same.number(0));
      for (int64_t id : candidates)
        if (bytesOf(id) == file.bytes) return id;
    }
    // The base: the whole version the latest kept year's file of the same kind and player
    // refers to (or is).
    sql::Stmt latest(*db,
                     "SELECT b.id, b.base FROM year_file f JOIN blob b ON b.id = f.blob "
                     "WHERE f.kind = ? AND f.player = ? ORDER BY f.game_year DESC LIMIT 1");
    latest.bind(1, kindName(file.kind)).bind(2, file.player);
    std::optional<int64_t> base;
    if (latest.step()) base = latest.isNull(1) ? latest.number(0) : latest.number(1);
    return insertBlob(file.bytes, digest, base);
  }

  void removeUnused() {
    // A difference goes first, then the whole file it was based on if nothing else needs it.
    for (int pass = 0; pass < 3; ++pass) {
      db->exec(
          "DELETE FROM blob WHERE id NOT IN (SELECT blob FROM year_file) AND id NOT IN (SELECT map FROM game) "
          "AND id NOT IN (SELECT base FROM blob WHERE base IS NOT NULL)");
      if (db->changes() == 0) break;
    }
  }

  // Brings a history of an earlier layout up to this version's, inside the caller's
  // transaction: every step from the file's version on, in order.
  void upgrade() {
    if (version < 2) db->exec(kMeasuresSchema);
    if (version < kSchemaVersion) {
      db->exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
      version = kSchemaVersion;
    }
  }

  RecordOutcome recordIn(const YearRecord& year, const std::vector<Digest>& digests);

  std::string storedMap() {
    if (!initialized) return {};
    sql::Stmt s(*db, "SELECT map FROM game WHERE id = 1");
    if (!s.step()) fail(Kind::Damaged, "the history is damaged (it holds no map)");
    return bytesOf(s.number(0));
  }
};

History::History(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
History::History(History&&) noexcept = default;
History& History::operator=(History&&) noexcept = default;
History::~History() = default;

const std::string& History::path() const { return impl_->path; }
bool History::writable() const { return impl_->writable; }

namespace {

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// The reason the history at `path` cannot be written, or "" when it can as far as the system
// tells before trying. A file without any write permission counts as read-only even for a
// user the system would let write it.
std::string whyNotWritable(const std::string& path, bool exists, const struct stat& st) {
  if (exists) {
    if ((st.st_mode & 0222) == 0) return "the file is read-only";
    if (::access(path.c_str(), W_OK) != 0)
      return errno == EROFS ? "the file system is read-only"
                            : "the file is read-only (" + std::string(std::strerror(errno)) + ")";
  }
  // New files and SQLite's journal are made in the folder.
  const std::string folder = folderOf(path);
  if (::access(folder.c_str(), W_OK) != 0) {
    if (errno == ENOENT) return "";  // SQLite's own message tells
    return errno == EROFS ? "the file system is read-only"
                          : "its folder cannot be written (" + std::string(std::strerror(errno)) + ")";
  }
  return "";
}

}  // namespace

History History::openForReading(const std::string& path, Check check) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) impl->fail(Kind::Missing, "there is no such file");
    impl->fail(Kind::Io, std::string("the history cannot be read (") + std::strerror(errno) + ")");
  }
  bool empty = false;
  if (!startsAsSqlite(path, empty))
    impl->fail(Kind::NotAHistory, "not a Corvane history (not an SQLite database)");
  try {
    try {
      impl->open(SQLITE_OPEN_READONLY);
      impl->inspect(check == Check::Whole);
    } catch (const sql::Failure& f) {
      // A write stopped half-way left its journal: only a writer can roll it back, which
      // restores the history as it was before that write. Done here when the user may.
      if (f.code() != SQLITE_READONLY_ROLLBACK) throw;
      bool exists = true;
      if (!whyNotWritable(path, exists, st).empty())
        impl->fail(Kind::ReadOnly, "a write was stopped half-way and cannot be undone in a read-only history");
      impl->db.reset();
      impl->open(SQLITE_OPEN_READWRITE);
      impl->inspect(check == Check::Whole);
    }
  } catch (const sql::Failure& f) {
    impl->fail(f);
  }
  return History(std::move(impl));
}

History History::openForWriting(const std::string& path, std::string_view mapBytes) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  bool empty = false;
  if (exists && !startsAsSqlite(path, empty))
    impl->fail(Kind::NotAHistory, "not a Corvane history (not an SQLite database)");
  if (const std::string why = whyNotWritable(path, exists, st); !why.empty()) {
    // Tell what the file is before telling that it could not be written anyway.
    if (exists && !empty) History::openForReading(path);
    impl->fail(Kind::ReadOnly, why);
  }
  try {
    impl->open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Checked and made under the write lock: two processes making the same history at once
    // make it once.
    sql::Transaction t(*impl->db);
    impl->inspect();
    if (!impl->initialized)
      impl->create(mapBytes);
    else {
      sql::Stmt s(*impl->db, "SELECT map_sha256 FROM game WHERE id = 1");
      const bool sameHash = s.step() && s.blob(0) == digestBytes(sha256(mapBytes));
      if (!sameHash || impl->storedMap() != mapBytes)
        impl->fail(Kind::OtherMap, "the history of another game (its map is not this game's map)");
      impl->upgrade();
    }
    t.commit();
  } catch (const sql::Failure& f) {
    impl->cache.clear();
    impl->fail(f);
  }
  impl->writable = true;
  impl->checksum = mapChecksum(mapBytes);
  return History(std::move(impl));
}

namespace {

// The names of a year's files differ; the hashes are made before the write lock is taken, so
// another writer waits no longer than it must.
std::vector<Digest> digestsOf(const YearRecord& year) {
  std::set<std::string> names;
  for (const StoredFile& f : year.files)
    if (!names.insert(f.name).second) throw std::invalid_argument("two files of one year named " + f.name);
  std::vector<Digest> digests;
  digests.reserve(year.files.size());
  for (const StoredFile& f : year.files) digests.push_back(sha256(f.bytes));
  return digests;
}

}  // namespace

// Keeps one year inside the transaction the caller holds.
RecordOutcome History::Impl::recordIn(const YearRecord& year, const std::vector<Digest>& digests) {
  std::vector<int64_t> blobs;
  blobs.reserve(year.files.size());
  for (size_t i = 0; i < year.files.size(); ++i) blobs.push_back(blobFor(year.files[i], digests[i]));

  const std::string assignments = assignmentsText(year.assignments);
  sql::Stmt was(*db, "SELECT mode, my_race, assignments FROM year WHERE game_year = ?");
  was.bind(1, year.gameYear);
  const bool existed = was.step();
  if (existed) {
    bool same = was.text(0) == modeName(year.mode) && was.number(1) == year.myRace && was.text(2) == assignments;
    sql::Stmt files(
        *db, "SELECT name, kind, player, report_year, blob FROM year_file WHERE game_year = ? ORDER BY seq");
    files.bind(1, year.gameYear);
    size_t i = 0;
    for (; same && files.step(); ++i) {
      same = i < year.files.size() && files.text(0) == year.files[i].name &&
             files.text(1) == kindName(year.files[i].kind) && files.number(2) == year.files[i].player &&
             files.number(3) == year.files[i].reportYear && files.number(4) == blobs[i];
    }
    if (same && i == year.files.size()) return RecordOutcome::Unchanged;  // nothing was added
    sql::Stmt drop(*db, "DELETE FROM year_file WHERE game_year = ?");
    drop.bind(1, year.gameYear).run();
    sql::Stmt update(*db,
                     "UPDATE year SET mode = ?, map_checksum = ?, recorded_at = ?, my_race = ?, assignments = ? "
                     "WHERE game_year = ?");
    update.bind(1, modeName(year.mode))
        .bind(2, checksum)
        .bind(3, static_cast<int64_t>(std::time(nullptr)))
        .bind(4, year.myRace)
        .bind(5, assignments)
        .bind(6, year.gameYear)
        .run();
  } else {
    sql::Stmt add(*db,
                  "INSERT INTO year (game_year, mode, map_checksum, recorded_at, my_race, assignments) "
                  "VALUES (?, ?, ?, ?, ?, ?)");
    add.bind(1, year.gameYear)
        .bind(2, modeName(year.mode))
        .bind(3, checksum)
        .bind(4, static_cast<int64_t>(std::time(nullptr)))
        .bind(5, year.myRace)
        .bind(6, assignments)
        .run();
  }
  sql::Stmt file(*db,
                 "INSERT INTO year_file (game_year, seq, name, kind, player, report_year, blob) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (size_t i = 0; i < year.files.size(); ++i) {
    const StoredFile& f = year.files[i];
    file.bind(1, year.gameYear)
        .bind(2, static_cast<int64_t>(i))
        .bind(3, f.name)
        .bind(4, kindName(f.kind))
        .bind(5, f.player)
        .bind(6, f.reportYear)
        .bind(7, blobs[i])
        .run();
  }
  if (existed) {
    // Measures of the files the year held before are no longer its measures.
    sql::Stmt measures(*db, "DELETE FROM year_measure WHERE game_year = ?");
    measures.bind(1, year.gameYear).run();
    removeUnused();
  }
  return existed ? RecordOutcome::Replaced : RecordOutcome::Added;
}

RecordOutcome History::record(const YearRecord& year) { return recordAll({year}).front(); }

std::vector<RecordOutcome> History::recordAll(const std::vector<YearRecord>& years) {
  Impl& m = *impl_;
  if (!m.writable) m.fail(Kind::ReadOnly, "the history was opened for reading only");
  std::vector<std::vector<Digest>> digests;
  digests.reserve(years.size());
  for (const YearRecord& y : years) digests.push_back(digestsOf(y));
  std::vector<RecordOutcome> outcomes;
  try {
    sql::Transaction t(*m.db);
    for (size_t i = 0; i < years.size(); ++i) outcomes.push_back(m.recordIn(years[i], digests[i]));
    t.commit();
    return outcomes;
  } catch (const sql::Failure& f) {
    m.cache.clear();
    m.fail(f);
  } catch (...) {
    m.cache.clear();
    throw;
  }
}

std::vector<YearSummary> History::years() const {
  Impl& m = *impl_;
  std::vector<YearSummary> out;
  if (!m.initialized) return out;
  try {
    const sql::Transaction snapshot(*m.db, sql::Transaction::Read);
    sql::Stmt y(*m.db, "SELECT game_year, mode, recorded_at, map_checksum FROM year ORDER BY game_year");
    std::map<int, size_t> at;
    while (y.step()) {
      YearSummary s;
      s.gameYear = static_cast<int>(y.number(0));
      const auto mode = modeOf(y.text(1));
      if (!mode) m.fail(Kind::Damaged, "the history is damaged (a year of unknown mode)");
      s.mode = *mode;
      s.recordedAt = y.number(2);
      s.mapChecksum = y.text(3);
      at[s.gameYear] = out.size();
      out.push_back(std::move(s));
    }
    sql::Stmt p(
        *m.db,
        "SELECT game_year, player FROM year_file WHERE kind IN ('report', 'old-style report') AND player > 0 "
        "GROUP BY game_year, player ORDER BY game_year, player");
    while (p.step()) {
      auto it = at.find(static_cast<int>(p.number(0)));
      if (it != at.end()) out[it->second].players.push_back(static_cast<int>(p.number(1)));
    }
  } catch (const sql::Failure& f) {
    m.fail(f);
  }
  return out;
}

std::optional<YearRecord> History::year(int gameYear, bool reportsOnly) const {
  Impl& m = *impl_;
  if (!m.initialized) return std::nullopt;
  try {
    const sql::Transaction snapshot(*m.db, sql::Transaction::Read);
    sql::Stmt y(*m.db, "SELECT mode, my_race, assignments FROM year WHERE game_year = ?");
    y.bind(1, gameYear);
    if (!y.step()) return std::nullopt;
    YearRecord r;
    r.gameYear = gameYear;
    const auto mode = modeOf(y.text(0));
    if (!mode) m.fail(Kind::Damaged, "the history is damaged (a year of unknown mode)");
    r.mode = *mode;
    r.myRace = static_cast<int>(y.number(1));
    const auto assignments = assignmentsOf(y.text(2));
    if (!assignments) m.fail(Kind::Damaged, "the history is damaged (a year's race assignments)");
    r.assignments = *assignments;
    sql::Stmt f(*m.db, reportsOnly
                           ? "SELECT name, kind, player, report_year, blob FROM year_file WHERE game_year = ? "
                             "AND kind IN ('report', 'old-style report', 'fleet', 'old-style fleet') ORDER BY seq"
                           : "SELECT name, kind, player, report_year, blob FROM year_file WHERE game_year = ? "
                             "ORDER BY seq");
    f.bind(1, gameYear);
    while (f.step()) {
      StoredFile file;
      file.name = f.text(0);
      const auto kind = kindOf(f.text(1));
      if (!kind) m.fail(Kind::Damaged, "the history is damaged (a file of unknown kind)");
      file.kind = *kind;
      file.player = static_cast<int>(f.number(2));
      file.reportYear = static_cast<int>(f.number(3));
      file.bytes = m.bytesOf(f.number(4));
      r.files.push_back(std::move(file));
    }
    return r;
  } catch (const sql::Failure& f) {
    m.fail(f);
  }
}

std::map<int, std::vector<MeasureRow>> History::measures(int method) const {
  Impl& m = *impl_;
  std::map<int, std::vector<MeasureRow>> out;
  if (!m.initialized || m.version < 2) return out;
  try {
    const sql::Transaction snapshot(*m.db, sql::Transaction::Read);
    sql::Stmt s(*m.db,
                "SELECT game_year, player, race, planets, planets_known, population, resources, starbases, "
                "territory, score FROM year_measure WHERE method = ? ORDER BY game_year, player");
    s.bind(1, method);
    while (s.step()) {
      std::vector<MeasureRow>& rows = out[static_cast<int>(s.number(0))];
      if (s.number(1) == kNoRacesRow) continue;
      MeasureRow r;
      r.player = static_cast<int>(s.number(1));
      r.race = std::string(s.blob(2));
      r.planets = s.number(3);
      r.planetsKnown = s.number(4);
      r.population = s.real(5);
      r.resources = s.real(6);
      r.starbases = s.number(7);
      if (!s.isNull(8)) r.territory = s.number(8);
      r.score = s.real(9);
      rows.push_back(std::move(r));
    }
  } catch (const sql::Failure& f) {
    m.fail(f);
  }
  return out;
}

void History::keepMeasures(int gameYear, int method, const std::vector<MeasureRow>& rows) {
  Impl& m = *impl_;
  if (!m.writable) m.fail(Kind::ReadOnly, "the history was opened for reading only");
  try {
    sql::Transaction t(*m.db);
    sql::Stmt kept(*m.db, "SELECT count(*) FROM year WHERE game_year = ?");
    kept.bind(1, gameYear);
    if (!kept.step() || kept.number(0) == 0)
      throw std::invalid_argument("the history holds no year " + std::to_string(gameYear));
    sql::Stmt drop(*m.db, "DELETE FROM year_measure WHERE game_year = ?");
    drop.bind(1, gameYear).run();
    sql::Stmt add(*m.db,
                  "INSERT INTO year_measure (game_year, method, player, race, planets, planets_known, population, "
                  "resources, starbases, territory, score) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto insert = [&](const MeasureRow& r) {
      add.bind(1, gameYear).bind(2, method).bind(3, r.player).bindBlob(4, r.race).bind(5, r.planets);
      add.bind(6, r.planetsKnown).bindDouble(7, r.population).bindDouble(8, r.resources).bind(9, r.starbases);
      if (r.territory)
        add.bind(10, *r.territory);
      else
        add.bindNull(10);
      add.bindDouble(11, r.score).run();
    };
    if (rows.empty()) insert(MeasureRow{});
    for (const MeasureRow& r : rows) insert(r);
    t.commit();
  } catch (const sql::Failure& f) {
    m.fail(f);
  }
}

std::string History::mapBytes() const {
  try {
    return impl_->storedMap();
  } catch (const sql::Failure& f) {
    impl_->fail(f);
  }
}

std::string setAside(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    const std::string to = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    // Never over another file: the name is taken only when nothing has it, the journal's name too.
    struct stat st {};
    if (::lstat((to + "-journal").c_str(), &st) == 0) continue;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      throw HistoryError(HistoryError::Kind::Io, path,
                         "cannot be set aside as " + to + " (" + std::strerror(errno) + ")");
    }
    const std::string journal = path + "-journal";
    if (::lstat(journal.c_str(), &st) == 0 &&
        ::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, (to + "-journal").c_str(), RENAME_NOREPLACE) != 0)
      throw HistoryError(HistoryError::Kind::Io, journal,
                         "cannot be set aside as " + to + "-journal (" + std::strerror(errno) + ")");
    return to;
  }
  throw HistoryError(HistoryError::Kind::Io, path, "cannot be set aside: no free name beside it");
}

}  // namespace corvane::history
