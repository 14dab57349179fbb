// Writes a series of consecutive years of one generated game, each year in a folder of its
// own as a player would keep that year's exports: the map, the reports of the reporting
// players and their turn files, whose header carries the year. The game evolves from the
// seed: populations grow towards what the planets can hold, races colonise planets near
// their own, capture their neighbours' planets and abandon a few, build and lose starbases
// and defences; each player sees what lies in its scanners' range (and what its scouts pass)
// this year and keeps, ageing, the view of what it saw before.
#pragma once

#include <string>
#include <vector>

#include "gamegen/report_writer.h"

namespace corvane::gamegen {

struct SeriesSpec {
  int years = 10;
  int firstYear = 2401;   // 2400..4000, and so is the last year
  bool oldStyle = false;  // one old-style report (.PLA), the first reporting player's
};

// The first and last years a series may hold: a turn's year is 2400 plus the turn number.
constexpr int kFirstGameYear = 2400;
constexpr int kLastGameYear = 4000;

// Writes DIR/<year>/BASE.map, the reports (BASE.P<n> and the fleet reports BASE.F<n> of every
// reporting player, or with oldStyle BASE.PLA and BASE.FLE; none with plan.fleets below 0) and the turn files
// BASE.M<n> of every reporting player for every year of the series, where plan.outBase is DIR/BASE; the race data
// file BASE.CVD too when plan.raceData names players. The map's bytes are the same every year. Returns the year
// folders written, in order. Throws std::runtime_error on a plan the universe cannot hold (as
// writeGame does), a series outside the game's years or a failed write.
std::vector<std::string> writeSeries(const GameSpec& plan, const SeriesSpec& series);

// The first bytes of the turn file of `player` (1..16) in `year`: the file's header block,
// which the game leaves unencrypted, with the magic "J3J3" at bytes 2-5, the game's id at
// 6-9 and the turn number (year - 2400) at bytes 12-13, little-endian.
std::string turnFileHeader(uint32_t gameId, int year, int player);

}  // namespace corvane::gamegen
