// Search matching: case-insensitive substrings of title, genre, artist and album,
// folded the same way whatever the process locale.
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/tool/search_keys.h"

namespace {

struct Row {
    const char* title;
    const char* genre;
    const char* artist;
    const char* album;
};

const Row kRows[] = {
    {"Tom & Jerry", "Rock", "Ann", "First"},            // 0
    {"Café Olé", "Progressive Rock", "Bob", "Second"},  // 1
    {"ÉCOLE", "Pop", "Élodie", "Straße"},               // 2
    {"Caf\xC3 Ol\xE9", "Jazz", "", ""},                 // 3: not UTF-8
    {"a", "b", "c", "d"},                               // 4
    {"", "", "", ""},                                   // 5
};

std::vector<size_t> Search(const char* text) {
    SearchKeys keys;
    keys.Reserve(std::size(kRows));
    for (const Row& row : kRows) keys.AppendRow({row.title, row.genre, row.artist, row.album});
    return keys.Match(SearchKeys::Fold(text));
}

class SearchKeysTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr) GTEST_SKIP() << GetParam();
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(SearchKeysTest, MatchesSubstringsInAnyLetterCase) {
    struct Case {
        const char* text;
        std::vector<size_t> rows;
    };
    const Case cases[] = {
        {"ROCK", {0, 1}},  // capitals find any case, in any of the four texts
        {"gress", {1}},    // the middle of a genre
        {"first", {0}},    // album
        {"élodie", {2}},   // "é" finds "É"
        {"École", {2}},
        {"CAFÉ", {1}},
        {"strasse", {2}},         // full folding: "ß" is "ss"
        {"caf", {1, 3}},          // a title with bad bytes is still searched
        {"ol\xEF\xBF\xBD", {3}},  // and its bad byte reads as U+FFFD
        {"ab", {}},               // never across two texts
        {"jazz", {3}},
        {"", {0, 1, 2, 3, 4, 5}},  // the empty text matches every row
        {"zzz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.text), c.rows) << c.text;
}

TEST_P(SearchKeysTest, FoldsWithoutTheLocale) {
    EXPECT_EQ(SearchKeys::Fold("ÉCOLE Straße"), "école strasse");
    EXPECT_EQ(SearchKeys::Fold("MiXeD 123"), "mixed 123");
    EXPECT_EQ(SearchKeys::Fold(std::string_view("AB\0CD", 5)), "ab");
    EXPECT_EQ(SearchKeys::Fold("\xFF"
                               "A"),
              "\xEF\xBF\xBD"
              "a");
}

INSTANTIATE_TEST_SUITE_P(Locales, SearchKeysTest, testing::Values("C", "C.UTF-8"));

TEST(SearchKeys, EmptyAndClearedKeysMatchNothing) {
    SearchKeys keys;
    EXPECT_TRUE(keys.Match("").empty());
    EXPECT_TRUE(keys.Match("a").empty());
    keys.AppendRow({"A"});
    EXPECT_EQ(keys.Match("a"), std::vector<size_t>{0});
    keys.Clear();
    EXPECT_EQ(keys.RowCount(), 0u);
    EXPECT_TRUE(keys.Match("a").empty());
}

}  // namespace
