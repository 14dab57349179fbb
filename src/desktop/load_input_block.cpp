#include "desktop/load_input_block.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace corvane::desktop {

namespace {

bool isUserInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    // A window's close comes from the window system whether the user or the program closed
    // it, so it is let through: the user may still end the program.
    default: return false;
  }
}

// The widget an event is meant for: the receiver itself, the widget of a native window, or
// the widget that holds a shortcut's action.
QWidget* widgetOf(QObject* receiver) {
  if (auto* window = qobject_cast<QWindow*>(receiver)) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }
  for (QObject* o = receiver; o; o = o->parent())
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  return nullptr;
}

}  // namespace

LoadInputBlock::LoadInputBlock() : openBefore_(QApplication::activeModalWidget()) {
  qApp->installEventFilter(this);
}

LoadInputBlock::~LoadInputBlock() {
  // Events the load let the window system hold back (its repaints exclude user input) are
  // delivered now, and so come here.
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
}

bool LoadInputBlock::eventFilter(QObject* watched, QEvent* event) {
  if (!isUserInput(*event)) return false;
  const QWidget* question = QApplication::activeModalWidget();
  if (!question || question == openBefore_) return true;
  for (const QWidget* w = widgetOf(watched); w; w = w->parentWidget())
    if (w == question) return false;
  return true;
}

}  // namespace corvane::desktop
