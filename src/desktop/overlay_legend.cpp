/*
 * Shows a colour key for the overlays that are on, in a dock beside the map. showSwitches gets the
 * scales that belong to the given switches and, when they differ from those on show, keeps them
 * and has rebuild replace every row. The constructor sets a minimum width measured over all the
 * scales and builds the rows once, so the dock has content before the first call. The swatch
 * painter and the resize hook are free functions that need no dock.
 */
#include "desktop/overlay_legend.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

constexpr int kSwatchWidth = 28, kSwatchHeight = 14;

// Wide enough for the longest title and entry of any overlay, so the dock keeps its width (and
// the map its size) whichever overlays are switched on; the notes wrap.
int widthForEveryScale(const QWidget& w, int scrollBar) {
  QFont bold = w.font();
  bold.setBold(true);
  const QFontMetrics plain(w.font()), titles(bold);
  int widest = 0;
  for (int i = 0; i < map::kSwitchCount; ++i) {
    const map::LegendScale scale = map::legendScale(map::Switch(i));
    if (scale.entries.empty()) continue;
    widest = std::max(widest, titles.horizontalAdvance(raster::fromLatin1(scale.title)));
    // An entry takes its swatch, the grid's gap of 6 and its label: a label 100 pixels wide needs
    // 28 + 6 + 100 = 134.
    for (const map::LegendEntry& e : scale.entries)
      widest = std::max(widest, kSwatchWidth + 6 + plain.horizontalAdvance(raster::fromLatin1(e.label)));
  }
  // Adds the left and right margins of the rows' layout, 6 each, the scroll bar and 8 more. With
  // 134 as the widest and a bar of 14 that gives 168.
  return widest + 2 * 6 + scrollBar + 8;
}

// Order counts, and only layer and title are compared: entries and notes are taken to be fixed for
// a given layer and title.
bool sameScales(const std::vector<map::LegendScale>& a, const std::vector<map::LegendScale>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].layer != b[i].layer || a[i].title != b[i].title) return false;
  return true;
}

// The watched widget is the parent, so the hook is deleted with it and nobody else has to keep it.
// Whatever the callback captures must live as long as that widget.
class ResizeHook : public QObject {
 public:
  ResizeHook(QWidget* watched, std::function<void()> then) : QObject(watched), then_(std::move(then)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The callback runs before the widget handles the event itself, which then goes on as usual.
    if (event->type() == QEvent::Resize) then_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void followResize(QWidget* widget, std::function<void()> then) { new ResizeHook(widget, std::move(then)); }

QPixmap legendSwatch(toolkit::Colour colour, int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(QColor(colour.red, colour.green, colour.blue));
  QPainter p(&pixmap);
  p.setPen(QColor(128, 128, 128));
  // A one-pixel outline reaches one pixel past the given size, so 27 by 13 is what frames a 28 by
  // 14 swatch.
  p.drawRect(0, 0, width - 1, height - 1);
  return pixmap;
}

OverlayLegend::OverlayLegend(QWidget* parent) : QDockWidget("Overlay Legend", parent) {
  setObjectName("OverlayLegend");
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

  QAction* item = toggleViewAction();
  item->setObjectName("mnuOverlayLegend");
  item->setText("Overlay &Legend");
  item->setShortcut(Qt::Key_F12);
  item->setToolTip("Show the colours of the overlays switched on and what they mean");

  auto* scroll = new QScrollArea(this);
  // The key takes the width of the scroll area, which lets the notes wrap. With no horizontal bar,
  // the minimum width below is what keeps titles and labels from being cut off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  key_ = new QWidget(scroll);
  key_->setObjectName("OverlayLegendKey");
  rows_ = new QVBoxLayout(key_);
  rows_->setContentsMargins(6, 6, 6, 6);
  rows_->setSpacing(2);
  scroll->setWidget(key_);
  setWidget(scroll);
  scroll->setMinimumWidth(widthForEveryScale(*key_, scroll->verticalScrollBar()->sizeHint().width()));
  hide();
  rebuild();
}

void OverlayLegend::showSwitches(const map::MapSwitches& switches) {
  std::vector<map::LegendScale> scales = map::overlayLegend(switches);
  if (built_ && sameScales(scales, scales_)) return;
  scales_ = std::move(scales);
  rebuild();
}

void OverlayLegend::rebuild() {
  built_ = true;
  // takeAt hands over the layout item but not its widget, so both are deleted. The stretch at the
  // end has no widget, and deleting null does nothing.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const int width = kSwatchWidth, height = kSwatchHeight;
  if (scales_.empty()) {
    auto* none = new QLabel("No overlay that colours by value is on.", key_);
    none->setObjectName("lblLegendNone");
    none->setWordWrap(true);
    rows_->addWidget(none);
  }
  for (const map::LegendScale& scale : scales_) {
    auto* box = new QWidget(key_);
    box->setObjectName(QString("LegendScale(%1)").arg(static_cast<int>(scale.layer)));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    auto* title = new QLabel(raster::fromLatin1(scale.title), box);
    title->setObjectName("lblLegendTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    // The title fills row 0 across both columns. Four entries take rows 1 to 4, which leaves row 5
    // for the note.
    int row = 1;
    for (const map::LegendEntry& entry : scale.entries) {
      auto* swatch = new QLabel(box);
      swatch->setObjectName("lblLegendSwatch");
      swatch->setPixmap(legendSwatch(entry.colour, width, height));
      swatch->setFixedSize(width, height);
      auto* text = new QLabel(raster::fromLatin1(entry.label), box);
      text->setObjectName("lblLegendText");
      grid->addWidget(swatch, row, 0);
      grid->addWidget(text, row, 1);
      ++row;
    }
    if (!scale.note.empty()) {
      auto* note = new QLabel(raster::fromLatin1(scale.note), box);
      note->setObjectName("lblLegendNote");
      note->setWordWrap(true);
      QFont small = note->font();
      small.setItalic(true);
      note->setFont(small);
      grid->addWidget(note, row, 0, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    rows_->addWidget(box);
  }
  // Takes up the spare height so the scales stay together at the top.
  rows_->addStretch(1);
}

}  // namespace corvane::desktop
