#include "toolkit/image_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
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

// The zlib stream of `data` as one deflate block of the fixed codes, its only back references
// the runs the map is made of: a byte repeated (the black sky, and rows filtered to zeros
// against a same row above) or a pixel repeated (a row of one colour). zlib at its fastest
// level still spent some 50 ms of a whole `corvane render` looking for longer matches the
// map hardly has; these runs are found in one pass for a somewhat larger file.
// Writes into a buffer made large enough beforehand, four whole bytes at a time.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void put(uint32_t bits, int count) {
    acc_ |= static_cast<uint64_t>(bits) << used_;
    used_ += count;
    if (used_ >= 32) {
      const uint32_t word = static_cast<uint32_t>(acc_);
      out_[0] = static_cast<uint8_t>(word);
      out_[1] = static_cast<uint8_t>(word >> 8);
      out_[2] = static_cast<uint8_t>(word >> 16);
      out_[3] = static_cast<uint8_t>(word >> 24);
      out_ += 4;
      acc_ >>= 32;
      used_ -= 32;
    }
  }
  // The bits left, padded to a whole byte; returns the end of what was written.
  uint8_t* finish() {
    while (used_ > 0) {
      *out_++ = static_cast<uint8_t>(acc_ & 0xff);
      acc_ >>= 8;
      used_ = used_ > 8 ? used_ - 8 : 0;
    }
    return out_;
  }

 private:
  uint8_t* out_;
  uint64_t acc_ = 0;
  int used_ = 0;
};

uint32_t reversedBits(uint32_t code, int length) {
  uint32_t r = 0;
  for (int i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
  return r;
}

struct FixedCodes {
  std::array<uint32_t, 288> literal{};  // the fixed literal/length codes, bit-reversed for the stream
  std::array<int, 288> literalLength{};
  std::array<uint32_t, 259> lengthBits{};  // per match length 3..258: its code and extra bits
  std::array<int, 259> lengthCount{};
  FixedCodes() {
    for (int v = 0; v < 288; ++v) {
      uint32_t code;
      int len;
      if (v < 144)
        code = 0x30 + v, len = 8;
      else if (v < 256)
        code = 0x190 + (v - 144), len = 9;
      else if (v < 280)
        code = v - 256, len = 7;
      else
        code = 0xc0 + (v - 280), len = 8;
      literal[static_cast<size_t>(v)] = reversedBits(code, len);
      literalLength[static_cast<size_t>(v)] = len;
    }
    static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int length = 3; length <= 258; ++length) {
      int k = 28;
      while (kBase[k] > length) --k;
      const size_t sym = static_cast<size_t>(257 + k);
      // The symbol's code, then the extra bits (least significant first), in one field.
      lengthBits[static_cast<size_t>(length)] = literal[sym] | static_cast<uint32_t>(length - kBase[k])
                                                                   << literalLength[sym];
      lengthCount[static_cast<size_t>(length)] = literalLength[sym] + kExtra[k];
    }
  }
};

uint32_t adler32Of(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  while (size > 0) {
    const size_t n = std::min<size_t>(size, 5552);  // the most bytes before the sums can overflow
    for (size_t i = 0; i < n; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    data += n;
    size -= n;
  }
  return b << 16 | a;
}

// How many bytes from p on equal those `distance` before them, up to `limit`: eight bytes
// compared at a time.
size_t runLength(const uint8_t* p, size_t distance, size_t limit) {
  const uint8_t* q = p - distance;
  size_t r = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; r + 8 <= limit; r += 8) {
      uint64_t a, b;
      std::memcpy(&a, p + r, 8);
      std::memcpy(&b, q + r, 8);
      if (a != b) return r + static_cast<size_t>(std::countr_zero(a ^ b) / 8);
    }
  }
  while (r < limit && p[r] == q[r]) ++r;
  return r;
}

std::string runsDeflated(const uint8_t* data, size_t size) {
  static const FixedCodes codes;
  // At most 9 bits a byte (a literal), a 2-byte header, the end code and the check.
  std::string out(size + size / 8 + 16, '\0');
  out[0] = '\x78';  // deflate, 32 KB window
  out[1] = '\x01';  // fastest, no dictionary (0x7801 is a multiple of 31)
  BitWriter bits(reinterpret_cast<uint8_t*>(out.data()) + 2);
  bits.put(1, 1);  // the last block
  bits.put(1, 2);  // of the fixed codes
  auto literal = [&](uint8_t v) { bits.put(codes.literal[v], codes.literalLength[v]); };
  size_t i = 0;
  while (i < size) {
    // The longer of the run of the byte before (distance 1) and of the pixel before (3).
    size_t best = 0;
    uint32_t distanceCode = 0;  // the 5-bit distance codes 0 (1) and 2 (3), bit-reversed: 0, 8
    const size_t limit = std::min<size_t>(258, size - i);
    if (i >= 1) best = runLength(data + i, 1, limit);
    if (i >= 3 && best < limit) {
      const size_t r = runLength(data + i, 3, limit);
      if (r > best) best = r, distanceCode = 8;
    }
    if (best >= 3) {
      bits.put(codes.lengthBits[best], codes.lengthCount[best]);
      bits.put(distanceCode, 5);
      i += best;
    } else {
      literal(data[i]);
      ++i;
    }
  }
  bits.put(codes.literal[256], codes.literalLength[256]);  // end of block
  out.resize(static_cast<size_t>(bits.finish() - reinterpret_cast<uint8_t*>(out.data())));
  putBigEndian(out, adler32Of(data, size));
  return out;
}

// An opaque picture as an 8-bit RGB PNG. zlib's default level spent two thirds of a whole
// `corvane render` squeezing the map's long runs of black and territory colour. Each row is
// filtered against the row above ("Up"): the territory's dots repeat row after row, so most
// of a row becomes zeros, which the runs pack well.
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
  const std::string packed =
      runsDeflated(reinterpret_cast<const uint8_t*>(raw.constData()), static_cast<size_t>(raw.size()));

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
  putChunk(out, "IDAT", packed);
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
