/*
 * Joins the CSV files of a study's shards into one CSV, reading each source twice. The first
 * reading (CheckSource, then OrderShards) checks the files and puts them in K order, and nothing
 * reaches the caller's write function until it has passed. The second rewinds the files and either
 * copies their rows through or merges them by the ranking with a heap of one row per shard.
 * ShardIdentityOf and ShardIdentityLine make the closing line that ReadShardIdentityLine takes
 * apart again, so the three must agree to the character.
 */
#include "study/merge.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <queue>
#include <set>
#include <utility>

#include "calc/numbers.h"
#include "messages/study.h"
#include "params/methods.h"
#include "study/csv.h"
#include "textio/files.h"

namespace kerunda {

namespace {

// The writer and the reader of the identity line share these pieces; after a change here, shard
// files written before it are no longer recognized.
constexpr std::string_view kIdentityStart = "#shard ";
constexpr std::string_view kIdentityStudy = " of study ";
constexpr std::string_view kIdentityRanked = ", ranked: ";

// FNV-1a over everything that makes the study: enough to tell two studies
// apart, never meant to withstand a forger.
class TDigest {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      // Through unsigned char, so that a byte above 127 is not sign-extended into the upper bits
      // where char is signed.
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  // Every piece ends with its length, so that "ab"+"c" and "a"+"bc" differ.
  void AddPiece(std::string_view bytes) {
    Add(bytes);
    AddNumber(bytes.size());
  }
  // Takes the value's bytes as they lie in memory, so the digest depends on the type's width and
  // byte order: shards match only when the machines that made them agree on both.
  template <typename T>
  void AddNumber(T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    Add(std::string_view(bytes, sizeof(T)));
  }
  // The highest four bits come first (a shift by 60, then 56, down to 0). Leading zeros stay,
  // since ReadShardIdentityLine wants 16 digits.
  std::string Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 0; i < 16; ++i) hex[static_cast<std::size_t>(i)] = kDigits[(hash_ >> (60 - 4 * i)) & 0xf];
    return hex;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The number a whole field holds: an empty field, "1.5x" or a value out of range gives none. The
// decimal mark is a point whatever the locale. "nan" does parse, so a caller that sorts must test
// for it.
std::optional<double> FieldNumber(std::string_view field) {
  double value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::string_view WithoutBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// The CSV records of one file, one at a time: a quoted field may hold a
// line break.
class TRecordReader {
 public:
  // Keeps only a view of the name, so the source it comes from must outlive the reader.
  TRecordReader(std::FILE* file, std::string_view name, std::size_t buffer = std::size_t{1} << 16)
      : file_(file), name_(name), buffer_(buffer) {}

  // The next record with its "\n" (the last one of a file may lack it);
  // false at the end.
  bool Next(std::string& record) {
    record.clear();
    bool quoted = false;
    for (;;) {
      // At the end of the file a record begun without its "\n" is still handed out; the call after
      // that finds nothing and returns false.
      if (at_ == end_ && !Fill()) return !record.empty();
      const char* start = buffer_.data() + at_;
      std::size_t i = at_;
      for (; i < end_; ++i) {
        const char c = buffer_[i];
        // A doubled quote inside a quoted field flips the state twice and so leaves it as it was.
        // The state lives outside the loop over the buffer, so a record may span several fills.
        if (c == '"') quoted = !quoted;
        else if (c == '\n' && !quoted) break;
      }
      const bool ended = i < end_;
      if (ended) ++i;
      record.append(start, i - at_);
      at_ = i;
      // Tested after each piece, so a quote that is never closed cannot gather the rest of a huge
      // file: the record outgrows the limit by less than one buffer.
      if (record.size() > kMaxStudyCsvRecordBytes)
        throw TMergeRefused(messages::StudyMergeRowTooLong(name_, kMaxStudyCsvRecordBytes));
      if (ended) return true;
    }
  }

 private:
  bool Fill() {
    at_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    // The end of the file and a failed read both give 0 bytes; only ferror tells them apart.
    if (end_ == 0 && std::ferror(file_)) throw TKerundaError(std::string(name_) + ": " + SystemErrorText(errno));
    return end_ > 0;
  }

  std::FILE* file_;
  std::string_view name_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
};

// The columns every study CSV has after its varied keys.
const std::vector<std::string>& FixedColumns() {
  // A plan without axes has no varied keys, so what is left are the fixed columns.
  static const std::vector<std::string> columns = StudyCsvColumns(TStudyPlan{});
  return columns;
}

// A study's header: one to six distinct keys a study can vary, then the
// fixed columns.
bool IsStudyHeader(const std::vector<std::string>& columns) {
  const std::vector<std::string>& fixed = FixedColumns();
  if (columns.size() <= fixed.size() || columns.size() > fixed.size() + kMaxStudyAxes) return false;
  // What exceeds the fixed columns must be keys, and they stand in front. If there were 20 fixed
  // columns, a header of 22 would need two different known keys and then exactly those 20 in
  // order.
  const std::size_t keys = columns.size() - fixed.size();
  if (!std::equal(fixed.begin(), fixed.end(), columns.begin() + static_cast<std::ptrdiff_t>(keys))) return false;
  const std::vector<std::string>& known = StudyAxisKeys();
  std::set<std::string_view> seen;
  for (std::size_t c = 0; c < keys; ++c)
    if (std::find(known.begin(), known.end(), columns[c]) == known.end() || !seen.insert(columns[c]).second)
      return false;
  return true;
}

// What the first reading found in one file.
struct TCheckedSource {
  // Points into the caller's vector of sources, which must not grow or shrink while this is in
  // use.
  TMergeSource* source;
  TShardIdentity identity;
};

// Reads one source whole: its header, its rows, its identity at the end. A
// source that cannot be read again is copied to a temporary file meanwhile.
TCheckedSource CheckSource(TMergeSource& source, std::string& header, std::vector<std::string>& columns,
                           const std::string& first_name) {
  // A pipe fails the seek. For a plain file this also goes back to the start, wherever the caller
  // left it.
  const bool rereadable = std::fseek(source.file, 0, SEEK_SET) == 0 && std::ftell(source.file) == 0;
  std::FILE* copy = nullptr;
  if (!rereadable) {
    copy = std::tmpfile();
    if (copy == nullptr) throw TKerundaError(source.name + ": " + SystemErrorText(errno));
  }
  auto keep = [&](const std::string& record) {
    if (copy != nullptr && std::fwrite(record.data(), 1, record.size(), copy) != record.size())
      throw TKerundaError(source.name + ": " + SystemErrorText(errno));
  };
  TRecordReader reader(source.file, source.name);
  std::string record;
  // Next returns true only with a record that is not empty, so back() has a character to look at.
  if (!reader.Next(record) || record.back() != '\n') throw TMergeRefused(messages::StudyMergeNoHeader(source.name));
  keep(record);
  // Only the first source finds the header empty and has its fields checked; the others must equal
  // it byte for byte, which spares them the check.
  if (header.empty()) {
    std::vector<std::string> fields = SplitStudyCsvLine(WithoutBreak(record));
    if (!IsStudyHeader(fields)) throw TMergeRefused(messages::StudyMergeNoHeader(source.name));
    header = record;
    columns = std::move(fields);
  } else if (record != header) {
    throw TMergeRefused(messages::StudyMergeHeaderDiffers(source.name, first_name));
  }
  std::optional<TShardIdentity> identity;
  // Counts records, with the header as 1: a row with a line break inside quotes counts once.
  for (std::size_t line = 2; reader.Next(record); ++line) {
    keep(record);
    // Nothing may follow the identity line, not even a second one.
    if (identity) throw TMergeRefused(messages::StudyMergeBadRow(source.name, line));
    if (record.starts_with('#')) {
      identity = ReadShardIdentityLine(WithoutBreak(record));
      // The "\n" is required because a line cut short could still parse: "top 50" without its last
      // character reads "top 5".
      if (!identity || record.back() != '\n') throw TMergeRefused(messages::StudyMergeBadRow(source.name, line));
      continue;
    }
    // The second reading and MergedRowTable index the fields by column without testing, and rely
    // on this count.
    if (record.back() != '\n' || SplitStudyCsvLine(WithoutBreak(record)).size() != columns.size())
      throw TMergeRefused(messages::StudyMergeBadRow(source.name, line));
  }
  if (!identity) throw TMergeRefused(messages::StudyMergeNoIdentity(source.name));
  if (copy != nullptr) {
    // Brings out a write error still waiting in the buffer now, before the copy takes the place of
    // the source.
    if (std::fflush(copy) != 0) throw TKerundaError(source.name + ": " + SystemErrorText(errno));
    source.file = copy;  // the caller's stream is read out; the copy ends with the process
  }
  return {&source, *identity};
}

// Exactly shards 1..N of one study ranked as asked: in K order.
std::vector<TCheckedSource> OrderShards(std::vector<TCheckedSource> checked, const TStudyRanking& ranking) {
  const TShardIdentity& first = checked.front().identity;
  const std::string asked = RankingWords(ranking);
  for (const TCheckedSource& c : checked) {
    if (c.identity.ranking != asked)
      throw TMergeRefused(messages::StudyMergeOtherRanking(c.source->name, c.identity.ranking, asked));
    if (c.identity.study != first.study || c.identity.shard.count != first.shard.count)
      throw TMergeRefused(messages::StudyMergeOtherStudy(c.source->name, checked.front().source->name));
  }
  // Sorting puts a shard given twice side by side, which the loop below relies on.
  std::stable_sort(checked.begin(), checked.end(), [](const TCheckedSource& a, const TCheckedSource& b) {
    return a.identity.shard.index < b.identity.shard.index;
  });
  // The reference now names whichever shard was sorted to the front; its count still serves, as
  // all counts were found equal above.
  const std::size_t count = first.shard.count;
  std::string missing;
  std::size_t next = 1;
  for (std::size_t i = 0; i < checked.size(); ++i) {
    const std::size_t k = checked[i].identity.shard.index;
    if (i > 0 && k == checked[i - 1].identity.shard.index)
      throw TMergeRefused(
          messages::StudyMergeShardTwice(k, count, checked[i - 1].source->name, checked[i].source->name));
    // Collects the numbers skipped before k. For shards 1, 3 and 6 of 7 this adds 2, then 4 and 5,
    // and the loop after it adds 7: "2, 4, 5, 7".
    for (; next < k; ++next) missing += (missing.empty() ? "" : ", ") + std::to_string(next);
    next = k + 1;
  }
  for (; next <= count; ++next) missing += (missing.empty() ? "" : ", ") + std::to_string(next);
  if (!missing.empty()) throw TMergeRefused(messages::StudyMergeShardsMissing(missing, count));
  return checked;
}

// The head row of one shard in the merge of ranked shards.
struct THead {
  // A row without a number in the ranking column is not keyed; its key is then 0 and takes no part
  // in the comparison.
  std::size_t shard = 0;  // position in K order
  bool keyed = false;
  double key = 0;
  std::string row;
};

}  // namespace

// The words are compared as text by OrderShards and go into the digest, so their order and
// spelling are part of the file format. They are never empty.
std::string RankingWords(const TStudyRanking& ranking) {
  std::string words;
  auto add = [&words](const std::string& word) { words += (words.empty() ? "" : ", ") + word; };
  if (ranking.conforming) add("conforming");
  if (ranking.Sorts()) add((ranking.maximize ? "maximize " : "minimize ") + ranking.column);
  if (ranking.top) add("top " + std::to_string(*ranking.top));
  return words.empty() ? "in variant order" : words;
}

TShardIdentity ShardIdentityOf(const TStudyPlan& plan, TStudyShard shard, const TStudyRanking& ranking) {
  TDigest digest;
  // Each list is preceded by its length, so that items cannot pass from one list to the next and
  // give the same bytes.
  digest.AddNumber(plan.base.size());
  for (const std::string_view line : plan.base) digest.AddPiece(line);
  digest.AddNumber(plan.axes.size());
  for (const TStudyAxis& axis : plan.axes) {
    digest.AddPiece(axis.key);
    digest.AddNumber(axis.row);
    digest.AddNumber(axis.values.size());
    digest.Add(std::string_view(reinterpret_cast<const char*>(axis.values.data()),
                                axis.values.size() * sizeof(double)));
  }
  digest.AddNumber(plan.methods.size());
  for (const int method : plan.methods) digest.AddNumber(method);
  digest.AddNumber(plan.separator);
  // Only the count goes in, not the index: all shards of one study must come to the same digest.
  digest.AddNumber(shard.count);
  const std::string words = RankingWords(ranking);
  digest.AddPiece(words);
  return {shard, digest.Hex(), words};
}

std::string ShardIdentityLine(const TShardIdentity& identity) {
  return std::string(kIdentityStart) + std::to_string(identity.shard.index) + "/" +
         std::to_string(identity.shard.count) + std::string(kIdentityStudy) + identity.study +
         std::string(kIdentityRanked) + identity.ranking + "\n";
}

std::optional<TShardIdentity> ReadShardIdentityLine(std::string_view line) {
  if (!line.starts_with(kIdentityStart)) return std::nullopt;
  line.remove_prefix(kIdentityStart.size());
  TShardIdentity identity;
  const char* const end = line.data() + line.size();
  const auto [slash, ec] = std::from_chars(line.data(), end, identity.shard.index);
  // The test for the end comes before the look at the character, as a line may stop right after
  // the number.
  if (ec != std::errc() || slash == end || *slash != '/') return std::nullopt;
  const auto [after, ec2] = std::from_chars(slash + 1, end, identity.shard.count);
  // OrderShards counts up from 1 to the count and relies on this range.
  if (ec2 != std::errc() || identity.shard.index < 1 || identity.shard.index > identity.shard.count)
    return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(after - line.data()));
  if (!line.starts_with(kIdentityStudy)) return std::nullopt;
  line.remove_prefix(kIdentityStudy.size());
  if (line.size() < 16 || line.substr(0, 16).find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return std::nullopt;
  identity.study = line.substr(0, 16);
  line.remove_prefix(16);
  if (!line.starts_with(kIdentityRanked)) return std::nullopt;
  // Takes the rest as it stands, even if empty; OrderShards then refuses it, as it matches no
  // ranking's words.
  identity.ranking = line.substr(kIdentityRanked.size());
  return identity;
}

TMergeResult MergeStudyShards(std::vector<TMergeSource>& sources, const TStudyRanking& ranking,
                              const std::function<bool(std::string_view)>& write) {
  TMergeResult result;
  std::string header;
  std::vector<TCheckedSource> checked;
  for (TMergeSource& source : sources)
    checked.push_back(CheckSource(source, header, result.columns, sources.front().name));
  std::size_t conforming = 0;
  std::size_t column = 0;
  try {
    // Without sources there are no columns, so this refuses before OrderShards asks for the first
    // of an empty list.
    conforming = RankColumn(result.columns, "conforming");
    if (ranking.Sorts()) column = RankColumn(result.columns, ranking.column);
  } catch (const TKerundaError& error) {
    throw TMergeRefused(error.what());
  }
  const std::vector<TCheckedSource> shards = OrderShards(std::move(checked), ranking);

  // The second reading, in K order, each past its header.
  std::vector<TRecordReader> readers;
  readers.reserve(shards.size());
  std::string record;
  for (const TCheckedSource& shard : shards) {
    // The seek also clears the end-of-file mark of the first reading and turns a temporary copy
    // from writing to reading.
    if (std::fseek(shard.source->file, 0, SEEK_SET) != 0)
      throw TKerundaError(shard.source->name + ": " + SystemErrorText(errno));
    // A small buffer each: a merge may hold a thousand shards open.
    readers.emplace_back(shard.source->file, shard.source->name, std::size_t{1} << 14);
    readers.back().Next(record);
  }

  // The header waits in the first piece, so it is written even when no row is kept.
  std::string out = header;
  std::size_t rows = 0;
  auto emit = [&](const std::string& row) {
    if (!result.first_row) result.first_row = row;
    out += row;
    ++rows;
    if (out.size() >= 64 * 1024) {
      // Once write has returned false it is not called again; the merge itself runs on to its end.
      result.written = result.written && write(out);
      out.clear();
    }
  };
  auto full = [&] { return ranking.top && rows >= *ranking.top; };
  // The next row of a shard that the ranking keeps; false at its identity.
  auto next_row = [&](std::size_t k, THead& head) {
    while (readers[k].Next(head.row)) {
      if (head.row.starts_with('#')) return false;
      if (!ranking.Selects()) return true;
      const std::vector<std::string> fields = SplitStudyCsvLine(WithoutBreak(head.row));
      if (ranking.conforming && fields[conforming] != "1") continue;
      const std::optional<double> key = ranking.Sorts() ? FieldNumber(fields[column]) : std::nullopt;
      // NaN counts as no figure: it compares false with all numbers and would upset the heap's
      // order.
      head.keyed = key && !std::isnan(*key);
      head.key = head.keyed ? *key : 0;
      head.shard = k;
      return true;
    }
    return false;
  };

  if (!ranking.Selects()) {
    THead head;
    for (std::size_t k = 0; k < readers.size(); ++k)
      while (next_row(k, head)) emit(head.row);
  } else {
    // Each shard is ranked already: the best head goes first; equal
    // figures, and rows without one, in K order, as one run keeps the
    // variant order of ties.
    auto later = [&ranking](const THead& a, const THead& b) {
      // The heap keeps its greatest element on top, so this answers whether a comes out after b.
      // When minimizing, 3 is later than 2, and 2 is on top.
      if (a.keyed != b.keyed) return b.keyed;
      if (a.keyed && a.key != b.key) return ranking.maximize ? a.key < b.key : a.key > b.key;
      return a.shard > b.shard;
    };
    std::priority_queue<THead, std::vector<THead>, decltype(later)> heads(later);
    for (std::size_t k = 0; k < readers.size(); ++k) {
      THead head;
      if (next_row(k, head)) heads.push(std::move(head));
    }
    // The next row can only come from the shard just used or from the other heads. Minimizing
    // shards of 1, 4 and 2, 3 gives 1, 2, 3, 4. Stopping at the top count is enough, since a row
    // among the best N of all is among the best N of its shard.
    while (!heads.empty() && !full()) {
      THead head = heads.top();
      heads.pop();
      emit(head.row);
      // The shard number is passed by value, so head may be overwritten while it is read.
      if (next_row(head.shard, head)) heads.push(std::move(head));
    }
  }
  result.written = result.written && (out.empty() || write(out));
  return result;
}

TTableLines MergedRowTable(const std::vector<std::string>& columns, std::string_view row, TTableLines base,
                           char separator) {
  const std::vector<std::string> fields = SplitStudyCsvLine(WithoutBreak(row));
  std::size_t c = 0;
  // The columns before "method" are the varied keys. A field that is no number leaves the base's
  // row as it is, and so does a method name that is not recognized. The row must have a field for
  // each column up to "method".
  for (; c < columns.size() && columns[c] != "method"; ++c)
    if (const std::optional<double> value = FieldNumber(fields[c]))
      SetVariedRow(base, columns[c], FormatNumber(*value, separator));
  if (c < columns.size())
    if (const std::optional<int> item = ItemOfBatchName(fields[c])) WriteCoefficientRow(base, *item);
  return base;
}

}  // namespace kerunda
