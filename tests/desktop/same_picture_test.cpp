// The desktop window and `corvane render` draw the map with the same code: the same layers
// on the same game give the same picture.
#include <QComboBox>
#include <QImage>

#include "cli/render.h"
#include "support/fixtures.h"
#include "window_fixture.h"

namespace corvane {
namespace {

class SamePicture : public testing::WindowTest {};

TEST_F(SamePicture, WindowAndRenderCommandAgree) {
  for (int b : {map::kBorders, map::kPlanets, map::kOwned, map::kScanning}) button(b)->click();
  action("mnuNames(0)")->trigger();
  const QImage shown = window.universeMap().canvas().image().copy();
  ASSERT_GT(shown.width(), 16);

  testing::TempDir dir;
  const std::string png = dir.file("map.png");
  ::testing::internal::CaptureStderr();
  const int status = cli::runRender({testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--layers",
                                     "borders,planets,owned,scanning,names-coloured", "--size",
                                     std::to_string(shown.width()), "--out", png});
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  QImage rendered(QString::fromStdString(png));
  ASSERT_EQ(rendered.size(), shown.size());
  EXPECT_EQ(rendered.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
}

// The estimated hab map by the game's rule: the window with the rule chosen and `render --hab
// game` draw the same picture, which is not the classic formula's.
TEST_F(SamePicture, WindowAndRenderAgreeOnTheGamesHabRule) {
  window.setHabRule(model::HabRule::Game);
  button(map::kEstimatedHab)->click();
  const QImage shown = window.universeMap().canvas().image().copy();
  // The race of the race selector, typed as the command line takes it.
  const std::string race = child<QComboBox>("Combo1")->currentText().toStdString();
  ASSERT_FALSE(race.empty());

  testing::TempDir dir;
  auto render = [&](const char* rule, const std::string& png) {
    ::testing::internal::CaptureStderr();
    const int status =
        cli::runRender({testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--layers", "hab-estimated",
                        "--race", race, "--hab", rule, "--size", std::to_string(shown.width()), "--out", png});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err;
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  };
  const QImage game = render("game", dir.file("game.png"));
  const QImage classic = render("classic", dir.file("classic.png"));
  ASSERT_EQ(game.size(), shown.size());
  EXPECT_EQ(game, shown.convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(game, classic);
}

}  // namespace
}  // namespace corvane
