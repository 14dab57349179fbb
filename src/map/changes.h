// The colours the changes overlay marks each kind of change in, shared with its legend.
#pragma once

#include "analysis/year_changes.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// Gains in greens and blues, losses in reds and oranges, news in white, a fleet come near in
// pink; NotSeenSince is no
// change and is not drawn (grey, for a legend that wants it).
toolkit::Colour changeColour(analysis::ChangeKind kind);

// The kinds the overlay draws, in their order.
inline constexpr analysis::ChangeKind kDrawnChanges[] = {
    analysis::ChangeKind::Colonised,      analysis::ChangeKind::Captured,
    analysis::ChangeKind::Abandoned,      analysis::ChangeKind::StarbaseBuilt,
    analysis::ChangeKind::StarbaseLost,   analysis::ChangeKind::StarbaseChanged,
    analysis::ChangeKind::PopulationFell, analysis::ChangeKind::DefencesFell,
    analysis::ChangeKind::FirstSeen,      analysis::ChangeKind::FleetAppearedNear,
};

// Territory that nobody holds any more is hatched in this grey.
inline constexpr toolkit::Colour kTerritoryLostColour{110, 110, 110};

}  // namespace corvane::map
