// A picture as the bytes of its file, so it is written like every other file of the program
// (through a temporary file beside the target).
#pragma once

#include <QImage>
#include <optional>
#include <string>

namespace corvane::raster {

// The image encoded in `format` ("PNG", "BMP"); nothing when Qt cannot encode it.
std::optional<std::string> imageBytes(const QImage& image, const char* format);

}  // namespace corvane::raster
