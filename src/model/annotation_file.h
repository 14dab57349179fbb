// The annotation file (.CVL): the lines, circles and texts the user drew, in map
// coordinates, one record per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/game.h"

namespace corvane::model {

struct Annotation {
  enum class Kind { Line, Circle, Text } kind = Kind::Line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; circle and text use x1, y1
  int radius = 0;                      // circle
  std::string text;                    // text
  double size = 0;                     // text font size in points: as typed, whole once read back
  int colour = 1;                      // 1..7
  bool operator==(const Annotation&) const = default;
};

// The records of an annotation file's text, in order; unusable records are skipped, and
// counted in `skipped` when given.
std::vector<Annotation> parseAnnotations(std::string_view text, SkippedLines* skipped = nullptr);

// One record in the standard form, ending CR LF.
std::string annotationRecord(const Annotation& a);

// Fills game.annotationList from game.annotationPath ("" when there is no file); records
// it skips, or a file it cannot read, are told in game.warnings.
void loadAnnotationList(Game& game);

}  // namespace corvane::model
