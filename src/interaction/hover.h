// The status line under the map while the pointer moves (coordinates and the planet under
// it, with the map's tooltip), and the logic of the "Find Planet" dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/view_state.h"
#include "model/game.h"

namespace corvane::interaction {

inline constexpr std::string_view kDeepSpace = " Deep Space";
inline constexpr std::string_view kTooltipPrefix = "Click for more details on ";

// What one pointer move shows. `planet` and `tooltip` are only given when the zoom is idle
// (ZoomState::Idle); while it is armed or dragging the labels keep their previous texts.
struct HoverReadout {
  std::string coords;                  // XYCoord: " X:<x> Y:<y>"
  std::optional<std::string> planet;   // theplanet: " Deep Space" or " <name>"
  std::optional<std::string> tooltip;  // "" (none) or "Click for more details on <name>"
  int row = 0;                         // the planet named, 0 for deep space or no update
  bool operator==(const HoverReadout&) const = default;
};

// MouseMove of the map at canvas (x, y). A drawing scale of 0 (nothing loaded yet) is set to
// 1 first so the coordinates never divide by zero. Every planet in the hit square is named
// in turn, so the highest row wins. The rubber band and the zoom square are moved by their
// own tools (AnnotationTool::move, zoomDrag).
HoverReadout hoverReadout(const model::Game& game, map::ViewState& view, double x, double y);

// " X:" + x + " Y:" + y, whole numbers with no leading blank.
std::string coordText(int x, int y);

// --- Find Planet ---------------------------------------------------------------------------

inline constexpr std::string_view kFindCaption = "Find Planet";
inline constexpr std::string_view kFindPrompt = "Choose a planet from the List, then click Goto";
inline constexpr std::string_view kFindDetails = "Show Planet Details?";
inline constexpr std::string_view kFindGoto = "Goto";
inline constexpr std::string_view kFindCancel = "Cancel";

// The drop-down items: one per row 1..PlanetCount in row order, the planet's name followed
// by " (<owner>)" when it has an owner. Item i stands for row i + 1. The dialog rebuilds it
// every time it is shown after a load, so it never points past the loaded rows.
std::vector<std::string> planetListItems(const model::Game& game);

// The row "Goto" chooses: the chosen item's row, or, with no item chosen (chosenIndex < 0),
// the first row whose name equals the typed text ignoring letter case (the owner suffix is
// not part of the name). 0 when nothing matches or the index is past the rows.
int findPlanetRow(const model::Game& game, std::string_view typed, int chosenIndex);

// "Planet <typed> not found!"
std::string notFoundMessage(std::string_view typed);

// Click of "Goto": clears the selection, then selects the chosen row's PosX, PosY. Returns
// the message to show when nothing was found (the selection then stays cleared). "Cancel"
// (and the close box) changes nothing, so it has no function.
std::optional<std::string> gotoPlanet(const model::Game& game, map::ViewState& view, std::string_view typed,
                                      int chosenIndex);

// After the dialog closes the caller places the selection marker; then, when "Show Planet
// Details?" is on and something is selected, it clicks the map at the returned canvas point
// ((SelectedX - x0) x DrawScale, (SelectedY - y0) x DrawScale) as the user would.
struct CanvasPoint {
  double x = 0, y = 0;
  bool operator==(const CanvasPoint&) const = default;
};
std::optional<CanvasPoint> foundDetailsClick(const map::ViewState& view, bool showFoundDetails);

}  // namespace corvane::interaction
