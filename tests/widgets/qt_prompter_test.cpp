// The desktop's message boxes and input boxes, worked through their buttons while shown.
#include "widgets/qt_prompter.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "widgets/title_fit.h"

namespace corvane::widgets {
using toolkit::MessageIcon;
using toolkit::SaveChoice;
namespace {

// Runs `answer` on the box once it is shown.
void whenShown(const std::function<void(QDialog&)>& answer) {
  // A zero-delay timer fires only once an event loop runs, and here that is the box's own loop.
  // The call that opens the box returns only when the box is answered, so whenShown has to come
  // before it. The lambda copies `answer` because whenShown itself returns before the timer fires.
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no box shown";
      return;
    }
    answer(*box);
  });
}

QPushButton* buttonCaptioned(QDialog& box, const QString& caption) {
  // Captions can carry a mnemonic mark, so "&No" has to match "No"; text() returns a copy, and the
  // button keeps its mark.
  for (QPushButton* b : box.findChildren<QPushButton*>())
    if (b->text().remove('&') == caption) return b;
  ADD_FAILURE() << "no button " << caption.toStdString();
  // A missing button comes back as null with the failure already recorded, so callers test the
  // pointer before clicking.
  return nullptr;
}

// Every box is wide enough for its whole title, however short its text.
TEST(QtPrompter, BoxesAreAsWideAsTheirTitles) {
  QtPrompter prompter;
  const std::string title = "Calculate Borders for Advanced Data?";
  struct Case {
    const char* name;
    std::function<void()> ask;
    const char* button;
  };
  // Each row pairs a call with the button that ends it; the input row expects the offered "8" back
  // unchanged. The lambdas hold prompter and title by reference, so both must outlive the table.
  const Case cases[] = {
      {"yes/no", [&] { EXPECT_FALSE(prompter.yesNo("Go?", title, MessageIcon::Question)); }, "No"},
      {"message", [&] { prompter.message("Done", title, MessageIcon::Information); }, "OK"},
      {"input", [&] { EXPECT_EQ(prompter.input("Size:", title, "8"), "8"); }, "OK"},
      {"save question",
       [&] { EXPECT_EQ(prompter.saveDiscardCancel("Save?", title, MessageIcon::Warning), SaveChoice::Cancel); },
       "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0;
    QString shownTitle;
    whenShown([&](QDialog& box) {
      width = box.width();
      shownTitle = box.windowTitle();
      if (QPushButton* b = buttonCaptioned(box, c.button)) QTest::mouseClick(b, Qt::LeftButton);
    });
    c.ask();
    EXPECT_EQ(shownTitle.toStdString(), title);
    EXPECT_GE(width, titleFitWidth(QString::fromStdString(title)));
  }
}

// The question about unsaved changes: each button gives its answer, Enter the default Save,
// and Escape or the title bar's close button leave everything as it was.
TEST(QtPrompter, TheSaveQuestionAnswersAsItsButtonsSay) {
  QtPrompter prompter;
  struct Case {
    const char* what;
    std::function<void(QMessageBox&)> answer;
    SaveChoice expected;
  };
  // The returned lambda takes `which` by value, since the parameter is gone by the time the box is
  // up.
  const auto click = [](QMessageBox::StandardButton which) {
    return [which](QMessageBox& box) { QTest::mouseClick(box.button(which), Qt::LeftButton); };
  };
  // The key goes to the box and not to a button, so Enter shows which button is the default.
  const auto key = [](Qt::Key k) { return [k](QMessageBox& box) { QTest::keyClick(&box, k); }; };
  const Case cases[] = {
      {"Save", click(QMessageBox::Save), SaveChoice::Save},
      {"Discard", click(QMessageBox::Discard), SaveChoice::Discard},
      {"Cancel", click(QMessageBox::Cancel), SaveChoice::Cancel},
      {"Enter", key(Qt::Key_Return), SaveChoice::Save},
      {"Escape", key(Qt::Key_Escape), SaveChoice::Cancel},
      {"closed", [](QMessageBox& box) { box.close(); }, SaveChoice::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString shown;
    whenShown([&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      if (!box) {
        ADD_FAILURE() << "no message box";
        // Rejecting ends the dialog's loop; without it the call below would go on waiting for an
        // answer.
        dialog.reject();
        return;
      }
      shown = box->text();
      c.answer(*box);
    });
    EXPECT_EQ(prompter.saveDiscardCancel("The drawings have not been saved.", "Save CVL", MessageIcon::Warning),
              c.expected);
    EXPECT_EQ(shown.toStdString(), "The drawings have not been saved.");
  }
}

TEST(TitleFit, ALongerTitleNeedsMoreRoom) {
  // The second title is the start of the first, so the added words alone must add width.
  EXPECT_GT(titleFitWidth("Calculate Borders for Advanced Data?"), titleFitWidth("Calculate Borders"));
  EXPECT_GT(titleFitWidth(""), 0);  // the title bar's buttons
}

}  // namespace
}  // namespace corvane::widgets
