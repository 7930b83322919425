#pragma once
// The shards of one study joined again. A shard's CSV ends with one line
// that says which shard of which study it is:
//   #shard 2/4 of study 5be0c2a1f3d47e89, ranked: conforming, minimize spring_mass, top 5
// (a comment line, which CSV readers skip when told that "#" starts one).
// The study's digest covers the base table, the axes, the methods, the
// number of shards and the ranking, so a merge can tell that its files are
// exactly shards 1..N of one study ranked one way, and takes them in K
// order whatever order they are given in.
//
// The merge streams: each shard comes ranked already, so the merged ranking
// is a merge of sorted files, holding one row of each at a time. An
// unranked merge copies the rows through.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/errors.h"
#include "study/ranking.h"
#include "study/study.h"
#include "textio/files.h"

namespace kerunda {

struct TShardIdentity {
  TStudyShard shard;
  std::string study;    // the digest, 16 hexadecimal digits
  std::string ranking;  // the ranking in words, as the line reads
};

// "in variant order", or e.g. "conforming, maximize f_loaded, top 3".
std::string RankingWords(const TStudyRanking& ranking);
TShardIdentity ShardIdentityOf(const TStudyPlan& plan, TStudyShard shard, const TStudyRanking& ranking);
// The line, "\n" included.
std::string ShardIdentityLine(const TShardIdentity& identity);
// The identity a line (without its "\n") holds, if it is one.
std::optional<TShardIdentity> ReadShardIdentityLine(std::string_view line);

// The longest CSV record a merge reads: a row's message may quote a
// parameter line of the largest table, its quotes doubled. Anything longer
// is no study's row (a device of endless bytes, say).
inline constexpr std::size_t kMaxStudyCsvRecordBytes = 2 * kMaxParameterFileBytes + (std::size_t{1} << 20);

// Files that are not the shards of one study, or no study CSVs: the merge
// refuses them before it writes a row.
class TMergeRefused : public TKerundaError {
 public:
  using TKerundaError::TKerundaError;
};

// One file of the merge, opened for reading by the caller. One that cannot
// be read twice (a pipe) is copied to a temporary file on the first reading.
struct TMergeSource {
  std::string name;  // as the messages quote it
  std::FILE* file = nullptr;
};

struct TMergeResult {
  std::vector<std::string> columns;      // the header's fields
  std::optional<std::string> first_row;  // the first row written, "\n" included
  bool written = true;                   // false when `write` refused a piece
};

// Reads every source once to check it (a study header, the same one in
// all, rows that match it, the identity line at the end), checks that they
// are shards 1..N of one study ranked as `ranking` asks, then hands the
// header and the merged rows to `write` in pieces. Throws TMergeRefused for
// a set or a file that does not fit, TKerundaError when a file cannot be
// read (and std::bad_alloc when memory runs out).
TMergeResult MergeStudyShards(std::vector<TMergeSource>& sources, const TStudyRanking& ranking,
                              const std::function<bool(std::string_view)>& write);

// The variant of a merged row as a parameter table: `base` with the rows of
// the varied keys (the columns before method) set to the row's values,
// written with `separator`, and the row's coefficient method in its row,
// as the window's Save keeps it.
TTableLines MergedRowTable(const std::vector<std::string>& columns, std::string_view row, TTableLines base,
                           char separator);

}  // namespace kerunda
