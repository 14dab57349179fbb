// The pictures of the toolbar buttons OvButt(0..9), OvButt(13) and OvButt(14), drawn at start-up: one for the
// released and one for the pressed (checked) state.
#pragma once

#include <QIcon>

namespace corvane::desktop {

QIcon toolbarIcon(int button, int pixels);

}  // namespace corvane::desktop
