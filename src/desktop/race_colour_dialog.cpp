/*
 * Lets the user mix a colour with three sliders, repaints the preview at each change and enables
 * OK only while the colour is acceptable. The sliders hold the colour being edited; no second copy
 * is kept. openFor() prepares the dialog but does not show it, so the caller runs it afterwards
 * and receives the result through colourChosen.
 */
#include "desktop/race_colour_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "desktop/main_layout.h"
#include "desktop/race_swatch.h"
#include "widgets/title_fit.h"

namespace corvane::desktop {

using model::Rgb;

namespace {
constexpr double kPreviewSide = 1500;  // twips

// The range equals that of a colour channel, so slider values pass into an Rgb without scaling.
QSlider* channelSlider(const char* name, QWidget* parent) {
  auto* s = new QSlider(Qt::Vertical, parent);
  s->setObjectName(name);
  s->setRange(0, 255);
  s->setMinimumHeight(toPixels(1800));
  return s;
}
}  // namespace

RaceColourDialog::RaceColourDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("RaceColour");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  red_ = channelSlider("RedSlide", this);
  green_ = channelSlider("GreenSlide", this);
  blue_ = channelSlider("BlueSlide", this);

  preview_ = new QLabel(this);
  preview_->setObjectName("Picture1");
  const int side = toPixels(kPreviewSide);
  preview_->setFixedSize(side, side);

  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("butOK");
  ok_->setDefault(true);

  auto* sliders = new QGridLayout;
  const char* captions[] = {"Red", "Green", "Blue"};
  QSlider* all[] = {red_, green_, blue_};
  for (int c = 0; c < 3; ++c) {
    sliders->addWidget(all[c], 0, c, Qt::AlignHCenter);
    sliders->addWidget(new QLabel(captions[c], this), 1, c, Qt::AlignHCenter);
  }
  auto* right = new QVBoxLayout;
  right->addWidget(preview_);
  right->addStretch();
  right->addWidget(ok_);
  auto* contents = new QHBoxLayout;
  contents->addStretch();
  contents->addLayout(sliders);
  contents->addLayout(right);
  contents->addStretch();
  auto* top = new QVBoxLayout(this);
  top->addLayout(contents);
  // The caption names the race, and a long name makes it wider than the sliders and the
  // preview: this row, of no height, keeps the dialog as wide as its caption needs, or the
  // window manager cuts the caption short.
  titleRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  top->addItem(titleRoom_);
  // Ties the dialog's size to the layout's hint, so a wider title row widens the window and the
  // user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Connected once the preview and OK exist, since slidersChanged() uses both.
  for (QSlider* s : all) connect(s, &QSlider::valueChanged, this, [this] { slidersChanged(); });
  connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });

  // The first showing paints the preview and decides OK.
  slidersChanged();
}

Rgb RaceColourDialog::sliderColour() const { return Rgb{red_->value(), green_->value(), blue_->value()}; }

void RaceColourDialog::setSliderColour(Rgb colour) {
  red_->setValue(colour.red);
  green_->setValue(colour.green);
  blue_->setValue(colour.blue);
  // setValue signals only a real change, so setting the colour already shown would trigger
  // nothing; this call refreshes the preview and OK in every case.
  slidersChanged();
}

void RaceColourDialog::openFor(int legendIndex, const QString& raceCaption, Rgb colour) {
  setSliderColour(colour);
  legendIndex_ = legendIndex;
  player_ = legendIndex + 1;
  setWindowTitle("Edit Race Colour for: " + raceCaption);
  titleRoom_->changeSize(widgets::titleFitWidth(windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A spacer's changeSize does not tell the layout, which would go on using the width of the
  // previous caption.
  layout()->invalidate();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // The new size must be settled before centring, or the position would be worked out from the
    // old frame.
    adjustSize();
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

void RaceColourDialog::slidersChanged() {
  const Rgb colour = sliderColour();
  QImage image(preview_->width(), preview_->height(), QImage::Format_RGB32);
  paintPreview(image, colour);
  preview_->setPixmap(QPixmap::fromImage(image));
  // Levels 64, 64, 64 add up to 192 and enable OK; 64, 64, 63 make 191 and disable it.
  ok_->setEnabled(acceptable(colour));
}

void RaceColourDialog::okClicked() {
  // Sent before the dialog closes, so a directly connected receiver runs while the caller is still
  // inside exec().
  Q_EMIT colourChosen(player_, legendIndex_, sliderColour());
  // Hidden, not destroyed: the next opening reuses the editor.
  accept();
}

}  // namespace corvane::desktop
