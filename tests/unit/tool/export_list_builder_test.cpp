// Gathering a run's items from the device's lists: order kept, the group name from
// "catalog" or "name", entries that are no dictionaries left out, nothing from a null
// list; and the title a picture gets from its path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/export_catalog_info.h"
#include "data/export_item_info.h"
#include "sim_device_builder.h"
#include "window/tool/export_list_builder.h"

namespace {

using simdev::Value;

// Describes device lists as Value trees, runs ExportListBuilder over the built nodes and compares
// what lands in the item list. Rows flattens that list into plain path, group and title texts, so
// a whole result is checked in one comparison, order included. The small helpers build single
// items and groups; the tests then wrap them in the shapes the builder is expected to accept or
// pass over. Each built tree stays in a local variable while the builder reads it through a bare
// pointer.
struct Row {
    std::string path, group, title;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this through the namespace of Row, so the two must stay together; without it a
// failed comparison would print the rows as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.path << ", " << row.group << ", " << row.title << "}";
}

// Texts are copied out as UTF-8, so the expected rows can be written as byte literals and do not
// depend on the locale.
std::vector<Row> Rows(const ExportItemList& items) {
    std::vector<Row> rows;
    for (size_t i = 0; i < items.GetCount(); ++i)
        rows.push_back({std::string(items[i]->path.utf8_str()),
                        std::string(items[i]->group_name.utf8_str()),
                        std::string(items[i]->title.utf8_str())});
    return rows;
}

// Carries no group key of its own: a group name seen in a result can only have come from the
// dictionary around the item.
Value ItemValue(const std::string& path, const std::string& title) {
    return Value::Dict({{"path", Value::String(path)}, {"title", Value::String(title)}});
}

// A category: two items around entries that are no dictionaries, and one without keys.
Value Category() {
    return Value::Dict(
        {{"number", Value::Uint(3)},
         {"item",
          Value::Array({ItemValue("/a.mp3", "A"), Value::String("not an item"), Value::Dict({}),
                        Value::Uint(7), ItemValue("/b.m4a", "\xc3\xa9t\xc3\xa9")})}});
}

// The key is a parameter so that the same shape can be built with the key a method reads and with
// the one it must ignore.
Value Group(const char* key, const std::string& name, std::vector<Value> items) {
    return Value::Dict({{key, Value::String(name)}, {"item", Value::Array(items)}});
}

TEST(ExportListBuilderTest, CategoryItemsInOrderWithoutGroup) {
    ExportCatalogInfo info;
    auto list = Category().Build();
    ExportListBuilder::GetExportList(info.items, list.get());
    // Of the five array entries, the text at index 1 and the number at index 3 are dropped, while
    // the empty dictionary at index 2 still gives a row, with all three texts empty.
    EXPECT_EQ(
        Rows(info.items),
        (std::vector<Row>{{"/a.mp3", "", "A"}, {"", "", ""}, {"/b.m4a", "", "\xc3\xa9t\xc3\xa9"}}));
}

TEST(ExportListBuilderTest, GroupsNameTheirItems) {
    for (const char* key : {"catalog", "name"}) {
        SCOPED_TRACE(key);
        // Chooses both the pair of methods under test and which key counts as the wrong one: books
        // read "catalog", playlists read "name".
        const bool books = std::string(key) == "catalog";
        // The third group is labelled with the other kind's key. Its item "/3" must still be
        // taken, only with an empty group name.
        auto groups =
            Value::Array({Group(key, "First", {ItemValue("/1", "One"), ItemValue("/2", "Two")}),
                          Value::String("no group"),
                          Group(books ? "name" : "catalog", "wrong key", {ItemValue("/3", "")}),
                          Group(key, "Last", {ItemValue("/4", "Four")})})
                .Build();
        ExportCatalogInfo all;
        if (books)
            ExportListBuilder::GetBookExportList(all.items, groups.get());
        else
            ExportListBuilder::GetPlaylistExportList(all.items, groups.get());
        EXPECT_EQ(Rows(all.items), (std::vector<Row>{{"/1", "First", "One"},
                                                     {"/2", "First", "Two"},
                                                     {"/3", "", ""},
                                                     {"/4", "Last", "Four"}}));

        ExportCatalogInfo one;
        // The text entry counts as a position too: "First" is 0, the text 1, the wrongly keyed
        // group 2 and "Last" 3. The node still belongs to groups, so it must not be freed here.
        plist_t last = plist_array_get_item(groups.get(), 3);
        if (books)
            ExportListBuilder::GetSubBookExportList(one.items, last);
        else
            ExportListBuilder::GetSubPlaylistExportList(one.items, last);
        // These methods take one group dictionary instead of the array of groups, and must name
        // the item just as the full walk did.
        EXPECT_EQ(Rows(one.items), (std::vector<Row>{{"/4", "Last", "Four"}}));
    }
}

TEST(ExportListBuilderTest, NullAndWrongShapesGiveNothing) {
    auto text = Value::String("x").Build();
    // The item itself is well formed; what keeps it out below is that it sits in a bare array and
    // not under "item" in a dictionary.
    auto array = Value::Array({ItemValue("/a", "A")}).Build();
    ExportCatalogInfo info;
    ExportListBuilder::GetExportList(info.items, nullptr);
    ExportListBuilder::GetPictureExportList(info.items, nullptr);
    ExportListBuilder::GetBookExportList(info.items, nullptr);
    ExportListBuilder::GetSubBookExportList(info.items, nullptr);
    ExportListBuilder::GetPlaylistExportList(info.items, nullptr);
    ExportListBuilder::GetSubPlaylistExportList(info.items, nullptr);
    ExportListBuilder::GetExportList(info.items, text.get());
    ExportListBuilder::GetExportList(info.items, array.get());  // an array is no category
    ExportListBuilder::GetBookExportList(info.items, text.get());
    EXPECT_TRUE(info.items.IsEmpty());
}

TEST(ExportListBuilderTest, PicturesAreTitledByTheirFileName) {
    // A title starts after the last slash of either kind and ends before the last dot, so "a.b.c"
    // gives "a.b". A dot in a folder name does not count, and a dot that begins the file name cuts
    // nothing.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"DCIM\\100APPLE\\IMG_0002.PNG", "IMG_0002"},
        {"/DCIM/100APPLE/IMG_0001.JPG", "IMG_0001"},
        {"a.b.c", "a.b"},
        {".hidden", ".hidden"},
        {"noext", "noext"},
        {"/folder.d/noext", "noext"},
        {"", ""},
    };
    std::vector<Value> items;
    for (const auto& c : cases) {
        EXPECT_EQ(ExportListBuilder::PictureTitle(c.path), c.title) << c.path;
        // The item's own title is set to a text that must not show up, which proves that the title
        // comes from the path.
        items.push_back(
            Value::Dict({{"path", Value::String(c.path)}, {"title", Value::String("ignored")}}));
    }
    auto list = Value::Dict({{"item", Value::Array(items)}}).Build();
    ExportCatalogInfo info;
    ExportListBuilder::GetPictureExportList(info.items, list.get());
    // Stops the test here on a wrong count, since the next lines index into the list. The case
    // with the empty path is counted as well.
    ASSERT_EQ(info.items.GetCount(), std::size(cases));
    EXPECT_EQ(info.items[0]->title, "IMG_0002");
    // Only the title is derived; the path keeps its backslashes.
    EXPECT_EQ(info.items[0]->path, "DCIM\\100APPLE\\IMG_0002.PNG");
}

}  // namespace
