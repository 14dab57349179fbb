/*
 * Lists the fleets found at one map position, one row each, under a caption that gives their
 * number and the position. showFleetsAt() remembers the position, refresh() repeats the search
 * there with the current tables, and clear() forgets it and brings back the opening hint.
 */
#include "desktop/fleets_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "interaction/fleet_details.h"
#include "interaction/hit_test.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

constexpr const char* kNothingClicked = "Click a fleet on the map to list the fleets there.";

}  // namespace

FleetsPage::FleetsPage(QWidget* parent) : QWidget(parent) {
  setObjectName("FleetsPage");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  caption_ = new QLabel(kNothingClicked, this);
  caption_->setObjectName("lblFleetsAt");
  caption_->setWordWrap(true);
  layout->addWidget(caption_);
  list_ = new QTreeWidget(this);
  list_->setObjectName("FleetList");
  list_->setRootIsDecorated(false);
  list_->setColumnCount(6);
  list_->setHeaderLabels({"Name", "Owner", "Ships", "Destination", "ETA", "Cargo"});
  // The panel is narrow: the columns keep their texts' widths and the list scrolls sideways.
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(false);
  layout->addWidget(list_, 1);
}

void FleetsPage::showFleetsAt(const model::Game& game, int32_t x, int32_t y) {
  // Kept before the search and even when nothing is found, so a later refresh() can list fleets
  // that have since appeared there.
  shownAt_ = {x, y};
  list_->clear();
  const std::vector<size_t> fleets = interaction::fleetsAtPosition(game, x, y);
  const QString where = QString(" at X:%1 Y:%2").arg(x).arg(y);
  if (fleets.empty()) {
    caption_->setText("No fleet" + where);
    return;
  }
  caption_->setText((fleets.size() == 1 ? QString("1 fleet") : QString("%1 fleets").arg(fleets.size())) + where);
  for (const interaction::FleetRow& r : interaction::fleetRows(game, fleets)) {
    // Giving the list as parent appends the row and hands over its ownership; list_->clear()
    // deletes it.
    auto* item = new QTreeWidgetItem(list_);
    // Must stay in the order of the header labels, as the index is the column. Column 2, the ship
    // count, is right-aligned below.
    const std::string* texts[] = {&r.name, &r.owner, &r.ships, &r.destination, &r.eta, &r.cargo};
    for (int c = 0; c < 6; ++c) item->setText(c, raster::fromLatin1(*texts[c]));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void FleetsPage::refresh(const model::Game& game) {
  // Does nothing before the first position is shown or after clear().
  if (shownAt_) showFleetsAt(game, shownAt_->first, shownAt_->second);
}

void FleetsPage::clear() {
  shownAt_.reset();
  list_->clear();
  caption_->setText(kNothingClicked);
}

QString FleetsPage::caption() const { return caption_->text(); }

}  // namespace corvane::desktop
