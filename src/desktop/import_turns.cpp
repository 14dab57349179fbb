/*
 * Runs the import of several folders on the calling thread while a progress dialog stays
 * responsive. The load calls back once to announce a folder and once with its year; the second
 * call collects the year, moves the bar and handles pending events, which is how a cancel reaches
 * the flag the load was given. Success, cancel and failure all end in one message built from the
 * years kept.
 */
#include "desktop/import_turns.h"

#include <QApplication>
#include <QProgressDialog>
#include <atomic>
#include <filesystem>

#include "dialogs/player_setup_dialog.h"
#include "load/history_import.h"
#include "toolkit/prompter.h"

namespace corvane::desktop {

namespace {

constexpr const char* kTitle = "Import Past Turns";

std::string yearsText(size_t n) { return n == 1 ? "1 year" : std::to_string(n) + " years"; }

std::string keptText(const std::vector<load::ImportedYear>& years, const std::string& historyPath) {
  std::string text = yearsText(years.size()) + " kept in the game's history (" +
                     std::filesystem::path(historyPath).filename().string() + ")";
  if (!years.empty()) {
    // The years may come in any order, so both ends are searched for: 2403, 2400 and 2401 read as
    // "3 years" and "2400-2403".
    int first = years.front().year, last = first;
    for (const load::ImportedYear& y : years) {
      first = std::min(first, y.year);
      last = std::max(last, y.year);
    }
    text += ": " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : "");
  }
  return text + ".";
}

}  // namespace

size_t importPastTurns(QWidget* parent, const std::string& mapPath, const std::vector<std::string>& folders,
                       toolkit::Prompter& prompter) {
  QProgressDialog progress(parent);
  progress.setObjectName("ImportProgress");
  progress.setWindowTitle(kTitle);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  // Otherwise the dialog would reset itself when the last folder sets the bar to its maximum,
  // before the import has returned.
  progress.setAutoReset(false);
  progress.setRange(0, static_cast<int>(folders.size()));
  progress.setValue(0);
  progress.show();

  std::atomic<bool> cancel{false};
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
  // Filled from the progress calls, because an import that throws returns no result and the years
  // kept so far must still be told.
  std::vector<load::ImportedYear> kept;
  // Races no report of a year identifies are placed as a load places them: in Player Setup.
  dialogs::PlayerSetupResolver resolver(prompter, parent);
  load::ImportOptions options;
  options.resolver = &resolver;
  options.recordEachSource = true;
  options.cancel = &cancel;
  options.progress = [&](const load::ImportProgress& p) {
    // No year yet means the folder is only starting; its index counts from 0, so the label adds 1.
    if (!p.year) {
      progress.setLabelText(QString::fromStdString("Importing " + p.source + " (" + std::to_string(p.index + 1) +
                                                   " of " + std::to_string(p.count) + ")"));
      return;
    }
    kept.push_back(*p.year);
    progress.setValue(static_cast<int>(p.index + 1));
    // The dialog's Cancel is seen between two folders, once the one before is kept.
    QApplication::processEvents();
  };

  const std::string historyPath = history::historyPath(mapPath);
  std::string told;
  toolkit::MessageIcon icon = toolkit::MessageIcon::Information;
  try {
    const load::ImportResult result = load::importPastTurns(mapPath, folders, options);
    told = keptText(result.years, result.historyPath);
    if (result.cancelled) told = "The import was cancelled. " + told;
  } catch (const load::ImportError& e) {
    const std::string fault = e.cause() ? e.cause()->what() : e.fault();
    told = e.source() + ": " + fault + "\n\n" + keptText(kept, historyPath);
    icon = toolkit::MessageIcon::Warning;
  } catch (const std::exception& e) {  // the history or the game's map
    told = std::string(e.what()) + "\n\n" + keptText(kept, historyPath);
    icon = toolkit::MessageIcon::Warning;
  }
  // The application-modal dialog goes away before the outcome is shown, so it does not stand
  // beside the message.
  progress.reset();
  progress.hide();
  prompter.message(told, kTitle, icon);
  return kept.size();
}

}  // namespace corvane::desktop
