// The fast pair sizing against the plain one on a car made from fuzzer
// bytes: each of the 14 inputs is the default, zero, a near or far multiple
// of it, a power of two, any double (NaN and infinities too) or a small
// whole number; the method any of the four or none of them. Both paths must
// end the same way and leave the same state bit for bit.
//
// Bytes: for each row of the parameter table a kind and eight bytes of
// value, then the method, then the same for each design rule (the
// default when the bytes have run out). The diameters stay within 2 m either way: the
// plain sizing's time grows with the square of the diameters, and a car
// whose plain walk would take more than about 50,000 inner diameter steps
// is left to the fast path alone.
//
// Then the car's study: the next byte picks the reuse (a study's, or one of
// a few slots replaced all the time), the next two how far and in which
// steps the outer diameters go down from the car's; each of those variants,
// calculated after the ones before it through the reuse, must be its plain
// calculation alone (its fast one alone where the plain walk would take more
// than 5,000 steps, which the first comparison covers).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/fast_compare.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint64_t Word() {
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = (w << 8) | Byte();
    return w;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

double Real(Bytes& in, double default_value) {
  const std::uint8_t kind = in.Byte() % 8;
  const std::uint64_t w = in.Word();
  const double fraction = static_cast<double>(w >> 11) / 9007199254740992.0;  // [0, 1)
  switch (kind) {
    case 0: return default_value;
    case 1: return 0;
    case 2: return default_value * (1 + 2e-6 * (fraction - 0.5));
    case 3: return default_value * 4 * fraction;
    case 4: return -default_value * 4 * fraction;
    case 5: return ((w & 1) ? -1.0 : 1.0) * std::ldexp(1.0, static_cast<int>((w >> 1) % 2098) - 1074);
    case 6: {
      double d;
      std::memcpy(&d, &w, sizeof d);
      return d;
    }
    default: return static_cast<double>(w % 1000);
  }
}

std::int32_t Whole(Bytes& in, std::int32_t default_value, bool diameter) {
  const std::uint8_t kind = in.Byte() % 8;
  const std::uint64_t w = in.Word();
  switch (kind) {
    case 0: return default_value;
    case 1: return 0;
    case 2: return static_cast<std::int32_t>(w % 4001) - 2000;
    case 3: return 100 + static_cast<std::int32_t>(w % 301);
    case 4: return default_value + static_cast<std::int32_t>(w % 21) - 10;
    case 5: return static_cast<std::int32_t>(w % 100);
    case 6: return diameter ? static_cast<std::int32_t>(w % 2001) : static_cast<std::int32_t>(w);
    default: return default_value;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerunda;
  Bytes in(data, size);
  TSuspensionDesign s{};
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;
  s.sezeni = Real(in, 78);
  s.stani = Real(in, 62);
  s.m_prazdna_skrin_bez_sek = Real(in, 14000);
  s.m_cel_podvozek = Real(in, 6500);
  s.m_dvojkoli = Real(in, 1100);
  s.max_v = Real(in, 160);
  s.prim_n_pruzin = Real(in, 4);
  s.sek_n_pruzin = Real(in, 4);
  s.prim_l1 = Whole(in, 180, false);
  s.sek_l1 = Whole(in, 300, false);
  s.prim_d = Whole(in, 229, true);
  s.sek_d = Whole(in, 250, true);
  s.naprav = Real(in, 2);
  s.m_h2o = Real(in, 400);
  const std::uint8_t method = in.Byte();
  s.coefficient_method = static_cast<TCoefficientMethod>(method < 240 ? method % 4 : method - 248);
  TDesignRules rules;
  for (double TDesignRules::*rule :
       {&TDesignRules::passenger_mass, &TDesignRules::sek_nest_mass, &TDesignRules::prim_nest_mass,
        &TDesignRules::target_frequency, &TDesignRules::stiffness_ratio_target,
        &TDesignRules::stiffness_ratio_min, &TDesignRules::stiffness_ratio_max,
        &TDesignRules::target_stress, &TDesignRules::target_coil_gap})
    rules.*rule = Real(in, rules.*rule);
  s.target_frequency = rules.target_frequency;
  s.stiffness_ratio_target = rules.stiffness_ratio_target;

  const fastcheck::PathRun fast = fastcheck::RunPath(s, false, rules);
  const long long diameters = (s.sek_d > 0 ? s.sek_d : 0) + (s.prim_d > 0 ? s.prim_d : 0);
  if (fast.context.passes * diameters > 50000) return 0;
  const fastcheck::PathRun plain = fastcheck::RunPath(s, true, rules);
  const std::string differences = fastcheck::Differences(plain, fast);
  if (!differences.empty()) {
    std::fprintf(stderr, "fast and plain sizing differ: %s\n  %s\n", differences.c_str(),
                 fastcheck::DescribeInputs(s, rules).c_str());
    std::abort();
  }

  const bool small = in.Byte() % 2 == 1;
  TStageReuse reuse = small ? TStageReuse(4, 8, 4, 6) : TStageReuse();
  const std::uint8_t shape = in.Byte();
  const int steps = 1 + shape % 2;
  const int by = 1 + (shape >> 2) % 10;
  for (int i = 0; i <= steps; ++i) {
    for (int j = 0; j <= steps; ++j) {
      TSuspensionDesign v = s;
      v.sek_d = s.sek_d > -2000000 ? s.sek_d - i * by : s.sek_d;
      v.prim_d = s.prim_d > -2000000 ? s.prim_d - j * by : s.prim_d;
      const fastcheck::PathRun with_reuse = fastcheck::RunPath(v, false, rules, &reuse);
      const long long d = (v.sek_d > 0 ? v.sek_d : 0) + (v.prim_d > 0 ? v.prim_d : 0);
      const bool plain_too = with_reuse.context.passes * d <= 5000;
      const fastcheck::PathRun alone = fastcheck::RunPath(v, plain_too, rules);
      const std::string study = fastcheck::Differences(alone, with_reuse, false);
      if (!study.empty()) {
        std::fprintf(stderr, "a variant through the reuse differs from its calculation alone: %s\n  %s\n",
                     study.c_str(), fastcheck::DescribeInputs(v, rules).c_str());
        std::abort();
      }
    }
  }
  return 0;
}
