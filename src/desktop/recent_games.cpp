#include "desktop/recent_games.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "widgets/user_settings.h"

namespace corvane::desktop {

namespace {

constexpr const char* kRecentKey = "RecentGames";

// The file's own path once it exists; a path to nothing keeps its absolute, tidied form.
QString canonical(const QString& path) {
  const QFileInfo file(path);
  const QString real = file.canonicalFilePath();
  return real.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : real;
}

}  // namespace

QStringList withRecentGame(QStringList list, const QString& mapPath) {
  const QString path = canonical(mapPath);
  // Entries kept before a link was made are compared as they resolve now.
  list.removeIf([&](const QString& kept) { return kept == path || canonical(kept) == path; });
  list.prepend(path);
  while (list.size() > kRecentGames) list.removeLast();
  return list;
}

RecentGames::RecentGames(QMenu* file, QObject* parent) : QObject(parent) {
  menu_ = file->addMenu("Recent Games");
  menu_->setObjectName("mnuRecentGames");
  menu_->menuAction()->setObjectName("mnuRecentGamesItem");
  // The list may have changed in another run, and a map may have gone since.
  connect(menu_, &QMenu::aboutToShow, this, [this] { fill(); });
  fill();
}

QStringList RecentGames::games() const {
  const widgets::UserSettings settings;
  QStringList list = settings.value(kRecentKey).toStringList();
  list.removeAll(QString());
  while (list.size() > kRecentGames) list.removeLast();
  return list;
}

void RecentGames::add(const std::string& mapPath) {
  if (mapPath.empty()) return;
  widgets::UserSettings settings;
  settings.setValue(kRecentKey, withRecentGame(games(), QFile::decodeName(QByteArray::fromStdString(mapPath))));
}

void RecentGames::clear() {
  widgets::UserSettings settings;
  settings.remove(kRecentKey);
  // The items are made again once the item that asked has finished its signal.
  for (QAction* item : menu_->actions()) item->setEnabled(false);
  QMetaObject::invokeMethod(
      this, [this] { fill(); }, Qt::QueuedConnection);
}

void RecentGames::fill() {
  menu_->clear();
  const QStringList list = games();
  for (int i = 0; i < list.size(); ++i) {
    const QString& path = list[i];
    QString shown = QDir::toNativeSeparators(path);
    shown.replace('&', "&&");
    QAction* item = menu_->addAction(QString("&%1 %2").arg(i + 1).arg(shown));
    item->setObjectName(QString("mnuRecent(%1)").arg(i));
    item->setEnabled(QFileInfo(path).isFile());
    connect(item, &QAction::triggered, this, [this, path] {
      if (handler_) handler_(QFile::encodeName(path).toStdString());
    });
  }
  if (!list.isEmpty()) menu_->addSeparator();
  QAction* clearItem = menu_->addAction("Clear List");
  clearItem->setObjectName("mnuRecentClear");
  clearItem->setEnabled(!list.isEmpty());
  connect(clearItem, &QAction::triggered, this, [this] { clear(); });
}

}  // namespace corvane::desktop
