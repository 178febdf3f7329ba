// Rows, display names, filter values and filter choices built from property lists.
#include <gtest/gtest.h>

#include <memory>

#include "data/ids.h"
#include "data/list_columns.h"
#include "data/public_list_view_copy.h"
#include "data/public_list_view_source.h"
#include "sim_device_builder.h"
#include "util/plist_reader.h"
#include "window/client/content_list_fill.h"

using content_fill::ContentRow;
using simdev::Group;
using simdev::Item;
using simdev::ListKind;
using simdev::Value;

namespace {

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Builds a song with every text filled in, so a test can overwrite or drop what it studies. The
// title is read back from the item because the parameter has been moved from. 245000 ms is 4
// minutes 5 seconds and shows as "0:4:5" without padding zeros; 5 << 20 bytes shows as "5.00MB".
Item Song(std::string title, std::string genre = "Rock") {
    Item item;
    item.title = std::move(title);
    item.genre = std::move(genre);
    item.artist = "Artist & Co";
    item.album = "Album";
    item.path = "/Music/" + *item.title + ".m4a";
    item.time_ms = 245000;
    item.size = 5u << 20;
    return item;
}

// One row as its eight visible texts plus the record, for whole-row comparisons.
struct Expected {
    std::string title, time, size_text, genre, artist, album;
    int type;
    uint64_t size;
    std::string path, group;
};

// Uses EXPECT rather than ASSERT, so one run reports all fields that differ in a row instead of
// stopping at the first.
void ExpectRow(const ContentRow& row, const Expected& e) {
    EXPECT_EQ(Utf8(row.title), e.title);
    EXPECT_EQ(Utf8(row.time), e.time);
    EXPECT_EQ(Utf8(row.size_text), e.size_text);
    EXPECT_EQ(Utf8(row.genre), e.genre);
    EXPECT_EQ(Utf8(row.artist), e.artist);
    EXPECT_EQ(Utf8(row.album), e.album);
    EXPECT_EQ(row.catalog_type, e.type);
    EXPECT_EQ(row.size, e.size);
    EXPECT_EQ(Utf8(row.path), e.path);
    EXPECT_EQ(Utf8(row.group_name), e.group);
}

// Runs the same two items through six type numbers; the type changes nothing but the row's own
// catalog_type. The full item comes first and the bare one second, so a value left over from the
// first would show up in the second.
TEST(ContentRows, MediaCategoriesShowTimeSizeAndTexts) {
    for (int type : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(type);
        Item bare;
        bare.title = "Bare";
        auto list = simdev::BuildCategory({Song("One"), bare});
        const auto rows = content_fill::ContentRows(list.get(), type);
        ASSERT_EQ(rows.size(), 2u);
        ExpectRow(rows[0], {"One", "0:4:5", "5.00MB", "Rock", "Artist & Co", "Album", type,
                            5u << 20, "/Music/One.m4a", ""});
        // Nothing carries over from the item before.
        ExpectRow(rows[1], {"Bare", "0:0:0", "0KB", "", "", "", type, 0, "", ""});
    }
}

// The name wins when it holds text; an empty name and a missing one both fall back to the title.
// The first row also shows that genre, artist and album stay empty for type 11 although the item
// carries all three.
TEST(ContentRows, VoiceMemosPreferTheirName) {
    Item named = Song("Title A");
    named.name = "Memo name";
    Item empty_name = Song("Title B");
    // Goes through extra so that the dictionary holds a "name" key with an empty string, a
    // different case from the next item, which sets no name.
    empty_name.extra = {{"name", Value::String("")}};
    Item no_name = Song("Title C");
    auto list = simdev::BuildCategory({named, empty_name, no_name});
    const auto rows = content_fill::ContentRows(list.get(), 11);
    ASSERT_EQ(rows.size(), 3u);
    ExpectRow(rows[0],
              {"Memo name", "0:4:5", "5.00MB", "", "", "", 11, 5u << 20, "/Music/Title A.m4a", ""});
    EXPECT_EQ(Utf8(rows[1].title), "Title B");
    EXPECT_EQ(Utf8(rows[2].title), "Title C");
}

// Type 6 reads the whole array of groups and flattens it in order, 2 + 3 = 5 rows, each carrying
// its group's name. Type 7 reads a single group's dictionary, and its rows still get the name of
// that group.
TEST(ContentRows, BooksGroupByCatalogAndKeepTheirTimeText) {
    // The time is given as ready text and no milliseconds are set, so the row has to show the text
    // unchanged. The size of 999 has to come out as 0 with an empty size text, not as "0KB".
    auto book = [](std::string title) {
        Item item;
        item.title = std::move(title);
        item.genre = "Novel";
        item.path = "/Books/" + *item.title + ".epub";
        item.time_text = "2019-03-01";
        item.size = 999;  // never read for books
        return item;
    };
    Group first{"Fiction", std::nullopt, {book("A"), book("B")}};
    Group second{"Zé & Co", std::nullopt, {book("C"), book("D"), book("E")}};
    auto books = simdev::BuildGroups(ListKind::Books, {first, second});

    const auto all = content_fill::ContentRows(books.get(), 6);
    ASSERT_EQ(all.size(), 5u);
    ExpectRow(all[0], {"A", "2019-03-01", "", "Novel", "", "", 6, 0, "/Books/A.epub", "Fiction"});
    EXPECT_EQ(Utf8(all[1].title), "B");
    // Row 2 is the first one of the second group, so this catches a group name that is carried on
    // from the group before.
    ExpectRow(all[2], {"C", "2019-03-01", "", "Novel", "", "", 6, 0, "/Books/C.epub", "Zé & Co"});

    // Entry 1 is the second group, with three books. The entry is a node of the books tree, which
    // stays alive until the test ends.
    const auto one = content_fill::ContentRows(PlistReader::ArrayEntries(books.get())[1], 7);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0].catalog_type, 7);
    EXPECT_EQ(Utf8(one[2].group_name), "Zé & Co");
}

// The playlist counterpart of the book test: type 9 takes all groups, type 10 one of them. Unlike
// books, these rows show the millisecond time, the size and the artist and album as media rows do.
TEST(ContentRows, PlaylistsGroupByPlaylist) {
    Group road{"Road", std::nullopt, {Song("A"), Song("B")}};
    Group quiet{std::nullopt, std::nullopt, {Song("C"), Song("D"), Song("E")}};  // no name
    auto playlists = simdev::BuildGroups(ListKind::Playlists, {road, quiet});
    const auto all = content_fill::ContentRows(playlists.get(), 9);
    ASSERT_EQ(all.size(), 5u);
    ExpectRow(all[0], {"A", "0:4:5", "5.00MB", "Rock", "Artist & Co", "Album", 9, 5u << 20,
                       "/Music/A.m4a", "Road"});
    // Row 4 is the last one of the unnamed group. Its group name is empty and not "Road", which
    // belongs to rows 0 and 1.
    EXPECT_EQ(Utf8(all[4].group_name), "");
    const auto one = content_fill::ContentRows(PlistReader::ArrayEntries(playlists.get())[0], 10);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[1].catalog_type, 10);
    EXPECT_EQ(Utf8(one[1].group_name), "Road");
}

TEST(ContentRows, MalformedItemsReadAsEmptyOrZero) {
    Item wrong_types;
    // Each value has a type its key does not expect, and none is converted: the number is not
    // printed as a title, the string "245000" is not parsed as a time, and the real 5.0 is not
    // taken as a size of 5.
    wrong_types.extra = {{"title", Value::Uint(7)},
                         {"genre", Value::Array({})},
                         {"time", Value::String("245000")},
                         {"size", Value::Real(5.0)},
                         {"path", Value::Bool(true)}};
    Item not_utf8;
    // 0xE9 opens a three-byte sequence in UTF-8, but the string ends there, so the byte cannot be
    // decoded.
    not_utf8.extra = {{"title", Value::String("caf\xe9")}, {"artist", Value::String("ok")}};
    // release() passes each built dictionary on to the value that adopts it, so the smart pointer
    // no longer frees it.
    auto items = Value::Array({Value::Adopt(simdev::BuildItem(wrong_types).release()),
                               Value::String("not an item"),
                               Value::Adopt(simdev::BuildItem(not_utf8).release())});
    // "number" says 900 while the array has three entries, two of them dictionaries. The row count
    // has to follow the dictionaries.
    auto list = Value::Dict({{"number", Value::Uint(900)}, {"item", items}}).Build();

    const auto rows = content_fill::ContentRows(list.get(), 1);
    ASSERT_EQ(rows.size(), 2u);  // the string entry is no item; "number" is not a row count
    ExpectRow(rows[0], {"", "0:0:0", "0KB", "", "", "", 1, 0, "", ""});
    // The byte that is not UTF-8 shows replaced, so the title is not lost.
    EXPECT_EQ(Utf8(rows[1].title), "caf\xEF\xBF\xBD");
    EXPECT_EQ(Utf8(rows[1].artist), "ok");
}

// Goes through an empty dictionary, an "item" that is a string, an "item" array with nothing in
// it, and a root that is an array or a string. Types 1, 6 and 10 stand for a flat category, a list
// of groups and a single group, which are read along different paths.
TEST(ContentRows, ListsWithoutItemsGiveNoRows) {
    const std::vector<simdev::PlistPtr> shapes = [] {
        // Filled with push_back because an initializer list would have to copy the pointers.
        std::vector<simdev::PlistPtr> v;
        v.push_back(Value::Dict({}).Build());
        v.push_back(Value::Dict({{"item", Value::String("x")}}).Build());
        v.push_back(Value::Dict({{"item", Value::Array({})}}).Build());
        v.push_back(Value::Array({}).Build());
        v.push_back(Value::String("x").Build());
        return v;
    }();
    for (const auto& shape : shapes) {
        EXPECT_TRUE(content_fill::ContentRows(shape.get(), 1).empty());
        EXPECT_TRUE(content_fill::ContentRows(shape.get(), 6).empty());
        EXPECT_TRUE(content_fill::ContentRows(shape.get(), 10).empty());
        EXPECT_TRUE(content_fill::PictureRows(shape.get()).empty());
    }
    EXPECT_TRUE(content_fill::ContentRows(nullptr, 1).empty());
    EXPECT_TRUE(content_fill::ContentRows(nullptr, 9).empty());
}

// A picture's name comes from its path, since no title is set: the folders and ".JPG" go, while
// the path column keeps the full text. The second item has no path and still gives a row, with an
// empty name.
TEST(PictureRows, NameFromPathTimeTextAndSize) {
    Item picture;
    picture.path = "DCIM\\100APPLE\\IMG_0001.JPG";
    picture.time_text = "2020-01-02 10:11:12";
    picture.size = 2048;
    Item bare;
    auto list = simdev::BuildCategory({picture, bare});
    const auto rows = content_fill::PictureRows(list.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Utf8(rows[0].name), "IMG_0001");
    EXPECT_EQ(Utf8(rows[0].time), "2020-01-02 10:11:12");
    EXPECT_EQ(Utf8(rows[0].size_text), "2.00KB");
    EXPECT_EQ(rows[0].size, 2048u);
    EXPECT_EQ(Utf8(rows[0].path), "DCIM\\100APPLE\\IMG_0001.JPG");
    EXPECT_EQ(Utf8(rows[1].name), "");
    EXPECT_EQ(Utf8(rows[1].size_text), "0KB");
}

// The name starts after the last slash or backslash, whichever comes later, and ends before its
// last dot. A dot in first place is no extension, so ".profile" stays whole; a path that ends in a
// separator gives an empty name.
TEST(DisplayName, LastPartWithoutTheLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"DCIM\\100APPLE\\IMG_0001.JPG", "IMG_0001"},
        {"/a/archive.tar.gz", "archive.tar"},
        {"README", "README"},
        {"/home/.profile", ".profile"},
        {"/DCIM/100APPLE/", ""},
        {"", ""},
        {"a/b\\c.d", "c"},
        {"x.", "x"},
        {"/Photos/Zürich.png", "Zürich"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(Utf8(content_fill::DisplayNameFromPath(wxString::FromUTF8(path))), name) << path;
}

// Values are told apart exactly, so "rock" and "Pop " with its trailing space are entries of their
// own beside "Rock" and "Pop". The empty text is a value too and is listed once. A value spelled
// "(All)" adds nothing, because that entry already leads the list, even for no input.
TEST(FilterValues, AllThenDistinctValuesInFirstOrder) {
    const wxString values[] = {"Rock", "Pop", "Rock", "", "rock", "(All)", "", "Pop "};
    std::vector<const wxString*> pointers;
    for (const wxString& v : values) pointers.push_back(&v);
    const auto rows = content_fill::FilterValues(pointers);
    const std::vector<wxString> expected = {"(All)", "Rock", "Pop", "", "rock", "Pop "};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(content_fill::FilterValues({}), std::vector<wxString>{"(All)"});
}

TEST(FilterValues, LargeColumnsStayLinear) {
    // 200,000 values over 3,000 distinct ones: a scan per value would take minutes.
    std::vector<wxString> values;
    for (int i = 0; i < 200000; ++i) values.push_back(wxString::Format("Album %d", i % 3000));
    std::vector<const wxString*> pointers;
    // The addresses are taken after the vector has stopped growing; a push_back that reallocates
    // would leave earlier pointers dangling.
    for (const wxString& v : values) pointers.push_back(&v);
    const auto rows = content_fill::FilterValues(pointers);
    // 3,000 distinct values plus the leading "(All)". That entry shifts the rest by one, so "Album
    // 2999" sits at index 3000.
    ASSERT_EQ(rows.size(), 3001u);
    EXPECT_EQ(rows[1], "Album 0");
    EXPECT_EQ(rows[3000], "Album 2999");
}

// Saves the rows of a category the way the left pane does: references to the items.
void SaveCategory(const simdev::PlistPtr& list, int type, PublicListViewCopy& copy) {
    auto source = std::make_shared<PublicListViewSource>();
    source->catalog_type = type;
    const auto items = content_fill::ContentItems(list.get(), type, source->group_names);
    for (const content_fill::ContentItem& item : items)
        copy.Append(source, item.item, item.group, false);
}

class FilterCopyTest : public testing::Test {
protected:
    // Rebuilds the list from all items so far and saves it afresh, so a row's index equals the
    // order of the Add calls. Earlier lists stay in lists_ instead of being freed.
    void Add(const char* genre, const char* artist, const char* album) {
        Item item;
        item.title = "t";
        item.genre = genre;
        item.artist = artist;
        item.album = album;
        items_.push_back(item);
        lists_.push_back(simdev::BuildCategory(items_));
        copy_.Clear();
        SaveCategory(lists_.back(), 1, copy_);
    }
    // What the next Add builds from; a test that clears it starts over with row 0.
    std::vector<Item> items_;
    std::vector<simdev::PlistPtr> lists_;  // every list a saved row may still refer to
    PublicListViewCopy copy_;
};

// A value has to match in full: "ROCK" finds rows 0 and 1 but not "Rockabilly" in row 2. The empty
// text is a filter of its own that finds rows with an empty value, whereas "(All)" finds all six.
TEST_F(FilterCopyTest, MatchesWholeValuesInAnyCase) {
    Add("Rock", "Ann", "Élan");
    Add("rock", "Bob", "ÉLAN");
    Add("Rockabilly", "ann", "X");
    Add("", "Ann", "");
    Add("caf\xe9", "", "");  // bytes that are not UTF-8 match the text they show
    Add("CAF\xff", "", "");
    using V = std::vector<size_t>;
    EXPECT_EQ(content_fill::FilterCopy(copy_, "ROCK", ids::kGenresFilterList), (V{0, 1}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, "Ann", ids::kArtistsFilterList), (V{0, 2, 3}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, "", ids::kArtistsFilterList), (V{4, 5}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, wxString::FromUTF8("Élan"), ids::kAlbumsFilterList),
              (V{0, 1}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, "", ids::kGenresFilterList), (V{3}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, "", ids::kAlbumsFilterList), (V{3, 4, 5}));
    EXPECT_EQ(content_fill::FilterCopy(copy_, "(All)", ids::kArtistsFilterList),
              (V{0, 1, 2, 3, 4, 5}));
    // Rows 4 and 5 end in different bad bytes, but both show U+FFFD there. With case ignored,
    // "caf" and "CAF" agree as well, so one filter text finds both.
    EXPECT_EQ(content_fill::FilterCopy(copy_, wxString::FromUTF8("caf\xEF\xBF\xBD"),
                                       ids::kGenresFilterList),
              (V{4, 5}));
    // In lower case it is an ordinary value, and no row has an artist of that name.
    EXPECT_EQ(content_fill::FilterCopy(copy_, "(all)", ids::kArtistsFilterList),
              V{});  // "(All)" is exact
    // 999 is none of the three filter lists, so nothing matches, although "Rock" is a genre in row
    // 0.
    EXPECT_EQ(content_fill::FilterCopy(copy_, "Rock", 999), V{});
}

// The first search may leave search keys behind in the copy. The rebuilt copy again has exactly
// one row, so the row count alone would not reveal that such keys are out of date.
TEST_F(FilterCopyTest, KeysFollowARebuiltCopy) {
    Add("Jazz", "", "");
    EXPECT_EQ(content_fill::FilterCopy(copy_, "jazz", ids::kGenresFilterList).size(), 1u);
    items_.clear();
    Add("Blues", "", "");
    EXPECT_TRUE(content_fill::FilterCopy(copy_, "jazz", ids::kGenresFilterList).empty());
    EXPECT_EQ(content_fill::FilterCopy(copy_, "blues", ids::kGenresFilterList).size(), 1u);
}

// The filter lists, made in one pass over the saved rows' items, hold what FilterValues gives
// for the texts the rows show: the same values in the same order.
TEST(FilterValueLists, MatchTheValuesOfTheShownTexts) {
    auto song = [](const char* genre, const char* artist, std::optional<std::string> album) {
        Item item = Song("t", genre);
        item.artist = artist;
        item.album = std::move(album);
        return item;
    };
    Item odd_bytes = song("caf\xe9", "A", "X");  // not UTF-8: shows as "caf\uFFFD"
    // Distinct values are judged by the shown text: this item and the one before differ in bytes
    // but add a single genre entry.
    Item other_odd = song("caf\xff", "A", "X");  // other bytes, the same shown text
    Item wrong_type;
    wrong_type.extra = {{"genre", Value::Uint(3)}};
    const auto list = simdev::BuildCategory(
        {song("Rock", "Ann", "First"), song("Pop", "Bob", ""), song("Rock", "ann", std::nullopt),
         song("", "Ann", "(All)"), song("rock", "Bob", "First"), odd_bytes, other_odd, wrong_type,
         song("Pop ", "Zoë", "Zoë")});
    Item memo = Song("m", "Speech");  // voice memos show no genre, artist or album
    memo.name = "Memo";
    const auto memos = simdev::BuildCategory({memo});

    PublicListViewCopy copy;
    SaveCategory(list, 1, copy);
    // Both categories go into one copy, so a row's texts depend on the type of its own source. The
    // memo shows an empty genre, which is why "Speech" is missing from the expected genres.
    SaveCategory(memos, 11, copy);
    const std::vector<int> columns = {kContentGenre, kContentArtist, kContentAlbum};
    const auto lists = content_fill::FilterValueLists(copy, columns);
    ASSERT_EQ(lists.size(), 3u);
    // Works out the expected list the slow way, from the text of each row in that column, and
    // compares values and order. lists[c] belongs to columns[c].
    for (size_t c = 0; c < columns.size(); ++c) {
        std::vector<wxString> texts;
        for (size_t i = 0; i < copy.GetCount(); ++i)
            texts.push_back(content_fill::CopyText(copy, i, columns[c]));
        std::vector<const wxString*> pointers;
        for (const wxString& text : texts) pointers.push_back(&text);
        EXPECT_EQ(lists[c], content_fill::FilterValues(pointers)) << columns[c];
    }
    std::vector<std::string> genres;
    for (const wxString& value : lists[0]) genres.push_back(Utf8(value));
    EXPECT_EQ(genres, (std::vector<std::string>{"(All)", "Rock", "Pop", "", "rock",
                                                "caf\xEF\xBF\xBD", "Pop "}));
    EXPECT_EQ(lists[2].size(), 5u);  // (All), First, "", X, Zoë: "(All)" is not listed twice
}

// A cell made on demand as UTF-8 is the text the row shows, whatever the item holds.
TEST(ContentCells, Utf8ViewsAreTheShownTexts) {
    Item odd = Song("caf\xe9", "G\xff");
    odd.name = "\xfe";
    Item wrong;
    wrong.extra = {
        {"title", Value::Uint(1)}, {"name", Value::String("")}, {"time", Value::Uint(61000)}};
    Item book = Song("B");
    book.time_text = "2019-03-01";
    const auto list = simdev::BuildCategory({Song("Tom & Jerry"), odd, wrong, book});
    const std::vector<plist_t> items = PlistReader::ItemDicts(list.get());
    for (CatalogItemKind kind :
         {CatalogItemKind::kMedia, CatalogItemKind::kBook, CatalogItemKind::kVoiceMemo}) {
        for (plist_t item : items) {
            // Counts through the column constants, from the title to the album, as consecutive
            // integers.
            for (int column = kContentTitle; column <= kContentAlbum; ++column) {
                // The returned view may point into this string, so it has to outlive the use of
                // the view.
                std::string scratch;
                const std::string_view utf8 =
                    content_fill::ContentCellUtf8(item, kind, column, scratch);
                EXPECT_EQ(std::string(utf8),
                          Utf8(content_fill::ContentCellText(item, kind, column)))
                    << static_cast<int>(kind) << " " << column;
            }
        }
    }
    std::string scratch;
    EXPECT_EQ(content_fill::ContentCellUtf8(items[1], CatalogItemKind::kVoiceMemo, kContentTitle,
                                            scratch),
              "\xEF\xBF\xBD");  // a name of bad bytes is still a name
    // Item 2 has a number as its title, but its time is a proper unsigned value: 61000 ms is 1
    // minute 1 second.
    EXPECT_EQ(
        content_fill::ContentCellUtf8(items[2], CatalogItemKind::kMedia, kContentTime, scratch),
        "0:1:1");
}

}  // namespace
