#include "calc/reuse.h"

namespace kerunda {

std::uint64_t HashWords(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = 0x243F6A8885A308D3ULL;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

TStageReuse::TStageReuse(std::size_t stage_slots, std::size_t track_slots, std::size_t track_steps,
                         std::size_t kept_steps)
    : stages(stage_slots), track_steps_(track_steps), most_kept_steps_(kept_steps) {
  std::size_t n = 2;
  while (n < track_slots) n *= 2;
  track_sets_ = n / 2;
  tracks_ = std::make_unique<TStageTrack[]>(n);
}

TStageTrack& TStageReuse::Track(const TStageInputs& start) {
  TStageTrack* set = &tracks_[(HashWords(&start, sizeof start) & (track_sets_ - 1)) * 2];
  for (int way = 0; way < 2; ++way) {
    if (set[way].used != 0 && set[way].key == start) {
      set[way].used = ++track_clock_;
      return set[way];
    }
  }
  TStageTrack& track = set[0].used <= set[1].used ? set[0] : set[1];
  track.key = start;
  track.used = ++track_clock_;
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
  std::size_t bytes = stages.Bytes() + sizeof(*this) + track_sets_ * 2 * sizeof(TStageTrack);
  for (std::size_t i = 0; i < track_sets_ * 2; ++i) bytes += tracks_[i].steps.capacity() * sizeof(TTrackStep);
  return bytes;
}

}  // namespace kerunda
