/*
 * Makes menus and menu items whose object names let them be found later, each owned by the bar or
 * menu it is added to, and switches a menu together with its items' group.
 */
#include "desktop/menu_items.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace corvane::desktop {

QString indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }

QMenu* subMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* m = bar->addMenu(caption);
  m->setObjectName(name);
  return m;
}

QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, QKeyCombination key, bool checkable) {
  auto* a = new QAction(caption, menu);
  a->setObjectName(name);
  // Qt::Key_unknown is a real key value, so it is kept from becoming a shortcut.
  if (key != kNoKey) a->setShortcut(QKeySequence(key));
  a->setCheckable(checkable);
  menu->addAction(a);
  return a;
}

void setMenuEnabled(QMenu* menu, QActionGroup* items, bool enabled) {
  menu->menuAction()->setEnabled(enabled);
  menu->setEnabled(enabled);
  items->setEnabled(enabled);
}

}  // namespace corvane::desktop
