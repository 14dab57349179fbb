#include "support/widgets/modal_step.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace corvane::testing {

ModalStep::ModalStep(QString objectName, std::function<void(QWidget&)> step, Expect expect)
    : objectName_(std::move(objectName)), step_(std::move(step)), expect_(expect) {
  // Looked for on every turn of the event loop the dialog runs; another modal dialog in front
  // (a message box, a dialog another step waits for) is left alone.
  timer_.setInterval(1);
  QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
  timer_.start();
}

ModalStep::~ModalStep() {
  timer_.stop();
  if (!done_ && expect_ == Expect::Shown)
    ADD_FAILURE() << "the modal dialog " << (objectName_.isEmpty() ? "" : objectName_.toStdString() + " ")
                  << "was never shown";
}

void ModalStep::poll() {
  QPointer<QWidget> w = QApplication::activeModalWidget();
  if (!w || (!objectName_.isEmpty() && w->objectName() != objectName_)) return;
  // Stopped first: the step may run event loops of its own.
  timer_.stop();
  done_ = true;
  if (expect_ == Expect::NotShown) ADD_FAILURE() << "the dialog " << w->objectName().toStdString() << " was shown";
  if (step_) step_(*w);
  if (!w || !w->isVisible()) return;
  auto* dialog = qobject_cast<QDialog*>(w);
  if (!dialog) {
    w->close();
    return;
  }
  dialog->reject();
  if (dialog->isVisible()) {
    ADD_FAILURE() << "the dialog " << w->objectName().toStdString() << " is still open after the step";
    dialog->done(QDialog::Rejected);
  }
}

}  // namespace corvane::testing
