// The demo root is complete and real, large devices have their item counts, and the malformed
// cases are as broken as they claim.
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "sandbox.h"
#include "sim_device_builder.h"

namespace fs = std::filesystem;
using simdev::ListKind;

namespace {

// A file that cannot be opened gives an empty string, which ReadPlist below turns into an empty
// pointer.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Empty input never reaches the parser, so a missing file, an empty one and an unparsable one all
// come back as an empty pointer.
simdev::PlistPtr ReadPlist(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    plist_t node = nullptr;
    if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    return simdev::PlistPtr(node);
}

// A null dictionary, a missing key and a value of another type all give an empty string, so a test
// for non-empty text also proves that the key holds a string.
std::string Str(plist_t dict, const char* key) {
    plist_t v = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!v || plist_get_node_type(v) != PLIST_STRING) return {};
    char* s = nullptr;
    plist_get_string_val(v, &s);
    std::string out = s;
    free(s);
    return out;
}

// Anything but an unsigned integer gives 0, so a check for a value above 0 also proves the type.
uint64_t Num(plist_t dict, const char* key) {
    plist_t v = dict ? plist_dict_get_item(dict, key) : nullptr;
    uint64_t n = 0;
    if (v && plist_get_node_type(v) == PLIST_UINT) plist_get_uint_val(v, &n);
    return n;
}

// Every item dictionary of a list file, groups flattened.
std::vector<plist_t> Items(plist_t list, ListKind kind) {
    // The result borrows its pointers from the tree and owns nothing. The caller has to keep the
    // list's PlistPtr alive for as long as it uses the items.
    std::vector<plist_t> out;
    auto take = [&](plist_t dict) {
        // A dictionary without an "item" key gives null here, and the loop condition then adds
        // nothing.
        plist_t items = plist_dict_get_item(dict, "item");
        for (uint32_t i = 0; items && i < plist_array_get_size(items); ++i)
            out.push_back(plist_array_get_item(items, i));
    };
    // Group lists have an array at the top with one item array in each group, while the other
    // kinds are a single dictionary.
    if (simdev::IsGroupList(kind)) {
        for (uint32_t g = 0; g < plist_array_get_size(list); ++g)
            take(plist_array_get_item(list, g));
    } else {
        take(list);
    }
    return out;
}

// A folder counts as a device only if it holds info.plist, which skips anything else in the root.
// Directory order is unspecified, so sorting is what gives an index into the result a fixed
// meaning.
std::vector<fs::path> DeviceDirs(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(root))
        if (fs::exists(e.path() / "info.plist")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the command itself under the C locale: names must still come out as UTF-8.
fs::path WriteDemoWithCLocale() {
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("demo") / "root";
    // LC_ALL overrides the other locale variables, so the caller's settings cannot leak in. The
    // single quotes keep paths with spaces whole in the shell.
    const std::string cmd = "LC_ALL=C LANG=C '" TROVEL_PROGRAM_DIR "/make-sim-device' --demo '" +
                            dir.string() + "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

}  // namespace

TEST(SimDemoRoot, EveryListIsFilledAndEveryPathExists) {
    const fs::path root = WriteDemoWithCLocale();
    const auto devices = DeviceDirs(root);
    ASSERT_EQ(devices.size(), 2u);

    // A set keeps one entry for each distinct type, so two devices of the same type would leave it
    // at size 1.
    std::set<std::string> types;
    for (const auto& dir : devices) {
        SCOPED_TRACE(dir.string());
        simdev::Device device(dir);
        auto info = ReadPlist(device.InfoFile());
        ASSERT_TRUE(info);
        types.insert(Str(info.get(), "Type"));
        EXPECT_FALSE(Str(info.get(), "DeviceName").empty());
        EXPECT_FALSE(Str(info.get(), "SerialNumber").empty());
        EXPECT_EQ(Num(info.get(), "Audio") + Num(info.get(), "Video") + Num(info.get(), "Photos") +
                      Num(info.get(), "Others") + Num(info.get(), "Available"),
                  Num(info.get(), "Catacity"));

        for (ListKind kind : simdev::AllListKinds()) {
            SCOPED_TRACE(simdev::ListFileName(kind));
            auto list = ReadPlist(device.ListFile(kind));
            ASSERT_TRUE(list) << "list parses";
            if (simdev::IsGroupList(kind)) {
                ASSERT_EQ(plist_get_node_type(list.get()), PLIST_ARRAY);
                EXPECT_EQ(plist_array_get_size(list.get()), 2u) << "two catalogs or playlists";
            } else {
                ASSERT_EQ(plist_get_node_type(list.get()), PLIST_DICT);
                // Flat lists carry their own count, which must agree with the array. Group lists
                // have no total at the top level.
                EXPECT_EQ(Num(list.get(), "number"), Items(list.get(), kind).size());
            }
            const auto items = Items(list.get(), kind);
            EXPECT_FALSE(items.empty());
            for (plist_t item : items) {
                const std::string path = Str(item, "path");
                // The path goes through the same mapping from device to disk that the builder
                // uses, so backslashes and leading slashes need no handling here.
                const fs::path file = device.MediaPath(path);
                // A book is an expanded folder whose name ends in .epub. The loop moves on before
                // the checks for a regular file and its size, which a folder cannot meet.
                if (kind == ListKind::Books) {
                    EXPECT_TRUE(path.ends_with(".epub")) << path;
                    EXPECT_EQ(ReadBytes(file / "mimetype"), "application/epub+zip") << path;
                    EXPECT_FALSE(Str(item, "time").empty()) << "books carry a time text";
                    continue;
                }
                ASSERT_TRUE(fs::is_regular_file(file)) << path;
                EXPECT_EQ(fs::file_size(file), Num(item, "size")) << path;
                // Eight bytes cover both picture signatures, the three bytes of JPEG and the first
                // four of PNG, as well as the four of RIFF.
                const std::string head = ReadBytes(file).substr(0, 8);
                if (kind == ListKind::CameraRoll || kind == ListKind::Photos) {
                    EXPECT_TRUE(head.starts_with("\xff\xd8\xff") || head.starts_with("\x89PNG"))
                        << path;
                    EXPECT_FALSE(Str(item, "time").empty()) << "pictures carry a time text";
                } else {
                    EXPECT_EQ(head.substr(0, 4), "RIFF") << path;  // WAV audio or MJPEG AVI video
                    // Sound and video store their time as a number. Num gives 0 for a string, so a
                    // time text in this place would fail.
                    EXPECT_GT(Num(item, "time"), 0u) << path;
                }
                if (kind == ListKind::CameraRoll) {
                    EXPECT_TRUE(path.starts_with("DCIM\\")) << path;
                }
                // Only the second device in sorted order must name its memos, so this condition
                // depends on the sort in DeviceDirs.
                if (kind == ListKind::VoiceMemos && dir == devices[1]) {
                    EXPECT_FALSE(Str(item, "name").empty());
                }
            }
        }
    }
    EXPECT_EQ(types.size(), 2u) << "two kinds of device";

    // Non-ASCII names reach the disk as UTF-8 even under the C locale.
    bool found = false;
    for (const auto& dir : devices)
        found = found || fs::is_directory(dir / "media/Books/山の物語.epub");
    EXPECT_TRUE(found);
}

TEST(SimDemoRoot, BooksPassEpubcheckExpanded) {
    const char* jar = "/usr/share/java/epubcheck.jar";
    // The checker needs both its jar and a working Java. The command returns 0 only if Java could
    // be started, and otherwise the test is skipped rather than failed.
    if (!fs::exists(jar) || std::system("java -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "epubcheck or java missing";
    const fs::path root = trovel::test::Sandbox::Current().FreshDir("demo");
    simdev::WriteDemoRoot(root);
    std::vector<fs::path> books;
    // Only folders are taken, because the checker is run in its expanded mode; a packed .epub file
    // would not be counted.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_directory() && e.path().extension() == ".epub") books.push_back(e.path());
    ASSERT_EQ(books.size(), 6u);

    std::vector<std::future<int>> runs;
    for (const auto& book : books) {
        // Java decodes file names by the locale; without a UTF-8 one (a bare CI
        // environment) it cannot find a book folder named in Japanese.
        const std::string cmd = std::string("LC_ALL=C.UTF-8 java -jar ") + jar + " --mode exp '" +
                                book.string() + "' >'" + book.string() + ".log' 2>&1";
        // Each check is a separate process, so the slow Java starts overlap. The command is
        // captured by value because the loop's string is gone before the thread has to be
        // finished.
        runs.push_back(std::async(std::launch::async, [cmd] { return std::system(cmd.c_str()); }));
    }
    // Fetching the result waits for that run to end, so its log is complete when a failure prints
    // it. The log lies beside the book folder, where it does not become part of the book being
    // checked.
    for (size_t i = 0; i < books.size(); ++i)
        EXPECT_EQ(runs[i].get(), 0) << books[i] << "\n" << ReadBytes(books[i].string() + ".log");
}

TEST(SimLargeRoot, EveryCategoryHoldsTheAskedCount) {
    const fs::path root = trovel::test::Sandbox::Current().FreshDir("large");
    // The count does not divide evenly into the groups: the third must hold the remaining 203,
    // which leaves 1000 for the first two. A writer that rounded to full groups would be caught.
    simdev::WriteLargeRoot(root,
                           {.id = "big", .items = 1203, .albums = 30, .artists = 9, .genres = 4});
    simdev::Device device(root / "big");
    for (ListKind kind : simdev::AllListKinds()) {
        SCOPED_TRACE(simdev::ListFileName(kind));
        auto list = ReadPlist(device.ListFile(kind));
        ASSERT_TRUE(list);
        const auto items = Items(list.get(), kind);
        EXPECT_EQ(items.size(), 1203u);
        if (simdev::IsGroupList(kind)) {
            EXPECT_EQ(plist_array_get_size(list.get()), 3u);
            EXPECT_EQ(Num(plist_array_get_item(list.get(), 2), "number"), 203u);
        } else {
            EXPECT_EQ(Num(list.get(), "number"), 1203u);
        }
    }
    auto music = ReadPlist(device.ListFile(ListKind::Music));
    std::set<std::string> albums;
    // Counting distinct names shows that all 30 albums are used by the 1203 songs, not merely that
    // no more than 30 appear.
    for (plist_t item : Items(music.get(), ListKind::Music)) albums.insert(Str(item, "album"));
    EXPECT_EQ(albums.size(), 30u);
    EXPECT_FALSE(fs::exists(device.MediaDir() / "iTunes_Control")) << "lists only unless asked";
}

TEST(SimLargeRoot, WithMediaWritesEveryFile) {
    const fs::path root = trovel::test::Sandbox::Current().FreshDir("large");
    // Twelve items keep the run short now that real files are written, and the other counts stay
    // at their defaults.
    simdev::WriteLargeRoot(
        root, {.id = "big", .items = 12, .with_media = true, .format = simdev::Format::Xml});
    simdev::Device device(root / "big");
    for (ListKind kind : simdev::AllListKinds()) {
        auto list = ReadPlist(device.ListFile(kind));
        for (plist_t item : Items(list.get(), kind)) {
            const fs::path file = device.MediaPath(Str(item, "path"));
            // Every EPUB has META-INF/container.xml, so its presence shows that the book folder
            // was filled. For the other kinds file_size throws on a missing file, so absence fails
            // the test too.
            if (kind == ListKind::Books)
                EXPECT_TRUE(fs::exists(file / "META-INF/container.xml")) << file;
            else
                EXPECT_EQ(fs::file_size(file), Num(item, "size")) << file;
        }
    }
}

TEST(SimMalformed, EveryCaseIsWrittenAndBrokenAsNamed) {
    const simdev::Root root(trovel::test::Sandbox::Current().FreshDir("bad"));
    // Each case name doubles as the device id, which is why the lookups below can open a device by
    // the name of its fault.
    for (const auto& name : simdev::MalformedCases())
        simdev::WriteMalformedDevice(root, name, name);
    EXPECT_THROW(simdev::WriteMalformedDevice(root, "x", "no-such-case"), std::runtime_error);

    // The returned pointer owns the tree. Used directly in an expression it lives to the end of
    // that statement, but item pointers kept for longer need the list stored in a variable first.
    auto list = [&](const char* dev, ListKind kind) {
        return ReadPlist(simdev::Device(root.Dir() / dev).ListFile(kind));
    };
    for (ListKind kind : simdev::AllListKinds())
        EXPECT_FALSE(list("unparsable", kind)) << simdev::ListFileName(kind);
    // The two shapes are swapped: music, normally a dictionary, is an array, and books, normally
    // an array, are a dictionary.
    EXPECT_EQ(plist_get_node_type(list("wrong-shapes", ListKind::Music).get()), PLIST_ARRAY);
    EXPECT_EQ(plist_get_node_type(list("wrong-shapes", ListKind::Books).get()), PLIST_DICT);

    auto movies = list("number-mismatch", ListKind::Movies);
    // The stated number is 5 but the array holds 2 items, so a reader that trusted the number
    // would run past the end.
    EXPECT_EQ(Num(movies.get(), "number"), 5u);
    EXPECT_EQ(Items(movies.get(), ListKind::Movies).size(), 2u);

    auto bare = list("missing-keys", ListKind::Music);
    // The count is absent, not 0, and the item itself is present but has no keys.
    EXPECT_EQ(plist_dict_get_item(bare.get(), "number"), nullptr);
    EXPECT_EQ(plist_dict_get_size(Items(bare.get(), ListKind::Music)[0]), 0u);

    auto ringtones = list("wrong-types", ListKind::Ringtones);
    auto odd = Items(ringtones.get(), ListKind::Ringtones);
    // Stopping here keeps the lines below from indexing an empty vector.
    ASSERT_FALSE(odd.empty());
    // The types are exchanged: the title is a number and the time is a string.
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(odd[0], "title")), PLIST_UINT);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(odd[0], "time")), PLIST_STRING);

    auto latin1 = list("non-utf8", ListKind::Playlists);
    // E9 is é in Latin-1 but not valid UTF-8 before a plain letter. The bytes must come back
    // unchanged, both in the playlist name and in a title inside it.
    EXPECT_EQ(Str(plist_array_get_item(latin1.get(), 0), "name"), "Cat\xe9gorie");
    EXPECT_EQ(Str(Items(latin1.get(), ListKind::Playlists)[0], "title"), "Caf\xe9");

    auto control_music = list("control-chars", ListKind::Music);
    auto controls = Items(control_music.get(), ListKind::Music);
    ASSERT_FALSE(controls.empty());
    // The literal is split after \x01 because the c of "control" is a hex digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(Str(controls[0], "title"),
              "Line\nbreak\tand\x01"
              "control");

    auto unsafe = list("unsafe-names", ListKind::Books);
    // The climbing name is kept as plain text in the list, and no folder called escape may appear
    // in the root because of it.
    EXPECT_EQ(Str(plist_array_get_item(unsafe.get(), 0), "catalog"), "../../escape");
    EXPECT_FALSE(fs::exists(root.Dir() / "escape"));

    EXPECT_EQ(plist_array_get_size(list("empty", ListKind::Books).get()), 0u);
}
