// `corvane history import|list`, and the load of a year the game's history keeps for the
// --history-year of dump, render and table.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "load/history_year.h"

namespace corvane::cli {

int runHistory(const std::vector<std::string>& args);

// The load of year --history-year from the history beside the map, read only: the request and
// the resolver placing the races as they were placed. Throws UsageError for an SOI out of
// range and LoadError when the game has no history or it holds no such year.
load::KeptYearLoad keptYearForCli(const CliOptions& options);

// Year `year` of the history beside the map, loaded with the SOI and borders of the options
// for the changes layer to compare with. Throws UsageError naming the years the history holds
// when it holds no such year, LoadError when the game has no history.
model::Game comparedYearForCli(const CliOptions& options, int year);

// "1-4,7": the players, runs of three or more as a range.
std::string playersText(const std::vector<int>& players);

}  // namespace corvane::cli
