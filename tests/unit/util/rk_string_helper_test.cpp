// String helpers: exact texts for sizes, times, shortening, wrapping, tests and names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/rk_string_helper.h"
#include "util/string_util.h"

namespace {

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

wxString U(const char* utf8) {
    return wxString::FromUTF8(utf8);
}

size_t Bytes(const wxString& s) {
    return s.utf8_str().length();
}

}  // namespace

TEST(RkStringHelper, CapacityFromBytes) {
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0KB"},
        {1, "0.00KB"},
        {1536, "1.50KB"},
        {1048575, "1024.00KB"},
        {1048576, "1.00MB"},
        {1073741823, "1024.00MB"},
        {1073741824, "1.00GB"},
        {16ull << 30, "16.00GB"},
        {UINT64_MAX, "17179869184.00GB"},
        // Exact halves round to even, as printf does.
        {128, "0.12KB"},
        {384, "0.38KB"},
        {640, "0.62KB"},
        {5242880 + 5242, "5.00MB"},
        {1048576 + 5243, "1.01MB"},
        {1023ull << 30 | (1ull << 29), "1023.50GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::GetCapacityFromBytes(c.bytes)), c.text) << c.bytes;
}

// The texts must stay those of the toolkit's C-locale formatting for every value: every
// boundary and its neighbours, every exact quarter and a wide sweep of each unit.
TEST(RkStringHelper, CapacityFromBytesMatchesCLocaleFormatting) {
    auto reference = [](uint64_t bytes) {
        if (bytes >= 1073741824ull) return wxString::FromCDouble(bytes / 1073741824.0, 2) + "GB";
        if (bytes >= 1048576ull) return wxString::FromCDouble(bytes / 1048576.0, 2) + "MB";
        if (bytes >= 1) return wxString::FromCDouble(bytes / 1024.0, 2) + "KB";
        return wxString::Format("%dKB", 0);
    };
    std::vector<uint64_t> values;
    for (int shift = 0; shift < 64; ++shift)
        for (int64_t d = -3; d <= 3; ++d) values.push_back((1ull << shift) + d);
    for (uint64_t unit : {1ull << 10, 1ull << 20, 1ull << 30})
        for (uint64_t k = 0; k < 4096; ++k) values.push_back(k * unit / 400);  // quarters
    uint64_t x = 0x9e3779b97f4a7c15ull;  // a fixed sweep over all magnitudes
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        values.push_back(x >> (i % 64));
    }
    values.push_back(UINT64_MAX);
    int mismatches = 0;
    for (uint64_t v : values)
        if (RkStringHelper::GetCapacityFromBytes(v) != reference(v) && ++mismatches < 10)
            ADD_FAILURE() << v << ": " << Utf8(RkStringHelper::GetCapacityFromBytes(v))
                          << " != " << Utf8(reference(v));
    EXPECT_EQ(mismatches, 0);
}

TEST(RkStringHelper, TimeFromMilliseconds) {
    const struct {
        uint64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:0:0"},
        {999, "0:0:0"},
        {60000, "0:1:0"},
        {(3600 + 120 + 3) * 1000ull + 999, "1:2:3"},
        {(25 * 3600 + 60 + 1) * 1000ull, "25:1:1"},
        {3599999, "0:59:59"},
        {3600000, "1:0:0"},
        // Hours are kept in 32 bits, as "%u" printed them.
        {4294967295ull * 3600000, "4294967295:0:0"},
        {4294967296ull * 3600000 + 61000, "0:1:1"},
        {UINT64_MAX, "199591902:25:51"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::GetTimeFromMilliseconds(c.ms)), c.text) << c.ms;
}

TEST(RkStringHelper, AsciiAndWideTests) {
    const struct {
        const char* text;
        bool ascii;
        bool cjk;
    } cases[] = {
        {"", true, true},
        {"Hello World ~\x7f", true, false},  // DEL counts as ASCII
        {"tab\there", false, false},
        {"line\n", false, false},
        {"caf\xc3\xa9", false, false},
        {"\xe9\x9f\xb3\xe6\xa5\xbd", false, true},  // 音楽
        {"\xe9\x9f\xb3\xe6\xa5\xbd"
         "a",
         false, false},                             // wide then one ASCII letter
        {"\xef\xbc\xa1\xef\xbc\xa2", false, true},  // fullwidth ＡＢ
        {"\xed\x95\x9c\xea\xb8\x80", false, true},  // 한글
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RkStringHelper::IsAscii(c.text), c.ascii) << c.text;
        EXPECT_EQ(RkStringHelper::IsCJK(c.text), c.cjk) << c.text;
    }
}

TEST(RkStringHelper, FromUnicharStopsAtZero) {
    const uint32_t values[] = {'a', 0x00e9, 0x97f3, 0x1f3b5, 0, 'z'};
    EXPECT_EQ(Utf8(RkStringHelper::FromUnichar(values, 6)),
              "a\xc3\xa9\xe9\x9f\xb3\xf0\x9f\x8e\xb5");
    EXPECT_EQ(Utf8(RkStringHelper::FromUnichar(values, 2)), "a\xc3\xa9");
    EXPECT_EQ(RkStringHelper::FromUnichar(values, 0), "");
}

TEST(RkStringHelper, EllipsizedText) {
    const struct {
        const char* text;
        unsigned long n;
        const char* result;
    } cases[] = {
        {"abcdefghijk", 10, "abcdefg..."},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcd", 3, "..."},
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"", 5, ""},
        // Characters, not bytes: a wide title is cut between characters.
        {"\xe9\x9f\xb3\xe6\xa5\xbd\xe9\x9f\xb3\xe6\xa5\xbd\xe9\x9f\xb3", 4, "\xe9\x9f\xb3..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::MakeEllipsizedText(U(c.text), c.n)), c.result)
            << c.text << " " << c.n;
}

TEST(RkStringHelper, MultiLinesText) {
    const struct {
        const char* text;
        unsigned long n;
        const char* result;
    } cases[] = {
        {"abcdefgh", 3, "abc\rdef\rgh"},
        {"abcdef", 3, "abc\rdef"},
        {"abc", 3, "abc"},
        {"a", 1, "a"},
        {"ab", 1, "a\rb"},
        {"", 70, ""},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\r\xc3\xa9\xc3\xa9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::MakeMultiLinesText(U(c.text), c.n)), c.result)
            << c.text << " " << c.n;
    // A long path: (len - 1) / n breaks.
    const wxString long_text(wxUniChar('x'), 141);
    EXPECT_EQ(RkStringHelper::MakeMultiLinesText(long_text, 70).Freq('\r'), 2);
}

TEST(RkStringHelper, SingleLineTurnsEveryBreakAndControlCharacterIntoOneBlank) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"", ""},
        {"a\nb", "a b"},
        {"a\r\nb", "a  b"},  // one blank per character: the width of the text is kept
        {"\n\n\n", "   "},
        {"tab\there", "tab here"},
        {"\x01\x1f\x7f", "   "},
        {"C1 \xc2\x85 and \xc2\x9f", "C1   and  "},  // NEL, APC
        {"line\xe2\x80\xa8para\xe2\x80\xa9"
         "end",
         "line para end"},  // U+2028, U+2029
        // What looks like a break but is none stays.
        {"Caf\xc3\xa9 \xe6\x97\xa5\xc2\xa0!", "Caf\xc3\xa9 \xe6\x97\xa5\xc2\xa0!"},
        {"\xe2\x80\x8bzero width", "\xe2\x80\x8bzero width"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::MakeSingleLine(U(c.text))), c.shown) << c.text;
    // 3,000 line breaks are one line of as many blanks.
    const wxString tall = "A" + wxString('\n', 3000) + "Z";
    const wxString shown = RkStringHelper::MakeSingleLine(tall);
    EXPECT_EQ(shown.length(), tall.length());
    EXPECT_EQ(shown, "A" + wxString(' ', 3000) + "Z");
}

TEST(RkStringHelper, MakeFileNameReplacesTheNineCharacters) {
    wxString title = "What? A/B: \"live\" <1|2> *\\";
    wxString& same = RkStringHelper::MakeFileName(title);
    EXPECT_EQ(&same, &title);  // in place
    EXPECT_EQ(title, "What  A B   live   1 2    ");

    const wxString fixed = "a/b:c?d";
    EXPECT_EQ(RkStringHelper::MakeFileName(fixed), "a b c d");
    EXPECT_EQ(fixed, "a/b:c?d");  // the constant form leaves its argument alone
    EXPECT_EQ(RkStringHelper::MakeFileName(fixed).length(), fixed.length());

    // Nothing else changes: no trimming, dots and control characters stay.
    EXPECT_EQ(RkStringHelper::MakeFileName(wxString(" ..\t")), " ..\t");
}

TEST(RkStringHelper, GuardFileName) {
    const struct {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {
        {"Song", ".mp3", "Song.mp3"},
        {"Song", "mp3", "Song.mp3"},
        {"Song", "", "Song"},
        {"", ".mp3", "Untitled.mp3"},
        {".", ".mp3", "Untitled.mp3"},
        {"..", "", "Untitled"},
        {"....", ".epub", "Untitled.epub"},
        {"  ..  ", ".m4a", "Untitled.m4a"},
        {"\t\n\r", "", "Untitled"},
        {"a\tb\nc\x7f"
         "d\x01",
         ".m4a", "a b c d.m4a"},
        {"  padded  ", ".m4a", "padded.m4a"},
        {"../../etc/passwd", "", ".. .. etc passwd"},
        {".hidden", "", ".hidden"},
        {"Song", ".", "Song"},  // nothing left of the extension
        {"Song", ".\t", "Song"},
        {"Song", "..", "Song"},
        {"Song", ". mp3 ", "Song.mp3"},
        {"Song",
         ".m/p\x01"
         "3",
         "Song.m p 3"},
        {"\xe9\x9f\xb3\xe6\xa5\xbd", ".m4a", "\xe9\x9f\xb3\xe6\xa5\xbd.m4a"},
        // U+202E (right-to-left override) would show "evil\u202Etxt.exe" as "evilexe.txt".
        {"evil\xe2\x80\xaetxt", ".exe", "eviltxt.exe"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "", "Untitled"},
        {"a\xe2\x81\xa6"
         "b\xe2\x81\xa7"
         "c\xe2\x81\xa8"
         "d\xe2\x81\xa9",
         ".m\xe2\x80\xae"
         "4a",
         "abcd.m4a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(RkStringHelper::GuardFileName(U(c.name), U(c.extension))), c.result)
            << '"' << c.name << "\" \"" << c.extension << '"';
    EXPECT_EQ(RkStringHelper::GuardFileName("..", ".jpg", "IMG"), "IMG.jpg");
}

TEST(RkStringHelper, GuardFileNameFitsLongTitles) {
    const wxString reserve = " (123456789)";  // the longest " (n)" a renamed copy adds
    // 300 bytes of ASCII, and 300 bytes of three-byte characters that must not be split.
    for (const wxString& title : {wxString(wxUniChar('a'), 300), wxString(wxUniChar(0x97f3), 100),
                                  wxString(wxUniChar(0x1f3b5), 75)}) {
        for (const char* ext : {"", ".m4a", ".epub"}) {
            const wxString guarded = RkStringHelper::GuardFileName(title, ext);
            SCOPED_TRACE(Utf8(guarded));
            EXPECT_TRUE(guarded.EndsWith(ext));
            EXPECT_LE(Bytes(guarded) + Bytes(reserve), 255u);
            EXPECT_GT(Bytes(guarded), 200u);  // cut to fit, not thrown away
            // Valid UTF-8 and a prefix of the title: cut between characters.
            const wxString stem = guarded.Left(guarded.length() - wxStrlen(ext));
            EXPECT_TRUE(title.StartsWith(stem));
        }
    }
    // A junk extension of 300 bytes is cut as well.
    const wxString guarded =
        RkStringHelper::GuardFileName("Song", "." + wxString(wxUniChar('e'), 300));
    EXPECT_TRUE(guarded.StartsWith("Song."));
    EXPECT_LE(Bytes(guarded) + Bytes(reserve), 255u);
    // A cut that lands on blanks does not leave them at the end.
    const wxString spaced = wxString(wxUniChar('a'), 240) + wxString(wxUniChar(' '), 60) + "b";
    EXPECT_FALSE(RkStringHelper::GuardFileName(spaced, ".mp3").Contains(" .mp3"));
}

TEST(RkStringHelper, AsciiFromUtf8) {
    struct Case {
        const char* input;
        const char* ascii;
        const char* cjk_ascii;
    };
    // A lone lead byte is one invalid character and becomes one replacement; the
    // bytes after it are read as characters of their own.
    const Case cases[] = {
        {"caf\xc3\xa9 \xe9\x9f\xb3\t!", "caf_ __!", "caf_ \xe9\x9f\xb3_!"},
        {"", "", ""},
        {"\xE4"
         "ab",
         "_ab", "_ab"},
        {"ab\xE4", "ab_", "ab_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Utf8(RkStringHelper::GetAsciiFromUTF8(c.input, '_')), c.ascii);
        EXPECT_EQ(Utf8(RkStringHelper::GetCJKAsciiFromUTF8(c.input, '_')), c.cjk_ascii);
    }
}

TEST(RkStringHelper, GetCopy) {
    char* all = RkStringHelper::GetCopy("h\xc3\xa9llo", -1);
    EXPECT_STREQ(all, "h\xc3\xa9llo");
    std::free(all);
    char* part = RkStringHelper::GetCopy("hello", 3);
    EXPECT_STREQ(part, "hel");
    std::free(part);
    char* longer = RkStringHelper::GetCopy("hi", 10);
    EXPECT_STREQ(longer, "hi");
    EXPECT_EQ(std::memcmp(longer, "hi\0\0\0\0\0\0\0\0\0", 11), 0);  // zero-filled
    std::free(longer);
    char* none = RkStringHelper::GetCopy("hi", 0);
    EXPECT_STREQ(none, "");
    std::free(none);
}

TEST(StringUtil, CheckEmail) {
    EXPECT_TRUE(StringUtil::CheckEmail("a@b.c"));
    EXPECT_TRUE(StringUtil::CheckEmail("first.last@mail.example.org"));
    EXPECT_FALSE(StringUtil::CheckEmail("a@b"));
    EXPECT_FALSE(StringUtil::CheckEmail("@b.c"));
    EXPECT_FALSE(StringUtil::CheckEmail("a@b."));
    EXPECT_FALSE(StringUtil::CheckEmail("ab.c"));
}
