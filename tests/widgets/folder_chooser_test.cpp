// The folder dialog of the import, worked as the user works it: several folders named in its
// file name box, or the dialog cancelled.
#include "widgets/folder_chooser.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "support/fixtures.h"
#include "support/widgets/modal_step.h"

namespace corvane::widgets {
namespace {

namespace fs = std::filesystem;

// The dialog's list of the folder's contents once it is filled (the model reads the folder on
// a thread of its own); the row of `name`.
QModelIndex rowOf(QWidget& dialog, const QString& name) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* list = dialog.findChild<QAbstractItemView*>("listView");
  const QModelIndex folder = list->rootIndex();
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  for (;;) {
    for (int r = 0; r < model->rowCount(folder); ++r)
      if (model->index(r, 0, folder).data().toString() == name) return model->index(r, 0, folder);
    if (!inserted.wait()) break;
  }
  ADD_FAILURE() << "no row " << name.toStdString();
  return {};
}

// Folders clicked in the list, the first plainly and the others with Ctrl held, then Enter;
// or the dialog left with Escape.
TEST(FolderChooser, TakesSeveralFoldersOrNone) {
  testing::TempDir dir;
  for (const char* name : {"2401", "2402", "2403"}) fs::create_directory(dir.path() / name);
  struct Case {
    std::vector<QString> clicked;  // none: Escape
    std::vector<std::string> chosen;
  };
  const Case cases[] = {
      {{"2401", "2403"}, {dir.file("2401"), dir.file("2403")}},
      {{"2402"}, {dir.file("2402")}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicked.size());
    const testing::ModalStep step("ImportFolders", [&c](QWidget& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Import Past Turns");
      auto* list = d.findChild<QAbstractItemView*>("listView");
      ASSERT_NE(list, nullptr);
      if (c.clicked.empty()) {
        QTest::keyClick(list, Qt::Key_Escape);
        return;
      }
      for (size_t i = 0; i < c.clicked.size(); ++i) {
        const QModelIndex row = rowOf(d, c.clicked[i]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualRect(row).center());
      }
      QTest::keyClick(d.findChild<QWidget*>("fileNameEdit"), Qt::Key_Return);
    });
    std::vector<std::string> chosen = askFolders(nullptr, {"Import Past Turns", dir.path().string()});
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, c.chosen);
  }
}

}  // namespace
}  // namespace corvane::widgets
