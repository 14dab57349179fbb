// Room for a dialog's whole title. A dialog sized to its contents alone may be narrower than
// its title, and the window manager then cuts the title short.
#pragma once

class QDialog;
class QString;

namespace corvane::widgets {

// The width in pixels a window needs for its title to show whole: the title in a bold face
// of the application's font (title bars use a bold face, often larger than the contents'),
// with room for the title bar's icon and its minimise, maximise and close buttons.
int titleFitWidth(const QString& title);

// Makes a dialog laid out in a grid or a column (a message box, an input box) at least that
// wide for the title it has now. Message and input boxes size themselves by their contents
// alone, overriding a minimum width set on the box itself.
void fitTitle(QDialog& dialog);

}  // namespace corvane::widgets
