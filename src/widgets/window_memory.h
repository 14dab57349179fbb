// A window's size, place and maximised state kept between runs (QWidget::saveGeometry), and
// brought back onto a screen the desktop has now: a window left on a second monitor that is
// gone, or a geometry written on a larger desktop, is never restored out of reach.
#pragma once

#include <QByteArray>

class QWidget;

namespace corvane::widgets {

// Restores `geometry` (saveGeometry's bytes) on `window` before it is shown, maximised when it
// was left maximised (its normal place kept for when it is restored), then moved onto a
// screen. False, and the window left as it is, when the bytes hold no geometry.
bool restoreOnScreen(QWidget& window, const QByteArray& geometry);

// A window whose normal (not maximised) frame overlaps no screen's free area moves onto the
// primary screen's, at the same size as far as it fits. A window on a screen stays where it is.
void keepOnScreen(QWidget& window);

}  // namespace corvane::widgets
