/*
 * Finds armed foreign fleets that are close to the user's planets or bound for them. The planets
 * of one race are sorted once into a grid of square buckets, and each fleet's position is then
 * looked up in the few buckets around it instead of being measured against every planet. The
 * lookup is complete only because a bucket is never narrower than the search distance. Planet rows
 * count from 1 throughout, which leaves 0 free to mean no planet.
 */
#include "analysis/threats.h"

#include <algorithm>
#include <cmath>

namespace corvane::analysis {

using model::Col;
using model::Game;

namespace {

// Enough buckets that a large game's few hundred planets of one race share few, few enough
// that a tiny distance over a wide universe does not make millions.
constexpr int kMaxBucketsPerSide = 256;

// The range is checked on the double, before the cast, so an odd value in the table becomes 0, no
// owner, rather than an invalid index.
int planetOwner(const Game& game, int row) {
  const double owner = game.planets.num(row, Col::OwnerNo);
  return owner >= 1 && owner <= model::kMaxPlayers ? static_cast<int>(owner) : 0;
}

}  // namespace

GamePoint planetPoint(const Game& game, int row) {
  // The table keeps PosX = X - 1000 and PosY = MaxCoord - Y.
  return {game.planets.num(row, Col::PosX) + 1000, game.geometry.maxCoord - game.planets.num(row, Col::PosY)};
}

NearbyPlanets::NearbyPlanets(const Game& game, int race, double within) : within_(within) {
  // Written as a negated comparison so that a NaN distance is refused too. The planet list then
  // stays empty and nearest() finds nothing. A distance of 0 is allowed and matches only the exact
  // position.
  if (race < 1 || !(within >= 0)) return;
  const int rows = game.planetRows();
  for (int r = 1; r <= rows; ++r)
    if (planetOwner(game, r) == race) planets_.push_back({planetPoint(game, r), r});
  if (planets_.empty()) return;

  double right = planets_.front().at.x, top = planets_.front().at.y;
  left_ = right;
  bottom_ = top;
  for (const Planet& p : planets_) {
    left_ = std::min(left_, p.at.x);
    right = std::max(right, p.at.x);
    bottom_ = std::min(bottom_, p.at.y);
    top = std::max(top, p.at.y);
  }
  const double extent = std::max(right - left_, top - bottom_);
  // The first term keeps the 3 x 3 search complete, the second limits the number of buckets, and
  // the 1.0 avoids a zero size when there is a single planet. For an extent of 2000, a distance of
  // 50 gives buckets of 50, while a distance of 2 gives 2000 / 256 = 7.8.
  bucket_ = std::max({within, extent / kMaxBucketsPerSide, 1.0});
  columns_ = static_cast<int>((right - left_) / bucket_) + 1;
  rows_ = static_cast<int>((top - bottom_) / bucket_) + 1;

  // Sorted by bucket, then by row, so a bucket's planets are one run in row order.
  auto bucketOf = [&](const Planet& p) {
    return static_cast<int>((p.at.y - bottom_) / bucket_) * columns_ +
           static_cast<int>((p.at.x - left_) / bucket_);
  };
  // A counting sort with counts stored one place up, so that the running sum yields each bucket's
  // start: buckets of 2, 0 and 3 planets give 0, 2, 2, 5. The starts are saved before the placing
  // loop, which advances count as it goes.
  std::vector<int> count(static_cast<size_t>(columns_) * rows_ + 1, 0);
  for (const Planet& p : planets_) ++count[static_cast<size_t>(bucketOf(p)) + 1];
  for (size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
  start_ = count;
  std::vector<Planet> sorted(planets_.size());
  for (const Planet& p : planets_) sorted[static_cast<size_t>(count[static_cast<size_t>(bucketOf(p))]++)] = p;
  planets_ = std::move(sorted);
}

std::optional<NearbyPlanets::Nearest> NearbyPlanets::nearest(GamePoint p) const {
  if (planets_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  // floor is needed because a plain cast turns -0.5 into 0 and would put a point left of the box
  // inside it. The range test that follows also keeps the casts to int within bounds.
  const double fx = std::floor((p.x - left_) / bucket_), fy = std::floor((p.y - bottom_) / bucket_);
  // Points more than a bucket outside the planets' box are farther than the distance.
  if (fx < -1 || fy < -1 || fx > columns_ || fy > rows_) return std::nullopt;
  const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
  const double limit = within_ * within_;
  std::optional<Nearest> best;
  double bestSquare = 0;
  for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, rows_ - 1); ++y) {
    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, columns_ - 1); ++x) {
      const int b = y * columns_ + x;
      for (int i = start_[static_cast<size_t>(b)]; i < start_[static_cast<size_t>(b) + 1]; ++i) {
        const Planet& q = planets_[static_cast<size_t>(i)];
        const double dx = q.at.x - p.x, dy = q.at.y - p.y;
        const double square = dx * dx + dy * dy;
        if (square > limit) continue;
        // Buckets are not visited in row order, so equal distances need the explicit row
        // comparison to give the lowest row.
        if (!best || square < bestSquare || (square == bestSquare && q.row < best->row)) {
          best = Nearest{q.row, 0};
          bestSquare = square;
        }
      }
    }
  }
  if (best) best->distance = std::sqrt(bestSquare);
  return best;
}

bool isForeign(const Game& game, const model::Fleet& fleet) {
  int owner = fleet.ownerNo;
  // An owner no report placed may still be a race of the game by its name.
  if ((owner < 1 || owner > model::kMaxPlayers) && !fleet.owner.empty()) owner = game.races.findFirst(fleet.owner);
  // This test must precede the array access below, since the owner may still be out of range after
  // the name lookup.
  if (owner < 1 || owner > model::kMaxPlayers) return true;
  return owner != game.myRace && !game.allied[static_cast<size_t>(owner)];
}

bool isOwnPlanet(const Game& game, int row) {
  // Without the test on myRace, an unknown race of 0 would equal the 0 that planetOwner returns
  // for unowned planets.
  return game.myRace >= 1 && row >= 1 && row <= game.planetRows() && planetOwner(game, row) == game.myRace;
}

std::vector<Threat> findThreats(const Game& game) {
  std::vector<Threat> out;
  if (game.myRace < 1 || game.myRace > model::kMaxPlayers) return out;
  const NearbyPlanets own(game, game.myRace, game.threatDistance);
  for (size_t i = 0; i < game.fleets.size(); ++i) {
    const model::Fleet& f = game.fleets[i];
    if (!f.armed() || !isForeign(game, f)) continue;
    Threat t;
    t.fleet = static_cast<int>(i);
    t.headingForOwn = isOwnPlanet(game, f.destPlanetNo);
    if (auto near = own.nearest({static_cast<double>(f.x), static_cast<double>(f.y)})) {
      t.nearestPlanet = near->row;
      t.distance = near->distance;
    }
    // A fleet kept only for its destination has nearestPlanet 0 and distance 0, so the distance
    // means something only when nearestPlanet is set.
    if (t.headingForOwn || t.nearestPlanet != 0) out.push_back(t);
  }
  return out;
}

}  // namespace corvane::analysis
