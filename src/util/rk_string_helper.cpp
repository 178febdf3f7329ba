// String helpers: sizes, play times, shortening, wrapping, tests and file names.
#include "util/rk_string_helper.h"

#include <glib.h>
#include <wx/debug.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// A byte count in one unit with two decimals. std::to_chars gives what "%.2f" gives in
// the C locale (exact rounding, ties to even) without a locale lookup per call, which
// made large lists slow.
wxString CapacityText(double value, const char* unit) {
    char text[40];  // at most "17179869184.00GB"
    char* end = std::to_chars(text, text + sizeof text - 2, value, std::chars_format::fixed, 2).ptr;
    *end++ = unit[0];
    *end++ = unit[1];
    return wxString::FromAscii(text, static_cast<size_t>(end - text));
}

// Room kept for " (n)" that a renamed copy adds before the extension.
constexpr size_t kRenameReserveBytes = 12;  // " (" + up to 9 digits + ")"
// Longest extension kept; a longer one is not a real extension and is cut.
constexpr size_t kMaxExtensionBytes = 32;
// Longest file-name component the file systems here accept.
constexpr size_t kMaxNameBytes = 255;

// The number of characters the walk below visits. g_utf8_strlen is no use here: on
// invalid input it skips by the lead byte, counting fewer characters than the walk
// visits and reading past the end of a truncated sequence.
glong CountChars(const char* utf8) {
    glong count = 0;
    for (const char* p = utf8; *p; p = g_utf8_find_next_char(p, nullptr)) ++count;
    return count;
}

// The code points of a UTF-8 text in a zero-filled scratch array with one spare
// slot; the caller frees it with g_free.
gunichar* CodePoints(const char* utf8, glong* length) {
    *length = CountChars(utf8);
    gunichar* values = static_cast<gunichar*>(g_malloc0(sizeof(gunichar) * (*length + 1)));
    glong i = 0;
    for (const char* p = utf8; *p; p = g_utf8_find_next_char(p, nullptr))
        values[i++] = g_utf8_get_char(p);
    return values;
}

// Control characters and "/" become blanks; the ends are trimmed.
wxString CleanComponent(const wxString& text) {
    wxString clean;
    clean.reserve(text.length());
    for (wxUniChar c : text) {
        const gunichar u = c.GetValue();
        // Embedding, override and isolate controls reorder how a name is shown (a name
        // ending in ".exe" can look like one ending in ".txt"): dropped.
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) continue;
        clean += (g_unichar_iscntrl(u) || u == '/') ? wxUniChar(' ') : c;
    }
    clean.Trim(true).Trim(false);
    return clean;
}

bool EmptyOrDotsOnly(const wxString& text) {
    for (wxUniChar c : text)
        if (c != '.') return false;
    return true;
}

// The longest prefix of `text` whose UTF-8 form fits in `max_bytes`, cut between characters.
wxString CutToBytes(const wxString& text, size_t max_bytes) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (utf8.length() <= max_bytes) return text;
    const char* start = utf8.data();
    const char* end = start;
    for (const char* p = start; *p; p = g_utf8_find_next_char(p, nullptr)) {
        const char* next = g_utf8_find_next_char(p, nullptr);
        if (static_cast<size_t>(next - start) > max_bytes) break;
        end = next;
    }
    return wxString::FromUTF8(start, end - start);
}

// Control characters (C0, DEL, C1) and the two Unicode line and paragraph separators,
// which break a line in the toolkit's text layout too.
bool BreaksSingleLine(wxUniChar c) {
    const gunichar u = c.GetValue();
    return g_unichar_iscntrl(u) || u == 0x2028 || u == 0x2029;
}

}  // namespace

wxString RkStringHelper::GetCapacityFromBytes(uint64_t bytes) {
    // "." is the decimal point whatever the user's locale says.
    if (bytes >= 1073741824ull) return CapacityText(bytes / 1073741824.0, "GB");
    if (bytes >= 1048576ull) return CapacityText(bytes / 1048576.0, "MB");
    if (bytes >= 1) return CapacityText(bytes / 1024.0, "KB");
    return wxString::FromAscii("0KB");
}

wxString RkStringHelper::GetTimeFromMilliseconds(uint64_t ms) {
    const uint32_t hours = static_cast<uint32_t>(ms / 3600000);
    const uint32_t minutes = static_cast<uint32_t>((ms / 1000 % 3600) / 60);
    const uint32_t seconds = static_cast<uint32_t>(ms / 1000 % 60);
    // "%u:%u:%u", without a locale lookup per call.
    char text[32];
    char* end = std::to_chars(text, text + 10, hours).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 10, minutes).ptr;
    *end++ = ':';
    end = std::to_chars(end, end + 10, seconds).ptr;
    return wxString::FromAscii(text, static_cast<size_t>(end - text));
}

bool RkStringHelper::IsAscii(const char* utf8) {
    wxCHECK_MSG(utf8 != nullptr, true, "RkStringHelper::IsAscii():utf8 != NULL failed");
    for (const char* p = utf8; *p; p = g_utf8_find_next_char(p, nullptr)) {
        const gunichar c = g_utf8_get_char(p);
        if (c < 32 || c > 127) return false;
    }
    return true;
}

bool RkStringHelper::IsCJK(const char* utf8) {
    wxCHECK_MSG(utf8 != nullptr, true, "RkStringHelper::IsCJK():utf8 != NULL failed");
    for (const char* p = utf8; *p; p = g_utf8_find_next_char(p, nullptr))
        if (!g_unichar_iswide(g_utf8_get_char(p))) return false;
    return true;
}

wxString RkStringHelper::FromUnichar(const uint32_t* values, int count) {
    if (count <= 0 || values == nullptr) return wxString();
    char* bytes = static_cast<char*>(g_malloc0(static_cast<size_t>(count) * 6 + 1));
    size_t used = 0;
    for (int i = 0; i < count && values[i] != 0; ++i)
        used += g_unichar_to_utf8(values[i], bytes + used);
    wxString text = wxString::FromUTF8(bytes, used);
    g_free(bytes);
    return text;
}

wxString RkStringHelper::MakeEllipsizedText(const wxString& text, unsigned long n) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    glong len = 0;
    gunichar* values = CodePoints(utf8.data(), &len);
    wxString result;
    if (static_cast<unsigned long>(len) <= n) {
        result = text;
    } else {
        // Keep n - 3 characters and fill up to n with full stops; below 3 just cut.
        const unsigned long kept = n >= 3 ? n - 3 : n;
        for (unsigned long i = kept; i < n; ++i) values[i] = '.';
        result = FromUnichar(values, static_cast<int>(n));
    }
    g_free(values);
    return result;
}

wxString RkStringHelper::MakeSingleLine(const wxString& text) {
    wxString::const_iterator it = text.begin();
    while (it != text.end() && !BreaksSingleLine(*it)) ++it;
    if (it == text.end()) return text;  // the common case: nothing to change
    wxString line(text);
    for (wxString::iterator c = line.begin() + (it - text.begin()); c != line.end(); ++c)
        if (BreaksSingleLine(*c)) *c = ' ';
    return line;
}

wxString RkStringHelper::MakeMultiLinesText(const wxString& text, unsigned long n) {
    wxCHECK_MSG(n >= 1, text, "RkStringHelper::MakeMultiLinesText():n >= 1 failed");
    const wxScopedCharBuffer utf8 = text.utf8_str();
    glong len = 0;
    gunichar* chars = CodePoints(utf8.data(), &len);
    const glong slots = len + static_cast<glong>(len / n);
    gunichar* out = static_cast<gunichar*>(g_malloc0(sizeof(gunichar) * (slots + 1)));
    glong used = 0;
    for (glong i = 0; i < len; ++i) {
        if (i > 0 && static_cast<unsigned long>(i) % n == 0) out[used++] = '\r';
        out[used++] = chars[i];
    }
    wxString result = FromUnichar(out, static_cast<int>(slots));
    g_free(out);
    g_free(chars);
    return result;
}

wxString& RkStringHelper::MakeFileName(wxString& text) {
    for (const char* unsafe : {"/", "\\", "|", ">", "<", "?", "*", "\"", ":"})
        text.Replace(unsafe, " ");
    return text;
}

wxString RkStringHelper::MakeFileName(const wxString& text) {
    wxString copy = text;
    MakeFileName(copy);
    return copy;
}

wxString RkStringHelper::GuardFileName(const wxString& name, const wxString& extension,
                                       const wxString& fallback) {
    wxString ext;
    if (!extension.empty()) {
        wxString body = CleanComponent(extension[0] == '.' ? extension.Mid(1) : extension);
        body = CutToBytes(body, kMaxExtensionBytes).Trim(true);
        if (!EmptyOrDotsOnly(body)) ext = "." + body;
    }
    wxString safe_fallback = CleanComponent(fallback);
    if (EmptyOrDotsOnly(safe_fallback)) safe_fallback = "Untitled";

    const size_t budget = kMaxNameBytes - kRenameReserveBytes - ext.utf8_str().length();
    wxString stem = CleanComponent(name);
    stem = CutToBytes(stem, budget).Trim(true);
    if (EmptyOrDotsOnly(stem)) stem = CutToBytes(safe_fallback, budget).Trim(true);
    return stem + ext;
}

wxString RkStringHelper::GetAsciiFromUTF8(const char* utf8, char replacement) {
    wxCHECK_MSG(utf8 != nullptr, wxString(),
                "RkStringHelper::GetAsciiFromUTF8():utf8 != NULL failed");
    const glong len = CountChars(utf8);
    char* bytes = static_cast<char*>(g_malloc0(len + 1));
    glong i = 0;
    for (const char* p = utf8; *p; p = g_utf8_find_next_char(p, nullptr), ++i) {
        const gunichar c = g_utf8_get_char(p);
        bytes[i] = (c >= 32 && c <= 127) ? static_cast<char>(c) : replacement;
    }
    // Every byte is ASCII or the caller's replacement byte, which is taken as Latin-1
    // so that the result never depends on the process locale.
    wxString text(bytes, wxConvISO8859_1);
    g_free(bytes);
    return text;
}

wxString RkStringHelper::GetCJKAsciiFromUTF8(const char* utf8, char replacement) {
    wxCHECK_MSG(utf8 != nullptr, wxString(),
                "RkStringHelper::GetCJKAsciiFromUTF8():utf8 != NULL failed");
    glong len = 0;
    gunichar* values = CodePoints(utf8, &len);
    for (glong i = 0; i < len; ++i) {
        const gunichar c = values[i];
        if (!(g_unichar_iswide(c) || (c >= 32 && c <= 127)))
            values[i] =
                static_cast<gunichar>(static_cast<int32_t>(static_cast<signed char>(replacement)));
    }
    wxString text = FromUnichar(values, static_cast<int>(len));
    g_free(values);
    return text;
}

char* RkStringHelper::GetCopy(const char* text, int n) {
    wxCHECK_MSG(text != nullptr, nullptr, "RkStringHelper::GetCopy():text != NULL failed");
    if (n == -1) {
        const size_t size = std::strlen(text) + 1;
        char* copy = static_cast<char*>(std::malloc(size));
        if (copy) std::memcpy(copy, text, size);
        return copy;
    }
    wxCHECK_MSG(n >= 0, nullptr, "RkStringHelper::GetCopy():n >= -1 failed");
    char* copy = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
    if (copy) std::strncpy(copy, text, static_cast<size_t>(n));
    return copy;
}
