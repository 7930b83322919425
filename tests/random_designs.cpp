// Random cars through the batch calculator's code path: N parameter sets
// from a seed, each written as a parameter file and run as Open, Calculate
// and Export would. Reports how many succeed, find no spring combination or
// end in an error, and the slowest case.
//
//   random_designs [N] [SEED]
//
// Exits non-zero when a run ends in anything but those three outcomes (an
// exception of another kind, an empty error text, a protocol that is not
// 64 lines).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/batch.h"
#include "calc/numbers.h"
#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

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

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::mt19937_64 rng(seed);

  const auto folder = std::filesystem::temp_directory_path() /
                      ("kerunda-random-" + std::to_string(seed) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "car.txt").string();

  std::tm generated{};
  generated.tm_year = 126;
  generated.tm_mon = 11;
  generated.tm_mday = 22;
  generated.tm_hour = 12;

  long calculated = 0, no_pair = 0, failed = 0, faults = 0;
  std::map<std::string, long> errors;
  std::map<std::string, Car> first_case;  // the first car of each error text
  double slowest = 0;
  Car slowest_car;
  int slowest_passes = 0;
  long total_passes = 0;

  for (long i = 0; i < n; ++i) {
    const Car car = RandomCar(rng);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << JoinTextLines(car.lines);
    }
    // Every run is the first Calculate of a fresh program.
    SetDecimalSeparator('.');
    TSuspensionDesign s{};
    const auto start = std::chrono::steady_clock::now();
    BatchRun run;
    try {
      run = RunBatch(file, car.item, generated, s);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "case %ld: unexpected exception: %s\n", i, e.what());
      ++faults;
      continue;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowest_car = car;
      slowest_passes = run.passes;
    }
    total_passes += run.passes;
    switch (run.outcome) {
      case BatchOutcome::Calculated:
        ++calculated;
        if (run.protocol.size() != 64) {
          std::fprintf(stderr, "case %ld: protocol of %zu lines\n", i, run.protocol.size());
          ++faults;
        }
        break;
      case BatchOutcome::NoFittingPair:
        ++no_pair;
        break;
      case BatchOutcome::Failed:
        ++failed;
        if (++errors[run.error] == 1) first_case[run.error] = car;
        if (run.error.empty()) ++faults;
        break;
    }
  }
  std::filesystem::remove_all(folder);

  std::printf("random designs: %ld (seed %llu)\n", n, seed);
  std::printf("  calculated:           %ld\n", calculated);
  std::printf("  no spring combination: %ld\n", no_pair);
  std::printf("  ended in an error:    %ld\n", failed);
  for (const auto& [text, count] : errors) {
    std::printf("    %6ld  %s, first with item %d:", count, text.c_str(), first_case[text].item);
    for (const auto& line : first_case[text].lines) std::printf(" %s", line.c_str());
    std::printf("\n");
  }
  std::printf("  passes in all:        %ld\n", total_passes);
  std::printf("  slowest case:         %.1f ms, %d passes, coefficient item %d\n", slowest * 1000,
              slowest_passes, slowest_car.item);
  for (const auto& line : slowest_car.lines) std::printf("    %s\n", line.c_str());
  if (faults != 0) {
    std::printf("%ld passed, %ld failed\n", n - faults, faults);
    return 1;
  }
  return 0;
}
