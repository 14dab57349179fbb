// Answering a modal dialog from a test: the dialog's exec() does not return before the user
// has answered, so the answer has to be set up before the command that opens it.
#pragma once

#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

namespace corvane::testing {

// Runs `step` on the modal dialog of object name `objectName` (any modal dialog when it is
// empty) as soon as it is the active modal widget, once. The step runs inside the dialog's
// own event loop, so it works the controls as the user would. A dialog the step leaves open
// is cancelled (reject, as Escape would); one that cannot be cancelled fails the test and is
// closed all the same, so a test never hangs on it. The watching stops with the step or at
// the end of the object's scope; a dialog that was never shown by then fails the test.
// With Expect::NotShown the other way round: a showing fails the test (and is cancelled).
class ModalStep {
 public:
  enum class Expect { Shown, NotShown };
  ModalStep(QString objectName, std::function<void(QWidget&)> step, Expect expect = Expect::Shown);
  ~ModalStep();
  ModalStep(const ModalStep&) = delete;
  ModalStep& operator=(const ModalStep&) = delete;

  bool done() const { return done_; }

 private:
  void poll();

  QString objectName_;
  std::function<void(QWidget&)> step_;
  Expect expect_;
  QTimer timer_;
  bool done_ = false;
};

}  // namespace corvane::testing
