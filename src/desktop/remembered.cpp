/*
 * Stores window geometry, the layers switched on and the planet grid's layout in the user
 * settings, and reads them back for a later run. The functions come in pairs sharing their keys,
 * so a changed key or stored form must be changed on both sides. Each call opens its own settings
 * object; nothing is cached here.
 */
#include "desktop/remembered.h"

#include <QStringList>
#include <QWidget>

#include "map/layer_table.h"
#include "widgets/user_settings.h"

namespace corvane::desktop {

namespace {

constexpr const char* kLayersKey = "Layers";
constexpr const char* kGridColumns = "PlanetGrid/Columns";
constexpr const char* kGridSortColumn = "PlanetGrid/SortColumn";
constexpr const char* kGridSortAscending = "PlanetGrid/SortAscending";

QString geometryKey(const char* window) { return QString(window) + "/Geometry"; }

}  // namespace

QByteArray rememberedGeometry(const char* window) {
  return widgets::UserSettings().value(geometryKey(window)).toByteArray();
}

void rememberGeometry(const char* window, const QWidget& widget) {
  widgets::UserSettings().setValue(geometryKey(window), widget.saveGeometry());
}

// Names the layer table does not know are dropped, and a missing key gives an empty list.
std::vector<map::Switch> rememberedLayers() {
  std::vector<map::Switch> layers;
  for (const QString& name : widgets::UserSettings().value(kLayersKey).toStringList())
    if (const map::LayerEntry* e = map::layerNamed(name.toStdString())) layers.push_back(e->id);
  return layers;
}

void rememberLayers(const map::MapSwitches& switches) {
  QStringList names;
  for (const map::LayerEntry& e : map::layerTable())
    if (e.cliName && switches.on[e.id]) names.append(e.cliName);
  // An empty list is a list too: no layer on is what the next run starts with.
  widgets::UserSettings().setValue(kLayersKey, names);
}

std::optional<views::GridLayout> rememberedGridLayout() {
  widgets::UserSettings settings;
  const int count = settings.beginReadArray(kGridColumns);
  views::GridLayout layout;
  for (int i = 0; i < count; ++i) {
    settings.setArrayIndex(i);
    bool number = false;
    const int width = settings.value("width").toInt(&number);
    const QString heading = settings.value("heading").toString();
    // An entry edited by hand into nonsense is skipped; the column keeps its own width.
    if (heading.isEmpty() || !number || width < 0) continue;
    layout.columns.push_back({heading, width});
  }
  // Closing the array takes its prefix off the keys; the sort keys below would otherwise be looked
  // up inside it.
  settings.endArray();
  // With no usable column the stored sort is ignored too.
  if (layout.columns.empty()) return std::nullopt;
  layout.sortHeading = settings.value(kGridSortColumn).toString();
  layout.sortAscending = settings.value(kGridSortAscending, true).toBool();
  return layout;
}

void rememberGridLayout(const views::GridLayout& layout) {
  widgets::UserSettings settings;
  // Going from five columns to three would leave entries four and five of the old array behind, so
  // the old array is removed whole first.
  settings.remove(kGridColumns);
  settings.beginWriteArray(kGridColumns, static_cast<int>(layout.columns.size()));
  for (size_t i = 0; i < layout.columns.size(); ++i) {
    settings.setArrayIndex(static_cast<int>(i));
    settings.setValue("heading", layout.columns[i].heading);
    settings.setValue("width", layout.columns[i].width);
  }
  settings.endArray();
  settings.setValue(kGridSortColumn, layout.sortHeading);
  settings.setValue(kGridSortAscending, layout.sortAscending);
}

}  // namespace corvane::desktop
