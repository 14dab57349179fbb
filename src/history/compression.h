// The history's stored files as zstd frames. A file may be compressed against an earlier
// version of itself (zstd's reference prefix): a year's report differs from the year before
// in a few numbers per line, so such a frame holds little more than those changes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::history {

// A frame that does not decompress to what the history says it holds.
class CorruptFrame : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One zstd frame of `bytes`, compressed against `prefix` when that is not empty (the same
// prefix must then be given to decompress it).
std::string compressFrame(std::string_view bytes, std::string_view prefix = {});

// The bytes of a frame made by compressFrame with the same `prefix`; `size` is their length as
// recorded. Throws CorruptFrame when the frame is damaged or holds another length.
std::string decompressFrame(std::string_view frame, size_t size, std::string_view prefix = {});

}  // namespace corvane::history
