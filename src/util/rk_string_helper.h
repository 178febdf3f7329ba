// Short texts for sizes and play times, shortening and wrapping of messages,
// ASCII and wide-character tests, file-name cleaning, and UTF-8 heap copies.
// Characters are Unicode code points of the text's UTF-8 form, never bytes.
#pragma once

#include <wx/string.h>

#include <cstdint>

class RkStringHelper {
public:
    /// A byte count as "%.2fGB", "%.2fMB" or "%.2fKB" (units step at 2^30 and 2^20), "0KB" for 0.
    static wxString GetCapacityFromBytes(uint64_t bytes);
    /// Milliseconds as "hours:minutes:seconds" without padding ("25:1:1").
    static wxString GetTimeFromMilliseconds(uint64_t ms);

    /// True when every character lies in 32 to 127; true for the empty text.
    static bool IsAscii(const char* utf8);
    /// True when every character is East Asian Wide or Fullwidth; true for the empty text.
    static bool IsCJK(const char* utf8);

    /// Encodes the first `count` code points as UTF-8; a code point 0 ends the text.
    static wxString FromUnichar(const uint32_t* values, int count);

    /// The text cut to `n` characters, the last three replaced by "..." when it was longer.
    static wxString MakeEllipsizedText(const wxString& text, unsigned long n);
    /// The text with a carriage return after every `n` characters (none at the end); n >= 1.
    static wxString MakeMultiLinesText(const wxString& text, unsigned long n);

    /// The text for a single-line place (a tree label, a list cell, the device chooser):
    /// each line break, tab and other control character becomes one blank. The text
    /// itself stays as it is everywhere else.
    static wxString MakeSingleLine(const wxString& text);

    /// Replaces each of / \ | > < ? * " : by a blank, in place; returns `text`.
    static wxString& MakeFileName(wxString& text);
    /// The same as a changed copy.
    static wxString MakeFileName(const wxString& text);

    /// Makes a device-supplied name safe as one file-name component inside its folder;
    /// apply it after MakeFileName. Control characters and "/" become blanks, embedding,
    /// override and isolate controls (U+202A-U+202E, U+2066-U+2069) are dropped, and the
    /// ends are trimmed; an empty name, or one of dots only ("." and ".."), becomes
    /// `fallback`. `extension` ("" or ".ext", cleaned the same way and dropped when
    /// nothing is left of it) is appended, and the name is cut at a character boundary
    /// so that name, extension and a later " (n)" of a renamed copy fit in 255 bytes.
    /// Returns the guarded name followed by the extension.
    static wxString GuardFileName(const wxString& name, const wxString& extension = wxString(),
                                  const wxString& fallback = "Untitled");

    /// One byte per character: 32 to 127 kept, anything else becomes `replacement`.
    static wxString GetAsciiFromUTF8(const char* utf8, char replacement);
    /// One code point per character: wide characters and 32 to 127 kept, anything
    /// else becomes `replacement`.
    static wxString GetCJKAsciiFromUTF8(const char* utf8, char replacement);

    /// A malloc'ed copy of `text` (n = -1: all of it; n >= 0: at most n bytes), always
    /// terminated; the caller frees it with free().
    static char* GetCopy(const char* text, int n);
};
