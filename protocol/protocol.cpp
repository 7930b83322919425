#include "protocol/protocol.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <ctime>
#include <initializer_list>

#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "params/methods.h"
#include "params/table.h"
#include "textio/textlines.h"

namespace kerunda {

namespace {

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

const std::string& SummaryTextOf(const ProtocolSource& source, std::string_view key) {
  for (std::size_t i = 0; i < kSummaryFigures.size(); ++i)
    if (kSummaryFigures[i].key == key) return source.summary[i];
  static const std::string none;
  return none;
}

}  // namespace

const char* TProtocol::CoefficientLine() const { return ProtocolLineOf(coefficient_method); }

TProtocol BuildProtocol(const ProtocolSource& source) {
  TProtocol protocol;
  protocol.generated = source.generated;

  // The 14 parameter rows as the table shows them; rows from 15 on are the
  // user's own and are not part of the protocol.
  const std::vector<std::string>& lines = source.lines;
  for (std::size_t row = 0; row < static_cast<std::size_t>(kParameterRows); ++row) {
    if (lines.empty()) {
      protocol.inputs.push_back({});
      continue;
    }
    if (row >= lines.size()) throw KerundaError(messages::ListIndexOutOfBounds(static_cast<long>(lines.size())));
    protocol.inputs.push_back({LineKey(lines[row]), LineValue(lines[row])});
  }

  protocol.coefficient_method = source.coefficient_method;
  protocol.grid = source.grid;

  // A line of the figures of `keys`, in the unit of the first.
  auto line = [&source](const char* label, std::initializer_list<std::string_view> keys) {
    TProtocolSummaryLine out{label, {}, SummaryFigure(*keys.begin()).unit};
    for (std::string_view key : keys) out.figures.push_back({key, SummaryTextOf(source, key)});
    return out;
  };
  // Secondary first, then primary, as everywhere else.
  protocol.stage_stiffness = {
      line(messages::kProtocolDuplexStiffness, {"sek_k_duplex", "prim_k_duplex"}),
      line(messages::kProtocolStageStiffness, {"sek_k_stage", "prim_k_stage"}),
  };
  protocol.summary = {
      line(messages::kProtocolBufferDisplacement, {"max_buffer_displacement"}),
      line(messages::kProtocolStiffnessRatio, {"k_ratio"}),
      line(messages::kProtocolResultingStiffness, {"k_result"}),
      line(messages::kProtocolLoadedFrequency, {"f_loaded"}),
      line(messages::kProtocolEmptyFrequency, {"f_empty"}),
      line(messages::kProtocolBogieFrequency, {"f_bogie"}),
  };
  protocol.rules = source.rules;
  return protocol;
}

namespace {

// Label, figures and unit, each after a TAB; a pure number ends with its figure.
std::string SummaryLine(const TProtocolSummaryLine& line) {
  std::string out = line.label;
  for (const TProtocolFigure& f : line.figures) out += "\t" + f.text;
  if (*line.unit != '\0') out += std::string("\t") + line.unit;
  return out;
}

}  // namespace

std::vector<std::string> ProtocolLines(const TProtocol& protocol) {
  std::vector<std::string> out;
  out.reserve(64 + 2 + protocol.rules.size());
  out.push_back(messages::kProtocolTitle);
  out.push_back("");
  out.push_back(std::string(messages::kProtocolGenerated) + protocol.generated);
  out.push_back("");
  out.push_back("");
  out.push_back("");
  out.push_back(messages::kProtocolInputs);
  out.push_back("");
  out.push_back(std::string(messages::kParameterHeading) + "\t" + messages::kValueHeading);
  for (const TProtocolInput& input : protocol.inputs) out.push_back(input.key + "\t" + input.value);

  out.push_back(protocol.CoefficientLine());
  out.push_back("");
  out.push_back("");
  out.push_back(messages::kProtocolOutputs);
  out.push_back("");

  for (const auto& row : protocol.grid) {
    std::string line = row[0];
    for (std::size_t c = 1; c < row.size(); ++c) line += "\t" + row[c];
    out.push_back(std::move(line));
  }
  out.push_back("");
  for (const TProtocolSummaryLine& line : protocol.stage_stiffness) out.push_back(SummaryLine(line));
  out.push_back("");
  for (const TProtocolSummaryLine& line : protocol.summary) out.push_back(SummaryLine(line));

  // The rules a design was sized with, where they are not the usual ones;
  // a protocol of the usual rules keeps its 64 lines.
  if (!protocol.rules.empty()) {
    out.push_back(messages::kProtocolRules);
    for (const TRuleText& rule : protocol.rules) {
      std::string line = rule.name + "\t" + rule.value;
      if (!rule.unit.empty()) line += "\t" + rule.unit;
      out.push_back(std::move(line));
    }
  }
  return out;
}

std::vector<std::string> BuildProtocolLines(const ProtocolSource& source) {
  return ProtocolLines(BuildProtocol(source));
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
    if (!midnight) text.append(" ").append(FormatTime("%H:%M:%S", local_time));
    return text;
  }
  std::string text = FormatTime(nl_langinfo_l(D_FMT, locale), local_time, locale);
  // Midnight to the second is written as the date alone.
  if (!midnight) text.append(" ").append(FormatTime(nl_langinfo_l(T_FMT, locale), local_time, locale));
  freelocale(locale);
  return text;
}

std::string ProtocolBytes(const std::vector<std::string>& lines) { return JoinTextLines(lines); }

}  // namespace kerunda
