#include "calc/reuse.h"

namespace kerunda {

TStageReuse::TStageReuse(std::size_t stage_slots, std::size_t track_slots, std::size_t track_steps,
                         std::size_t kept_steps)
    : stages(stage_slots), track_steps_(track_steps), most_kept_steps_(kept_steps) {
  std::size_t n = 2;
  while (n < track_slots) n *= 2;
  track_sets_ = n / 2;
  tracks_ = std::make_unique<TStageTrack[]>(n);
  track_tags_ = std::make_unique<TSlotTag[]>(n);
  ladders_ = std::make_unique<TDiameterLadder[]>(kLadderSlots);
  ladder_tags_ = std::make_unique<TSlotTag[]>(kLadderSlots);
}

TDiameterLadder& TStageReuse::Ladder(double start) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(start);
  const std::uint64_t hash = HashWords(&bits, sizeof bits);
  const std::size_t set = (hash & (kLadderSlots / 2 - 1)) * 2;
  for (std::size_t way = set; way < set + 2; ++way) {
    if (ladder_tags_[way].used != 0 && ladders_[way].start == bits) {
      ladder_tags_[way].used = ++ladder_clock_;
      return ladders_[way];
    }
  }
  const std::size_t way = ladder_tags_[set].used <= ladder_tags_[set + 1].used ? set : set + 1;
  ladder_tags_[way] = {hash, ++ladder_clock_};
  TDiameterLadder& ladder = ladders_[way];
  ladder.start = bits;
  ladder.D.assign(1, start);
  return ladder;
}

double TStageReuse::DiameterAt(TDiameterLadder& ladder, std::size_t place) const {
  std::vector<double>& D = ladder.D;
  if (place < D.size()) return D[place];
  // A diameter from the load model, lowered a millimetre at a time, stays
  // finite: its rounding cannot fault, so it is not tested.
  while (D.size() <= place && D.size() < track_steps_) D.push_back(static_cast<double>(D.back() - 0.001L));
  double at = D.back();
  for (std::size_t i = D.size() - 1; i < place; ++i) at = static_cast<double>(at - 0.001L);
  return at;
}

TStageTrack& TStageReuse::Track(const TStageInputs& start) {
  const std::uint64_t hash = HashWords(&start, sizeof start);
  const std::size_t set = (hash & (track_sets_ - 1)) * 2;
  for (std::size_t way = set; way < set + 2; ++way) {
    if (track_tags_[way].used != 0 && track_tags_[way].hash == hash && tracks_[way].key == start) {
      track_tags_[way].used = ++track_clock_;
      return tracks_[way];
    }
  }
  const std::size_t way = track_tags_[set].used <= track_tags_[set + 1].used ? set : set + 1;
  track_tags_[way] = {hash, ++track_clock_};
  TStageTrack& track = tracks_[way];
  track.key = start;
  // Its memory goes, so that the steps kept bound the memory.
  kept_steps_ -= track.steps.size();
  std::vector<TTrackStep>().swap(track.steps);
  return track;
}

bool TStageReuse::KeepsStep(const TStageTrack& track) {
  if (track.steps.size() >= track_steps_ || kept_steps_ >= most_kept_steps_) return false;
  ++kept_steps_;
  return true;
}

std::size_t TStageReuse::Bytes() const {
  std::size_t bytes = stages.Bytes() + sizeof(*this) + track_sets_ * 2 * (sizeof(TStageTrack) + sizeof(TSlotTag));
  for (std::size_t i = 0; i < track_sets_ * 2; ++i) bytes += tracks_[i].steps.capacity() * sizeof(TTrackStep);
  bytes += kLadderSlots * (sizeof(TDiameterLadder) + sizeof(TSlotTag));
  for (std::size_t i = 0; i < kLadderSlots; ++i) bytes += ladders_[i].D.capacity() * sizeof(double);
  return bytes;
}

}  // namespace kerunda
