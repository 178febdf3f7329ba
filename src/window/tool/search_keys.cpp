// Search keys: GLib's case folding (locale-independent, unlike the toolkit's lower-casing,
// which under LC_ALL=C leaves "É" as it is) with a plain-ASCII shortcut that gives the
// same bytes, and a substring scan over one buffer.
#include "window/tool/search_keys.h"

#include <cstring>

#include <glib.h>

namespace {

// Text up to its first NUL.
std::string_view UpToNul(std::string_view text) {
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Folds `utf8` (no NUL in it) onto the end of `out`.
void FoldInto(std::string_view utf8, std::string& out) {
    if (IsAscii(utf8)) {
        // Case folding of ASCII is ASCII lower-casing.
        const size_t start = out.size();
        out.append(utf8);
        for (size_t i = start; i < out.size(); ++i) out[i] = g_ascii_tolower(out[i]);
        return;
    }
    gchar* valid = nullptr;
    const gchar* text = utf8.data();
    gssize length = static_cast<gssize>(utf8.size());
    if (!g_utf8_validate(text, length, nullptr)) {
        valid = g_utf8_make_valid(text, length);
        text = valid;
        length = -1;
    }
    gchar* folded = g_utf8_casefold(text, length);
    out.append(folded);
    g_free(folded);
    g_free(valid);
}

}  // namespace

std::string SearchKeys::Fold(std::string_view utf8) {
    std::string folded;
    FoldInto(UpToNul(utf8), folded);
    return folded;
}

void SearchKeys::Clear() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
}

void SearchKeys::Reserve(size_t rows) {
    ends_.reserve(rows);
}

void SearchKeys::AppendFolded(std::string_view utf8) {
    FoldInto(UpToNul(utf8), buffer_);
    buffer_.push_back('\0');
}

void SearchKeys::AppendRow(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) AppendFolded(text);
    ends_.push_back(buffer_.size());
}

std::vector<size_t> SearchKeys::Match(std::string_view folded) const {
    std::vector<size_t> rows;
    if (folded.empty()) {
        rows.resize(ends_.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
        return rows;
    }
    folded = UpToNul(folded);
    if (folded.empty()) return rows;
    // One scan over the whole buffer; a hit moves on to the end of its row.
    const char* const begin = buffer_.data();
    const char* const end = begin + buffer_.size();
    size_t row = 0;
    const char* from = begin;
    while (from < end) {
        const void* hit =
            memmem(from, static_cast<size_t>(end - from), folded.data(), folded.size());
        if (hit == nullptr) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - begin);
        while (ends_[row] <= at) ++row;
        rows.push_back(row);
        from = begin + ends_[row];
        ++row;
        if (row >= ends_.size()) break;
    }
    return rows;
}
