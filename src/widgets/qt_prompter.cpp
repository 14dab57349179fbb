/*
 * Shows the program's questions as modal Qt dialogs and turns the button pressed back into the
 * toolkit's answers. Texts come in as Latin-1 and typed input goes out the same way. Each dialog
 * gets its title before fitTitle, which measures that title, and is widened before exec shows it.
 */
#include "widgets/qt_prompter.h"

#include <QInputDialog>
#include <QMessageBox>

#include "widgets/title_fit.h"

namespace corvane::widgets {

using toolkit::MessageIcon;
using toolkit::SaveChoice;

namespace {
// The length is passed along, so the text does not end at an embedded null character.
QString text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
QMessageBox::Icon qicon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

// An empty title is replaced by the program's name; the other dialogs show theirs as given.
void QtPrompter::message(const std::string& body, const std::string& title, MessageIcon icon) {
  QMessageBox box(qicon(icon), text(title.empty() ? std::string("Corvane") : title), text(body), QMessageBox::Ok,
                  parent_);
  fitTitle(box);
  box.exec();
}

bool QtPrompter::yesNo(const std::string& body, const std::string& title, MessageIcon icon) {
  QMessageBox box(qicon(icon), text(title), text(body), QMessageBox::Yes | QMessageBox::No, parent_);
  fitTitle(box);
  return box.exec() == QMessageBox::Yes;
}

SaveChoice QtPrompter::saveDiscardCancel(const std::string& body, const std::string& title, MessageIcon icon) {
  QMessageBox box(qicon(icon), text(title), text(body),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  // Enter keeps the work; Escape and the title bar's close leave everything as it was.
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  fitTitle(box);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    // Anything but Save or Discard counts as Cancel, so no unexpected result can discard work.
    default: return SaveChoice::Cancel;
  }
}

std::string QtPrompter::input(const std::string& prompt, const std::string& title,
                              const std::string& defaultAnswer) {
  QInputDialog box(parent_);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(text(title));
  box.setLabelText(text(prompt));
  box.setTextValue(text(defaultAnswer));
  fitTitle(box);
  // A cancelled box and an accepted empty text both return an empty string; callers cannot tell
  // them apart.
  if (box.exec() != QDialog::Accepted) return {};
  return box.textValue().toLatin1().toStdString();
}

}  // namespace corvane::widgets
