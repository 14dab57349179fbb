#include "toolkit/image_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace corvane::toolkit {

namespace {

// CRC-32 of the PNG chunks (the polynomial of ISO 3309), by a table of the 256 bytes.
const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t crc32Of(const char* data, size_t size, uint32_t crc = 0xffffffffu) {
  const std::array<uint32_t, 256>& t = crcTable();
  for (size_t i = 0; i < size; ++i) crc = t[(crc ^ static_cast<uint8_t>(data[i])) & 0xff] ^ (crc >> 8);
  return crc;
}

void putBigEndian(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void putChunk(std::string& out, const char type[4], std::string_view data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  putBigEndian(out, crc32Of(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

// An opaque picture as an 8-bit RGB PNG. zlib's default level spent two thirds of a whole
// `corvane render` squeezing the map's long runs of black and territory colour; its fastest
// level does them in a fraction of that for a somewhat larger file. Each row is filtered
// against the row above ("Up"): the territory's dots repeat row after row, so most of a row
// becomes zeros, which the fast level packs well.
std::optional<std::string> opaquePng(const QImage& image) {
  const int w = image.width(), h = image.height();
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(w);
  QByteArray raw(static_cast<qsizetype>(rowBytes * static_cast<size_t>(h)), Qt::Uninitialized);
  std::vector<uint8_t> previous(3 * static_cast<size_t>(w), 0), current(3 * static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      current[3 * x] = static_cast<uint8_t>(qRed(in[x]));
      current[3 * x + 1] = static_cast<uint8_t>(qGreen(in[x]));
      current[3 * x + 2] = static_cast<uint8_t>(qBlue(in[x]));
    }
    uint8_t* row = reinterpret_cast<uint8_t*>(raw.data()) + rowBytes * static_cast<size_t>(y);
    row[0] = 2;  // Up
    for (size_t i = 0; i < current.size(); ++i) row[1 + i] = static_cast<uint8_t>(current[i] - previous[i]);
    previous.swap(current);
  }
  // qCompress gives the zlib stream PNG's IDAT holds, behind four bytes of length.
  const QByteArray packed = qCompress(raw, 1);
  if (packed.size() < 4) return std::nullopt;

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBigEndian(header, static_cast<uint32_t>(w));
  putBigEndian(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
  putChunk(out, "IHDR", header);
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
    std::string phys;
    putBigEndian(phys, static_cast<uint32_t>(image.dotsPerMeterX()));
    putBigEndian(phys, static_cast<uint32_t>(image.dotsPerMeterY()));
    phys.push_back('\x01');  // per metre
    putChunk(out, "pHYs", phys);
  }
  putChunk(out, "IDAT", std::string_view(packed.constData() + 4, static_cast<size_t>(packed.size() - 4)));
  putChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::optional<std::string> imageBytes(const QImage& image, const char* format) {
  if (qstricmp(format, "PNG") == 0 && !image.isNull() && image.format() == QImage::Format_RGB32)
    return opaquePng(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return std::nullopt;
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace corvane::toolkit
