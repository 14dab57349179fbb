#include "toolkit/image_bytes.h"

#include <QBuffer>
#include <QByteArray>

namespace corvane::toolkit {

std::optional<std::string> imageBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return std::nullopt;
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace corvane::toolkit
