// The desktop window and `corvane render` draw the map with the same code: the same layers
// on the same game give the same picture.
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
  const QImage shown = window.canvas().image().copy();
  ASSERT_GT(shown.width(), 16);

  testing::TempDir dir;
  const std::string png = dir.file("map.png");
  ::testing::internal::CaptureStderr();
  const int status = runRender({testing::repoPath("examples/demo/demo.map"), "--year", "2410", "--layers",
                                "borders,planets,owned,scanning,names-coloured", "--size",
                                std::to_string(shown.width()), "--out", png});
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << err;
  QImage rendered(QString::fromStdString(png));
  ASSERT_EQ(rendered.size(), shown.size());
  EXPECT_EQ(rendered.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace corvane
