// The game's files are Latin-1 and the tables keep their bytes as read; these are the two
// crossings between a table text and a Qt string.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace corvane::raster {

inline QString fromLatin1(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters outside Latin-1 become '?', as the game's files cannot hold them.
inline std::string toLatin1(const QString& s) {
  const QByteArray bytes = s.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace corvane::raster
