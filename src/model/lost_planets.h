// Forgetting planets a race has lost since somebody saw them owned: a race knows all its own
// planets, so a planet attributed to it that its own report does not list is gone.
#pragma once

#include "model/game.h"
#include "model/report_file.h"

namespace corvane::model {

// Clears columns 5..39 of every planet attributed to race `slot` whose name the slot's own
// report (first n lines) does not list.
void dropLostPlanets(Game& game, int slot, const ReportLines& report, int32_t n);

}  // namespace corvane::model
