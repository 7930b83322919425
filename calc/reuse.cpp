/*
 * Finds or replaces the kept tracks and diameter ladders, with slots picked by hash and then
 * confirmed by exact bits. A track's steps are appended by its user after KeepsStep grants each
 * one, while a ladder grows here as DiameterAt is asked for deeper places.
 */
#include "calc/reuse.h"

namespace kerunda {

// The arrays are sized from Slots(), not from the count asked for, which is rounded up to a power
// of two: 3 gives 4. The sets must therefore be declared before their arrays.
TStageReuse::TStageReuse(std::size_t stage_slots, std::size_t track_slots, std::size_t track_steps,
                         std::size_t kept_steps)
    : stages(stage_slots),
      track_sets_(track_slots),
      tracks_(std::make_unique<TStageTrack[]>(track_sets_.Slots())),
      ladder_sets_(kLadderSlots),
      ladders_(std::make_unique<TDiameterLadder[]>(ladder_sets_.Slots())),
      track_steps_(track_steps),
      most_kept_steps_(kept_steps) {}

TDiameterLadder& TStageReuse::Ladder(double start) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(start);
  const std::uint64_t hash = HashWords(&bits, sizeof bits);
  const std::size_t found = ladder_sets_.Find(hash, [&](std::size_t slot) { return ladders_[slot].start == bits; });
  if (found != ladder_sets_.Slots()) return ladders_[found];
  TDiameterLadder& ladder = ladders_[ladder_sets_.Replace(hash)];
  ladder.start = bits;
  // One element from the start on, so DiameterAt can rely on D.back().
  ladder.D.assign(1, start);
  return ladder;
}

double TStageReuse::DiameterAt(TDiameterLadder& ladder, std::size_t place) const {
  std::vector<double>& D = ladder.D;
  if (place < D.size()) return D[place];
  // A diameter from the load model, lowered a millimetre at a time, stays
  // finite: its rounding cannot fault, so it is not tested.
  while (D.size() <= place && D.size() < track_steps_) D.push_back(static_cast<double>(D.back() - 0.001L));
  // Places past the bound are stepped out afresh on each call and not stored: with 512 kept, place
  // 514 takes three steps from D[511].
  double at = D.back();
  for (std::size_t i = D.size() - 1; i < place; ++i) at = static_cast<double>(at - 0.001L);
  return at;
}

TStageTrack& TStageReuse::Track(const TStageInputs& start) {
  const std::uint64_t hash = HashWords(&start, sizeof start);
  const std::size_t found = track_sets_.Find(hash, [&](std::size_t slot) { return tracks_[slot].key == start; });
  if (found != track_sets_.Slots()) return tracks_[found];
  TStageTrack& track = tracks_[track_sets_.Replace(hash)];
  track.key = start;
  // Its memory goes, so that the steps kept bound the memory.
  kept_steps_ -= track.steps.size();
  // Swapping frees the capacity, which clear() would keep.
  std::vector<TTrackStep>().swap(track.steps);
  return track;
}

// A true answer has already counted the step, so the caller must append exactly one; Track later
// subtracts steps.size().
bool TStageReuse::KeepsStep(const TStageTrack& track) {
  if (track.steps.size() >= track_steps_ || kept_steps_ >= most_kept_steps_) return false;
  ++kept_steps_;
  return true;
}

std::size_t TStageReuse::Bytes() const {
  std::size_t bytes = stages.Bytes() + sizeof(*this) + track_sets_.Slots() * (sizeof(TStageTrack) + sizeof(TSlotTag));
  // Capacity, not size, since growth reserves more than is used.
  for (std::size_t i = 0; i < track_sets_.Slots(); ++i) bytes += tracks_[i].steps.capacity() * sizeof(TTrackStep);
  bytes += ladder_sets_.Slots() * (sizeof(TDiameterLadder) + sizeof(TSlotTag));
  for (std::size_t i = 0; i < ladder_sets_.Slots(); ++i) bytes += ladders_[i].D.capacity() * sizeof(double);
  return bytes;
}

}  // namespace kerunda
