// File > Export Animation...: the dialog set up from the window, the film it writes (the
// command's own), its Cancel and a failed write, neither leaving anything behind.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include "cli/animate.h"
#include "desktop/main_window.h"
#include "desktop/map_widget.h"
#include "desktop/switch_bar.h"
#include "load/file_set.h"
#include "load/load_game.h"
#include "map/layer_table.h"
#include "support/fixtures.h"
#include "support/widgets/modal_step.h"
#include "toolkit/prompter.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Asked = toolkit::ScriptedPrompter::Asked;
using testing::ModalStep;
using testing::TempDir;

// What a folder holds, every file and folder below it by its path inside.
std::set<std::string> contents(const fs::path& dir) {
  std::set<std::string> found;
  if (!fs::exists(dir)) return found;
  for (const auto& e : fs::recursive_directory_iterator(dir)) found.insert(fs::relative(e.path(), dir).string());
  return found;
}

// Clicks the Cancel of the progress dialog once it is shown, from the window's event loop as
// the user's click comes, and tells the film held at a year that it was pressed.
class CancelWhenShown {
 public:
  explicit CancelWhenShown(std::atomic<bool>& pressed, QString& label) : pressed_(pressed) {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this, &label] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w->objectName() != "AnimationProgress") return;
      timer_.stop();
      label = static_cast<QProgressDialog*>(w)->labelText();
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Cancel") QTest::mouseClick(b, Qt::LeftButton);
      // The dialog stays until the film has stopped and taken back what it wrote.
      shownAfterCancel = w->isVisible();
      pressed_ = true;
      pressed_.notify_all();
    });
    timer_.start();
  }

  bool shownAfterCancel = false;

 private:
  std::atomic<bool>& pressed_;
  QTimer timer_;
};

// The demo in a folder of its own, with its history of 2401-2409, shown with borders.
class ExportAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir.path() / "game");
    testing::copyDemo(dir.path() / "game");
    mapPath = (dir.path() / "game" / "demo.map").string();
    auto choice = load::initialChoice(load::discoverGameFiles(mapPath), false);
    load::LoadRequest request;
    ASSERT_TRUE(choice);
    ASSERT_FALSE(load::confirmFileSet(*choice, mapPath, "100", "2410", request));
    request.loadMode.borders = true;
    window.setPrompter(&prompter);
    window.resize(1067, 800);
    window.show();
    window.showGame(load::loadGame(request));
    window.readKeptYears();
    window.setFileNameAsker([this](QWidget*, const widgets::SaveFileQuestion& q) {
      fileAsked = q;
      return gifAnswer ? std::optional<widgets::SaveFileAnswer>({*gifAnswer, 0}) : std::nullopt;
    });
  }

  QToolButton* button(int i) { return window.findChild<QToolButton*>(QString("OvButt(%1)").arg(i)); }
  QAction* item() { return window.findChild<QAction*>("mnuExportAnimation"); }
  desktop::MapWidget* map() { return window.universe(); }
  // Two clicks of the zoom box, from a quarter of the map to the middle.
  void zoom() {
    button(1)->click();
    QTest::mouseClick(map(), Qt::LeftButton, {}, QPoint(map()->width() / 4, map()->height() / 4));
    QTest::mouseMove(map(), QPoint(map()->width() / 2 - 1, map()->height() / 2));
    QTest::mouseMove(map(), QPoint(map()->width() / 2, map()->height() / 2));
    QTest::mouseClick(map(), Qt::LeftButton, {}, QPoint(map()->width() / 2, map()->height() / 2));
    ASSERT_TRUE(window.universeMap().view().zoomActive);
    ASSERT_EQ(window.universeMap().view().zoomState, map::ZoomState::Idle);
  }
  std::vector<Asked> messages() const {
    std::vector<Asked> out;
    for (const Asked& a : prompter.asked())
      if (a.kind == Asked::Kind::Message) out.push_back(a);
    return out;
  }
  std::string lastMessage() const { return messages().empty() ? std::string() : messages().back().text; }

  // The dialog worked as the user works it: the years moved from the ends by the arrow keys,
  // the size typed, the check boxes toggled with the space bar; then "Export...".
  struct Settings {
    int fromSteps = 0, toSteps = 0;  // Down from the first year, Up from the last
    int size = 0;                    // 0: as offered
    bool stamp = true, legend = false;
    std::string framesDir;  // typed after ticking the PNG frames; "" leaves them off
  };
  void exportWith(const Settings& s) {
    const ModalStep step("ExportAnimation", [&s](QWidget& d) {
      auto* from = d.findChild<QComboBox*>("cboFrom");
      auto* to = d.findChild<QComboBox*>("cboTo");
      for (int i = 0; i < s.fromSteps; ++i) QTest::keyClick(from, Qt::Key_Down);
      for (int i = 0; i < s.toSteps; ++i) QTest::keyClick(to, Qt::Key_Up);
      if (s.size) {
        auto* size = d.findChild<QSpinBox*>("txtSize");
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QString::number(s.size));
      }
      auto* stamp = d.findChild<QCheckBox*>("chkStamp");
      if (stamp->isChecked() != s.stamp) QTest::keyClick(stamp, Qt::Key_Space);
      auto* legend = d.findChild<QCheckBox*>("chkLegend");
      if (legend->isChecked() != s.legend) QTest::keyClick(legend, Qt::Key_Space);
      if (!s.framesDir.empty()) {
        QTest::keyClick(d.findChild<QCheckBox*>("chkFrames"), Qt::Key_Space);
        QTest::keyClicks(d.findChild<QLineEdit*>("txtFramesDir"), QString::fromStdString(s.framesDir));
      }
      QTest::mouseClick(d.findChild<QPushButton*>("cmdExport"), Qt::LeftButton);
    });
    item()->trigger();
  }

  TempDir dir;
  std::string mapPath;
  toolkit::ScriptedPrompter prompter;
  desktop::MainWindow window;
  std::optional<std::string> gifAnswer;
  widgets::SaveFileQuestion fileAsked;
};

TEST_F(ExportAnimationTest, TheItemNeedsTwoYearsKept) {
  EXPECT_TRUE(item()->isEnabled());
  window.showKeptYears({2405});
  EXPECT_FALSE(item()->isEnabled());
  window.showKeptYears({2405, 2406});
  EXPECT_TRUE(item()->isEnabled());
}

// Every year of the history, the layers switched on, the zoom in force and the map's size,
// with the stamp on and the legend and the frames off.
TEST_F(ExportAnimationTest, TheDialogOffersWhatTheWindowShows) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  QTest::mouseClick(button(map::kBorders), Qt::LeftButton);
  zoom();
  const model::ViewWindow w = window.universeMap().view().window;
  const ModalStep step("ExportAnimation", [&](QWidget& d) {
    auto* from = d.findChild<QComboBox*>("cboFrom");
    auto* to = d.findChild<QComboBox*>("cboTo");
    ASSERT_EQ(from->count(), 9);
    EXPECT_EQ(from->currentText(), "2401");
    EXPECT_EQ(to->currentText(), "2409");
    const QString layers = d.findChild<QLabel*>("lblLayers")->text();
    EXPECT_TRUE(layers.contains(QString(map::layerEntry(map::kPlanets).menu.caption).remove('&')))
        << layers.toStdString();
    EXPECT_TRUE(layers.contains(QString(map::layerEntry(map::kBorders).menu.caption).remove('&')))
        << layers.toStdString();
    EXPECT_FALSE(layers.contains(QString(map::layerEntry(map::kOwned).menu.caption).remove('&')))
        << layers.toStdString();
    auto* zoomed = d.findChild<QRadioButton*>("optZoomed");
    EXPECT_TRUE(zoomed->isEnabled());
    EXPECT_TRUE(zoomed->isChecked());
    EXPECT_TRUE(zoomed->text().contains(QString("(%1, %2) - (%3, %4)").arg(w.x0).arg(w.y0).arg(w.x1).arg(w.y1)))
        << zoomed->text().toStdString();
    EXPECT_FALSE(d.findChild<QRadioButton*>("optFullMap")->isChecked());
    EXPECT_EQ(d.findChild<QSpinBox*>("txtSize")->value(), window.universeMap().canvas().pixelSize());
    EXPECT_EQ(d.findChild<QSpinBox*>("txtDelay")->value(), 500);
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkStamp")->isChecked());
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkLegend")->isChecked());
    EXPECT_FALSE(d.findChild<QCheckBox*>("chkFrames")->isChecked());
    EXPECT_FALSE(d.findChild<QLineEdit*>("txtFramesDir")->isEnabled());
  });
  item()->trigger();
  // Cancelled: no file is asked for, nothing is said.
  EXPECT_TRUE(fileAsked.caption.empty());
  EXPECT_TRUE(messages().empty());
}

// The changes on the map are not drawn in a film, and the dialog says so.
TEST_F(ExportAnimationTest, TheChangesAreLeftOut) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  QTest::mouseClick(button(map::kChanges), Qt::LeftButton);
  ASSERT_TRUE(window.universeMap().switches().on[map::kChanges]);
  const ModalStep step("ExportAnimation", [](QWidget& d) {
    const QString layers = d.findChild<QLabel*>("lblLayers")->text();
    EXPECT_TRUE(
        layers.startsWith(QString(map::layerEntry(map::kPlanets).menu.caption).remove('&') + "\n(not the changes"))
        << layers.toStdString();
  });
  item()->trigger();
}

// Without a zoom in force the zoomed window cannot be chosen.
TEST_F(ExportAnimationTest, TheFullMapWithoutAZoom) {
  const ModalStep step("ExportAnimation", [](QWidget& d) {
    EXPECT_TRUE(d.findChild<QRadioButton*>("optFullMap")->isChecked());
    EXPECT_FALSE(d.findChild<QRadioButton*>("optZoomed")->isEnabled());
  });
  item()->trigger();
}

// The years the wrong way round are told, and the dialog stays open.
TEST_F(ExportAnimationTest, TheYearsTheWrongWayRoundAreRefused) {
  const ModalStep step("ExportAnimation", [this](QWidget& d) {
    for (int i = 0; i < 6; ++i) QTest::keyClick(d.findChild<QComboBox*>("cboFrom"), Qt::Key_Down);
    for (int i = 0; i < 6; ++i) QTest::keyClick(d.findChild<QComboBox*>("cboTo"), Qt::Key_Up);
    QTest::mouseClick(d.findChild<QPushButton*>("cmdExport"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(lastMessage(), "The first year 2407 comes after the last year 2403.");
  });
  item()->trigger();
  EXPECT_TRUE(fileAsked.caption.empty());
}

// The desktop's film is the command's with the same layers, view, size and years: the same
// GIF byte for byte, the same PNG frames.
TEST_F(ExportAnimationTest, TheFilmIsTheCommands) {
  for (const int b : {map::kPlanets, map::kBorders, map::kOwned}) QTest::mouseClick(button(b), Qt::LeftButton);
  zoom();
  const model::ViewWindow w = window.universeMap().view().window;
  gifAnswer = dir.file("out/film");  // ".gif" is added
  fs::create_directory(dir.file("out"));
  exportWith({.fromSteps = 2,
              .toSteps = 4,
              .size = 200,
              .stamp = false,
              .legend = true,
              .framesDir = dir.file("out/frames")});
  EXPECT_EQ(fileAsked.caption, "Export Animation");
  EXPECT_EQ(fileAsked.suggested, dir.file("game/demo Animation.gif"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].text, "The animation of 3 years (2403-2405) was saved to " + dir.file("out/film.gif") +
                                    ", its frames to " + dir.file("out/frames") + ".");
  EXPECT_EQ(contents(dir.file("out")), (std::set<std::string>{"film.gif", "frames", "frames/demo-2403.png",
                                                              "frames/demo-2404.png", "frames/demo-2405.png"}));

  const std::string race = window.findChild<desktop::SwitchBar*>()->selectedRace();
  std::vector<std::string> args = {
      mapPath,
      "--layers",
      "planets,borders,owned",
      "--from",
      "2403",
      "--to",
      "2405",
      "--size",
      "200",
      "--no-stamp",
      "--legend",
      "--view",
      std::to_string(w.x0) + "," + std::to_string(w.y0) + "," + std::to_string(w.x1) + "," + std::to_string(w.y1),
      "--frames",
      dir.file("cli"),
      "--out",
      dir.file("cli.gif")};
  if (!race.empty()) args.insert(args.end(), {"--race", race});
  ::testing::internal::CaptureStderr();
  const int status = cli::runAnimate(args);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(testing::readAll(dir.file("out/film.gif")), testing::readAll(dir.file("cli.gif")));
  for (const int y : {2403, 2404, 2405}) {
    const std::string name = "demo-" + std::to_string(y) + ".png";
    EXPECT_EQ(testing::readAll(dir.file("out/frames/" + name)), testing::readAll(dir.file("cli/" + name))) << y;
  }
}

// A name typed without ".gif" is saved with it; a film already under that name is replaced
// only when the user says so.
TEST_F(ExportAnimationTest, AFilmUnderTheNameWithGifAddedIsReplacedOnlyWhenAsked) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  fs::create_directory(dir.file("out"));
  {
    std::ofstream old(dir.file("out/film.gif"), std::ios::binary);
    old << "an older film";
  }
  gifAnswer = dir.file("out/film");
  prompter.answerYesNo(false);
  exportWith({.size = 100, .framesDir = ""});
  ASSERT_FALSE(prompter.asked().empty());
  const Asked& asked = prompter.asked().back();
  EXPECT_EQ(asked.kind, Asked::Kind::YesNo);
  EXPECT_EQ(asked.text, dir.file("out/film.gif") + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(testing::readAll(dir.file("out/film.gif")), "an older film");
  EXPECT_TRUE(messages().empty());

  prompter.answerYesNo(true);
  exportWith({.size = 100, .framesDir = ""});
  EXPECT_EQ(testing::readAll(dir.file("out/film.gif")).substr(0, 6), "GIF89a");
  EXPECT_EQ(contents(dir.file("out")), (std::set<std::string>{"film.gif"}));
}

// Cancel pressed on the progress dialog while a year is still being drawn: no GIF, and no
// folder for the frames.
TEST_F(ExportAnimationTest, ACancelLeavesNothingBehind) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  std::atomic<bool> pressed{false};
  window.setFilmYearWatcher([&pressed](int year) {
    if (year == 2405) pressed.wait(false);
  });
  QString label;
  const CancelWhenShown cancel(pressed, label);
  const std::set<std::string> before = contents(dir.path());
  gifAnswer = dir.file("film.gif");
  exportWith({.size = 100, .framesDir = dir.file("frames")});
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(cancel.shownAfterCancel);
  EXPECT_TRUE(QRegularExpression("^Year 24\\d\\d of 2401-2409$").match(label).hasMatch()) << label.toStdString();
  EXPECT_EQ(lastMessage(), "The animation was cancelled; nothing was written.");
  EXPECT_EQ(contents(dir.path()), before);
  EXPECT_FALSE(window.findChild<QProgressDialog*>("AnimationProgress"));
}

// A film that cannot be written is told with the file and the system's reason, and leaves
// nothing behind: no GIF, no temporary file, no frame, no folder made; a frames folder that
// was there keeps what it held, a frame it held of the same name its old bytes.
TEST_F(ExportAnimationTest, AFailedWriteLeavesNothingBehind) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  fs::create_directory(dir.file("kept"));
  dir.write("kept/notes.txt", "mine");
  dir.write("kept/demo-2403.png", "an older frame");
  dir.write("blocker", "a file, no folder");
  fs::create_directory(dir.file("film.gif"));
  struct Case {
    const char* name;
    std::string gif, frames, says;
  };
  const Case cases[] = {
      {"the GIF's name is a folder's", dir.file("film.gif"), dir.file("new/frames"), dir.file("film.gif")},
      {"the frames' folder cannot be made", dir.file("film2.gif"), dir.file("blocker/frames"),
       dir.file("blocker/frames")},
      {"the GIF's folder is missing", dir.file("missing/film.gif"), dir.file("kept"),
       dir.file("missing/film.gif")},
  };
  const std::set<std::string> before = contents(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.forget();
    gifAnswer = c.gif;
    exportWith({.size = 100, .framesDir = c.frames});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text.rfind("The animation could not be written: ", 0), 0u) << messages()[0].text;
    EXPECT_NE(messages()[0].text.find(c.says), std::string::npos) << messages()[0].text;
    EXPECT_EQ(contents(dir.path()), before);
    EXPECT_EQ(testing::readAll(dir.file("kept/demo-2403.png")), "an older frame");
  }
}

// A history that cannot be read any more is told, naming it, and nothing is written.
TEST_F(ExportAnimationTest, AHistoryThatCannotBeReadIsTold) {
  QTest::mouseClick(button(map::kPlanets), Qt::LeftButton);
  const std::string history = dir.file("game/demo.CVH");
  const std::string bytes = testing::readAll(history);
  dir.write("game/demo.CVH", std::string(bytes.size(), 'x'));
  const std::set<std::string> before = contents(dir.path());
  gifAnswer = dir.file("film.gif");
  exportWith({.size = 100, .framesDir = dir.file("frames")});
  EXPECT_EQ(lastMessage().rfind("The animation could not be made.\n\n" + history, 0), 0u) << lastMessage();
  EXPECT_EQ(contents(dir.path()), before);
}

}  // namespace
}  // namespace corvane
