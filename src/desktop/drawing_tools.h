// The drawing tools, page "CVL" of the details panel: the tools Draw(0..3) "X", "C", "L",
// "T", the seven colours DColour(0..6), the annotation list PlotBox and the buttons SaveCVL
// and ClearCVL. The page holds the tool and colour in force; the window does the drawing.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "interaction/annotation_tools.h"

class QPlainTextEdit;
class QToolButton;

namespace corvane::desktop {

class DrawingToolsPage : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingToolsPage(QWidget* parent = nullptr);

  // The tool and colour chosen, with the rubber band of a line or circle under way.
  interaction::AnnotationTool& tool() { return tool_; }
  const interaction::AnnotationTool& tool() const { return tool_; }

  // Draw(i) for i = 0..3 ("X" stops drawing); others are ignored.
  void selectTool(int i);
  // DrawColourIndex 1..7, with its button DColour(index - 1); others are ignored.
  void selectColour(int index);

  // PlotBox shows `list` (records ending CR LF) as plain lines; its own edits are not
  // reported back while it is filled.
  void showList(const std::string& list);
  // What PlotBox holds, as the list keeps it: CR LF line ends, the game's code page.
  std::string list() const;

 Q_SIGNALS:
  // A new colour is in force: the rubber band takes it at once.
  void colourChanged();
  // The user typed into PlotBox: what it holds is what the next save writes.
  void listEdited(const std::string& list);
  void saveClicked();   // SaveCVL
  void clearClicked();  // ClearCVL

 private:
  interaction::AnnotationTool tool_;
  std::array<QToolButton*, 4> toolButtons_{};
  std::array<QToolButton*, 7> colourButtons_{};
  QPlainTextEdit* listBox_ = nullptr;
};

}  // namespace corvane::desktop
