// The calculation touches nothing shared: many different designs computed
// at once on many threads give each the state it gives alone, bit for bit.
// Run under ThreadSanitizer in CI, which also reports any data race.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "calc/compare.h"
#include "core/calculation.h"
#include "params/table.h"

namespace kerunda {
namespace {

struct Car {
  std::vector<std::string> lines;
  int item;
};

// Cars around the default one, some that calculate, some that find no pair
// and some that fault.
std::vector<Car> Cars(std::size_t n) {
  std::mt19937_64 rng(2026);
  auto whole = [&rng](long lo, long hi) { return std::to_string(std::uniform_int_distribution<long>(lo, hi)(rng)); };
  std::vector<Car> cars;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<std::string> lines = DefaultParameterLines();
    lines[2] = LineWithValue(lines[2], whole(8000, 30000));
    lines[5] = LineWithValue(lines[5], whole(60, 200));
    lines[6] = LineWithValue(lines[6], whole(0, 6));  // 0: a division by zero
    lines[8] = LineWithValue(lines[8], whole(150, 300));
    lines[9] = LineWithValue(lines[9], whole(200, 400));
    lines[10] = LineWithValue(lines[10], whole(150, 300));
    lines[11] = LineWithValue(lines[11], whole(150, 320));
    cars.push_back({lines, static_cast<int>(i % 5) - 1});
  }
  return cars;
}

struct Result {
  TSuspensionDesign state;
  TOutcomeKind kind;
  std::string error;
  int passes;
};

Result CalculateCar(const Car& car) {
  Result r{};
  const TCalcRun run = CalculateTable(car.lines, car.item, '.', r.state);
  r.kind = run.kind;
  r.error = run.error;
  r.passes = run.counters.passes;
  return r;
}

TEST(CalculationOnThreads, EachDesignGivesTheStateItGivesAlone) {
  const std::vector<Car> cars = Cars(64);
  std::vector<Result> alone;
  for (const Car& car : cars) alone.push_back(CalculateCar(car));
  ASSERT_TRUE(std::any_of(alone.begin(), alone.end(), [](const Result& r) { return r.kind == TOutcomeKind::Ok; }));
  ASSERT_TRUE(std::any_of(alone.begin(), alone.end(), [](const Result& r) { return r.kind == TOutcomeKind::Error; }));

  // Every thread runs every car, each thread starting at another car, so
  // different designs are in flight at the same moment.
  const unsigned threads = std::max(8u, std::thread::hardware_concurrency());
  std::vector<std::vector<Result>> together(threads);
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        together[t].resize(cars.size());
        for (std::size_t k = 0; k < cars.size(); ++k) {
          const std::size_t i = (k + t * 7) % cars.size();
          together[t][i] = CalculateCar(cars[i]);
        }
      });
  }
  for (unsigned t = 0; t < threads; ++t) {
    for (std::size_t i = 0; i < cars.size(); ++i) {
      SCOPED_TRACE("thread " + std::to_string(t) + " car " + std::to_string(i));
      const Result& a = alone[i];
      const Result& b = together[t][i];
      EXPECT_EQ(DifferingFields(a.state, b.state), std::vector<std::string>{});
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.error, b.error);
      EXPECT_EQ(a.passes, b.passes);
    }
  }
}

}  // namespace
}  // namespace kerunda
