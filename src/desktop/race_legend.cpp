/*
 * Shows up to 16 races as a name and a clickable colour swatch, and lets a swatch's colour be
 * edited. applyLayout() places the entries, showRaces() fills them from a game, and a click is
 * passed on as a signal with the entry's index. editColour() then runs the colour dialog and
 * writes the choice into the caller's colour table. Entries count from 0 and players from 1
 * throughout.
 */
#include "desktop/race_legend.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "desktop/main_layout.h"
#include "desktop/menu_items.h"
#include "desktop/race_colour_dialog.h"
#include "desktop/race_swatch.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

SwatchBox::SwatchBox(int widthPixels, int heightPixels, QWidget* parent)
    : QWidget(parent), image_(widthPixels, heightPixels, QImage::Format_RGB32) {
  image_.fill(Qt::black);
  setFixedSize(widthPixels, heightPixels);
  // Tells Qt not to clear the background first, which obliges paintEvent to cover the whole
  // widget; its black fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SwatchBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.drawImage(0, 0, image_);
}

void SwatchBox::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the swatch before release does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
  QWidget::mouseReleaseEvent(event);
}

RaceLegend::RaceLegend(QWidget* parent) : QWidget(parent) {
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 16; ++i) {
    auto* name = new QLabel(this);
    name->setObjectName(indexed("Race", i));
    name->setFont(bold);
    names_[i] = name;

    auto* swatch = new SwatchBox(toPixels(kSwatchWidth), toPixels(kSwatchHeight), this);
    swatch->setObjectName(indexed("RaceC", i));
    swatch->setToolTip("Click to Change Colour");
    swatch->hide();
    connect(swatch, &SwatchBox::clicked, this, [this, i] { Q_EMIT swatchClicked(i); });
    swatches_[i] = swatch;
  }
}

void RaceLegend::applyLayout(const MainLayout& l) {
  // Each control's place in the window, then the legend as large as they need.
  std::array<QRect, 16> names, swatches;
  QRect all;
  for (int i = 0; i < 16; ++i) {
    // Eight entries to a column: entry 10 falls in column 1, row 2.
    const int column = i / 8;
    const double top = legendRowTop(i % 8);
    const double nameWidth = l.swatchLeft[column] - l.raceLeft[column] - 30;
    names[i] = QRect(toPixels(l.raceLeft[column]), toPixels(top), toPixels(nameWidth), toPixels(kSwatchHeight));
    swatches[i] = QRect(QPoint(toPixels(l.swatchLeft[column]), toPixels(top)), swatches_[i]->size());
    // Starts from a null rectangle, which a union ignores, so the result encloses just the
    // entries.
    all |= names[i] | swatches[i];
  }
  setGeometry(all);
  for (int i = 0; i < 16; ++i) {
    // The rectangles are in the parent's coordinates, while children are placed relative to the
    // legend, so its top left corner is taken off.
    names_[i]->setGeometry(names[i].translated(-all.topLeft()));
    swatches_[i]->move(swatches[i].topLeft() - all.topLeft());
  }
  // The clicks between the entries, and on hidden swatches, go to what lies below.
  setMask(childrenRegion());
}

void RaceLegend::showRaces(const model::Game& game) {
  for (int r = 1; r <= model::kMaxPlayers; ++r) {
    const int i = r - 1;
    swatches_[i]->hide();
    const QString name = raster::fromLatin1(game.races.name(r));
    names_[i]->setText(name);
    paintEntry(i, game.colours.of(r));
    if (!name.isEmpty()) swatches_[i]->show();
  }
  // childrenRegion() leaves out hidden children, so the mask must be rebuilt now that swatches
  // have been shown or hidden.
  setMask(childrenRegion());
}

void RaceLegend::paintEntry(int index, model::Rgb colour) {
  if (index < 0 || index > 15) return;
  paintSwatch(swatches_[index]->image(), colour);
  swatches_[index]->refresh();
}

void RaceLegend::editColour(int index, model::RaceColours& colours) {
  if (index < 0 || index > 15) return;
  // The editor is created at the first use and kept. Connecting inside this branch keeps it to one
  // connection, so a choice is applied once however often the editor is opened.
  if (!editor_) {
    editor_ = new RaceColourDialog(this);
    connect(editor_, &RaceColourDialog::colourChosen, this,
            [this](int player, int legendIndex, model::Rgb colour) {
              if (!edited_ || player < 1 || player > model::kMaxPlayers) return;
              edited_->set(player, colour);
              paintEntry(legendIndex, edited_->of(player));
            });
  }
  // Borrowed only while exec() blocks: the handler writes through this pointer, and it is cleared
  // afterwards so that no later signal can reach a table that may be gone.
  edited_ = &colours;
  editor_->openFor(index, names_[index]->text(), colours.of(index + 1));
  editor_->exec();
  edited_ = nullptr;
}

}  // namespace corvane::desktop
