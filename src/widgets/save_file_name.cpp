/*
 * Asks for a file name through Qt's save dialog and returns the path with the index of the filter
 * chosen.
 */
#include "widgets/save_file_name.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace corvane::widgets {

std::optional<SaveFileAnswer> askSaveFileName(QWidget* parent, const SaveFileQuestion& question) {
  QStringList filters;
  for (const std::string& f : question.filters) filters << QString::fromStdString(f);
  // Passed in as the filter selected at first and overwritten by the dialog with the user's
  // choice.
  QString chosen = filters.isEmpty() ? QString() : filters.front();
  const QString path =
      QFileDialog::getSaveFileName(parent, QString::fromStdString(question.caption),
                                   QFile::decodeName(question.suggested.c_str()), filters.join(";;"), &chosen);
  if (path.isEmpty()) return std::nullopt;
  // indexOf gives -1 for a filter not in the list, which becomes 0.
  return SaveFileAnswer{QFile::encodeName(path).toStdString(),
                        std::max(0, static_cast<int>(filters.indexOf(chosen)))};
}

}  // namespace corvane::widgets
