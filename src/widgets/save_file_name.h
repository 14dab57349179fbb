// The question "where shall this be saved?": the file dialog of the desktop program, behind a
// function the windows hold, so tests answer it without a native dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace corvane::widgets {

struct SaveFileQuestion {
  std::string caption;
  std::string suggested;             // the path offered, in the system's encoding
  std::vector<std::string> filters;  // "PNG picture (*.png)", ...; the first is chosen at first
};

struct SaveFileAnswer {
  std::string path;  // in the system's encoding, as the file functions take it
  int filter = 0;    // the filter chosen, an index into the question's filters
};

// Nothing when the user cancels.
using SaveFileAsker = std::function<std::optional<SaveFileAnswer>(QWidget* parent, const SaveFileQuestion&)>;

// Qt's save file dialog, which asks before a file is replaced.
std::optional<SaveFileAnswer> askSaveFileName(QWidget* parent, const SaveFileQuestion& question);

}  // namespace corvane::widgets
