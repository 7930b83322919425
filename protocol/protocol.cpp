#include "protocol/protocol.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <ctime>

#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "params/methods.h"
#include "params/table.h"
#include "textio/textlines.h"

namespace kerunda {

namespace {

const std::string& SummaryText(const ProtocolSource& source, std::string_view key) {
  for (std::size_t i = 0; i < kSummaryKeys.size(); ++i)
    if (kSummaryKeys[i] == key) return source.summary[i];
  static const std::string none;
  return none;
}

std::string FormatTime(const char* format, const std::tm& time, locale_t locale) {
  std::array<char, 256> buffer{};
  const std::size_t n = strftime_l(buffer.data(), buffer.size(), format, &time, locale);
  return std::string(buffer.data(), n);
}

std::string FormatTime(const char* format, const std::tm& time) {
  std::array<char, 64> buffer{};
  const std::size_t n = std::strftime(buffer.data(), buffer.size(), format, &time);
  return std::string(buffer.data(), n);
}

}  // namespace

std::vector<std::string> BuildProtocolLines(const ProtocolSource& source) {
  std::vector<std::string> out;
  out.reserve(64);
  out.push_back(text::kProtocolTitle);
  out.push_back("");
  out.push_back(std::string(text::kProtocolGenerated) + source.generated);
  out.push_back("");
  out.push_back("");
  out.push_back("");
  out.push_back(text::kProtocolInputs);
  out.push_back("");
  out.push_back(std::string(text::kParameterHeading) + "\t" + text::kValueHeading);

  // The 14 parameter rows as the table shows them; rows from 15 on are the
  // user's own and are not part of the protocol.
  const std::vector<std::string>& lines = source.lines;
  for (std::size_t row = 0; row < static_cast<std::size_t>(kParameterRows); ++row) {
    if (lines.empty()) {
      out.push_back("\t");
      continue;
    }
    if (row >= lines.size()) throw KerundaError(text::ListIndexOutOfBounds(static_cast<long>(lines.size())));
    out.push_back(LineKey(lines[row]) + "\t" + LineValue(lines[row]));
  }

  out.push_back(ProtocolLineOf(source.coefficient_method));
  out.push_back("");
  out.push_back("");
  out.push_back(text::kProtocolOutputs);
  out.push_back("");

  for (const auto& row : source.grid) {
    std::string line = row[0];
    for (std::size_t c = 1; c < row.size(); ++c) line += "\t" + row[c];
    out.push_back(std::move(line));
  }
  out.push_back("");

  auto s = [&source](std::string_view key) -> const std::string& {
    return SummaryText(source, key);
  };
  // Secondary first, then primary, as everywhere else.
  out.push_back(std::string(text::kProtocolDuplexStiffness) + "\t" + s("sek_k_duplex") + "\t" + s("prim_k_duplex") + "\tN/m");
  out.push_back(std::string(text::kProtocolStageStiffness) + "\t" + s("sek_k_stage") + "\t" + s("prim_k_stage") + "\tN/m");
  out.push_back("");
  out.push_back(std::string(text::kProtocolBufferDisplacement) + "\t" + s("max_buffer_displacement") + "\tm");
  out.push_back(std::string(text::kProtocolStiffnessRatio) + "\t" + s("k_ratio"));
  out.push_back(std::string(text::kProtocolResultingStiffness) + "\t" + s("k_result") + "\tN/m");
  out.push_back(std::string(text::kProtocolLoadedFrequency) + "\t" + s("f_loaded") + "\tHz");
  out.push_back(std::string(text::kProtocolEmptyFrequency) + "\t" + s("f_empty") + "\tHz");
  out.push_back(std::string(text::kProtocolBogieFrequency) + "\t" + s("f_bogie") + "\tHz");

  if (!source.rules.empty()) out.push_back(text::kProtocolRules);
  for (const TRuleText& rule : source.rules)
    out.push_back(rule.name + "\t" + rule.value + "\t" + rule.unit);
  return out;
}

std::string ProtocolTimestamp(const std::tm& local_time) {
  const bool midnight = local_time.tm_hour == 0 && local_time.tm_min == 0 && local_time.tm_sec == 0;
  // An empty name reads LC_ALL, LC_TIME and LANG from the environment, as the
  // desktop's regional settings; an unknown locale falls back to C.
  locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr))
    locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    // Not even a handle on the C locale (out of memory): its formats, which
    // are all digits and need no locale to be written.
    std::string text = FormatTime("%m/%d/%y", local_time);
    if (!midnight) text += " " + FormatTime("%H:%M:%S", local_time);
    return text;
  }
  std::string text = FormatTime(nl_langinfo_l(D_FMT, locale), local_time, locale);
  // Midnight to the second is written as the date alone.
  if (!midnight) text += " " + FormatTime(nl_langinfo_l(T_FMT, locale), local_time, locale);
  freelocale(locale);
  return text;
}

std::string ProtocolBytes(const std::vector<std::string>& lines) { return JoinTextLines(lines); }

}  // namespace kerunda
