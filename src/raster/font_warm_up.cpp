#include "raster/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef CORVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace corvane::raster {

std::jthread readFontConfiguration() {
#ifdef CORVANE_HAVE_FONTCONFIG
  // fontconfig keeps the configuration once read; Qt's own FcInit later finds it there.
  return std::jthread([] { FcInit(); });
#else
  return {};
#endif
}

std::jthread fillFontDatabase() {
  return std::jthread([] { QFontDatabase::families(); });
}

}  // namespace corvane::raster
