#include "widgets/window_memory.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace corvane::widgets {

bool restoreOnScreen(QWidget& window, const QByteArray& geometry) {
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  keepOnScreen(window);
  return true;
}

void keepOnScreen(QWidget& window) {
  // A maximised window's normal geometry is where it goes when it is restored; a window not
  // maximised has its own.
  const bool maximised = window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  const QRect normal =
      maximised && window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(normal)) return;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  const QRect free = primary->availableGeometry();
  // The title bar and the frame stand outside the geometry; a little room is kept for them.
  const int frame = std::max(0, window.frameGeometry().height() - window.geometry().height());
  QRect placed(QPoint(0, 0), normal.size().boundedTo(free.size() - QSize(0, frame)));
  placed.moveCenter(free.center());
  placed.moveTop(std::max(free.top() + frame, placed.top()));
  if (maximised) {
    // The window is shown maximised on the primary screen and comes back to this place.
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window.setGeometry(placed);
    window.setWindowState(state);
  } else {
    window.setGeometry(placed);
  }
}

}  // namespace corvane::widgets
