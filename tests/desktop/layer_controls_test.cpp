// The switch bar builds its buttons and the Overlays menu from the layer table: every switch
// has its controls, named, captioned and ordered as the table says, and each control switches
// its own row.
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "map/layer_table.h"
#include "window_fixture.h"

namespace corvane {
namespace {

using testing::WindowTest;

// The items of a menu by object name, in their order, without its submenus.
std::vector<std::string> itemNames(const QMenu* menu) {
  std::vector<std::string> names;
  for (const QAction* a : menu->actions())
    if (!a->menu() && !a->isSeparator()) names.push_back(a->objectName().toStdString());
  return names;
}

TEST_F(WindowTest, EverySwitchOfTheLayerTableHasItsControlsInTheTablesOrder) {
  struct Group {
    map::MenuGroup group;
    const char* menu;
    std::vector<std::string> expected;
  };
  Group groups[] = {{map::MenuGroup::Overlays, "mnuOver", {}},
                    {map::MenuGroup::ToolbarViews, "mnuToolbarOverlays", {}},
                    {map::MenuGroup::OtherViews, "mnuOtherOverlays", {}}};
  for (int i = 0; i < map::kSwitchCount; ++i) {
    const map::LayerEntry& e = map::layerEntry(map::Switch(i));
    SCOPED_TRACE(e.menu.name);
    for (Group& g : groups)
      if (g.group == e.menu.group) g.expected.push_back(e.menu.name);
    QAction* item = action(e.menu.name);
    ASSERT_TRUE(item);
    // The changes item names the year compared with; the demo keeps no earlier year.
    EXPECT_EQ(item->text(), e.id == map::kChanges ? desktop::changesItemCaption(0) : QString(e.menu.caption));
    EXPECT_EQ(item->shortcut(),
              e.menu.shortcut ? QKeySequence(QString::fromLatin1(e.menu.shortcut), QKeySequence::PortableText)
                              : QKeySequence());
    EXPECT_TRUE(item->isCheckable());
    if (i < map::kToolbarButtons) {
      QToolButton* b = button(i);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->objectName().toStdString(), e.button.name);
      EXPECT_EQ(b->toolTip().toStdString(), e.button.tooltip ? e.button.tooltip : "");
      EXPECT_EQ(b->text().toStdString(), e.button.caption ? e.button.caption : "");
    }
  }
  // After the layers' items, the Overlays menu ends with the overlay legend's.
  groups[0].expected.push_back("mnuOverlayLegend");
  for (const Group& g : groups) {
    SCOPED_TRACE(g.menu);
    const QMenu* menu = child<QMenu>(g.menu);
    ASSERT_TRUE(menu);
    EXPECT_EQ(itemNames(menu), g.expected);
  }
}

// A layer's button, clicked, or its Other Views item, chosen, switches that row's switch and
// no other; once more, and everything is off again.
TEST_F(WindowTest, EachLayersControlSwitchesItsOwnRow) {
  ASSERT_EQ(window.universeMap().switches(), map::MapSwitches{});
  for (const map::LayerEntry& e : map::layerTable()) {
    if (!e.layer) continue;
    SCOPED_TRACE(e.cliName);
    auto press = [&] {
      if (e.id < map::kToolbarButtons)
        QTest::mouseClick(button(e.id), Qt::LeftButton);
      else
        action(e.menu.name)->trigger();
    };
    ASSERT_TRUE(action(e.menu.name)->isEnabled());
    press();
    map::MapSwitches only;
    only.on[e.id] = true;
    EXPECT_EQ(window.universeMap().switches(), only);
    EXPECT_TRUE(action(e.menu.name)->isChecked());
    press();
    EXPECT_EQ(window.universeMap().switches(), map::MapSwitches{});
    EXPECT_FALSE(action(e.menu.name)->isChecked());
  }
}

// Each button without a caption shows a picture of its own, and another while pressed.
TEST_F(WindowTest, EachPictureButtonShowsAPictureOfItsOwn) {
  std::vector<std::pair<int, QImage>> pictures;
  for (int i = 0; i < map::kToolbarButtons; ++i) {
    if (map::layerEntry(map::Switch(i)).button.caption) continue;
    SCOPED_TRACE(i);
    const QIcon icon = button(i)->icon();
    ASSERT_FALSE(icon.isNull());
    const QImage released = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
    EXPECT_NE(released, icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage());
    for (const auto& [other, picture] : pictures) EXPECT_NE(released, picture) << "the same as " << other;
    pictures.emplace_back(i, released);
  }
  EXPECT_EQ(pictures.size(), 12u);  // OvButt(0..9), the fleets and the threats
}

}  // namespace
}  // namespace corvane
