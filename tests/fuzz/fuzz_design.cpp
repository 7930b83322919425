// A whole Calculate on a parameter set made from fuzzer bytes: zero,
// negative, huge, tiny and fractional values for all 14 rows and any
// coefficient. Every run must end (true, false or an error text); none may
// crash. libFuzzer's -timeout catches a run that does not end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/numbers.h"
#include "core/calculation.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/table.h"
#include "protocol/results.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The text of one cell: sometimes the default, sometimes an edge value. An
// outer diameter stays within 2 m: every pass of the balance lowers it by
// 1 mm, so the calculation's time grows with it, and a diameter of metres
// is a slow car, not a new path.
std::string Cell(Bytes& in, const std::string& default_value, bool integer, bool diameter) {
  const std::uint8_t kind = in.Byte() % 8;
  const std::uint32_t w = in.Word();
  if (diameter && (kind == 3 || kind == 5 || kind == 6 || kind == 7)) {
    if (kind == 7) in.Word();  // the same bytes a real takes
    return std::to_string(static_cast<std::int32_t>(w % 4001) - 2000);
  }
  switch (kind) {
    case 0: return default_value;
    case 1: return "0";
    case 2: return "-" + std::to_string(w % 100000);
    case 3: return integer ? std::to_string(w) : "1e" + std::to_string(w % 700);
    case 4: return integer ? std::to_string(w % 1000) : "1e-" + std::to_string(w % 400);
    case 5: return integer ? std::to_string(static_cast<std::int32_t>(w)) : std::to_string(w % 1000) + "." + std::to_string(w % 97);
    case 6: return std::to_string(w % 100000);
    default: {
      double d;
      std::uint64_t bits = (static_cast<std::uint64_t>(w) << 32) | in.Word();
      std::memcpy(&d, &bits, sizeof d);
      return integer ? std::to_string(static_cast<std::int32_t>(w)) : kerunda::FormatNumber(d, '.');
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  std::vector<std::string> lines = kerunda::DefaultParameterLines();
  for (int row = 0; row < kerunda::kParameterRows; ++row) {
    const bool integer = row >= 8 && row <= 11;  // installed lengths and diameters
    const bool diameter = row == kerunda::kPrimDiameterRow - 1 || row == kerunda::kSekDiameterRow - 1;
    lines[row] =
        kerunda::LineWithValue(lines[row], Cell(in, kerunda::LineValue(lines[row]), integer, diameter));
  }
  const int item = static_cast<int>(in.Byte() % 6) - 1;  // -1 to 4

  // The calculation, then the results texts, as Calculate runs them.
  kerunda::TSuspensionDesign s{};
  const kerunda::TCalcRun run = kerunda::CalculateTable(lines, item, '.', s);
  switch (run.kind) {
    case kerunda::TOutcomeKind::Ok: {
      if (!run.messages.empty()) std::abort();
      try {
        const kerunda::TResultsView view = kerunda::ShowResults(s, lines);
        if (view.lines.size() != lines.size()) std::abort();
      } catch (const kerunda::KerundaError& e) {
        if (std::strlen(e.what()) == 0) std::abort();
      }
      break;
    }
    case kerunda::TOutcomeKind::NoCombination:
      if (run.messages.size() != 2 || run.messages[0].text != kerunda::messages::kNoFittingPair) std::abort();
      break;
    case kerunda::TOutcomeKind::Error:
      if (run.error.empty() || run.messages.size() != 1 || !run.messages[0].error) std::abort();
      break;
  }
  return 0;
}
