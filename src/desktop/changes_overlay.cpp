/*
 * Keeps the year compared with, that year's game and the changes since it, and feeds them to the
 * redraw and the legend. offerYears fills the combo box, comparedYear reads the choice back from
 * it, and compared loads and computes on demand, reusing each result until its year or showing
 * differs. forget and recount drop different amounts of that state.
 */
#include "desktop/changes_overlay.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "map/changes.h"
#include "map/layer_table.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

QString htmlColour(toolkit::Colour c) { return QColor(c.red, c.green, c.blue).name(); }

}  // namespace

QString changesItemCaption(int comparedYear) {
  QString caption = QString::fromLatin1(map::layerEntry(map::kChanges).menu.caption);
  return caption.replace("YEAR", comparedYear > 0 ? QString::number(comparedYear) : QString("..."));
}

ChangesOverlay::ChangesOverlay(QWidget* bar) : QObject(bar) {
  yearBox_ = new QComboBox(bar);
  yearBox_->setObjectName("cboChangesFrom");
  yearBox_->setToolTip("The year the changes are shown since");
  yearBox_->setEnabled(false);
  // Qt emits activated only for the user's own choice, so setting the index in offerYears never
  // counts as one.
  connect(yearBox_, &QComboBox::activated, this, [this](int index) {
    const int year = yearBox_->itemData(index).toInt();
    chosenByUser_ = year;
    Q_EMIT yearChosen(year);
  });

  legend_ = new QLabel(bar);
  legend_->setObjectName("lblChangesLegend");
  legend_->setTextFormat(Qt::RichText);
  legend_->setWordWrap(true);
  legend_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  legend_->setAutoFillBackground(true);
  QPalette black = legend_->palette();
  black.setColor(QPalette::Window, Qt::black);
  legend_->setPalette(black);
  QFont small = legend_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  legend_->setFont(small);
  legend_->hide();
}

void ChangesOverlay::offerYears(const std::vector<int>& years, int shown) {
  const QSignalBlocker quiet(yearBox_);
  yearBox_->clear();
  int before = 0;
  for (int y : years) {
    // Stopping here relies on ascending years: with 2400, 2401, 2403 kept and 2403 shown, 2400 and
    // 2401 are offered and 2401 is the default.
    if (y >= shown) break;
    yearBox_->addItem(QString::number(y), y);
    before = y;
  }
  // The player's own choice stands as long as it is a year before the one shown.
  int chosen = before;
  // A choice that no longer fits is forgotten, so going back to a later shown year does not bring
  // it back.
  if (chosenByUser_ > 0 && chosenByUser_ < shown && yearBox_->findData(chosenByUser_) >= 0)
    chosen = chosenByUser_;
  else
    chosenByUser_ = 0;
  // With no earlier year, chosen is 0, findData gives -1 and nothing is selected, which
  // comparedYear reports as 0.
  yearBox_->setCurrentIndex(yearBox_->findData(chosen));
  yearBox_->setEnabled(yearBox_->count() > 0);
}

int ChangesOverlay::comparedYear() const {
  return yearBox_->currentIndex() < 0 ? 0 : yearBox_->currentData().toInt();
}

// The combo box keeps its entries until offerYears is called for the new game.
void ChangesOverlay::forget() {
  earlier_.reset();
  earlierYear_ = 0;
  earlierFailed_ = false;
  changes_.clear();
  changesShowing_ = -1;
  compared_.reset();
  chosenByUser_ = 0;
}

void ChangesOverlay::recount() {
  changes_.clear();
  changesShowing_ = -1;
  compared_.reset();
}

const map::ComparedYear* ChangesOverlay::compared(const model::Game& shown, int showing) {
  const int year = comparedYear();
  if (year <= 0 || year >= shown.gameYear) return nullptr;
  if (year != earlierYear_) {
    // compared_ is built from earlier_ and changes_, so it is dropped before either is replaced.
    compared_.reset();
    earlier_.reset();
    earlierYear_ = year;
    earlierFailed_ = false;
    // Forces the changes to be worked out again even when the showing is the same; this needs real
    // showing numbers never to be -1.
    changesShowing_ = -1;
    if (loader_) earlier_ = loader_(year);
    // A missing loader counts as a failure too. The mark holds until another year is compared or
    // forget() runs.
    earlierFailed_ = !earlier_;
  }
  if (earlierFailed_ || !earlier_) return nullptr;
  if (changesShowing_ != showing) {
    compared_.reset();
    changes_ = analysis::yearChanges(*earlier_, shown);
    changesShowing_ = showing;
  }
  if (!compared_) compared_.emplace(map::ComparedYear{*earlier_, changes_});
  return &*compared_;
}

void ChangesOverlay::showLegend(bool on) {
  if (!on) {
    legend_->hide();
    return;
  }
  QString html;
  for (analysis::ChangeKind kind : map::kDrawnChanges) {
    if (!html.isEmpty()) html += " &nbsp; ";
    // Escaping comes before the spaces are replaced, or the "&" of each "&nbsp;" would be escaped
    // as well. Unbroken spaces keep a kind on one line, so wrapping falls between kinds.
    html += "<span style=\"color:" + htmlColour(map::changeColour(kind)) + "\">&#9675;&nbsp;" +
            raster::fromLatin1(analysis::changeKindText(kind)).toHtmlEscaped().replace(" ", "&nbsp;") + "</span>";
  }
  legend_->setText(html);
  // The year is read only now, so the tooltip follows a new choice when showLegend is called
  // again.
  legend_->setToolTip("Changes since " + QString::number(comparedYear()) +
                      "; territory that changed hands is hatched in its new holder's colour");
  legend_->show();
  legend_->raise();
}

}  // namespace corvane::desktop
