#include "raster/image_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/parallel.h"

namespace corvane::raster {

namespace {

// CRC-32 of the PNG chunks (the polynomial of ISO 3309), eight bytes at a time: table k gives
// a byte's share of the register k bytes on (slicing by 8).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
const CrcTables& crcTables() {
  static const CrcTables tables = [] {
    CrcTables t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
      for (size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xff] ^ (t[k - 1][n] >> 8);
    return t;
  }();
  return tables;
}

uint32_t crc32Of(const char* data, size_t size, uint32_t crc = 0xffffffffu) {
  const CrcTables& t = crcTables();
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  if constexpr (std::endian::native == std::endian::little) {
    for (; size >= 8; size -= 8, p += 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      v ^= crc;
      crc = t[7][v & 0xff] ^ t[6][(v >> 8) & 0xff] ^ t[5][(v >> 16) & 0xff] ^ t[4][(v >> 24) & 0xff] ^
            t[3][(v >> 32) & 0xff] ^ t[2][(v >> 40) & 0xff] ^ t[1][(v >> 48) & 0xff] ^ t[0][v >> 56];
    }
  }
  for (; size > 0; --size, ++p) crc = t[0][(crc ^ *p) & 0xff] ^ (crc >> 8);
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

// The Adler-32 sums (a, b) of the zlib check, carried on over `size` more bytes, eight at a
// time: the eight grow a by their sum and b by 8 a plus 8 d0 + 7 d1 + ... + 1 d7, each sum
// taken by one multiplication of four 16-bit lanes (the lanes' products stay below 2^16, so
// none carries into the next). The sums are reduced every 5552 bytes, before they could
// overflow 32 bits as zlib keeps them; here they are kept in 64.
void addAdler(uint32_t& a, uint32_t& b, const uint8_t* data, size_t size) {
  constexpr size_t kStretch = 5552 / 8 * 8;
  while (size >= 8) {
    const size_t n = std::min(size, kStretch) / 8 * 8;
    uint64_t sa = a, sb = b;
    for (size_t i = 0; i < n; i += 8) {
      uint64_t v;
      std::memcpy(&v, data + i, 8);
      if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
      const uint64_t even = v & 0x00ff00ff00ff00ffull, odd = (v >> 8) & 0x00ff00ff00ff00ffull;
      sb += 8 * sa + ((even * 0x0008000600040002ull) >> 48) + ((odd * 0x0007000500030001ull) >> 48);
      sa += ((even + odd) * 0x0001000100010001ull) >> 48;
    }
    a = static_cast<uint32_t>(sa % 65521);
    b = static_cast<uint32_t>(sb % 65521);
    data += n;
    size -= n;
  }
  for (; size > 0; --size, ++data) {
    a = (a + *data) % 65521;
    b = (b + a) % 65521;
  }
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

// `data` as one deflate block of the fixed codes, its only back references the runs the map
// is made of: a byte repeated (the black sky, and rows filtered to zeros against a same row
// above) or a pixel repeated (a row of one colour). zlib at its fastest level still spent
// some 50 ms of a whole `corvane render` looking for longer matches the map hardly has; these
// runs are found in one pass for a somewhat larger file. A block that is not the last is
// followed by an empty stored block, which ends it on a whole byte: the blocks of the
// picture's bands are packed apart and simply put one after the other. `out` has room for
// 9 bits a byte and 16 bytes more; returns the end of what was written.
uint8_t* runsDeflated(const uint8_t* data, size_t size, bool last, uint8_t* out) {
  static const FixedCodes codes;
  BitWriter bits(out);
  bits.put(last ? 1 : 0, 1);
  bits.put(1, 2);  // the fixed codes
  auto literal = [&](uint8_t v) { bits.put(codes.literal[v], codes.literalLength[v]); };
  size_t i = 0;
  while (i < size) {
    // The longer of the run of the byte before (distance 1) and of the pixel before (3); most
    // places start neither, which the next three bytes tell.
    size_t best = 0;
    uint32_t distanceCode = 0;  // the 5-bit distance codes 0 (1) and 2 (3), bit-reversed: 0, 8
    const size_t limit = std::min<size_t>(258, size - i);
    if (limit >= 3 && i >= 3) {
      const uint8_t* p = data + i;
      bool byteRun, pixelRun;
      if (std::endian::native == std::endian::little && size - i >= 5) {
        // The three bytes before and the three from here, in one word: one test, one branch.
        uint64_t v;
        std::memcpy(&v, p - 3, 8);
        const uint64_t before = v & 0xffffff, here = (v >> 24) & 0xffffff;
        byteRun = here == (before >> 16) * 0x010101;
        pixelRun = here == before;
        if (!(byteRun | pixelRun)) {
          literal(p[0]);
          ++i;
          continue;
        }
      } else {
        byteRun = p[0] == p[-1] && p[1] == p[-1] && p[2] == p[-1];
        pixelRun = p[0] == p[-3] && p[1] == p[-2] && p[2] == p[-1];
      }
      if (byteRun) best = runLength(p, 1, limit);
      if (pixelRun && best < limit) {
        const size_t r = runLength(p, 3, limit);
        if (r > best) best = r, distanceCode = 8;
      }
    } else if (i >= 1) {
      best = runLength(data + i, 1, limit);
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
  if (last) return bits.finish();
  bits.put(0, 3);  // not the last, stored
  uint8_t* end = bits.finish();
  for (const uint8_t b : {0x00, 0x00, 0xff, 0xff}) *end++ = b;  // of no bytes
  return end;
}

// A band of the picture's rows as PNG data: filtered, packed, and its share of the checks.
struct PackedBand {
  std::string bytes;    // deflate blocks ending on a whole byte
  uint32_t crc = 0;     // the CRC-32 register after the band's bytes, from the one before it
  uint32_t adlerA = 1;  // the Adler-32 sums of the band's filtered rows alone
  uint32_t adlerB = 0;
  size_t filtered = 0;  // their size
};

// Rows [top, bottom) filtered against the row above ("Up"): the territory's dots repeat row
// after row, so most of a row becomes zeros, which the runs pack well. Each row starts with
// its filter type.
void filterRows(const QImage& image, int top, int bottom, uint8_t* out) {
  const int w = image.width();
  for (int y = top; y < bottom; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const QRgb* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
    *out++ = 2;  // Up
    for (int x = 0; x < w; ++x) {
      const QRgb v = in[x], u = above ? above[x] : 0;
      out[0] = static_cast<uint8_t>(qRed(v) - qRed(u));
      out[1] = static_cast<uint8_t>(qGreen(v) - qGreen(u));
      out[2] = static_cast<uint8_t>(qBlue(v) - qBlue(u));
      out += 3;
    }
  }
}

// The rows per band: enough for several bands per thread on a large picture, whose bands
// are then packed side by side. The bands follow from the picture's size alone, so the file
// is the same however many threads made it.
constexpr int kBandRows = 32;

// An opaque picture as an 8-bit RGB PNG, its image data one IDAT chunk per band of rows.
// zlib's default level spent two thirds of a whole `corvane render` squeezing the map's long
// runs of black and territory colour.
std::optional<std::string> opaquePng(const QImage& image) {
  const int w = image.width(), h = image.height();
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(w);
  const int bandCount = (h + kBandRows - 1) / kBandRows;
  std::vector<PackedBand> bands(static_cast<size_t>(bandCount));
  static constexpr char kZlibHeader[] = {'\x78', '\x01'};  // deflate, 32 KB window, fastest (a multiple of 31)
  base::forEachPiece(bandCount, base::threadsFor(bandCount), [&](int k) {
    const int top = k * kBandRows, bottom = std::min(h, top + kBandRows);
    PackedBand& band = bands[static_cast<size_t>(k)];
    band.filtered = rowBytes * static_cast<size_t>(bottom - top);
    // Scratch kept by each thread for the bands it packs: buffers this large would otherwise
    // be fresh memory for every band, each page of it cleared by the system first.
    thread_local std::vector<uint8_t> filtered, packed;
    if (filtered.size() < band.filtered) filtered.resize(band.filtered);
    if (packed.size() < band.filtered + band.filtered / 8 + 16)
      packed.resize(band.filtered + band.filtered / 8 + 16);
    filterRows(image, top, bottom, filtered.data());
    addAdler(band.adlerA, band.adlerB, filtered.data(), band.filtered);
    const uint8_t* end = runsDeflated(filtered.data(), band.filtered, k == bandCount - 1, packed.data());
    band.bytes.assign(reinterpret_cast<const char*>(packed.data()), static_cast<size_t>(end - packed.data()));
    // The chunk's CRC covers its type, and the first chunk's data starts with the zlib header.
    band.crc = crc32Of("IDAT", 4);
    if (k == 0) band.crc = crc32Of(kZlibHeader, 2, band.crc);
    band.crc = crc32Of(band.bytes.data(), band.bytes.size(), band.crc);
  });

  // The check of all the filtered rows, from the bands' own: each band's b sum grows by its
  // size times the a sum of what came before it (less the 1 that a starts from).
  uint32_t a = 1, b = 0;
  for (const PackedBand& band : bands) {
    const uint64_t n = band.filtered % 65521;
    b = static_cast<uint32_t>((b + band.adlerB + n * ((a + 65521 - 1) % 65521)) % 65521);
    a = (a + band.adlerA + 65521 - 1) % 65521;
  }
  std::string check;
  putBigEndian(check, b << 16 | a);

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
  size_t total = out.size() + 12 + 16;
  for (const PackedBand& band : bands) total += band.bytes.size() + 12;
  out.reserve(total + 6);
  for (int k = 0; k < bandCount; ++k) {
    const PackedBand& band = bands[static_cast<size_t>(k)];
    const bool first = k == 0, last = k == bandCount - 1;
    putBigEndian(out, static_cast<uint32_t>(band.bytes.size() + (first ? 2 : 0) + (last ? 4 : 0)));
    out.append("IDAT", 4);
    if (first) out.append(kZlibHeader, 2);
    out.append(band.bytes);
    uint32_t crc = band.crc;
    if (last) {
      out.append(check);
      crc = crc32Of(check.data(), check.size(), crc);
    }
    putBigEndian(out, crc ^ 0xffffffffu);
  }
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

}  // namespace corvane::raster
