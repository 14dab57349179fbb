#include "history/compression.h"

#include <zstd.h>

#include <memory>

namespace corvane::history {

namespace {

// Level 1, zstd's fastest: a year of the largest game is recorded in about a third less time
// than at its default (3), and the history is 2% larger (history_bench). The differences from
// an earlier version that most stored files are gain little from a higher level.
constexpr int kLevel = 1;

struct CctxFree {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
struct DctxFree {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// One context of each kind per thread, kept: making one costs more than a small frame.
ZSTD_CCtx* compressor() {
  thread_local std::unique_ptr<ZSTD_CCtx, CctxFree> c(ZSTD_createCCtx());
  return c.get();
}
ZSTD_DCtx* decompressor() {
  thread_local std::unique_ptr<ZSTD_DCtx, DctxFree> d(ZSTD_createDCtx());
  return d.get();
}

}  // namespace

std::string compressFrame(std::string_view bytes, std::string_view prefix) {
  ZSTD_CCtx* c = compressor();
  if (c == nullptr) throw std::bad_alloc();
  ZSTD_CCtx_reset(c, ZSTD_reset_session_and_parameters);
  ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, kLevel);
  ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
  if (!prefix.empty()) ZSTD_CCtx_refPrefix(c, prefix.data(), prefix.size());
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  const size_t n = ZSTD_compress2(c, out.data(), out.size(), bytes.data(), bytes.size());
  if (ZSTD_isError(n)) throw std::runtime_error(std::string("compression failed: ") + ZSTD_getErrorName(n));
  out.resize(n);
  return out;
}

std::string decompressFrame(std::string_view frame, size_t size, std::string_view prefix) {
  ZSTD_DCtx* d = decompressor();
  if (d == nullptr) throw std::bad_alloc();
  ZSTD_DCtx_reset(d, ZSTD_reset_session_and_parameters);
  if (!prefix.empty()) ZSTD_DCtx_refPrefix(d, prefix.data(), prefix.size());
  const unsigned long long content = ZSTD_getFrameContentSize(frame.data(), frame.size());
  if (content != size) throw CorruptFrame("a stored file's frame does not hold the recorded length");
  // One byte more than expected, so a frame that holds more than it says cannot pass unseen.
  std::string out(size + 1, '\0');
  const size_t n = ZSTD_decompressDCtx(d, out.data(), out.size(), frame.data(), frame.size());
  if (ZSTD_isError(n))
    throw CorruptFrame(std::string("a stored file's frame is damaged: ") + ZSTD_getErrorName(n));
  if (n != size) throw CorruptFrame("a stored file's frame does not hold the recorded length");
  out.resize(n);
  return out;
}

}  // namespace corvane::history
