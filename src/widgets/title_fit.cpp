#include "widgets/title_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace corvane::widgets {

int titleFitWidth(const QString& title) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // The icon and three buttons, each about a line high, and the margins between them.
  const int decorations = 5 * metrics.height() + 16;
  return metrics.horizontalAdvance(title) + decorations;
}

void fitTitle(QDialog& dialog) {
  // An input box builds its layout only when first measured.
  dialog.minimumSizeHint();
  // A row of its own under the contents, as wide as the title needs and of no height: the
  // box takes its width from its layout's minimum width.
  auto* room = new QSpacerItem(titleFitWidth(dialog.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (auto* column = qobject_cast<QVBoxLayout*>(dialog.layout())) {
    column->addItem(room);
  } else {
    delete room;
  }
}

}  // namespace corvane::widgets
