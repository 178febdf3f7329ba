// The search keys of the saved content rows: their title, genre, artist and album folded
// to one letter case, kept in one buffer, and the substring match of a search text.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Folded search keys of many rows, made once per saved copy and matched at every keystroke.
class SearchKeys {
public:
    /// `utf8` folded to one letter case by Unicode's rules, whatever the process locale
    /// says; bytes that are not UTF-8 read as U+FFFD; a NUL ends the text.
    static std::string Fold(std::string_view utf8);

    /// Forgets every row.
    void Clear();
    /// Makes room for `rows` rows.
    void Reserve(size_t rows);
    /// Appends one row's searched texts (UTF-8, any bytes), folded.
    void AppendRow(std::initializer_list<std::string_view> texts);
    /// Number of rows.
    size_t RowCount() const { return ends_.size(); }

    /// The rows, in order, in one of whose texts `folded` (a Fold result) occurs; every row
    /// for the empty text. A match never spans two texts.
    std::vector<size_t> Match(std::string_view folded) const;

private:
    void AppendFolded(std::string_view utf8);

    // The texts of all rows, folded, each followed by a NUL, which no folded search text
    // holds; ends_[i] is where row i ends.
    std::string buffer_;
    std::vector<size_t> ends_;
};
