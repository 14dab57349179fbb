// The main window with the demo game shown and a scripted prompter, for the window tests.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QToolButton>

#include "desktop/main_window.h"
#include "model/game.h"
#include "support/demo_game.h"
#include "toolkit/prompter.h"

namespace corvane::testing {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  template <typename T>
  T* child(const QString& name) {
    T* c = window.findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
  }
  QToolButton* button(int i) { return child<QToolButton>(QString("OvButt(%1)").arg(i)); }
  QAction* action(const QString& name) { return child<QAction>(name); }

  desktop::MainWindow window;
  toolkit::ScriptedPrompter prompter;
};

}  // namespace corvane::testing
