/*
 * Lays out the drawing tools, the colours and the annotation list, and keeps the choice in an
 * AnnotationTool that others read through tool(). Clicks and outside calls both go through
 * selectTool() and selectColour(), which update the AnnotationTool and then the button. The list
 * text travels both ways: showList() fills the box silently, while typing sends the whole
 * converted text out as listEdited. Saving and clearing are only announced by signals.
 */
#include "desktop/drawing_tools.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "desktop/menu_items.h"
#include "map/annotations.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

namespace {

struct ToolText {
  const char* caption;
  const char* tooltip;
};
// Runs parallel to kToolKinds: entry i of both describes button i, so a change of order must be
// made in both.
constexpr ToolText kTools[4] = {
    {"X", "Stop Drawing"}, {"C", "Draw a Circle"}, {"L", "Draw a Line"}, {"T", "Add text"}};
constexpr interaction::Tool kToolKinds[4] = {interaction::Tool::Stop, interaction::Tool::Circle,
                                             interaction::Tool::Line, interaction::Tool::Text};

}  // namespace

DrawingToolsPage::DrawingToolsPage(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setSpacing(3);

  // The tools and the colours share the page but are two separate choices.
  auto* toolGroup = new QButtonGroup(this);
  auto* colourGroup = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(indexed("Draw", i));
    b->setText(kTools[i].caption);
    b->setToolTip(kTools[i].tooltip);
    b->setCheckable(true);
    toolGroup->addButton(b);
    connect(b, &QToolButton::clicked, this, [this, i] { selectTool(i); });
    grid->addWidget(b, 0, i);
    toolButtons_[i] = b;
  }
  // setChecked() emits no clicked signal, so this marks the button without a call of selectTool().
  toolButtons_[0]->setChecked(true);

  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(indexed("DColour", i));
    b->setText(QString::number(i + 1));
    b->setCheckable(true);
    colourGroup->addButton(b);
    // The brightness weights add up to 1000, so the limit stands for level 128 of 255. Pure yellow
    // gives 225930 and a black caption; pure red gives 76245 and a white one.
    const toolkit::Colour c = map::drawColour(i + 1);
    // A dark caption on the light colours, a light one on blue and red.
    const bool light = c.red * 299 + c.green * 587 + c.blue * 114 > 128000;
    b->setStyleSheet(QString("QToolButton { background-color: rgb(%1, %2, %3); color: %4; }"
                             " QToolButton:checked { border: 2px solid gray; }")
                         .arg(c.red)
                         .arg(c.green)
                         .arg(c.blue)
                         .arg(light ? "black" : "white"));
    connect(b, &QToolButton::clicked, this, [this, i] { selectColour(i + 1); });
    grid->addWidget(b, 1, i);
    colourButtons_[i] = b;
  }
  colourButtons_[0]->setChecked(true);

  listBox_ = new QPlainTextEdit(this);
  listBox_->setObjectName("PlotBox");
  listBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(listBox_, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT listEdited(list()); });
  grid->addWidget(listBox_, 2, 0, 1, 7);

  auto* save = new QPushButton("Save CVL", this);
  save->setObjectName("SaveCVL");
  save->setToolTip("You need to save for the lines to redraw");
  connect(save, &QPushButton::clicked, this, [this] { Q_EMIT saveClicked(); });
  // The two buttons span columns 0-2 and 4-6 of the seven, leaving column 3 as a gap.
  grid->addWidget(save, 3, 0, 1, 3);
  auto* clear = new QPushButton("Clear CVL", this);
  clear->setObjectName("ClearCVL");
  connect(clear, &QPushButton::clicked, this, [this] { Q_EMIT clearClicked(); });
  grid->addWidget(clear, 3, 4, 1, 3);
  grid->setRowStretch(2, 1);
}

void DrawingToolsPage::selectTool(int i) {
  if (i < 0 || i > 3) return;
  tool_.selectTool(kToolKinds[i]);
  // A clicked button is checked already; a call from elsewhere has to check it here, and the
  // exclusive group then releases the previous one.
  if (!toolButtons_[i]->isChecked()) toolButtons_[i]->setChecked(true);
}

void DrawingToolsPage::selectColour(int index) {
  if (index < 1 || index > 7) return;
  tool_.selectColour(index);
  if (!colourButtons_[index - 1]->isChecked()) colourButtons_[index - 1]->setChecked(true);
  // Sent after the tool has the new colour, so a receiver that reads tool() gets the new one. It
  // is sent even if the same colour is picked again.
  Q_EMIT colourChanged();
}

void DrawingToolsPage::showList(const std::string& list) {
  // The list keeps CR LF line ends; the box shows plain lines.
  QString text = raster::fromLatin1(list);
  text.replace("\r\n", "\n");
  // Setting equal text again would still move the cursor and drop the undo history, so an
  // unchanged list leaves the box alone.
  if (listBox_->toPlainText() == text) return;
  // Holds back textChanged until the function returns; otherwise filling the box would be reported
  // as a user's edit through listEdited.
  const QSignalBlocker quiet(listBox_);
  listBox_->setPlainText(text);
}

std::string DrawingToolsPage::list() const {
  QString text = listBox_->toPlainText();
  // Reverses showList(): "a\r\nb" is shown as "a\nb" and comes back as "a\r\nb". Characters
  // outside Latin-1 do not survive the conversion below.
  text.replace("\n", "\r\n");
  return text.toLatin1().toStdString();
}

}  // namespace corvane::desktop
