#pragma once
// Stage passes and balance paths kept for reuse across the calculations one
// thread makes.
//
// A stage's part of a pass of the balance loop (the pair sizing, its forces,
// the coil count search, the lengths, the equalisation and the gaps) reads
// only its outer diameter, its maximum force per spring, its weights empty
// and loaded, its spring count, its installed length, the coefficient
// method and the rules' target stress and coil gap. The same inputs, to the
// last bit, give the same springs to the last bit, so a study whose variants
// walk through the diameters of their neighbours sizes each stage once.
//
// From a pair of outer diameters the balance loop goes the same way whatever
// pair it started from: each pass reads the two stages' passes, the masses
// and the ratio band. So where a calculation's loop meets a pair an earlier
// one passed through, the pair it ends at and the passes to it are known.
//
// Keys are the inputs' exact bits, never rounded values. The tables have a
// fixed number of slots chosen when they are made (the README tells the
// memory a study's threads take): a new entry takes the older of the two
// slots its key may use. One reuse belongs to one thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "calc/design.h"

namespace kerunda {

// The inputs of one stage's pass, as bits.
struct TStageInputs {
  std::uint64_t outer_D = 0;
  std::uint64_t F_max_spring = 0;
  std::uint64_t weight_empty = 0;
  std::uint64_t weight_loaded = 0;
  std::uint64_t n_springs = 0;
  std::uint64_t target_stress = 0;    // MPa, the rule's value
  std::uint64_t target_coil_gap = 0;  // mm, the rule's value
  std::int32_t l1 = 0;                // mm
  std::int32_t method = 0;

  bool operator==(const TStageInputs&) const = default;
};

// What a stage's pass leaves: both springs (all but the stiffness shares,
// which the balance of both stages writes), the clearance, and the length
// shift when the equalisation wrote one.
struct TStagePass {
  bool fits = false;  // a pair and a coil count were found; else nothing below is kept
  bool shifted = false;
  TSpring outer;
  TSpring inner;
  double vule = 0;
  double shift = 0;
};

// Everything a pass of the balance loop reads but the two outer diameters:
// both stages' inputs (their outer_D left 0), the masses of the
// frequencies and the buffer displacement, the ratio band.
struct TBalanceInputs {
  TStageInputs sek;
  TStageInputs prim;
  std::uint64_t m_payload = 0;
  std::uint64_t m_empty_body = 0;
  std::uint64_t m_loaded_body = 0;
  std::uint64_t m_bogie_sprung = 0;
  std::uint64_t ratio_min = 0;
  std::uint64_t ratio_max = 0;

  bool operator==(const TBalanceInputs&) const = default;
};

// Where the loop goes from a pair of outer diameters of one balance: its
// last pass (the one in the band, or the one whose stage fits no pair or no
// coil count) is the `passes`-th, at the pair last_sek_D, last_prim_D; the
// pass before it, if any, at prev_sek_D, prev_prim_D. The length shifts are
// the last the passes before the last one wrote.
struct TBalancePath {
  std::uint32_t passes = 0;
  bool fails = false;
  bool sek_shifted = false;
  bool prim_shifted = false;
  double last_sek_D = 0;
  double last_prim_D = 0;
  double prev_sek_D = 0;
  double prev_prim_D = 0;
  double sek_shift = 0;
  double prim_shift = 0;
};

struct TBalancePair {
  std::uint64_t balance = 0;  // TStageReuse::Balance's number
  std::uint64_t sek_D = 0;
  std::uint64_t prim_D = 0;
  bool operator==(const TBalancePair&) const = default;
};

// A table of fixed size from exact keys to values: two slots a key, the
// older one replaced.
template <class Key, class Value>
class TExactTable {
  static_assert(std::has_unique_object_representations_v<Key>, "keys are compared and hashed as their bits");

 public:
  explicit TExactTable(std::size_t count);
  // The kept value, or nothing. The pointer holds until the next Keep.
  const Value* Find(const Key& key);
  Value& Keep(const Key& key, const Value& value);
  std::size_t Bytes() const { return sets_ * 2 * sizeof(TSlot); }

 private:
  struct TSlot {
    Key key{};
    Value value{};
    std::uint64_t used = 0;  // 0: empty; else the clock of its last use
  };
  TSlot* SetOf(const Key& key) const;
  std::unique_ptr<TSlot[]> slots_;
  std::size_t sets_ = 0;
  std::uint64_t clock_ = 0;
};

class TStageReuse {
 public:
  // Some 2 MB of stage passes (a few thousand outer diameters, loads and
  // installed lengths: what a thread's run of neighbouring variants meets),
  // some 3 MB of balance paths and 1,024 balances.
  static constexpr std::size_t kStageSlots = 4096;
  static constexpr std::size_t kPathSlots = 32768;
  static constexpr std::size_t kBalanceSlots = 1024;

  // Tables of other sizes, for tests that replace entries all the time.
  explicit TStageReuse(std::size_t stage_slots = kStageSlots, std::size_t path_slots = kPathSlots,
                       std::size_t balance_slots = kBalanceSlots);
  TStageReuse(const TStageReuse&) = delete;
  TStageReuse& operator=(const TStageReuse&) = delete;

  TExactTable<TStageInputs, TStagePass> stages;
  TExactTable<TBalancePair, TBalancePath> paths;
  // A number for a balance, the same for the same bits as long as the
  // balance is kept; a new number (and so no path found) after that.
  std::uint64_t Balance(const TBalanceInputs& inputs);
  std::size_t Bytes() const;

  // Stage passes found kept, and sized; passes of the loop that only
  // balanced the stages on the way, and passes passed over along a kept
  // path (the last pass, and the one before it, are always made whole).
  std::uint64_t reused = 0;
  std::uint64_t sized = 0;
  std::uint64_t passes_balanced = 0;
  std::uint64_t passes_skipped = 0;

  // A scratch design the stage passes are sized on.
  TSuspensionDesign scratch{};

 private:
  TExactTable<TBalanceInputs, std::uint64_t> balances_;
  std::uint64_t next_balance_ = 0;
};

std::uint64_t HashWords(const void* bytes, std::size_t size);

template <class Key, class Value>
TExactTable<Key, Value>::TExactTable(std::size_t count) {
  std::size_t n = 2;
  while (n < count) n *= 2;
  sets_ = n / 2;
  slots_ = std::make_unique<TSlot[]>(n);
}

template <class Key, class Value>
typename TExactTable<Key, Value>::TSlot* TExactTable<Key, Value>::SetOf(const Key& key) const {
  return &slots_[(HashWords(&key, sizeof(Key)) & (sets_ - 1)) * 2];
}

template <class Key, class Value>
const Value* TExactTable<Key, Value>::Find(const Key& key) {
  TSlot* set = SetOf(key);
  for (int way = 0; way < 2; ++way) {
    if (set[way].used != 0 && set[way].key == key) {
      set[way].used = ++clock_;
      return &set[way].value;
    }
  }
  return nullptr;
}

template <class Key, class Value>
Value& TExactTable<Key, Value>::Keep(const Key& key, const Value& value) {
  TSlot* set = SetOf(key);
  TSlot& slot = set[0].used <= set[1].used ? set[0] : set[1];
  slot.key = key;
  slot.value = value;
  slot.used = ++clock_;
  return slot.value;
}

}  // namespace kerunda
