// Building the main window's menus: named items with their shortcuts, and switching a whole
// menu on or off.
#pragma once

#include <QKeyCombination>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace corvane::desktop {

// An item without a shortcut.
constexpr QKeyCombination kNoKey{Qt::Key_unknown};

// "OvButt(3)": the name of control 3 of a control array.
QString indexed(const char* name, int i);

QMenu* subMenu(QMenuBar* bar, const char* name, const char* caption);
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, QKeyCombination key = kNoKey,
                  bool checkable = false);

// The group carries the menu's state to its items, so their shortcuts follow the menu while
// each keeps its own enabled state for when the menu comes back.
void setMenuEnabled(QMenu* menu, QActionGroup* items, bool enabled);

}  // namespace corvane::desktop
