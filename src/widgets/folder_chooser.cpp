/*
 * Runs a modal folder dialog and returns the chosen paths in the system's file name encoding, or
 * an empty list on cancel.
 */
#include "widgets/folder_chooser.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace corvane::widgets {

std::vector<std::string> askFolders(QWidget* parent, const FolderQuestion& question) {
  QFileDialog dialog(parent, QString::fromStdString(question.caption), QFile::decodeName(question.start.c_str()));
  dialog.setObjectName("ImportFolders");
  dialog.setFileMode(QFileDialog::Directory);
  // The list views looked up by name below belong to Qt's own dialog; a native one would leave
  // nothing to set to extended selection.
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // The dialog's own lists of the folder's contents (not its side bar of places).
  for (const char* name : {"listView", "treeView"})
    if (auto* view = dialog.findChild<QAbstractItemView*>(name))
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  std::vector<std::string> folders;
  if (dialog.exec() != QDialog::Accepted) return folders;
  for (const QString& path : dialog.selectedFiles()) folders.push_back(QFile::encodeName(path).toStdString());
  return folders;
}

}  // namespace corvane::widgets
