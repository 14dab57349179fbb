// What the history's tests share: made-up years whose reports change a little from year to
// year as a game's do, and a look into the file with SQLite itself.
#pragma once

#include <sqlite3.h>

#include <string>

#include "history/history.h"

namespace corvane::history::testing {

// A map of a few planets.
inline std::string mapText(int planets = 40) {
  std::string s;
  for (int i = 1; i <= planets; ++i)
    s += std::to_string(i) + "\t" + std::to_string(1000 + 17 * i) + "\t" + std::to_string(1000 + 29 * i) +
         "\tPlanet " + std::to_string(i) + "\r\n";
  return s;
}

// Player `player`'s report of `lines` planets in `year`: a fifth of the populations grow each
// year and a third of the report ages change, as in a game's reports from year to year. `variant` changes
// a few more, for a second version of the same year.
inline std::string reportText(int player, int year, int lines, int variant = 0) {
  std::string s = "Planet Name\tOwner\tStarbase\tReport Age\tPopulation\tValue\r\n";
  for (int i = 0; i < lines; ++i) {
    const int owner = (i * 7 + player) % 16 + 1;
    // A fifth of the populations grow in a year; a third of the planets were seen again.
    const int grown = (year + i % 5) / 5;
    const int age = i % 3 == 0 ? (year + i) % 7 : i % 11;
    s += "Planet " + std::to_string(i) + "\tRace " + std::to_string(owner) + "\tNone\t" + std::to_string(age) +
         "\t" + std::to_string(10000 + (i % 50) * 1000 * grown + variant * 7) + "\t" +
         std::to_string((i * 31 + player) % 100 - 40) + "%\r\n";
  }
  return s;
}

// A year of `players` new-style reports and a years file, player 1 the user's own, one race
// placed by hand.
inline YearRecord yearOf(int year, int players = 4, int lines = 200, int variant = 0) {
  YearRecord r;
  r.gameYear = year;
  r.mode = Mode::NewStyle;
  for (int p = 1; p <= players; ++p)
    r.files.push_back(
        {"GAME.P" + std::to_string(p), FileKind::Report, p, year, reportText(p, year, lines, variant)});
  r.files.push_back({"GAME.YRS", FileKind::Years, 0, 0, std::to_string(year) + "\r\n"});
  r.myRace = 1;
  r.assignments = {
      {"G\xE9"
       "ants",
       players + 1}};  // a Latin-1 name, as the files spell it
  return r;
}

// The first column of the first row of `sql` run on the file at `path`, read-only (-1 when
// there is none).
inline long long queryNumber(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return n;
}

// Runs `sql` on the file at `path`; false when SQLite refused it.
inline bool execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace corvane::history::testing
