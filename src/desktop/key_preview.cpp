/*
 * Filters the whole application's events and reports arrow presses meant for one window's
 * controls, without consuming them. A press that climbs from an ignoring control to its parents is
 * reported once, by remembering its event and the last widget it reached.
 */
#include "desktop/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "desktop/panning.h"

namespace corvane::desktop {

namespace {

int modifierMask(Qt::KeyboardModifiers m) {
  int mask = 0;
  if (m & Qt::ShiftModifier) mask |= kShift;
  if (m & Qt::ControlModifier) mask |= kCtrl;
  if (m & Qt::AltModifier) mask |= kAlt;
  return mask;
}

int arrowKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
  }
}

}  // namespace

KeyPreview::KeyPreview(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

KeyPreview::~KeyPreview() {
  // The application object may already be gone when this is destroyed.
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    // Arrows that walk the menu bar are the menu's own.
    if (w->window() == window_ && !qobject_cast<QMenuBar*>(w)) {
      // A key the focused control ignores climbs to its parents as the same event.
      const bool climbing = event == previewedEvent_ && previewedWidget_ && previewedWidget_ != w &&
                            w->isAncestorOf(previewedWidget_);
      previewedEvent_ = event;
      // Moves up with the climb, so the next parent is again compared with a widget below it.
      previewedWidget_ = w;
      if (!climbing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int code = arrowKeyCode(key->key())) Q_EMIT arrowKeyDown(code, modifierMask(key->modifiers()));
      }
    }
  } else if (event->type() == QEvent::KeyRelease) {
    // A later press may reuse the same address and must not pass for a climb.
    previewedEvent_ = nullptr;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace corvane::desktop
