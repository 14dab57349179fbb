/*
 * Checks length and magic before reading the turn bytes.
 */
#include "history/turn_file.h"

namespace corvane::history {

std::optional<int> turnFileYear(std::string_view bytes) {
  if (bytes.size() < 14) return std::nullopt;
  const std::string_view magic = bytes.substr(2, 4);
  if (magic != "J3J3" && magic != "J3D1") return std::nullopt;
  // Bytes 0x05 0x01 give 5 + 256 = 261, so year 2661; the casts keep bytes above 127 from turning
  // negative.
  const int turn = static_cast<unsigned char>(bytes[12]) | static_cast<unsigned char>(bytes[13]) << 8;
  return 2400 + turn;
}

}  // namespace corvane::history
