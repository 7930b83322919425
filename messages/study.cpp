/*
 * Words the errors of a study and of merging its shards. The text about values that read alike
 * comes in English and Czech, the others in English only. An error about one shard file opens with
 * the file's name and a colon, so the file to look at comes first. The functions only join the
 * texts and numbers they are given.
 */
#include "messages/study.h"

namespace kerunda::messages {

TTwoLanguages StudyValuesReadAlike(std::string_view key, std::string_view step, std::string_view value) {
  // English comes first and Czech second, as the braces fill the result by position. The 15 digits
  // are written out in both texts and must follow the table's precision.
  return {std::string(key) + ": in steps of " + std::string(step) + " neighbouring values both read " +
              std::string(value) + "; the table keeps 15 significant digits",
          std::string(key) + ": s krokem " + std::string(step) + " se sousední hodnoty obě zapíší jako " +
              std::string(value) + "; tabulka drží 15 platných číslic"};
}

std::string StudyBadShard(std::string_view shard) {
  return "'--shard' takes K/N with 1 <= K <= N, not '" + std::string(shard) + "'";
}

std::string StudyNoRankColumn(std::string_view column, std::string_view columns) {
  // `columns` is a ready list, put between the brackets as it is.
  return std::string("'").append(column).append("' is no numeric column of the study (").append(columns).append(")");
}

std::string StudyMergeHeaderDiffers(std::string_view file, std::string_view first) {
  return std::string(file) + ": its header differs from that of " + std::string(first);
}

std::string StudyMergeNoHeader(std::string_view file) {
  return std::string(file) + ": no study header";
}

std::string StudyMergeBadRow(std::string_view file, std::size_t line) {
  // The line number is printed as passed, so the caller decides where counting starts: "a.csv" and
  // 12 give "a.csv:12: ...".
  return std::string(file) + ":" + std::to_string(line) + ": the row's fields do not match the header";
}

std::string StudyMergeRowTooLong(std::string_view file, std::size_t most) {
  return std::string(file) + ": a line longer than " + std::to_string(most) + " bytes; no study CSV";
}

std::string StudyMergeNoIdentity(std::string_view file) {
  return std::string(file) +
         ": no '#shard K/N' line at its end (a shard cut short, or no CSV of 'kerunda-calc study --shard')";
}

// The shard's own ranking comes before the one asked of the merge; swapped, the message would
// blame the wrong side.
std::string StudyMergeOtherRanking(std::string_view file, std::string_view shard_ranking, std::string_view asked) {
  return std::string(file) + ": the shard is ranked '" + std::string(shard_ranking) + "', the merge '" +
         std::string(asked) + "'; merge with the options the shards were run with";
}

std::string StudyMergeOtherStudy(std::string_view file, std::string_view first) {
  return std::string(file) + ": a shard of another study than " + std::string(first) +
         " (its base table, ranges, methods or number of shards differ)";
}

std::string StudyMergeShardTwice(std::size_t k, std::size_t count, std::string_view a, std::string_view b) {
  // With 2, 4, "a.csv" and "b.csv" this reads "shard 2/4 given twice: a.csv and b.csv".
  return "shard " + std::to_string(k) + "/" + std::to_string(count) + " given twice: " + std::string(a) +
         " and " + std::string(b);
}

std::string StudyMergeShardsMissing(std::string_view shards, std::size_t count) {
  // `count` is the number of shards in the whole study, not of those missing.
  return "shards missing of " + std::to_string(count) + ": " + std::string(shards);
}

std::string StudyEmptyBase(std::string_view file) {
  return "Cannot take the base table from " + std::string(file) + ". It holds no line";
}

}  // namespace kerunda::messages
