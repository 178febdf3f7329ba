// The builder's files read back with libplist in the shapes the device library returns.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "sandbox.h"
#include "sim_device_builder.h"

namespace fs = std::filesystem;
using simdev::Format;
using simdev::ListKind;

namespace {

// libplist tells XML from binary by the bytes, so one reader serves both formats. The node stays
// null when parsing fails, and the empty pointer is what the malformed list test looks for.
simdev::PlistPtr ReadPlist(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    return simdev::PlistPtr(node);
}

// The buffer starts zeroed, so a file shorter than six bytes compares unequal instead of reading
// stray memory.
bool IsBinaryFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[6] = {};
    in.read(magic, 6);
    return std::string(magic, 6) == "bplist";
}

// The marker text keeps a missing key or a value of another type apart from a stored empty string.
// libplist hands out an allocated copy, which is freed once it is in the std::string.
std::string Str(plist_t dict, const char* key) {
    plist_t v = plist_dict_get_item(dict, key);
    if (!v || plist_get_node_type(v) != PLIST_STRING) return "<none>";
    char* s = nullptr;
    plist_get_string_val(v, &s);
    std::string out = s;
    free(s);
    return out;
}

// All bits set stands for a missing key or a value that is not an unsigned integer, so a stored 0
// can still be told apart.
uint64_t Num(plist_t dict, const char* key) {
    plist_t v = plist_dict_get_item(dict, key);
    if (!v || plist_get_node_type(v) != PLIST_UINT) return ~uint64_t{0};
    uint64_t n = 0;
    plist_get_uint_val(v, &n);
    return n;
}

// GoogleTest builds a new fixture for every test and format, so each run asks for its own root and
// sees no devices from another.
class SimDeviceBuilder : public testing::TestWithParam<Format> {
protected:
    simdev::Root root_{trovel::test::Sandbox::Current().FreshDir("root")};
};

}  // namespace

TEST_P(SimDeviceBuilder, InfoAndCategoryListsHaveTheDeviceShapes) {
    const Format f = GetParam();
    auto device = root_.AddDevice("dev1", simdev::TypicalInfo("Zoë's phone", "iPhone 5s"), f);
    EXPECT_TRUE(fs::is_directory(device.MediaDir()));
    EXPECT_EQ(IsBinaryFile(device.InfoFile()), f == Format::Binary);

    auto info = ReadPlist(device.InfoFile());
    ASSERT_TRUE(info);
    EXPECT_EQ(Str(info.get(), "DeviceName"), "Zoë's phone");
    EXPECT_EQ(Str(info.get(), "Type"), "iPhone 5s");
    const uint64_t capacity = Num(info.get(), "Catacity");
    // A missing part would add the all-ones marker, which wraps around to subtracting one, so the
    // sum could not reach the capacity by leaving a key out.
    EXPECT_EQ(Num(info.get(), "Audio") + Num(info.get(), "Video") + Num(info.get(), "Photos") +
                  Num(info.get(), "Others") + Num(info.get(), "Available"),
              capacity);

    // A time in milliseconds and a time text both end up under the key "time": the song's reads
    // back as the integer 245000, the picture's as a string.
    simdev::Item song{.title = "日本の歌 & more",
                      .artist = "A",
                      .album = "B",
                      .genre = "Pop",
                      .path = "/Music/a.wav",
                      .time_ms = 245000,
                      .size = 5 << 20};
    simdev::Item memo{.title = "Memo", .path = "/Recordings/1.wav", .name = "Kitchen"};
    simdev::Item shot{
        .path = "DCIM\\100APPLE\\IMG_0001.JPG", .time_text = "2013-10-01 12:00:00", .size = 10};
    device.WriteList(ListKind::Music, {song, simdev::Item{.title = "bare"}}, f);
    device.WriteList(ListKind::VoiceMemos, {memo}, f, 7);  // a count that disagrees with the array
    device.WriteList(ListKind::CameraRoll, {shot}, f);

    auto music = ReadPlist(device.ListFile(ListKind::Music));
    ASSERT_EQ(plist_get_node_type(music.get()), PLIST_DICT);
    // No count was passed for music, so the number is the length of the array: the song and the
    // bare item make 2.
    EXPECT_EQ(Num(music.get(), "number"), 2u);
    plist_t items = plist_dict_get_item(music.get(), "item");
    ASSERT_EQ(plist_array_get_size(items), 2u);
    plist_t first = plist_array_get_item(items, 0);
    EXPECT_EQ(Str(first, "title"), "日本の歌 & more");
    EXPECT_EQ(Num(first, "time"), 245000u);
    EXPECT_EQ(Num(first, "size"), 5u << 20);
    EXPECT_EQ(Str(first, "genre"), "Pop");
    plist_t bare = plist_array_get_item(items, 1);
    EXPECT_EQ(plist_dict_get_size(bare), 1u) << "fields left empty are left out";

    auto memos = ReadPlist(device.ListFile(ListKind::VoiceMemos));
    // The explicit 7 replaces the counted 1, while the array still holds its single memo.
    EXPECT_EQ(Num(memos.get(), "number"), 7u);
    EXPECT_EQ(Str(plist_array_get_item(plist_dict_get_item(memos.get(), "item"), 0), "name"),
              "Kitchen");

    auto roll = ReadPlist(device.ListFile(ListKind::CameraRoll));
    plist_t pic = plist_array_get_item(plist_dict_get_item(roll.get(), "item"), 0);
    EXPECT_EQ(Str(pic, "time"), "2013-10-01 12:00:00");
    // The list keeps the device's backslashes; turning them into separators is left to MediaPath.
    EXPECT_EQ(Str(pic, "path"), "DCIM\\100APPLE\\IMG_0001.JPG");
}

TEST_P(SimDeviceBuilder, BooksAndPlaylistsAreArraysOfGroups) {
    const Format f = GetParam();
    auto device = root_.AddDevice("dev1", simdev::DeviceInfo{}, f);
    // Novels gives no number, so its one item is counted. The second group has no items, and its
    // explicit 9 is written as it is.
    device.WriteList(
        ListKind::Books,
        {simdev::Group{.name = "Novels",
                       .items = {{.title = "A", .path = "/Books/a.epub", .time_text = "2013"}}},
         simdev::Group{.number = 9}},
        f);
    device.WriteList(ListKind::Playlists,
                     {simdev::Group{.name = "Road", .items = {{.title = "x"}, {.title = "y"}}}}, f);

    auto books = ReadPlist(device.ListFile(ListKind::Books));
    ASSERT_EQ(plist_get_node_type(books.get()), PLIST_ARRAY);
    ASSERT_EQ(plist_array_get_size(books.get()), 2u);
    plist_t novels = plist_array_get_item(books.get(), 0);
    EXPECT_EQ(Str(novels, "catalog"), "Novels");
    EXPECT_EQ(Num(novels, "number"), 1u);
    EXPECT_EQ(Str(plist_array_get_item(plist_dict_get_item(novels, "item"), 0), "time"), "2013");
    plist_t unnamed = plist_array_get_item(books.get(), 1);
    EXPECT_EQ(Str(unnamed, "catalog"), "<none>");
    EXPECT_EQ(Num(unnamed, "number"), 9u);

    auto lists = ReadPlist(device.ListFile(ListKind::Playlists));
    plist_t road = plist_array_get_item(lists.get(), 0);
    // The group's name is stored under "name" for playlists but under "catalog" for books.
    EXPECT_EQ(Str(road, "name"), "Road");
    EXPECT_EQ(Num(road, "number"), 2u);
    // Books are stored in groups, so a flat item list is refused even when it is empty. Spelling
    // out the vector type selects the item overload, which bare braces would not settle.
    EXPECT_THROW(device.WriteList(ListKind::Books, std::vector<simdev::Item>{}, f),
                 std::runtime_error);
}

TEST_P(SimDeviceBuilder, OddValuesSurviveTheRoundTrip) {
    const Format f = GetParam();
    auto device = root_.AddDevice("dev1", simdev::DeviceInfo{}, f);
    // The byte E9 at the end of a string is not valid UTF-8, and the control character 01 is not
    // allowed in XML 1.0, so neither can be stored as plain XML text.
    const std::string latin1 = "caf\xe9", control = "a\x01\tb";
    // The extra entries use keys that ordinary fields also write, but with other types. The
    // matching fields are left unset here, so each key has a single source.
    simdev::Item odd{.title = latin1,
                     .artist = control,
                     .extra = {{"time", simdev::Value::String("not a number")},
                               {"size", simdev::Value::Bool(true)},
                               {"album", simdev::Value::String("日本 💪")}}};
    device.WriteList(ListKind::Music, {odd}, f);
    auto music = ReadPlist(device.ListFile(ListKind::Music));
    ASSERT_TRUE(music) << "the list parses";
    plist_t item = plist_array_get_item(plist_dict_get_item(music.get(), "item"), 0);
    EXPECT_EQ(Str(item, "title"), latin1) << "bytes that are not UTF-8 are kept";
    EXPECT_EQ(Str(item, "artist"), control);
    EXPECT_EQ(Str(item, "time"), "not a number");
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(item, "size")), PLIST_BOOLEAN);
    EXPECT_EQ(Str(item, "album"), "日本 💪") << "4-byte characters become surrogate pairs and back";

    // A dictionary where the device list expects an array, and a list that does not parse.
    root_.WriteDeviceList(simdev::Value::Dict({{"id", simdev::Value::String("x")}}).Build().get(),
                          f);
    EXPECT_EQ(plist_get_node_type(ReadPlist(root_.DeviceListFile()).get()), PLIST_DICT);
    // The text breaks off inside the key element, so the parser returns no tree at all.
    device.WriteListBytes(ListKind::Photos, "<plist><dict><key>");
    EXPECT_FALSE(ReadPlist(device.ListFile(ListKind::Photos)));
}

TEST_P(SimDeviceBuilder, DeviceListAndControlsAreWrittenVerbatim) {
    const Format f = GetParam();
    std::vector<std::string> ids;
    // The ids run from id-12 down to id-0, which is neither numeric nor alphabetical order, so a
    // writer that sorted them would be caught.
    for (int i = 12; i >= 0; --i) ids.push_back("id-" + std::to_string(i));
    // These two look like paths. The device list must carry them unchanged, although AddDevice
    // refuses ids of this kind below because an id becomes a folder name.
    ids.push_back("../../etc");
    ids.push_back("a/b");
    root_.WriteDeviceList(ids, f);
    auto list = ReadPlist(root_.DeviceListFile());
    ASSERT_EQ(plist_array_get_size(list.get()), ids.size());
    for (uint32_t i = 0; i < ids.size(); ++i) {
        char* s = nullptr;
        plist_get_string_val(plist_array_get_item(list.get(), i), &s);
        // Comparing with a std::string compares the text, not the pointers.
        EXPECT_EQ(s, ids[i]);
        free(s);
    }
    EXPECT_THROW(root_.AddDevice("../x", simdev::DeviceInfo{}), std::runtime_error);
    EXPECT_THROW(root_.AddDevice("a/b", simdev::DeviceInfo{}), std::runtime_error);

    auto device = root_.AddDevice("dev", simdev::DeviceInfo{}, f);
    device.WriteControls({.init_result = 4, .chunk_bytes = 4096, .fail_after_bytes = 10000}, f);
    auto controls = ReadPlist(device.ControlsFile());
    EXPECT_EQ(Num(controls.get(), "InitResult"), 4u);
    EXPECT_EQ(Num(controls.get(), "ChunkBytes"), 4096u);
    EXPECT_EQ(Num(controls.get(), "FailAfterBytes"), 10000u);
    // Exactly three keys means that controls left unset are omitted, not written with a default
    // value.
    EXPECT_EQ(plist_dict_get_size(controls.get()), 3u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SimDeviceBuilder, testing::Values(Format::Xml, Format::Binary),
                         [](const auto& info) {
                             // The test names end in the format instead of an index, so a failure
                             // shows which one broke.
                             return info.param == Format::Xml ? "Xml" : "Binary";
                         });

TEST(SimDeviceMedia, DevicePathsMapUnderMedia) {
    simdev::Root root(trovel::test::Sandbox::Current().FreshDir("root"));
    auto device = root.AddDevice("dev", simdev::DeviceInfo{});
    EXPECT_EQ(device.MediaPath("DCIM\\100APPLE\\IMG_0001.JPG"),
              device.MediaDir() / "DCIM/100APPLE/IMG_0001.JPG");
    // The leading slash has to go before joining: fs::path drops the left side when the right side
    // is absolute, which would lead out of the media folder.
    EXPECT_EQ(device.MediaPath("/Music/a.wav"), device.MediaDir() / "Music/a.wav");
    // The first pair of dots cancels Music and the second climbs above the media folder, so the
    // path is refused.
    EXPECT_THROW(device.MediaPath("/Music/../../x"), std::runtime_error);

    // The extra 17 bytes make the size 3145745, so a writer that works in whole blocks has to get
    // the short tail right.
    const auto file = device.AddMediaOfSize("/Music/F00/big.bin", 3 * 1024 * 1024 + 17);
    EXPECT_EQ(fs::file_size(file), 3u * 1024 * 1024 + 17);
    std::ifstream in(file, std::ios::binary);
    // The pattern depends on the offset, so 100 bytes from offset 1048581 can be checked without
    // generating the whole file. The position lies just past a megabyte, where a pattern restarted
    // for each block would show.
    in.seekg(1024 * 1024 + 5);
    std::string part(100, '\0');
    in.read(part.data(), 100);
    EXPECT_EQ(part, simdev::PatternBytes(1024 * 1024 + 5, 100));

    // An item without a path gets no file, and one without a size gets an empty file. The last
    // item's backslash path is found again through its forward-slash spelling.
    device.AddMediaFor({{.path = "/a/one", .size = 3}, {.title = "no path"}, {.path = "b\\two"}});
    EXPECT_EQ(fs::file_size(device.MediaPath("/a/one")), 3u);
    EXPECT_EQ(fs::file_size(device.MediaPath("b/two")), 0u);
}
