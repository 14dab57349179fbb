// File > Recent Games: the maps last loaded, the latest first, kept in the user's
// configuration from one run to the next. Choosing one opens the file-set dialog on it.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QMenu;

namespace corvane::desktop {

// How many maps the menu keeps.
inline constexpr int kRecentGames = 8;

// `list` with `mapPath` first: the same file once, however its path was spelt (the path
// through every link to the file itself), and no more than kRecentGames.
QStringList withRecentGame(QStringList list, const QString& mapPath);

class RecentGames : public QObject {
  Q_OBJECT
 public:
  // The submenu "Recent Games" (mnuRecentGames) of `file`. Its items are made each time it
  // opens, from the list as the configuration keeps it: a map no longer there is shown
  // greyed.
  RecentGames(QMenu* file, QObject* parent);

  // A map loaded: first in the list, which is kept at once.
  void add(const std::string& mapPath);
  // The list as the configuration keeps it, the latest first.
  QStringList games() const;
  // What choosing a game does (the window's load driver); the path is the system's.
  void setHandler(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }
  QMenu* menu() const { return menu_; }

 private:
  void fill();
  void clear();

  QMenu* menu_;
  std::function<void(const std::string&)> handler_;
};

}  // namespace corvane::desktop
