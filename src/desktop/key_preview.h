// Key preview of the main window: the window sees every key press before the control that
// has the focus, and the arrow keys pan a zoomed map whichever control that is.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane::desktop {

class KeyPreview : public QObject {
  Q_OBJECT
 public:
  // Watches the key presses of every control of `window` (the menu bar aside) for as long
  // as it lives.
  explicit KeyPreview(QWidget* window);
  ~KeyPreview() override;

 Q_SIGNALS:
  // KeyDown of an arrow key: its key code (37 left .. 40 down) and the modifier mask
  // (1 Shift, 2 Ctrl, 4 Alt, added).
  void arrowKeyDown(int key, int modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  // The key press seen first, so its climb up the parents is not seen again.
  const QEvent* previewedEvent_ = nullptr;
  QPointer<QWidget> previewedWidget_;
};

}  // namespace corvane::desktop
