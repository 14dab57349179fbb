/*
 * Writes two small game folders to disk and readies the main window for each window test.
 */
#include "window_fixture.h"

#include <fstream>
#include <string>

#include "support/fixtures.h"

namespace corvane::testing {

void writeDemoAndOtherGame(const std::filesystem::path& games) {
  std::filesystem::create_directories(games / "demo");
  copyDemo(games / "demo");
  const std::filesystem::path other = games / "other";
  std::filesystem::create_directories(other);
  // Binary mode keeps each \r\n as written on every platform; the temporary stream closes the file
  // at the semicolon.
  std::ofstream(other / "OTHER.MAP", std::ios::binary)
      << "#\tX\tY\tName\r\n1\t1100\t1100\tGamma\r\n2\t1200\t1150\tAlpha\r\n3\t1150\t1300\tBeta\r\n";
  std::ofstream(other / "OTHER.P1", std::ios::binary) << "Planet Name\tOwner\r\nAlpha\tZorg\t\t0\t25000\t\r\n";
  std::string cvi = "## Corvane V1.7.1 Game Settings File ##\r\n[Player Races]\r\nZorg\r\n";
  // Fifteen empty lines after Zorg fill the section to sixteen, p = 1 to 16, before [My Race].
  for (int p = 2; p <= 16; ++p) cvi += "\r\n";
  std::ofstream(other / "OTHER.CVI", std::ios::binary) << cvi << "[My Race]\r\n 1 \r\n";
}

void WindowTest::SetUp() {
  window.setPrompter(&prompter);
  window.resize(1067, 800);
  window.show();
  window.showGame(demoGame());
}

}  // namespace corvane::testing
