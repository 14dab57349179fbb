// corvane dump on generated games: a large universe with 16 players, checked for the
// invariants every loaded game must satisfy.
#include <gtest/gtest.h>

#include "cli/dump.h"
#include "gamegen/report_writer.h"
#include "support/fixtures.h"

namespace corvane::cli {
namespace {

using json = nlohmann::json;

TEST(DumpGenerated, SixteenPlayersOnTheLargestUniverse) {
  testing::TempDir dir;
  gamegen::GameSpec plan;
  plan.mapPath = testing::repoPath("tests/data/maps/huge-packed-00001.map");
  plan.outBase = dir.file("huge");
  plan.players = 16;
  plan.reporting = {1, 2, 3, 5, 8, 13};  // the others are known from these reports only
  plan.ownedFraction = 0.8;
  plan.seed = 11;
  gamegen::writeGame(plan);

  std::vector<std::string> args = {dir.file("huge.map"), "--borders", "--soi", "250", "--me", "5"};
  const auto& names = gamegen::raceNames();
  for (int p : {4, 6, 7, 9, 10, 11, 12, 14, 15, 16}) {
    args.push_back("--assign");
    args.push_back(names[p - 1] + "=" + std::to_string(p));
  }
  args.push_back("--out");
  args.push_back(dir.file("out.json"));
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(runDump(args), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("unplaced"), std::string::npos) << err;

  json j = json::parse(testing::readAll(dir.file("out.json")));
  ASSERT_EQ(j["planets"].size(), 955u);
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(j["races"][r]["RaceName"], names[r - 1]) << r;

  // Every owned planet has the player number of its owner's name and an influence radius
  // within the limits.
  for (const auto& p : j["planets"]) {
    if (!p["Owner"].is_string() || p["Owner"].get<std::string>().empty()) continue;
    int owner = p["OwnerNo"].get<int>();
    ASSERT_GE(owner, 1);
    EXPECT_EQ(j["races"][owner]["RaceName"], p["Owner"]);
    EXPECT_GE(p["SOI"].get<double>(), 5);
    EXPECT_LE(p["SOI"].get<double>(), 250);
  }

  // The territory of each race is the number of grid cells it holds.
  std::vector<long> cells(17, 0);
  for (const auto& column : j["grid"]["owner"])
    for (const auto& v : column) ++cells[v.get<int>()];
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(j["races"][r]["Territory"].get<double>(), cells[r]) << r;
}

}  // namespace
}  // namespace corvane::cli
