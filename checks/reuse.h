#pragma once
// The checks of the nests a thread has met, kept for its next designs. In a
// study the final springs of a stage recur bit for bit across neighbouring
// variants (a variant that changes only the other stage's inputs, or a
// rule the sizing rounds away, ends in the same nest), and checking a nest
// again costs a dozen square roots and tangents. A nest's checks read only
// its two springs, its spring count, its nest mass rule and the check
// settings, so those bits are the key: the same bits give the same checks,
// warnings and their order included.
//
// The table has a fixed number of slots a stage, chosen when it is made (the
// README tells the memory a study's threads take); a new nest takes the
// older of the two slots its key may use. One reuse belongs to one thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "calc/design.h"
#include "calc/design_fields.h"
#include "checks/checks.h"
#include "params/settingrows.h"

namespace kerunda {

// Everything a nest's checks read, as bits: both springs whole, the spring
// count, the nest mass rule and whether it is "auto", and the check
// settings the springs and the nest read (the stage's seating and lateral
// offset among them).
struct TNestKey {
#define KERUNDA_COUNT_SPRING_FIELD(f) +1
  static constexpr std::size_t kSpringWords = 0 KERUNDA_SPRING_FIELDS(KERUNDA_COUNT_SPRING_FIELD);
#undef KERUNDA_COUNT_SPRING_FIELD
  // Where the outer spring, the inner one and the rest begin.
  static constexpr std::size_t kOuter = 0;
  static constexpr std::size_t kInner = kSpringWords;
  static constexpr std::size_t kSettings = 2 * kSpringWords;
  static constexpr std::size_t kWords = kSettings + 10;
  // Each constructor writes every word (the one of a nest without clearing
  // them first).
  std::array<std::uint64_t, kWords> words;

  TNestKey() : words{} {}
  TNestKey(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings, const TRuleSet& rules);
  bool operator==(const TNestKey&) const = default;
  // A hash of the words nests differ in, whose products do not wait for
  // one another: the key is some fifty words long.
  std::uint64_t Hash() const;
};

class TChecksReuse {
 public:
  // 512 nests a stage, some 1.1 kB each: 1.1 MB a thread. A thread's run of
  // neighbouring variants meets a few hundred nests a stage, the secondary
  // ones again while the primary inputs go through their ranges; eight
  // times the room finds only one in sixty more.
  static constexpr std::size_t kNestSlots = 512;

  // Tables of another size, for tests that replace entries all the time.
  explicit TChecksReuse(std::size_t nest_slots = kNestSlots);
  TChecksReuse(const TChecksReuse&) = delete;
  TChecksReuse& operator=(const TChecksReuse&) = delete;

  // CheckSprings(s, settings, rules) to the last bit, each nest checked only
  // when it was not kept. The reference holds until the next call.
  const TChecks& Check(const TSuspensionDesign& s, const TCheckSettings& settings, const TRuleSet& rules);
  std::size_t Bytes() const;

  // Nests found kept, and checked.
  std::uint64_t reused = 0;
  std::uint64_t checked = 0;

 private:
  struct TSlot {
    std::uint64_t used = 0;  // 0: empty; else the clock of its last use
    TNestKey key;
    TNestChecks checks;
  };
  // The two slots the key of a stage's nest may take.
  TSlot* SetOf(std::size_t stage, const TNestKey& key) const;
  // Sets the stage's springs and stage in checks_ to its nest's checks.
  void PlaceNest(const TSuspensionDesign& s, TStage stage, const TCheckSettings& settings, const TRuleSet& rules,
                 const TNestKey& key, TSlot* set);

  // Each stage's slots, two a key.
  std::array<std::unique_ptr<TSlot[]>, 2> slots_;
  std::size_t sets_ = 0;
  std::uint64_t clock_ = 0;
  // The slots whose nests checks_ holds (null when none), and the checks
  // themselves, whose lists keep their memory from one design to the next.
  std::array<const TSlot*, 2> placed_{};
  TChecks checks_;
};

}  // namespace kerunda
