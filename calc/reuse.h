#pragma once
// Stage passes and stage tracks kept for reuse across the calculations one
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
// A pass of the balance loop that misses the band reads of the two stages'
// passes only their duplex stiffnesses, and lowers one outer diameter by
// 1 mm. So each stage's diameters from a start form a track, and the
// stiffness and length shift at each of its steps are kept: the loop walks
// the two tracks with one division a pass, until the pass in the band or
// the one whose stage fits no pair or no coil count.
//
// Keys are the inputs' exact bits, never rounded values. The tables have a
// fixed number of slots chosen when they are made (the README tells the
// memory a study's threads take): a new entry takes the older of the two
// slots its key may use. One reuse belongs to one thread.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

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

// One outer diameter of a stage's track, as the balance reads it: the stage
// pass's duplex stiffness (outer plus inner, as stored; 0 where the pass
// fits no pair or no coil count) and the length shift it writes, if any.
struct TTrackStep {
  // No shift the equalisation computes is a NaN (it would have faulted).
  static constexpr std::uint64_t kNoShift = 0x7FF8DEADBEEF0002ULL;
  double k_duplex = 0;
  double shift = std::bit_cast<double>(kNoShift);

  bool Fits() const { return k_duplex != 0; }
  bool Shifted() const { return std::bit_cast<std::uint64_t>(shift) != kNoShift; }
};

// The diameters a stage walks down from one start, 1 mm a pass, each the
// last one less 0.001 m rounded as the balance rounds it: the same start
// gives the same bits all the way. Its steps are filled as far as the
// balance has walked, up to a bound.
struct TStageTrack {
  TStageInputs key{};  // the stage's inputs at its start diameter
  std::vector<TTrackStep> steps;
};

// The hash and the last use of a slot, kept apart from the slots: a look-up
// reads the tags of its two slots from one line, which stays in the cache,
// and a slot only where its hash matches.
struct TSlotTag {
  std::uint64_t hash = 0;
  std::uint64_t used = 0;  // 0: empty; else the clock of its last use
};

// The tags of a table of two slots a key, and the clock of their uses: the
// kept tables, tracks and ladders find and replace their slots alike.
class TTwoWaySets {
 public:
  // Slots for `count` keys or more: a power of two, at least 2.
  explicit TTwoWaySets(std::size_t count) {
    std::size_t n = 2;
    while (n < count) n *= 2;
    sets_ = n / 2;
    tags_ = std::make_unique<TSlotTag[]>(n);
  }
  std::size_t Slots() const { return sets_ * 2; }
  // The slot of the hash's set that holds the key (`holds(slot)` tells
  // whether it does, where the hash matches), its use counted; or Slots().
  template <class Holds>
  std::size_t Find(std::uint64_t hash, Holds holds) {
    const std::size_t set = (hash & (sets_ - 1)) * 2;
    for (std::size_t way = set; way < set + 2; ++way) {
      if (tags_[way].used != 0 && tags_[way].hash == hash && holds(way)) {
        tags_[way].used = ++clock_;
        return way;
      }
    }
    return Slots();
  }
  // The older slot of the hash's set, tagged now for it.
  std::size_t Replace(std::uint64_t hash) {
    const std::size_t set = (hash & (sets_ - 1)) * 2;
    const std::size_t way = tags_[set].used <= tags_[set + 1].used ? set : set + 1;
    tags_[way] = {hash, ++clock_};
    return way;
  }

 private:
  std::unique_ptr<TSlotTag[]> tags_;
  std::size_t sets_ = 0;
  std::uint64_t clock_ = 0;
};

// The diameters a stage's tracks walk through from one start, 1 mm a pass,
// each the one before less 0.001 m rounded as the balance rounds it. Tracks
// of many lengths, loads and rules start from one diameter, and the chain
// of roundings (each waiting on the one before) is worked out once for
// them all.
struct TDiameterLadder {
  std::uint64_t start = 0;  // the bits of D[0]
  std::vector<double> D;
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
  std::size_t Bytes() const { return sets_.Slots() * (sizeof(TSlot) + sizeof(TSlotTag)); }

 private:
  struct TSlot {
    Key key{};
    Value value{};
  };
  TTwoWaySets sets_;
  std::unique_ptr<TSlot[]> slots_;
};

// The load model of the calculation before, and what it read, as bits: a
// study varies the diameters, the installed lengths and the rules' sizing
// targets far more often than the car, and the load model reads none of
// them but the outer diameters, which it only turns into metres. Kept only
// from a load model that left no fault pending.
struct TLoadModel {
  static constexpr std::size_t kInputs = 15;
  static constexpr std::size_t kOutputs = 24;
  bool kept = false;
  std::uint64_t inputs[kInputs] = {};
  double outputs[kOutputs] = {};
};

class TStageReuse {
 public:
  // Some 2 MB of stage passes (a few thousand outer diameters, loads and
  // installed lengths: what a thread's run of neighbouring variants meets)
  // and 4,096 tracks of up to 512 diameters, 393,216 diameters in all (16
  // bytes each: 6 MB, up to twice that with the vectors' room to grow):
  // the secondary tracks of an installed length over the rules' values and
  // the start diameters, and the primary ones of the installed lengths met
  // lately.
  static constexpr std::size_t kStageSlots = 4096;
  static constexpr std::size_t kTrackSlots = 4096;
  static constexpr std::size_t kTrackSteps = 512;
  static constexpr std::size_t kKeptSteps = 393'216;

  // 128 ladders of diameters, of up to 512 places each (4 KB): 512 KB.
  static constexpr std::size_t kLadderSlots = 128;

  // Tables of other sizes, for tests that replace entries all the time.
  explicit TStageReuse(std::size_t stage_slots = kStageSlots, std::size_t track_slots = kTrackSlots,
                       std::size_t track_steps = kTrackSteps, std::size_t kept_steps = kKeptSteps);
  TStageReuse(const TStageReuse&) = delete;
  TStageReuse& operator=(const TStageReuse&) = delete;

  TExactTable<TStageInputs, TStagePass> stages;
  // The track of a stage from its start, kept or begun empty (it then
  // replaces the older of the two its key may take). Holds until the next
  // call.
  TStageTrack& Track(const TStageInputs& start);
  // Whether the track may keep one more step (counted as kept if so): up to
  // track_steps a track and kept_steps in all.
  bool KeepsStep(const TStageTrack& track);
  // The ladder from a start diameter, kept or begun (it then replaces the
  // older of the two its start may take). Holds until the call after next.
  TDiameterLadder& Ladder(double start);
  // The diameter at a place of a ladder, the ladder kept up to the places a
  // track keeps.
  double DiameterAt(TDiameterLadder& ladder, std::size_t place) const;
  std::size_t Bytes() const;

  // Stage passes found kept, and sized; passes of the loop that only
  // balanced the stages' kept stiffnesses (the last pass is always made
  // whole, and the one before it where the last one finds no pair or no
  // coil count).
  std::uint64_t reused = 0;
  std::uint64_t sized = 0;
  std::uint64_t passes_balanced = 0;

  TLoadModel load_model;
  // Load models taken from the calculation before.
  std::uint64_t load_models_reused = 0;

  // A scratch design the stage passes are sized on.
  TSuspensionDesign scratch{};

 private:
  TTwoWaySets track_sets_;
  std::unique_ptr<TStageTrack[]> tracks_;
  TTwoWaySets ladder_sets_;
  std::unique_ptr<TDiameterLadder[]> ladders_;
  std::size_t track_steps_ = 0;
  std::size_t kept_steps_ = 0;
  std::size_t most_kept_steps_ = 0;
};

inline std::uint64_t HashWords(const void* bytes, std::size_t size) {
  // Each word is multiplied on its own, by a constant of its place, and the
  // products summed: the multiplications do not wait on each other, as a
  // chain through the hash would make them. The end mixes the high bits,
  // where the products differ most, into the low ones that pick the set.
  static constexpr std::uint64_t kPlaces[] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                              0xD6E8FEB86659FD93ULL, 0xFF51AFD7ED558CCDULL, 0xC4CEB9FE1A85EC53ULL,
                                              0x94D049BB133111EBULL, 0xBF58476D1CE4E5B9ULL};
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = 0x243F6A8885A308D3ULL ^ size;
  std::size_t i = 0;
  for (std::size_t place = 0; i + 8 <= size; i += 8, place = (place + 1) % std::size(kPlaces)) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t x = (w ^ (w >> 29)) * kPlaces[place];
    h += x ^ (x >> 32);
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ULL;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}

template <class Key, class Value>
TExactTable<Key, Value>::TExactTable(std::size_t count)
    : sets_(count), slots_(std::make_unique<TSlot[]>(sets_.Slots())) {}

template <class Key, class Value>
const Value* TExactTable<Key, Value>::Find(const Key& key) {
  const std::size_t way =
      sets_.Find(HashWords(&key, sizeof(Key)), [&](std::size_t slot) { return slots_[slot].key == key; });
  return way == sets_.Slots() ? nullptr : &slots_[way].value;
}

template <class Key, class Value>
Value& TExactTable<Key, Value>::Keep(const Key& key, const Value& value) {
  TSlot& slot = slots_[sets_.Replace(HashWords(&key, sizeof(Key)))];
  slot.key = key;
  slot.value = value;
  return slot.value;
}

}  // namespace kerunda
