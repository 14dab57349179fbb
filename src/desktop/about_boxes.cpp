/*
 * Shows two modal boxes, one with the program's name, version and a small painted picture, the
 * other with thanks. Each box lives on the stack of its function and owns its labels, button and
 * layouts, so everything is freed once exec() returns. Both take their closing button from
 * okButton.
 */
#include "desktop/about_boxes.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::desktop {

// The text is fixed at compile time by the macro, so a changed version needs this file compiled
// again.
const char* programVersion() { return CORVANE_VERSION_TEXT; }

namespace {

// A small universe: a ringed star on black.
QPixmap aboutPicture(int side) {
  QPixmap pix(side, side);
  pix.fill(Qt::black);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(side / 2.0, side / 2.0);
  QRadialGradient glow(c, side / 2.0);
  glow.setColorAt(0, QColor(255, 250, 200));
  glow.setColorAt(0.25, QColor(255, 180, 60));
  // The glow reaches black exactly at the disc's edge, so it melts into the background without a
  // visible rim.
  glow.setColorAt(1, Qt::black);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(c, side / 2.0, side / 2.0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(120, 160, 255), 1.5));
  // The ring scales with the picture: a side of 72 gives radii of 30.24 across and 11.52 down, a
  // flat ellipse that stays inside the edges.
  p.drawEllipse(c, side * 0.42, side * 0.16);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Positions are fractions of the side, so {0.85, 0.1} lands at (61.2, 7.2) for 72; the dots'
  // radius of 1.2 does not scale.
  const double stars[][2] = {{0.1, 0.15}, {0.85, 0.1}, {0.2, 0.85}, {0.9, 0.75}, {0.6, 0.92}};
  for (const auto& s : stars) p.drawEllipse(QPointF(s[0] * side, s[1] * side), 1.2, 1.2);
  return pix;
}

// OK is both the default and the cancel button: Enter and Escape close the box.
QPushButton* okButton(QDialog* box) {
  // Only the click needs connecting: QDialog itself rejects on Escape, and the callers ignore
  // exec()'s result, so both ways out are equal.
  auto* ok = new QPushButton("OK", box);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);
  return ok;
}

}  // namespace

void showAboutBox(QWidget* parent) {
  QDialog box(parent);
  box.setObjectName("About");
  box.setWindowTitle("About Corvane");
  auto* picture = new QLabel(&box);
  picture->setPixmap(aboutPicture(72));
  auto* name = new QLabel("Corvane for Stars!", &box);
  QFont big = name->font();
  // Scaled from the label's own font, so the heading follows the desktop's text size: 10 points
  // become 18.
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(QString("Version ") + programVersion(), &box);
  auto* notice1 =
      new QLabel("A viewer and analyser for the exported map and report files of a game of Stars!.", &box);
  auto* notice2 = new QLabel(
      "It reads the game's files and never changes them; what it keeps goes into its own "
      "small files beside the map.",
      &box);
  notice1->setWordWrap(true);
  notice2->setWordWrap(true);

  auto* text = new QVBoxLayout;
  text->addWidget(name);
  text->addWidget(version);
  text->addSpacing(8);
  text->addWidget(notice1);
  text->addWidget(notice2);
  auto* row = new QHBoxLayout;
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addLayout(text, 1);
  auto* all = new QVBoxLayout(&box);
  all->addLayout(row);
  all->addWidget(okButton(&box), 0, Qt::AlignRight);
  // Must follow the filling of the layout, because the height is taken from its size hint; only
  // the width is fixed.
  box.resize(460, box.sizeHint().height());
  box.exec();
}

void showThanksBox(QWidget* parent) {
  QDialog box(parent);
  box.setObjectName("Thanksto");
  box.setWindowTitle("Special Thanks to");
  auto* heading = new QLabel("My Thanks to...", &box);
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  heading->setFont(bold);
  auto* lines = new QLabel(
      "The players who sent their reports, maps and ideas,\n"
      "those who tried the early versions and said what was wrong,\n"
      "the authors of Stars! for a game still worth playing,\n"
      "and you, for using this program.",
      &box);
  auto* all = new QVBoxLayout(&box);
  all->addWidget(heading);
  all->addWidget(lines);
  all->addWidget(okButton(&box), 0, Qt::AlignRight);
  box.exec();
}

}  // namespace corvane::desktop
