// The "Find Planet" dialog: a drop-down of the planets with an editable name box, a
// "Show Planet Details?" check box, Goto and Cancel. It is created once and only hidden
// between uses, so its check box keeps its state; the window refills the list after a load.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace corvane::desktop {

class FindPlanetDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FindPlanetDialog(QWidget* parent = nullptr);

  // Empties the list and adds the items in order (item i stands for row i + 1).
  void setItems(const std::vector<std::string>& items);
  // True once the close box has closed the dialog: the next showing loads it afresh.
  bool needsReload() const { return needsReload_; }

  // After Goto: the text in the name box and the list item chosen, -1 when the name was
  // typed (a typed name is looked up by name only, even when it reads like an item).
  std::string typedText() const;
  int chosenIndex() const { return chosen_; }
  bool showDetails() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QComboBox* planetList_ = nullptr;
  QCheckBox* showDetailsBox_ = nullptr;
  int chosen_ = -1;
  bool finishingEdit_ = false;  // within the end of an edit of the name box
  bool needsReload_ = true;
};

}  // namespace corvane::desktop
