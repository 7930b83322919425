#pragma once
// Finding the designs among a study's variants: keep the conforming ones,
// sort by a numeric column (ties keep the variant order, rows without the
// figure go last), keep the first N. The same rule ranks a study's records
// and the rows of study CSVs joined from shards, so that shards ranked
// alone and merged give the bytes of one run ranked whole: the global best
// N are each among their own shard's best N, and a stable sort over blocks
// joined in order keeps the variant order of ties.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace kerunda {

// TStudyRanking is in study/study.h: a run can keep only its ranked rows.

// The rows [0, count) in ranked order: `conforming(i)` says whether row i
// conforms, `key(i)` gives its figure in the sorted column (nothing, or
// NaN, when it has none).
std::vector<std::size_t> RankRows(std::size_t count, const TStudyRanking& ranking,
                                  const std::function<bool(std::size_t)>& conforming,
                                  const std::function<std::optional<double>(std::size_t)>& key);

// The index in `columns` of the ranking's column. Throws TKerundaError when
// it is no numeric column of them.
std::size_t RankColumn(const std::vector<std::string>& columns, std::string_view column);

// The study's records (indices of result.records) in ranked order. Throws
// TKerundaError for a column that is no numeric one of the study.
std::vector<std::size_t> RankStudy(const TStudyResult& result, const TStudyRanking& ranking);

// The best variant as a parameter table: the plan's base with the variant's
// rows set, written with the plan's separator, and its coefficient method
// in the row "koeficient".
TTableLines VariantTable(const TStudyResult& result, std::size_t i);
// The same table's bytes as Save writes them (Windows-1250, CR LF), handed
// to `write` in pieces of some 64 KiB straight from the base: a base of
// millions of lines is never copied. False when `write` refused a piece.
bool WriteVariantTable(const TStudyResult& result, std::size_t i,
                       const std::function<bool(std::string_view)>& write);

}  // namespace kerunda
