#pragma once
// The study's texts beyond its ranges: values that read alike, shards, the
// ranking and the merge of shards.

#include <cstddef>
#include <string>
#include <string_view>

#include "messages/errors.h"

namespace kerunda::messages {

// Neighbouring values of a range whose texts are the same: the step is finer
// than the table's 15 digits, and the variants would repeat each other.
// In the batch tool's English and the study window's Czech.
TTwoLanguages StudyValuesReadAlike(std::string_view key, std::string_view step, std::string_view value);
std::string StudyBadShard(std::string_view shard);
std::string StudyNoRankColumn(std::string_view column, std::string_view columns);
std::string StudyMergeHeaderDiffers(std::string_view file, std::string_view first);
std::string StudyMergeNoHeader(std::string_view file);
std::string StudyMergeBadRow(std::string_view file, std::size_t line);
std::string StudyMergeRowTooLong(std::string_view file, std::size_t most);
std::string StudyMergeNoIdentity(std::string_view file);
std::string StudyMergeOtherRanking(std::string_view file, std::string_view shard_ranking,
                                   std::string_view asked);
std::string StudyMergeOtherStudy(std::string_view file, std::string_view first);
std::string StudyMergeShardTwice(std::size_t k, std::size_t count, std::string_view a, std::string_view b);
std::string StudyMergeShardsMissing(std::string_view shards, std::size_t count);
std::string StudyEmptyBase(std::string_view file);

}  // namespace kerunda::messages
