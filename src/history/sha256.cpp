#include "history/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace corvane::history {

Digest sha256(std::string_view bytes) {
  // OpenSSL's, which uses the processor's SHA instructions where it has them: several times
  // faster than plain code, and a year of the largest game is a megabyte to hash.
  Digest d{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), d.data(), &size, EVP_sha256(), nullptr) != 1 || size != d.size())
    throw std::runtime_error("SHA-256 failed");
  return d;
}

std::string hexDigest(const Digest& d) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(64);
  for (uint8_t b : d) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

}  // namespace corvane::history
