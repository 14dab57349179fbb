// The question "which folders?": a folder dialog that takes several folders at once, behind a
// function the windows hold, so tests answer it without a native dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace corvane::widgets {

struct FolderQuestion {
  std::string caption;
  std::string start;  // the folder shown first, in the system's encoding
};

// The folders chosen, in the system's encoding; none when the user cancels.
using FolderAsker = std::function<std::vector<std::string>(QWidget* parent, const FolderQuestion&)>;

// Qt's own folder dialog (the system's dialogs choose one folder only), its lists set to take
// several folders with Ctrl and Shift clicks.
std::vector<std::string> askFolders(QWidget* parent, const FolderQuestion& question);

}  // namespace corvane::widgets
