// The planet grid's columns as the user left them, to be taken up again in the next run:
// the columns by their headings (race columns come and go with the game), in the order they
// stand, each with its width (0 while hidden), and the last sort.
#pragma once

#include <QString>
#include <vector>

namespace corvane::views {

struct GridLayout {
  struct Column {
    QString heading;  // as the tables give it, race headings with CR LF
    int width = 0;    // pixels; 0 for a hidden column
    bool operator==(const Column&) const = default;
  };
  std::vector<Column> columns;  // from left to right
  QString sortHeading;          // empty: the rows in table order
  bool sortAscending = true;
  bool operator==(const GridLayout&) const = default;
};

}  // namespace corvane::views
