#include "messages/study.h"

namespace kerunda::text {

TTwoLanguages StudyValuesReadAlike(std::string_view key, std::string_view step, std::string_view value) {
  return {std::string(key) + ": in steps of " + std::string(step) + " neighbouring values both read " +
              std::string(value) + "; the table keeps 15 significant digits",
          std::string(key) + ": s krokem " + std::string(step) + " se sousední hodnoty obě zapíší jako " +
              std::string(value) + "; tabulka drží 15 platných číslic"};
}

std::string StudyBadShard(std::string_view shard) {
  return "'--shard' takes K/N with 1 <= K <= N, not '" + std::string(shard) + "'";
}

std::string StudyNoRankColumn(std::string_view column, std::string_view columns) {
  return std::string("'").append(column).append("' is no numeric column of the study (").append(columns).append(")");
}

std::string StudyMergeHeaderDiffers(std::string_view file, std::string_view first) {
  return std::string(file) + ": its header differs from that of " + std::string(first);
}

std::string StudyMergeNoHeader(std::string_view file) {
  return std::string(file) + ": no study header";
}

std::string StudyMergeBadRow(std::string_view file, std::size_t line) {
  return std::string(file) + ":" + std::to_string(line) + ": the row's fields do not match the header";
}

}  // namespace kerunda::text
