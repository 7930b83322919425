// Random cars through the command core, as the batch calculator runs them:
// N parameter sets from a seed, each opened from its file bytes, calculated
// in a fresh core and exported to protocol lines. The cars are drawn one
// after another from the seed (so a seed always gives the same cars) and
// then calculated on all cores. Reports how many succeed, find no spring
// combination or end in an error, and the slowest case.
//
//   random_designs [N] [SEED] [THREADS]
//
// Exits non-zero when a run ends in anything but those three outcomes (an
// exception that is not one of the program's own errors, an empty error
// text, a protocol that is not 64 lines), or when a calculated design breaks
// a rule the calculation promises: the stiffness ratio within [2, 2.5], the
// radial clearance of each stage at least 4 mm, the two stresses of a pair
// within 1 MPa, every coil gap a8 above 0.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/commands.h"
#include "messages/errors.h"
#include "textio/textlines.h"

using namespace kerunda;

namespace {

struct Car {
  std::vector<std::string> lines;
  int item;
};

Car RandomCar(std::mt19937_64& rng) {
  auto whole = [&rng](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
  auto kg = [&](double lo_t, double hi_t) {  // masses to the 10 kg
    return std::to_string(whole(static_cast<long>(lo_t * 100), static_cast<long>(hi_t * 100)) * 10);
  };
  Car car;
  car.lines = {
      "sezeni=" + std::to_string(whole(0, 120)),
      "stani=" + std::to_string(whole(0, 150)),
      "m_prazdna_skrin_bez_sek=" + kg(8, 60),
      "m_cel_podvozek=" + kg(3, 12),
      "m_dvojkoli=" + kg(0.8, 2),
      "max_v=" + std::to_string(whole(40, 250)),
      "prim_n_pruzin=" + std::to_string(whole(2, 8)),
      "sek_n_pruzin=" + std::to_string(whole(2, 8)),
      "prim_l1=" + std::to_string(whole(120, 450)),
      "sek_l1=" + std::to_string(whole(120, 450)),
      "prim_d=" + std::to_string(whole(120, 400)),
      "sek_d=" + std::to_string(whole(120, 400)),
      "naprav=" + std::to_string(whole(1, 6)),
      "m_h2o=" + kg(0, 1.5),
  };
  car.item = static_cast<int>(whole(-1, 3));
  return car;
}

// What one car came to.
struct Result {
  TOutcomeKind kind = TOutcomeKind::Error;
  std::string error;
  std::vector<std::string> broken;  // rules a calculated design breaks, or other faults
  int passes = 0;
  double seconds = 0;
};

std::vector<std::string> BrokenRules(const TSuspensionDesign& s) {
  std::vector<std::string> broken;
  if (!(s.k_ratio >= 2.0 && s.k_ratio <= 2.5)) broken.push_back("ratio outside [2, 2.5]");
  // The clearance is rounded to a double from its millimetre arithmetic, so
  // 4 mm may land a hair below 0.004.
  if (!(s.sek_vule >= 0.004 - 1e-15)) broken.push_back("secondary clearance below 4 mm");
  if (!(s.prim_vule >= 0.004 - 1e-15)) broken.push_back("primary clearance below 4 mm");
  if (!(std::fabs(s.sek_outer.tau8 - s.sek_inner.tau8) < 1e6))
    broken.push_back("secondary stresses more than 1 MPa apart");
  if (!(std::fabs(s.prim_outer.tau8 - s.prim_inner.tau8) < 1e6))
    broken.push_back("primary stresses more than 1 MPa apart");
  for (const TSpringInfo& spring : kSprings)
    if (!((s.*spring.member).a8 > 0)) broken.push_back(std::string(spring.key) + " a8 not above 0");
  return broken;
}

Result RunCar(const Car& car, const std::tm& generated) {
  Result result;
  // Every run is the first Calculate of a fresh program under the C locale.
  TCommandCore core('.');
  const auto start = std::chrono::steady_clock::now();
  try {
    core.OpenBytes(JoinTextLines(car.lines));
    core.SetCoefficientItem(car.item);
    const TOutcome outcome = core.Calculate();
    result.kind = outcome.kind;
    result.error = outcome.error;
    if (outcome.kind == TOutcomeKind::Ok) {
      const std::vector<std::string> protocol = core.ProtocolLines(generated);
      if (protocol.size() != 64)
        result.broken.push_back("protocol of " + std::to_string(protocol.size()) + " lines");
      const std::vector<std::string> broken = BrokenRules(core.Design());
      result.broken.insert(result.broken.end(), broken.begin(), broken.end());
    } else if (outcome.kind == TOutcomeKind::Error && outcome.error.empty()) {
      result.broken.push_back("an error without a text");
    }
  } catch (const TKerundaError& e) {
    // The commands report the program's own errors as outcomes; one that
    // escapes is a fault.
    result.broken.push_back(std::string("error escaped the command: ") + e.what());
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.passes = core.Counters().passes;
  return result;
}

void PrintCar(const Car& car) {
  std::printf("      item %d:", car.item);
  for (const auto& line : car.lines) std::printf(" %s", line.c_str());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  std::mt19937_64 rng(seed);
  std::vector<Car> cars;
  cars.reserve(static_cast<std::size_t>(std::max(0L, n)));
  for (long i = 0; i < n; ++i) cars.push_back(RandomCar(rng));

  std::tm generated{};
  generated.tm_year = 126;
  generated.tm_mon = 11;
  generated.tm_mday = 22;
  generated.tm_hour = 12;

  // Any other exception escapes its thread and ends the run: a fault.
  std::vector<Result> results(cars.size());
  std::atomic<std::size_t> next{0};
  const auto started = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        for (std::size_t i = next++; i < cars.size(); i = next++) results[i] = RunCar(cars[i], generated);
      });
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  long calculated = 0, no_pair = 0, failed = 0, faults = 0, total_passes = 0;
  std::map<std::string, long> errors;
  std::map<std::string, std::size_t> first_case;  // the first car of each error text
  std::size_t slowest = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    total_passes += r.passes;
    if (r.seconds > results[slowest].seconds) slowest = i;
    switch (r.kind) {
      case TOutcomeKind::Ok: ++calculated; break;
      case TOutcomeKind::NoCombination: ++no_pair; break;
      case TOutcomeKind::Error:
        ++failed;
        if (++errors[r.error] == 1) first_case[r.error] = i;
        break;
    }
    if (!r.broken.empty()) {
      ++faults;
      for (const std::string& what : r.broken) std::fprintf(stderr, "case %zu: %s\n", i, what.c_str());
    }
  }

  std::printf("random designs: %ld (seed %llu) on %u threads in %.1f s\n", n, seed, threads, wall);
  std::printf("  calculated:           %ld\n", calculated);
  std::printf("  no spring combination: %ld\n", no_pair);
  std::printf("  ended in an error:    %ld\n", failed);
  for (const auto& [text, count] : errors) {
    std::printf("    %6ld  %s, first:\n", count, text.c_str());
    PrintCar(cars[first_case[text]]);
  }
  std::printf("  passes in all:        %ld\n", total_passes);
  if (!results.empty()) {
    std::printf("  slowest case:         %.1f ms, %d passes\n", results[slowest].seconds * 1000,
                results[slowest].passes);
    PrintCar(cars[slowest]);
  }
  std::printf("%ld passed, %ld failed\n", n - faults, faults);
  return faults == 0 ? 0 : 1;
}
