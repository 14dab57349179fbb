// The main window with the demo game shown and a scripted prompter, for the window tests.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QToolButton>
#include <filesystem>

#include "desktop/main_window.h"
#include "model/game.h"
#include "support/demo_game.h"
#include "toolkit/prompter.h"

namespace corvane::testing {

// Two games in a folder of games, as a player keeps them: GAMES/demo, a copy of the demo, and
// GAMES/other, three planets (not in the order of their names) of which one is held by the
// one race of the game, Zorg, placed by its settings file so that no Player Setup asks.
void writeDemoAndOtherGame(const std::filesystem::path& games);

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
