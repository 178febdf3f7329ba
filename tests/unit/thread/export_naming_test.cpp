// Where exported items go: folder and file names from what the device says, the renamed
// copies and the progress text. Whatever the device puts into a title, a group name or a
// path, the result is one name inside the run folder or its one group sub-folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "thread/export_naming.h"

namespace {

namespace fs = std::filesystem;

// FromUTF8 yields an empty string when the bytes are not valid UTF-8, so a malformed escape in a
// table row would silently test an empty title or group.
wxString U(const std::string& utf8) {
    return wxString::FromUTF8(utf8);
}
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

const wxString kRun = "/run/Music";

TEST(ExportNamingTest, NamesFollowTheTableAndStayInsideTheRunFolder) {
    const std::string long_title(300, 'x');
    const struct {
        std::string title, path, group, expected;  // expected: relative to the run folder
    } cases[] = {
        {"Song", "/Music/a.mp3", "", "Song.mp3"},
        {"Song", "DCIM\\100APPLE\\IMG_0001.JPG", "", "Song.JPG"},
        {"Notes", "/Memos/0001", "", "Notes"},
        {"Book", "/Books/b.EPUB", "Novels", "Novels/Book.epub"},
        {"A/B: C?", "/a.m4a", "Mix \"1\"", "Mix  1/A B  C.m4a"},
        {"Song", "/a.mp3", "Party   \t", "Party/Song.mp3"},
        {"Song", "/a.mp3", "   ", "Song.mp3"},
        // Hostile titles, groups and extensions.
        {"", "/a.mp3", "", "Untitled.mp3"},
        {".", "/a.mp3", "", "Untitled.mp3"},
        {"..", "/a.mp3", "..", "Untitled/Untitled.mp3"},
        {"../../etc/passwd", "/a.mp3", "", ".. .. etc passwd.mp3"},
        {"x", "/a.mp3", "../../..", ".. .. ../x.mp3"},
        {"x", "/a.mp3", "/", "Untitled/x.mp3"},
        {"\\\\", "/a.mp3", "", "Untitled.mp3"},
        {"a\tb\x01"
         "c",
         "/a.m\x7f"
         "p3",
         "", "a b c.m p3"},
        {"evil\xe2\x80\xae"
         "3pm",
         "/a.exe",
         "\xe2\x81\xa6"
         "g",
         "g/evil3pm.exe"},
        {"Song", "/a./..", "", "Song"},
        {"Song", "/a.mp3/..", "", "Song"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " | " + c.path + " | " + c.group);
        // A blank group adds no sub-folder, so "   " leaves the item directly in /run/Music, while
        // "Party   \t" loses its trailing whitespace and gives /run/Music/Party.
        const wxString folder = ExportNaming::ItemFolder(kRun, U(c.group));
        const wxString target = folder + "/" + ExportNaming::FileName(U(c.title), U(c.path));
        EXPECT_EQ(Utf8(target), Utf8(kRun) + "/" + c.expected);

        // Normalising works on the text alone and needs no folder on disk. A target such as
        // /run/Music/../x would become /run/x, whose path relative to the run folder starts with
        // "..", which the check below rejects.
        const fs::path normal = fs::path(Utf8(target)).lexically_normal();
        const fs::path relative = normal.lexically_relative(Utf8(kRun));
        // Must stop the test here: the next check dereferences begin(), which is not allowed on an
        // empty path.
        ASSERT_FALSE(relative.empty());
        EXPECT_NE(*relative.begin(), "..");
        // At most a group folder and a file name. A separator surviving from a title or group
        // would add a third component.
        EXPECT_LE(std::distance(relative.begin(), relative.end()), 2);
    }

    // 300 bytes of title: cut to fit with the extension and room for " (n)".
    const wxString name = ExportNaming::FileName(U(long_title), "/a.flac");
    // The 12 spare bytes hold " (n)" with up to nine digits, which leaves 243 bytes for the name
    // and its extension.
    EXPECT_LE(name.utf8_str().length() + 12, 255u);
    EXPECT_TRUE(name.EndsWith("x.flac"));
    // 120 characters of three bytes make 360 bytes, so a limit counted in characters would let
    // this title through. With ".m4a" in place, at most 79 of them fit into 243 bytes.
    const wxString cjk = ExportNaming::FileName(U([] {
                                                    std::string s;
                                                    for (int i = 0; i < 120; ++i)
                                                        s += "\xe9\x9f\xb3";
                                                    return s;
                                                }()),
                                                "/a.m4a");
    EXPECT_LE(cjk.utf8_str().length() + 12, 255u);
    EXPECT_TRUE(cjk.EndsWith(".m4a"));
}

TEST(ExportNamingTest, BooksAndDeviceNames) {
    EXPECT_TRUE(ExportNaming::IsBook("/Books/x.epub"));
    EXPECT_TRUE(ExportNaming::IsBook("/Books/x.ePub"));
    // Only the last extension decides, whatever its case.
    EXPECT_FALSE(ExportNaming::IsBook("/Books/x.epub.mp3"));
    EXPECT_EQ(ExportNaming::DeviceName("DCIM\\100APPLE\\IMG_0001.JPG"), "IMG_0001.JPG");
    EXPECT_EQ(ExportNaming::DeviceName("/a/b.m4a"), "b.m4a");
    EXPECT_EQ(ExportNaming::DeviceName("plain"), "plain");
}

TEST(ExportNamingTest, RenamedCopies) {
    const struct {
        const char* target;
        int n;
        const char* expected;
    } cases[] = {
        {"/run/Song.mp3", 1, "/run/Song (1).mp3"},
        {"/run/Song.mp3", 2, "/run/Song (2).mp3"},
        {"/run/Notes", 1, "/run/Notes (1)"},
        {"/run/Book.epub", 12, "/run/Book (12).epub"},
        {"/run/a.b.c", 1, "/run/a.b (1).c"},
        {"/run.d/Notes", 3, "/run.d/Notes (3)"},  // a dot in the folder is no extension
    };
    // The number goes before the last dot of the file name, so a.b.c becomes "a.b (1).c", and goes
    // at the end when the name has no dot.
    for (const auto& c : cases) EXPECT_EQ(ExportNaming::RenamedCopy(c.target, c.n), c.expected);
}

TEST(ExportNamingTest, ItemText) {
    // Repeats whole units, so a multi-byte character is never split while building a title.
    auto repeat = [](const std::string& unit, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += unit;
        return s;
    };
    const std::string ascii50 = repeat("a", 50);
    const std::string cjk30 = repeat("\xe9\x9f\xb3", 30);
    const std::string mixed40 = repeat(
        "\xe9\x9f\xb3"
        "b",
        20);
    // The noun follows the count, not the index: item 1 of 2 still says "files". A title of 45
    // letters stays whole, while 50 are cut to 42 plus three dots, 45 again. The cut depends on
    // the characters: 22 remain of the three-byte ones, and 16 pairs of the mixed title, where
    // substr counts four bytes a pair.
    const struct {
        int index, count;
        std::string title, expected;
    } cases[] = {
        {1, 1, "Song", "Exporting 1 of 1 file: Song"},
        {2, 3, "Song", "Exporting 2 of 3 files: Song"},
        {1, 2, ascii50, "Exporting 1 of 2 files: " + repeat("a", 42) + "..."},
        {1, 2, repeat("a", 45), "Exporting 1 of 2 files: " + repeat("a", 45)},
        {1, 2, cjk30, "Exporting 1 of 2 files: " + repeat("\xe9\x9f\xb3", 22) + "..."},
        {1, 2, mixed40, "Exporting 1 of 2 files: " + mixed40.substr(0, 16 * 4) + "..."},
        {1, 2, "", "Exporting 1 of 2 files: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ExportNaming::ItemText(c.index, c.count, U(c.title))), c.expected);
}

}  // namespace
