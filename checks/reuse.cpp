#include "checks/reuse.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

#include "checks/quantities.h"
#include "params/rows.h"

namespace kerunda {

namespace {

// An odd multiplier for each word hashed (splitmix64's sequence).
constexpr std::array<std::uint64_t, TNestKey::kWords> kWordFactors = [] {
  std::array<std::uint64_t, TNestKey::kWords> factors{};
  std::uint64_t x = 0x243F6A8885A308D3ULL;
  for (std::uint64_t& factor : factors) {
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    factor = (z ^ (z >> 31)) | 1;
  }
  return factors;
}();

}  // namespace

// A spring is its doubles, each a word of the key.
static_assert(std::is_trivially_copyable_v<TSpring> && sizeof(TSpring) == TNestKey::kSpringWords * 8,
              "a spring is as many doubles as it has fields");

TNestKey::TNestKey(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings,
                   const TRuleSet& rules) {
  const bool sek = stage == TStage::Secondary;
  std::memcpy(&words[kOuter], sek ? &s.sek_outer : &s.prim_outer, sizeof(TSpring));
  std::memcpy(&words[kInner], sek ? &s.sek_inner : &s.prim_inner, sizeof(TSpring));
  std::size_t i = kSettings;
  const auto put = [&](double x) { words[i++] = std::bit_cast<std::uint64_t>(x); };
  put(sek ? s.sek_n_pruzin : s.prim_n_pruzin);
  put(sek ? rules.values.sek_nest_mass : rules.values.prim_nest_mass);
  words[i++] = (sek ? rules.sek_nest_auto : rules.prim_nest_auto) ? 1 : 0;
  put(settings.E);
  put(settings.density);
  put(settings.Rm);
  put(settings.Seating(stage));
  const std::optional<double>& offset = settings.LateralOffset(stage);
  words[i++] = offset.has_value() ? 1 : 0;
  put(offset.value_or(0));
  put(settings.min_solid_clearance);
  // Every word is written, and each in its own place.
  if (i != kWords) std::abort();
}

std::uint64_t TNestKey::Hash() const {
  // The words a nest's springs differ in (lengths, forces, diameters and
  // coils) and the settings; the others follow from them.
  constexpr std::size_t kHashed[] = {offsetof(TSpring, l0), offsetof(TSpring, l1), offsetof(TSpring, l7),
                                     offsetof(TSpring, l8), offsetof(TSpring, F1), offsetof(TSpring, F7),
                                     offsetof(TSpring, F8), offsetof(TSpring, D),  offsetof(TSpring, d),
                                     offsetof(TSpring, nc)};
  std::uint64_t h = 0;
  std::size_t k = 0;
  for (std::size_t spring : {kOuter, kInner})
    for (std::size_t offset : kHashed) h += words[spring + offset / 8] * kWordFactors[k++];
  for (std::size_t i = kSettings; i < kWords; ++i) h += words[i] * kWordFactors[k++];
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 29);
}

TChecksReuse::TChecksReuse(std::size_t nest_slots) {
  std::size_t n = 2;
  while (n < nest_slots) n *= 2;
  sets_ = n / 2;
  for (auto& slots : slots_) {
    slots = std::make_unique<TSlot[]>(n);
    // Room for every warning in each slot too, so that checking a nest
    // into it does not allocate either.
    for (std::size_t i = 0; i < n; ++i) {
      slots[i].checks.outer.warnings.reserve(kCheckWarnings.size());
      slots[i].checks.inner.warnings.reserve(kCheckWarnings.size());
      slots[i].checks.stage.warnings.reserve(kStageWarnings.size());
    }
  }
  // Room for every warning, so that a kept nest is copied in without
  // allocating.
  for (TSpringChecks& spring : checks_.springs) spring.warnings.reserve(kCheckWarnings.size());
  checks_.sek.warnings.reserve(kStageWarnings.size());
  checks_.prim.warnings.reserve(kStageWarnings.size());
  checks_.input_range_rows.reserve(kParameterRows);
  checks_.warnings.reserve(kCarWarnings.size());
}

TChecksReuse::TSlot* TChecksReuse::SetOf(std::size_t stage, const TNestKey& key) const {
  return &slots_[stage][(key.Hash() & (sets_ - 1)) * 2];
}

void TChecksReuse::PlaceNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings,
                             const TRuleSet& rules, const TNestKey& key, TSlot* set) {
  const std::size_t at = stage == TStage::Secondary ? 0 : 1;
  TSlot* slot = nullptr;
  for (int way = 0; way < 2 && slot == nullptr; ++way)
    if (set[way].used != 0 && set[way].key == key) slot = &set[way];
  if (slot != nullptr) {
    ++reused;
  } else {
    ++checked;
    slot = set[0].used <= set[1].used ? &set[0] : &set[1];
    // Emptied first: should checking throw, no slot holds a key without
    // its checks, nor passes for the nest checks_ holds.
    slot->used = 0;
    if (placed_[at] == slot) placed_[at] = nullptr;
    CheckNest(s, stage, settings, rules, slot->checks);
    slot->key = key;
  }
  slot->used = ++clock_;
  // Neighbouring designs often end in the nest the last one did, which
  // checks_ holds already.
  if (placed_[at] == slot) return;
  placed_[at] = nullptr;
  const TNestChecks& nest = slot->checks;
  checks_.springs[2 * at] = nest.outer;
  checks_.springs[2 * at + 1] = nest.inner;
  (at == 0 ? checks_.sek : checks_.prim) = nest.stage;
  placed_[at] = slot;
}

const TChecks& TChecksReuse::Check(const TSuspensionDesign& s, const TCheckSettings& settings,
                                   const TRuleSet& rules) {
  checks_.settings = settings;
  const TNestKey sek(s, TStage::Secondary, settings, rules);
  const TNestKey prim(s, TStage::Primary, settings, rules);
  TSlot* const sek_set = SetOf(0, sek);
  TSlot* const prim_set = SetOf(1, prim);
  // The slots are far apart in a table beyond the cache: both stages' are
  // fetched at once, rather than one after the other.
  for (const TSlot* set : {sek_set, prim_set}) {
    __builtin_prefetch(&set[0]);
    __builtin_prefetch(&set[1]);
  }
  PlaceNest(s, TStage::Secondary, settings, rules, sek, sek_set);
  PlaceNest(s, TStage::Primary, settings, rules, prim, prim_set);
  CheckCar(s, checks_);
  return checks_;
}

std::size_t TChecksReuse::Bytes() const {
  return sizeof(*this) + slots_.size() * sets_ * 2 * sizeof(TSlot);
}

}  // namespace kerunda
