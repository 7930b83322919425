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

TStageReuse::TStageReuse(std::size_t stage_slots, std::size_t path_slots, std::size_t balance_slots)
    : stages(stage_slots), paths(path_slots), balances_(balance_slots) {}

std::uint64_t TStageReuse::Balance(const TBalanceInputs& inputs) {
  if (const std::uint64_t* number = balances_.Find(inputs)) return *number;
  return balances_.Keep(inputs, ++next_balance_);
}

std::size_t TStageReuse::Bytes() const {
  return stages.Bytes() + paths.Bytes() + balances_.Bytes() + sizeof(*this);
}

}  // namespace kerunda
