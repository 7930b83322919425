#include "study/csv.h"

#include <array>
#include <charconv>

#include "params/methods.h"

namespace kerunda {

namespace {

void AppendField(std::string_view field, std::string& out) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendNumber(double value, std::string& out) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

}  // namespace

std::string ShortestNumber(double value) {
  std::string out;
  AppendNumber(value, out);
  return out;
}

std::vector<std::string> StudyCsvColumns(const TStudyPlan& plan) {
  std::vector<std::string> columns;
  for (const TStudyAxis& axis : plan.axes) columns.push_back(axis.key);
  for (const char* name : {"method", "outcome", "message", "passes"}) columns.emplace_back(name);
  for (const char* key : kStudyFigureKeys) columns.emplace_back(key);
  columns.emplace_back("warnings");
  return columns;
}

void AppendStudyCsvHeader(const TStudyPlan& plan, std::string& out) {
  bool first = true;
  for (const std::string& column : StudyCsvColumns(plan)) {
    if (!first) out += ',';
    first = false;
    AppendField(column, out);
  }
  out += '\n';
}

void AppendStudyCsvRow(const TStudyResult& result, std::size_t variant, std::string& out) {
  const TStudyPlan& plan = result.plan;
  const TVariantRecord& record = result.records[variant];
  for (std::size_t a = 0; a < plan.axes.size(); ++a) {
    AppendNumber(plan.ValueOf(variant, a), out);
    out += ',';
  }
  out += BatchNameOfItem(plan.MethodOf(variant));
  out += ',';
  out += OutcomeName(record.outcome);
  out += ',';
  AppendField(result.MessageOf(record), out);
  out += ',';
  if (record.outcome != TVariantOutcome::NotRun) AppendNumber(record.passes, out);
  const bool ok = record.outcome == TVariantOutcome::Ok;
  const bool checks = result.HasChecks(record);
  for (std::size_t i = 0; i < kStudyFigures; ++i) {
    out += ',';
    if (i < kFirstCheckFigure ? ok : checks) AppendNumber(record.figures[i], out);
  }
  out += ',';
  if (checks) AppendNumber(record.warnings, out);
  out += '\n';
}

bool WriteStudyCsv(const TStudyResult& result, const std::function<bool(std::string_view)>& write) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string out;
  out.reserve(kPiece + 1024);
  AppendStudyCsvHeader(result.plan, out);
  for (std::size_t v = 0; v < result.records.size(); ++v) {
    AppendStudyCsvRow(result, v, out);
    if (out.size() >= kPiece) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  return out.empty() || write(out);
}

}  // namespace kerunda
