/*
 * Keeps a table of text lines in up to three layers: one shared UTF-8 text cut into lines on
 * demand, a list of replaced lines sorted by line number, and separately stored lines that follow
 * the text. A lookup tries the added lines first, then the replacements, then the text, which it
 * reaches through marks set at regular line intervals. Edits leave the shared text alone.
 * Iterators find their place once and then walk the text and the replacements side by side.
 */
#include "textio/tablelines.h"

#include <algorithm>
#include <stdexcept>

#include "textio/codepage.h"

namespace kerunda {

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// ORs the bytes together, so one high bit anywhere survives: 0x61 | 0xB9 is 0xF9, not below 0x80.
// Empty text counts as ASCII.
bool AllAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

}  // namespace

TTableLines::TTableLines(std::initializer_list<std::string_view> lines) {
  added_.reserve(lines.size());
  for (const std::string_view line : lines) added_.emplace_back(line);
}

// The content ends at the first NUL byte. Pure ASCII reads the same in both encodings, so it is
// moved in without conversion.
TTableLines TTableLines::FromFileBytes(std::string bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  auto text = std::make_shared<TText>();
  text->text = AllAscii(bytes) ? std::move(bytes) : Cp1250ToUtf8(bytes);
  bytes = std::string();
  const std::string& t = text->text;
  const std::size_t n = t.size();
  // Every line but the last ends in a break of at least one byte, so the
  // marks never outgrow this (and untouched reserve costs no memory).
  text->marks.reserve(n / kMarkEvery + 1);
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < n) {
    if (count % kMarkEvery == 0) text->marks.push_back(start);
    ++count;
    std::size_t end = start;
    while (end < n && !IsBreak(t[end])) ++end;
    // CR LF is one break, a lone CR or LF also one: "a\n\nb\r\n" gives "a", "" and "b", with no
    // empty line after the final break.
    if (end < n && t[end] == '\r' && end + 1 < n && t[end + 1] == '\n') ++end;
    start = end + 1;
  }
  text->count = count;
  TTableLines lines;
  if (count > 0) lines.text_ = std::move(text);
  return lines;
}

// After a last line without a break, *next is one past the text's size, so it may be used as a
// start only if another line follows.
std::string_view TTableLines::TextLine(std::size_t start, std::size_t* next) const {
  const std::string& t = text_->text;
  const std::size_t n = t.size();
  std::size_t end = start;
  while (end < n && !IsBreak(t[end])) ++end;
  *next = end < n && t[end] == '\r' && end + 1 < n && t[end + 1] == '\n' ? end + 2 : end + 1;
  return std::string_view(t).substr(start, end - start);
}

std::size_t TTableLines::TextLineStart(std::size_t i) const {
  std::size_t start = text_->marks[i / kMarkEvery];
  for (std::size_t k = i % kMarkEvery; k > 0; --k) TextLine(start, &start);
  return start;
}

// The binary search relies on changed_ being sorted by line number, which Set keeps up.
const std::string* TTableLines::ChangedLine(std::size_t i) const {
  const auto found = std::lower_bound(changed_.begin(), changed_.end(), i,
                                      [](const auto& change, std::size_t line) { return change.first < line; });
  return found != changed_.end() && found->first == i ? &found->second : nullptr;
}

// Does not check i; at() does. The view points into the table's own storage, so replacing that
// line can leave it dangling.
const std::string_view TTableLines::operator[](std::size_t i) const {
  const std::size_t held = Held();
  if (i >= held) return added_[i - held];
  if (const std::string* changed = ChangedLine(i)) return *changed;
  std::size_t next = 0;
  return TextLine(TextLineStart(i), &next);
}

const std::string_view TTableLines::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("line " + std::to_string(i) + " of a table of " + std::to_string(size()));
  return (*this)[i];
}

// A line of the text is replaced through changed_, so another table sharing that text keeps its
// own line. The index must already exist.
void TTableLines::Set(std::size_t i, std::string text) {
  const std::size_t held = Held();
  if (i >= held) {
    added_[i - held] = std::move(text);
    return;
  }
  const auto found = std::lower_bound(changed_.begin(), changed_.end(), i,
                                      [](const auto& change, std::size_t line) { return change.first < line; });
  if (found != changed_.end() && found->first == i)
    found->second = std::move(text);
  else
    changed_.emplace(found, i, std::move(text));
}

TTableLines::const_iterator TTableLines::begin() const { return const_iterator(this, 0); }
TTableLines::const_iterator TTableLines::end() const { return const_iterator(this, size()); }
TTableLines::const_iterator TTableLines::At(std::size_t i) const { return const_iterator(this, i); }

std::size_t TTableLines::SavedBytesBound() const {
  std::size_t bytes = 2 * size() + (text_ ? text_->text.size() : 0);
  for (const auto& change : changed_) bytes += change.second.size();
  for (const std::string& line : added_) bytes += line.size();
  return bytes;
}

TTableLines TTableLines::Head(std::size_t n) const {
  std::vector<std::string> head;
  head.reserve(std::min(n, size()));
  for (auto it = begin(); it.index() < n && it != end(); ++it) head.emplace_back(*it);
  return TTableLines(std::move(head));
}

std::vector<std::string> TTableLines::Strings() const {
  std::vector<std::string> all;
  all.reserve(size());
  for (const std::string_view line : *this) all.emplace_back(line);
  return all;
}

// Equal layers settle it without reading lines; otherwise content decides, however it is stored.
// The size check must come first, as std::equal does not look for b's end.
bool operator==(const TTableLines& a, const TTableLines& b) {
  if (a.size() != b.size()) return false;
  if (a.text_ == b.text_ && a.changed_ == b.changed_ && a.added_ == b.added_) return true;
  return std::equal(a.begin(), a.end(), b.begin());
}

TTableLines::const_iterator::const_iterator(const TTableLines* table, std::size_t index)
    : table_(table), index_(index), held_(table->Held()) {
  const auto& changed = table_->changed_;
  if (index_ < held_) {
    const std::string& text = table_->text_->text;
    start_ = text.data() + table_->TextLineStart(index_);
    text_end_ = text.data() + text.size();
    change_ = static_cast<std::size_t>(
        std::lower_bound(changed.begin(), changed.end(), index_,
                         [](const auto& change, std::size_t line) { return change.first < line; }) -
        changed.begin());
    change_line_ = change_ < changed.size() ? changed[change_].first : kNone;
  } else {
    change_ = changed.size();
  }
  Load();
}

void TTableLines::const_iterator::NextChange() {
  ++change_;
  change_line_ = change_ < table_->changed_.size() ? table_->changed_[change_].first : kNone;
}

}  // namespace kerunda
