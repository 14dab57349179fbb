// SHA-256 of a byte string: the content key of the history's stored files and the map's
// checksum. A strong hash, so files that differ practically never share a key; the history
// still compares the bytes wherever two keys match.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::history {

using Digest = std::array<uint8_t, 32>;

Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hexDigest(const Digest& d);

}  // namespace corvane::history
