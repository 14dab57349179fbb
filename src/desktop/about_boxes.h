// The about box `About` and the credits box `Thanksto` of the Help menu.
#pragma once

class QWidget;

namespace corvane::desktop {

// "1.7.1": the running program's major, minor and revision.
const char* programVersion();

void showAboutBox(QWidget* parent);
void showThanksBox(QWidget* parent);

}  // namespace corvane::desktop
