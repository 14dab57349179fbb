// Working the file-set dialog `OpenFile` through its controls, as the user picks a game.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace corvane::testing {

// Makes `map` the current item of File1, as a click on it does.
void chooseMap(QWidget& openFile, const QString& map);
// Clears the box and types `text` into it key by key.
void typeOver(QLineEdit* box, const QString& text);
// The whole choice: the map, the game year typed over txtGameYear, then
// "&Load && Generate Data" (Command1). The borders question follows through the prompter.
void chooseGame(QWidget& openFile, const QString& map, const QString& gameYear);

}  // namespace corvane::testing
