/*
 * Lays out a study's results as CSV: the varied keys, three text columns, then the numeric columns
 * from passes on. StudyCsvColumns names the columns, StudyRecordValue finds a number by its
 * position and AppendStudyCsvRow writes the cells, so all three must keep the same order.
 * WriteStudyCsv joins header and rows and hands the text on in pieces. SplitStudyCsvLine undoes
 * the quoting for one record.
 */
#include "study/csv.h"

#include <array>
#include <charconv>

#include "params/methods.h"

namespace kerunda {

namespace {

// Quotes a field only when a comma, quote or line break would upset the row, and doubles the
// quotes inside it: a "b" becomes "a ""b""".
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

// Without a precision, to_chars gives the shortest text that reads back as the same double, with a
// point in every locale. It writes no terminating zero, so result.ptr marks the end; 32 characters
// hold any double.
void AppendNumber(double value, std::string& out) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

// The numeric columns after the varied keys, method, outcome and message,
// counted from passes.
constexpr std::size_t kPassesColumn = 0;
constexpr std::size_t kFirstFigureColumn = 1;
constexpr std::size_t kWarningsColumn = kFirstFigureColumn + kFirstLateralFigure;
constexpr std::size_t kRedLimitsColumn = kWarningsColumn + 1;
constexpr std::size_t kSpringMassColumn = kWarningsColumn + 2;
constexpr std::size_t kConformingColumn = kWarningsColumn + 3;
// The nest's figures, added after the columns that were there before them.
constexpr std::size_t kFirstLateralColumn = kConformingColumn + 1;
// One past the last numeric column, so also their count; the row loop takes its length from it.
constexpr std::size_t kEndColumn = kFirstLateralColumn + (kStudyFigures - kFirstLateralFigure);
constexpr std::size_t kTextColumns = 3;  // method, outcome, message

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
  for (std::size_t f = 0; f < kFirstLateralFigure; ++f) columns.emplace_back(kStudyFigureKeys[f]);
  for (const char* name : {"warnings", "red_limits", "spring_mass", "conforming"}) columns.emplace_back(name);
  for (std::size_t f = kFirstLateralFigure; f < kStudyFigures; ++f) columns.emplace_back(kStudyFigureKeys[f]);
  return columns;
}

bool IsNumericStudyColumn(std::string_view column) {
  return column != "method" && column != "outcome" && column != "message";
}

std::optional<double> StudyColumnValue(const TStudyResult& result, std::size_t i, std::size_t column) {
  return StudyRecordValue(result, result.records[i], result.VariantOf(i), column);
}

// `column` counts from the first varied key, as in StudyCsvColumns. With two keys, 0 and 1 are
// keys, 2 to 4 text and 5 is passes (5 - 2 - 3 = 0). No value means an empty cell.
std::optional<double> StudyRecordValue(const TStudyResult& result, const TVariantRecord& record,
                                       std::size_t variant, std::size_t column) {
  const TStudyPlan& plan = result.plan;
  const std::size_t keys = plan.axes.size();
  if (column < keys) return plan.ValueOf(variant, column);
  if (column < keys + kTextColumns) return std::nullopt;
  // Cannot wrap below zero: the two returns above have taken every smaller column.
  const std::size_t c = column - keys - kTextColumns;
  const bool ok = record.outcome == TVariantOutcome::Ok;
  if (c == kPassesColumn) {
    if (record.outcome == TVariantOutcome::NotRun) return std::nullopt;
    return record.passes;
  }
  // Passes, at 0, has already returned, so the subtraction starts at figure 0.
  if (c < kWarningsColumn) {
    const auto figure = static_cast<TStudyFigure>(c - kFirstFigureColumn);
    return result.FigureOf(record, figure);
  }
  if (c >= kFirstLateralColumn && c < kEndColumn) {
    const auto figure = static_cast<TStudyFigure>(kFirstLateralFigure + (c - kFirstLateralColumn));
    return result.FigureOf(record, figure);
  }
  switch (c) {
    case kWarningsColumn:
      if (!result.HasChecks(record)) return std::nullopt;
      return record.warnings;
    case kRedLimitsColumn:
      if (!ok) return std::nullopt;
      return record.red_limits;
    case kSpringMassColumn:
      if (!result.HasChecks(record)) return std::nullopt;
      return record.spring_mass;
    // Always 1 or 0, so this cell is filled even for a variant that was not run.
    case kConformingColumn: return result.Conforming(record) ? 1 : 0;
    default: return std::nullopt;
  }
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

void AppendStudyCsvRow(const TStudyResult& result, std::size_t i, std::string& out) {
  const TStudyPlan& plan = result.plan;
  const TVariantRecord& record = result.records[i];
  const std::size_t keys = plan.axes.size();
  const std::size_t columns = keys + kTextColumns + kEndColumn;
  for (std::size_t column = 0; column < columns; ++column) {
    if (column > 0) out += ',';
    if (column == keys) {
      // Method and outcome names go out unquoted, so they must hold no comma, quote or line break;
      // only the message is quoted at need.
      out += BatchNameOfItem(plan.MethodOf(result.VariantOf(i)));
    } else if (column == keys + 1) {
      out += OutcomeName(record.outcome);
    } else if (column == keys + 2) {
      AppendField(result.MessageOf(record), out);
    } else if (const std::optional<double> value = StudyColumnValue(result, i, column)) {
      AppendNumber(*value, out);
    }
  }
  out += '\n';
}

// `rows` picks records by index and sets their order; null writes them all. A refused write stops
// the export at once, and pieces already handed over stay written.
bool WriteStudyCsv(const TStudyResult& result, const std::function<bool(std::string_view)>& write,
                   const std::vector<std::size_t>* rows) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string out;
  out.reserve(kPiece + 1024);
  AppendStudyCsvHeader(result.plan, out);
  const std::size_t count = rows != nullptr ? rows->size() : result.records.size();
  for (std::size_t n = 0; n < count; ++n) {
    AppendStudyCsvRow(result, rows != nullptr ? (*rows)[n] : n, out);
    // Checked after a whole row, so a piece never ends inside one and may run past 64 KiB. The
    // buffer is reused, so `write` must finish with the text before it returns.
    if (out.size() >= kPiece) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  return out.empty() || write(out);
}

// Takes one whole record without its line end; a quoted line break stays in its field. For
// example, a,"b,""c""" gives a and b,"c", and an empty line gives one empty field.
std::vector<std::string> SplitStudyCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has no specified content, so it is emptied before the next field.
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(std::move(field));
  return fields;
}

}  // namespace kerunda
