// The `PlayerSetup` form: the user gives a player number to each race that no loaded report
// identifies; the answer is kept in the game's settings file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "model/players.h"
#include "model/tables.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane::toolkit {
class Prompter;
}

namespace corvane::dialogs {

class PlayerSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // `races` is the table whose players take the names: each Add sets RaceName of that
  // player, each Remove blanks it; it must outlive the dialog. `newNames` are the discovered
  // names no player carries, listed in this order ("" entries are skipped).
  PlayerSetupDialog(model::RaceTable& races, std::vector<std::string> newNames, QWidget* parent = nullptr);

  // Run it with exec(); it can be left only with OK. OK is enabled while PlayerList is empty,
  // and also once no row is free to take a name (more names than free players: the rest
  // stay without a number), so the form can always be left.
  void reject() override;  // Escape does nothing

  // The names still in PlayerList, in list order.
  std::vector<std::string> unassigned() const;

 protected:
  void showEvent(QShowEvent* event) override;  // the form's activation
  void closeEvent(QCloseEvent* event) override;

 private:
  void activate();
  void assign(int c);  // the Click of Assign(c)
  void updateOk();

  model::RaceTable& races_;
  std::vector<std::string> newNames_;
  QLabel* explanation_ = nullptr;
  std::array<QLabel*, model::kMaxPlayers> number_{};
  std::array<QLabel*, model::kMaxPlayers> name_{};
  std::array<QPushButton*, model::kMaxPlayers> assign_{};
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The desktop's way of placing unknown races during a load: shows PlayerSetup modally over
// `parent` and, once it is confirmed, writes the game settings file (a failed write is told
// through `prompter` and the load goes on with the names given). `prompter` must outlive it.
class PlayerSetupResolver : public model::PlayerResolver {
 public:
  explicit PlayerSetupResolver(toolkit::Prompter& prompter, QWidget* parent = nullptr)
      : prompter_(prompter), parent_(parent) {}
  void resolve(const std::vector<std::string>& unplaced, model::RaceTable& races, model::Game& game) override;

 private:
  toolkit::Prompter& prompter_;
  QWidget* parent_;
};

}  // namespace corvane::dialogs
