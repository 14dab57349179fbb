/*
 * Turns a finished load into a history record, turns a kept record back into a load request, and
 * holds the history open between saves. On the way in, RecordingResolver notes where names were
 * placed while the load runs, yearCompanionFiles collects the side files, and yearRecordOf joins
 * both with the report bytes for YearKeeper::record to write. On the way out, keptYearLoad
 * rebuilds the request with its bytes in memory, and PlacingResolver puts the names back.
 * YearKeeper's only state is the open history, which openFor checks against the map and the file
 * on disk before prepare or record relies on it.
 */
#include "load/history_year.h"

#include <sys/stat.h>

#include <filesystem>

#include "model/companion_files.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/text_file.h"

namespace corvane::load {

using history::FileKind;
using history::StoredFile;
using model::kMaxPlayers;

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void addIfThere(const std::string& mapPath, const std::string& ext, FileKind kind, int player,
                std::vector<StoredFile>& files, std::vector<model::LoadWarning>& warnings) {
  const std::string path = model::findCompanion(mapPath, ext);
  std::optional<std::string> bytes = model::readOptionalFile(path, warnings);
  if (bytes) files.push_back({fileName(path), kind, player, 0, std::move(*bytes)});
}

}  // namespace

std::vector<StoredFile> yearCompanionFiles(const std::string& mapPath, std::vector<model::LoadWarning>& warnings) {
  std::vector<StoredFile> files;
  addIfThere(mapPath, ".YRS", FileKind::Years, 0, files, warnings);
  for (int n = 1; n <= kMaxPlayers; ++n)
    addIfThere(mapPath, ".M" + std::to_string(n), FileKind::TurnFile, n, files, warnings);
  for (int n = 1; n <= kMaxPlayers; ++n)
    addIfThere(mapPath, ".F" + std::to_string(n), FileKind::Fleet, n, files, warnings);
  addIfThere(mapPath, ".FLE", FileKind::OldStyleFleet, 0, files, warnings);
  return files;
}

void RecordingResolver::resolve(const std::vector<std::string>& unplaced, model::RaceTable& races,
                                model::Game& game) {
  // The inner resolver must run first: the loop below finds placements by looking the names up in
  // the race table it has filled. A name still absent from the table gets no assignment.
  if (inner_) inner_->resolve(unplaced, races, game);
  for (const std::string& name : unplaced)
    for (int p = 1; p <= kMaxPlayers; ++p)
      if (races.exists(p) && races.name(p) == name) {
        placed_.push_back({name, p});
        break;
      }
}

void PlacingResolver::resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, model::Game&) {
  for (const history::Assignment& a : placed_) {
    // A race the load has already identified wins over the record: an assignment to player 5 is
    // passed over when player 5 exists.
    if (a.player < 1 || a.player > kMaxPlayers || races.exists(a.player)) continue;
    bool isUnplaced = false;
    // The name must also be unplaced in this load, or a race known under another number would
    // appear twice.
    for (const std::string& u : unplaced) isUnplaced = isUnplaced || u == a.name;
    if (isUnplaced) races.at(model::Attr::RaceName, a.player) = model::Cell::fromText(a.name);
  }
}

history::YearRecord yearRecordOf(const LoadRequest& request, const std::map<int, std::string>& reportsRead,
                                 std::vector<history::Assignment> placed, std::vector<StoredFile> companions) {
  history::YearRecord year;
  year.gameYear = request.gameYear;
  const bool oldStyle = !request.loadMode.advanced();
  year.mode = oldStyle ? history::Mode::OldStyle : history::Mode::NewStyle;
  year.myRace = request.myRace;
  year.assignments = std::move(placed);
  for (const auto& [slot, bytes] : reportsRead) {
    const model::GameFileSlot& s = request.fileSet[slot];
    // The slot number doubles as the player, and the report year is stored as a number;
    // keptYearLoad turns both back into a file slot.
    year.files.push_back({fileName(s.path), oldStyle ? FileKind::OldStyleReport : FileKind::Report, slot,
                          static_cast<int>(model::leadingNumber(s.year)), bytes});
  }
  for (StoredFile& f : companions) {
    bool taken = false;  // a report's name is never kept twice
    for (const StoredFile& r : year.files) taken = taken || r.name == f.name;
    if (!taken) year.files.push_back(std::move(f));
  }
  return year;
}

KeptYearLoad keptYearLoad(const std::string& mapPath, const history::History& kept, int year, int16_t soiSetting,
                          bool borders) {
  const std::optional<history::YearRecord> record = kept.year(year, true);
  if (!record) throw model::LoadError(kept.path(), 0, "the history holds no year " + std::to_string(year));
  // The whole map is compared byte for byte, so even a small edit to it refuses the kept year.
  if (model::readFileBytes(mapPath) != kept.mapBytes())
    throw model::LoadError(kept.path(), 0, "the history was kept for another map than " + fileName(mapPath));

  KeptYearLoad load;
  LoadRequest& r = load.request;
  r.mapPath = mapPath;
  r.gameYear = static_cast<int16_t>(record->gameYear);
  r.myRace = static_cast<int16_t>(record->myRace);
  r.soiSetting = soiSetting;
  const bool oldStyle = record->mode == history::Mode::OldStyle;
  r.loadMode = {oldStyle ? model::DataMode::Basic : model::DataMode::Advanced, borders};
  auto bytes = std::make_shared<std::map<std::string, std::string>>();
  auto fleets = std::make_shared<std::map<std::string, std::string>>();
  // These paths serve as keys, not as files to open: loadGame looks a report up by its slot's path
  // and derives the fleet report's path from it, so both maps must share this folder prefix.
  const std::string folder = kept.path() + "/" + std::to_string(year) + "/";
  for (const StoredFile& f : record->files) {
    // The fleet reports are found beside their planet reports, as on disk.
    if (f.kind == FileKind::Fleet || f.kind == FileKind::OldStyleFleet) (*fleets)[folder + f.name] = f.bytes;
    if (f.kind != FileKind::Report && f.kind != FileKind::OldStyleReport) continue;
    // The player indexes fileSet, which has kMaxPlayers + 1 slots with slot 0 unused.
    if (f.player < 1 || f.player > kMaxPlayers) continue;
    model::GameFileSlot& slot = r.fileSet[static_cast<size_t>(f.player)];
    slot.path = folder + f.name;
    slot.selected = true;
    // A report year of 0 becomes empty text, while 2405 becomes "2405".
    slot.year = f.reportYear > 0 ? std::to_string(f.reportYear) : std::string();
    (*bytes)[slot.path] = f.bytes;
  }
  // Once this pointer is set, loadGame takes no report from disk, even if the map is empty.
  r.reportBytes = std::move(bytes);
  r.fleetBytes = std::move(fleets);
  // LoadOptions takes the resolver as a plain pointer, so the KeptYearLoad must outlive the
  // loadGame call that uses it.
  load.resolver = PlacingResolver(record->assignments);
  return load;
}

RecordResult recordYear(const std::string& mapPath, const history::YearRecord& year) {
  YearKeeper keeper;
  return keeper.record(mapPath, year);
}

namespace {

// Which file a path names: the same path may come to name another file (a history set aside
// and a new one made, or one copied over it), which an open history would not see.
struct FileIdentity {
  // Inode numbers are unique only within one device, so both are compared.
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace

struct YearKeeper::Open {
  history::History history;
  std::string mapChecksum;
  std::optional<FileIdentity> file;
};

YearKeeper::YearKeeper() = default;
YearKeeper::~YearKeeper() = default;

void YearKeeper::close() { open_.reset(); }

// The pointer leads into open_, so it dangles after close, or after a prepare or record that drops
// or reopens the history.
const history::History* YearKeeper::history() const { return open_ ? &open_->history : nullptr; }

void YearKeeper::openFor(const std::string& mapPath) {
  const std::string path = history::historyPath(mapPath);
  const std::string mapBytes = model::readFileBytes(mapPath);
  const std::string checksum = history::mapChecksum(mapBytes);
  // The map is read afresh on each call, so a map edited under the same path also forces a reopen.
  // A history file that has since vanished gives no identity, which differs from the stored one.
  if (open_ &&
      (open_->history.path() != path || open_->mapChecksum != checksum || open_->file != identityOf(path)))
    open_.reset();
  if (!open_) {
    history::History opened = history::History::openForWriting(path, mapBytes);
    // The identity is taken after opening, since opening may be what creates the file.
    open_ = std::make_unique<Open>(Open{std::move(opened), checksum, identityOf(path)});
  }
}

// Nothing here locks open_, so a prepare on another thread must have ended before any other method
// of this keeper is called.
void YearKeeper::prepare(const std::string& mapPath) {
  try {
    openFor(mapPath);
  } catch (const std::exception&) {
    // The record tries again and tells what keeps it from the history.
    open_.reset();
  }
}

RecordResult YearKeeper::record(const std::string& mapPath, const history::YearRecord& year) {
  const std::string path = history::historyPath(mapPath);
  RecordResult result;
  auto notKept = [&](const std::string& file, const std::string& fault) {
    result.warning = model::LoadWarning{
        file, 0, "the year " + std::to_string(year.gameYear) + " was not kept in the game's history: " + fault};
  };
  try {
    openFor(mapPath);
    result.outcome = open_->history.record(year);
    for (const history::YearSummary& y : open_->history.years()) result.years.push_back(y.gameYear);
  } catch (const history::HistoryError& e) {
    // Dropping the history makes the next record open and check it from scratch.
    open_.reset();
    result.fault = e.kind();
    notKept(e.file(), e.fault());
  } catch (const model::LoadError& e) {
    open_.reset();
    // A LoadError, as from a map that cannot be read, carries no history kind, so it is reported
    // as Io.
    result.fault = history::HistoryError::Kind::Io;
    notKept(e.file(), e.fault());
  }
  return result;
}

}  // namespace corvane::load
