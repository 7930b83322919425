#pragma once
// The lines of a parameter table. A file opened is held as its text in one
// buffer, line breaks and all, with the start of every 32nd line marked: a
// file that trails millions of blank lines after its 14 rows costs little
// more than its own bytes, where a string a line cost some 30 bytes each.
// Lines set or added afterwards (the diameter write-back, a study's varied
// rows, the coefficient row) are kept beside the buffer, which copies of the
// table share: copying a table costs its changed lines only.
//
// Lines are UTF-8. A line is read as a std::string_view, valid until the
// table is changed or goes; walking the lines in order with the iterator
// costs each line once, indexing a line of the buffer some 16 lines' scan.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kerunda {

class TTableLines {
 public:
  class const_iterator;
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  TTableLines() = default;
  // A table of these lines (a fresh window's, a test's).
  TTableLines(std::vector<std::string> lines) : added_(std::move(lines)) {}
  TTableLines(std::initializer_list<std::string_view> lines);

  // Open's line splitting over a file's bytes, which the table takes over:
  // a NUL ends the text; CR LF, CR and LF each end a line; a last line
  // without a break is a line; nothing is trimmed and no byte-order mark is
  // recognised. Windows-1250 bytes become UTF-8; a file of ASCII alone is
  // kept as read, without a second copy.
  static TTableLines FromFileBytes(std::string bytes);

  std::size_t size() const { return Held() + added_.size(); }
  bool empty() const { return size() == 0; }
  // Line i, i < size(). Const, so that assigning to it (a change lost)
  // does not compile: Set changes a line.
  const std::string_view operator[](std::size_t i) const;
  // The same, throwing std::out_of_range past the end.
  const std::string_view at(std::size_t i) const;
  const std::string_view front() const { return (*this)[0]; }
  const std::string_view back() const { return (*this)[size() - 1]; }
  // Replaces line i, i < size().
  void Set(std::size_t i, std::string text);
  void push_back(std::string text) { added_.push_back(std::move(text)); }

  const_iterator begin() const;
  const_iterator end() const;
  // The iterator at line i (i <= size()).
  const_iterator At(std::size_t i) const;

  // At least the bytes of all the lines with CR LF after each, told without
  // walking them: what Save reserves.
  std::size_t SavedBytesBound() const;

  // The first n lines (all of them when fewer), as a table of their own.
  TTableLines Head(std::size_t n) const;
  std::vector<std::string> Strings() const;

  friend bool operator==(const TTableLines& a, const TTableLines& b);

 private:
  // The file's text, never changed once built, and where its lines start.
  struct TText {
    std::string text;                // UTF-8, the breaks kept, no NUL
    std::vector<std::size_t> marks;  // the start of lines 0, 32, 64, ...
    std::size_t count = 0;           // the lines in it
  };
  static constexpr std::size_t kMarkEvery = 32;

  std::size_t Held() const { return text_ ? text_->count : 0; }
  // Line i of the text, as read, with where the next line starts.
  std::string_view TextLine(std::size_t start, std::size_t* next) const;
  std::size_t TextLineStart(std::size_t i) const;
  const std::string* ChangedLine(std::size_t i) const;

  std::shared_ptr<const TText> text_;
  // Lines of the text set since, by line number, in order.
  std::vector<std::pair<std::size_t, std::string>> changed_;
  // The lines after the text's: a table built line by line holds them all.
  std::vector<std::string> added_;
};

// Walks the lines in order, each line's end found once. Inline: a table of
// millions of lines is walked whole by every search for a row by its key.
class TTableLines::const_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::string_view;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::string_view*;
  using reference = std::string_view;

  const_iterator() = default;
  const std::string_view operator*() const { return line_; }
  const std::string_view* operator->() const { return &line_; }
  const_iterator& operator++() {
    if (index_ < held_) {
      start_ = next_;
      if (index_ == change_line_) NextChange();
    }
    ++index_;
    Load();
    return *this;
  }
  const_iterator operator++(int) {
    const_iterator before = *this;
    ++*this;
    return before;
  }
  // The line number it stands at.
  std::size_t index() const { return index_; }
  friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

 private:
  friend class TTableLines;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  const_iterator(const TTableLines* table, std::size_t index);
  void NextChange();
  void Load() {
    if (index_ < held_) {
      const char* end = start_;
      while (end != text_end_ && *end != '\r' && *end != '\n') ++end;
      line_ = std::string_view(start_, static_cast<std::size_t>(end - start_));
      if (end == text_end_)
        next_ = end;
      else
        next_ = end + (*end == '\r' && end + 1 != text_end_ && end[1] == '\n' ? 2 : 1);
      if (index_ == change_line_) line_ = table_->changed_[change_].second;
    } else if (index_ - held_ < table_->added_.size()) {
      line_ = table_->added_[index_ - held_];
    } else {
      line_ = {};
    }
  }

  const TTableLines* table_ = nullptr;
  std::size_t index_ = 0;
  std::size_t held_ = 0;                // the lines of the text
  const char* start_ = nullptr;         // where line index_ starts in the text
  const char* next_ = nullptr;          // where the line after it starts
  const char* text_end_ = nullptr;
  std::size_t change_ = 0;              // the first of changed_ at or after index_
  std::size_t change_line_ = kNone;     // its line number
  std::string_view line_;
};

}  // namespace kerunda
