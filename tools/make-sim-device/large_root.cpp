// Large devices for benchmarks and malformed devices for the readers' tests.
#include "sim_device_builder.h"

#include <stdexcept>

namespace simdev {

namespace {

// Builds simulated devices in two ways, both through Root and Device. WriteLargeRoot fills one
// device with o.items generated entries per category, deriving them from the index and the
// options, so equal options describe equal lists. WriteMalformedDevice adds one device to a root
// the caller has opened and spoils its lists in the way the case name selects. Both add the device
// first, which creates its folders, and then write whole lists. A later write to the same list
// replaces the earlier one, and several malformed cases depend on that order.
std::string Numbered(const char* stem, uint32_t n) {
    return std::string(stem) + " " + std::to_string(n);
}

// Media of the large device: one small real file per kind, written again for every item.
struct LargeMedia {
    // The member initialisers run the encoders when a LargeMedia is constructed, so each file is
    // encoded once and its bytes are then written many times. The audio is 200 ms at 8000 samples
    // per second: 1600 samples of 2 bytes plus the 44-byte header, 3244 bytes.
    std::string audio = MakeWav(200, 440);
    std::string video = MakeAvi(64, 36, 2, 7);
    std::string jpeg = MakeJpeg(320, 240, 11);
    std::string png = MakePng(240, 320, 13);
};

}  // namespace

// With o.items at 0 the lists are still written, each of them empty.
void WriteLargeRoot(const std::filesystem::path& dir, const LargeOptions& o) {
    const Root root(dir);
    DeviceInfo info = TypicalInfo("Large " + std::to_string(o.items), "iPhone 5s");
    const Device dev = root.AddDevice(o.id, info, o.format);
    std::optional<LargeMedia> media;
    // An empty optional means lists without files: no encoder runs, the pointers taken from it
    // below are null, and the sizes come from formulas instead.
    if (o.with_media) media.emplace();

    // These counts are the divisors of the modulo operations below, and the command line accepts 0
    // for them, so each is raised to at least 1. With 3 artists, items 0 to 4 get Artist 0, 1, 2,
    // 0 and 1.
    const uint32_t albums = std::max(1u, o.albums), artists = std::max(1u, o.artists),
                   genres = std::max(1u, o.genres);
    // Makes the item for index i and, when bytes is set, writes its media file too, so that the
    // listed path and size match what is on disk. Without bytes the size is a formula of i that
    // stays below 9,000,000.
    auto track = [&](const char* folder, const char* ext, uint32_t i, const std::string* bytes) {
        char path[96];
        // The files are spread over fifty subfolders, and the full index in the name keeps them
        // apart: index 123 becomes F23/T000123.
        std::snprintf(path, sizeof path, "%s/F%02u/T%06u%s", folder, i % 50, i, ext);
        // Lengths run from 60,000 to 359,999 ms. Item 1 gets 67,919 ms; item 38 gets 60,922 ms,
        // because 38 * 7919 = 300,922 leaves 922 after the modulo.
        Item item{.title = Numbered("Track", i),
                  .artist = Numbered("Artist", i % artists),
                  .album = Numbered("Album", i % albums),
                  .genre = Numbered("Genre", i % genres),
                  .path = path,
                  .time_ms = 60'000 + (i * 7919u) % 300'000,
                  .size = bytes ? bytes->size() : 3'000'000 + (i * 104729u) % 6'000'000};
        if (bytes) dev.AddMedia(path, *bytes);
        return item;
    };
    // Writes one flat list and hands its items back. The caller keeps the result for music and
    // ignores it for the other kinds.
    auto category = [&](ListKind kind, const char* folder, const char* ext,
                        const std::string* bytes) {
        std::vector<Item> items;
        items.reserve(o.items);
        for (uint32_t i = 0; i < o.items; ++i) items.push_back(track(folder, ext, i, bytes));
        dev.WriteList(kind, items, o.format);
        return items;
    };
    const std::string* audio = media ? &media->audio : nullptr;
    const std::string* video = media ? &media->video : nullptr;
    // Kept because the playlists below repeat these entries, paths included, rather than listing
    // files of their own.
    const auto music = category(ListKind::Music, "/iTunes_Control/Music", ".wav", audio);
    category(ListKind::Movies, "/iTunes_Control/Movies", ".avi", video);
    category(ListKind::TvShows, "/iTunes_Control/TV", ".avi", video);
    category(ListKind::Podcasts, "/iTunes_Control/Podcasts", ".wav", audio);
    category(ListKind::Audiobooks, "/iTunes_Control/Audiobooks", ".wav", audio);
    category(ListKind::Ringtones, "/iTunes_Control/Ringtones", ".wav", audio);

    // Books and playlists: the items spread over groups of at most 500.
    constexpr uint32_t kPerGroup = 500;
    std::vector<Group> catalogs, playlists;
    for (uint32_t i = 0; i < o.items; ++i) {
        // Index 0 opens the first pair of groups, so back() is valid for every item that follows.
        // With 1200 items the groups hold 500, 500 and 200.
        if (i % kPerGroup == 0) {
            catalogs.push_back(Group{.name = Numbered("Catalog", i / kPerGroup)});
            playlists.push_back(Group{.name = Numbered("Playlist", i / kPerGroup)});
        }
        char path[64];
        std::snprintf(path, sizeof path, "/Books/B%06u.epub", i);
        if (media)
            dev.AddBook(path, EpubBook{.title = Numbered("Book", i),
                                       .author = Numbered("Author", i % artists)});
        // Books carry a ready-made time text, which BuildItem puts under "time" in place of a
        // number of milliseconds.
        catalogs.back().items.push_back(Item{.title = Numbered("Book", i),
                                             .artist = Numbered("Author", i % artists),
                                             .album = Numbered("Series", i % albums),
                                             .genre = Numbered("Genre", i % genres),
                                             .path = path,
                                             .time_text = "2013-10-01 12:00:00"});
        // music was built over the same range of indices, so it has an entry for every i of this
        // loop.
        playlists.back().items.push_back(music[i]);
    }
    dev.WriteList(ListKind::Books, catalogs, o.format);
    dev.WriteList(ListKind::Playlists, playlists, o.format);

    std::vector<Item> memos;
    memos.reserve(o.items);
    for (uint32_t i = 0; i < o.items; ++i) {
        // Starts from an ordinary track, then clears what a memo does not list. A reset field
        // leaves its key out of the written dictionary, while the title stays "Track" and the
        // number.
        Item memo = track("/Recordings", ".wav", i, audio);
        memo.name = Numbered("Memo", i);
        memo.artist.reset();
        memo.album.reset();
        memo.genre.reset();
        memos.push_back(std::move(memo));
    }
    dev.WriteList(ListKind::VoiceMemos, memos, o.format);

    // Writes a list of pictures that have a path, a time text and a size but no title. The paths
    // use backslashes; AddMedia accepts both separators, so the files still land in nested
    // folders.
    auto pictures = [&](ListKind kind, const char* folder) {
        std::vector<Item> items;
        items.reserve(o.items);
        for (uint32_t i = 0; i < o.items; ++i) {
            // Every tenth picture is a PNG, starting with index 9; the extension and the bytes
            // must both follow this choice.
            const bool png = i % 10 == 9;
            char path[96];
            // A folder takes 1000 pictures: index 1009 becomes 101APPLE\IMG_001009.PNG.
            std::snprintf(path, sizeof path, "%s\\%03uAPPLE\\IMG_%06u.%s", folder, 100 + i / 1000,
                          i, png ? "PNG" : "JPG");
            const std::string* bytes = media ? (png ? &media->png : &media->jpeg) : nullptr;
            if (bytes) dev.AddMedia(path, *bytes);
            items.push_back(
                Item{.path = path,
                     .time_text = "2013-10-01 12:00:00",
                     .size = bytes ? bytes->size() : 1'500'000 + (i * 7919u) % 1'000'000});
        }
        dev.WriteList(kind, items, o.format);
    };
    pictures(ListKind::CameraRoll, "DCIM");
    pictures(ListKind::Photos, "Photos");
}

// These names must match the branches of WriteMalformedDevice. The command line prints them in its
// help and runs them all when no case is named, so a name without a branch would end such a run
// with an exception.
std::vector<std::string> MalformedCases() {
    return {"unparsable", "wrong-shapes",  "number-mismatch", "missing-keys", "wrong-types",
            "non-utf8",   "control-chars", "unsafe-names",    "empty"};
}

// The device info is well formed in every case; the lists carry the defects. Cases that need one
// special list write the common form to all kinds first and then overwrite that one.
Device WriteMalformedDevice(const Root& root, std::string_view id, std::string_view name) {
    const Device dev =
        root.AddDevice(id, TypicalInfo("Malformed " + std::string(name), "iPhone"), Format::Binary);
    const Format bin = Format::Binary;
    // Writes the same items to each list that is not made of groups. A given number replaces the
    // true item count in the "number" key.
    auto all_categories = [&](const std::vector<Item>& items,
                              std::optional<uint64_t> number = std::nullopt) {
        for (ListKind k : AllListKinds())
            if (!IsGroupList(k)) dev.WriteList(k, items, bin, number);
    };
    // Books and playlists are the two group lists; BuildGroups picks the key that holds the group
    // name for each.
    auto both_groups = [&](const std::vector<Group>& groups) {
        dev.WriteList(ListKind::Books, groups, bin);
        dev.WriteList(ListKind::Playlists, groups, bin);
    };

    if (name == "unparsable") {
        // Truncated XML, a truncated binary list, an empty file and plain text, in turn.
        const std::string good_bin =
            Serialize(BuildCategory({Item{.title = "x"}}).get(), Format::Binary);
        const std::string broken[] = {
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>number</key>",
            good_bin.substr(0, good_bin.size() / 2), "", "not a property list\n"};
        // The eleven kinds take the four broken contents in rotation, so Music, Audiobooks and
        // VoiceMemos get the truncated XML and Movies the halved binary list. WriteListBytes
        // stores them as they are, without building a property list.
        size_t i = 0;
        for (ListKind k : AllListKinds()) dev.WriteListBytes(k, broken[i++ % 4]);
    } else if (name == "wrong-shapes") {
        // Each list in a shape its reader does not expect.
        const Value item = Value::Dict({{"title", Value::String("Lost")}});
        dev.WriteList(ListKind::Music, Value::Array({item}).Build().get(),
                      bin);  // array for a dictionary
        dev.WriteList(ListKind::Movies, Value::String("movies").Build().get(),
                      bin);  // a bare string
        dev.WriteList(ListKind::TvShows,
                      Value::Dict({{"number", Value::Uint(1)}, {"item", item}}).Build().get(),
                      bin);  // "item" a dictionary
        dev.WriteList(ListKind::Podcasts,
                      Value::Dict({{"number", Value::Uint(2)},
                                   {"item", Value::Array({Value::String("a"), Value::Uint(3)})}})
                          .Build()
                          .get(),
                      bin);  // items not dictionaries
        dev.WriteList(ListKind::Audiobooks, Value::Uint(5).Build().get(), bin);
        dev.WriteList(ListKind::Books, BuildCategory({Item{.title = "Book"}}).get(),
                      bin);  // dictionary for an array
        dev.WriteList(ListKind::Ringtones, Value::Dict({}).Build().get(), bin);
        dev.WriteList(ListKind::Playlists,
                      Value::Array({Value::String("Road"), Value::Array({})}).Build().get(),
                      bin);  // groups not dictionaries
        dev.WriteList(ListKind::VoiceMemos, Value::Array({}).Build().get(), bin);
        dev.WriteList(ListKind::CameraRoll,
                      Value::Dict({{"item", Value::Array({Value::Array({item})})}}).Build().get(),
                      bin);
        dev.WriteList(ListKind::Photos, Value::Data("\x89PNG").Build().get(), bin);
    } else if (name == "number-mismatch") {
        const std::vector<Item> two = {Item{.title = "One", .path = "/a/1"},
                                       Item{.title = "Two", .path = "/a/2"}};
        // Two items under a count of 5: a reader that trusts "number" would run past the end of
        // the array.
        all_categories(two, 5);
        // Replaces the Photos list just written. Here the count of 0 is too low, so a reader that
        // trusts it would miss both items.
        dev.WriteList(ListKind::Photos, two, bin, 0);
        // A number that is set is written even when it is 0; only an unset one falls back to the
        // item count.
        both_groups({Group{.name = "Says nine", .number = 9, .items = two},
                     Group{.name = "Says zero", .number = 0, .items = two}});
    } else if (name == "missing-keys") {
        // Items without keys, lists without "number" or "item", groups without names.
        const Value bare = Value::Dict({});
        // Group lists are skipped here because they need an array at the top; they are written at
        // the end of this case.
        for (ListKind k : AllListKinds()) {
            if (IsGroupList(k)) continue;
            dev.WriteList(
                k,
                Value::Dict(
                    {{"item", Value::Array({bare, Value::Dict({{"title", Value::String(
                                                                             "Only a title")}})})}})
                    .Build()
                    .get(),
                bin);
        }
        // Overwrites the Photos list from the loop with one that announces three items and has no
        // "item" array at all.
        dev.WriteList(ListKind::Photos, Value::Dict({{"number", Value::Uint(3)}}).Build().get(),
                      bin);
        const Value unnamed = Value::Dict({{"item", Value::Array({bare})}});
        const Value empty_group = Value::Dict({});
        dev.WriteList(ListKind::Books, Value::Array({unnamed, empty_group}).Build().get(), bin);
        dev.WriteList(ListKind::Playlists, Value::Array({unnamed, empty_group}).Build().get(), bin);
    } else if (name == "wrong-types") {
        // The extras are set after the ordinary fields, so each of these keys ends up with a value
        // of the wrong type while the path stays usable.
        const Item odd{.path = "/a/odd",
                       .extra = {{"title", Value::Uint(42)},
                                 {"artist", Value::Bool(true)},
                                 {"album", Value::Array({Value::String("x")})},
                                 {"genre", Value::Data("Rock")},
                                 {"time", Value::String("3:45")},
                                 {"size", Value::String("1024")},
                                 {"name", Value::Real(1.5)}}};
        // A book or picture whose time is a number instead of its ready-made text.
        const Item numeric_time{
            .title = "Numeric time", .path = "/a/b.epub", .time_ms = 1000, .size = 10};
        all_categories({odd, numeric_time});
        // Music also gets its "number" as a string.
        dev.WriteList(
            ListKind::Music,
            Value::Dict({{"number", Value::String("2")},
                         {"item", Value::Array({Value::Adopt(BuildItem(odd).release()),
                                                Value::Adopt(BuildItem(numeric_time).release())})}})
                .Build()
                .get(),
            bin);
        // Both "catalog" and "name" are given as numbers because the same groups go to Books and
        // to Playlists, which read the name from different keys.
        both_groups({Group{.items = {odd, numeric_time},
                           .extra = {{"catalog", Value::Uint(7)},
                                     {"name", Value::Uint(7)},
                                     {"number", Value::String("2")}}}});
    } else if (name == "non-utf8") {
        // None of these strings is valid UTF-8, so the binary writer stores their bytes unchanged.
        // The genre is split into two literals because the hex escape would otherwise take the
        // following "c" as another digit.
        const Item latin1{.title = "Caf\xe9",
                          .artist = "Bj\xf6rk",
                          .album = "\xff\xfe",
                          .genre =
                              "Ro\x80"
                              "ck",
                          .path = "/a/caf\xe9.wav",
                          .time_ms = 1000,
                          .size = 10,
                          .name = "M\xe9mo"};
        const Item good{.title = "Plain", .path = "/a/plain.wav", .time_ms = 2000, .size = 20};
        // A valid item follows the damaged one, so a test can tell whether a reader carries on
        // after it.
        all_categories({latin1, good});
        both_groups({Group{.name = "Cat\xe9gorie", .items = {latin1, good}}});
    } else if (name == "control-chars") {
        // These characters are plain ASCII and therefore valid UTF-8, so the strings reach the
        // reader intact. The literals are split where a "c" after a hex escape would be read as
        // part of it.
        const Item ctl{.title =
                           "Line\nbreak\tand\x01"
                           "control",
                       .artist = "Carriage\rreturn",
                       .album = "Bell\x07",
                       .genre = "Esc\x1b[0m",
                       .path = "/a/ctl.wav",
                       .time_ms = 1000,
                       .size = 10,
                       .name = "Tab\tname"};
        all_categories({ctl});
        both_groups({Group{.name = "Group\nwith\x02"
                                   "controls",
                           .items = {ctl}}});
    } else if (name == "unsafe-names") {
        // Titles and group names that must never leave an export folder.
        const std::string long_name = [] {
            // Each round adds four characters of three bytes, so the loop stops after 25 rounds at
            // exactly 300 bytes. That is more than the 255 bytes many file systems allow for one
            // name.
            std::string s;
            while (s.size() < 300) s += "長い名前";
            return s;
        }();
        std::vector<Item> items;
        const char* titles[] = {"../../escape", "..",        ".",   "",         "a/b",
                                "a\\b",         "/absolute", "...", " padded ", "trailing."};
        // Numbers the media files f0.wav to f9.wav, so that only the titles are awkward and the
        // paths remain valid and distinct.
        uint32_t n = 0;
        for (const char* t : titles)
            items.push_back(Item{.title = t,
                                 .path = "/a/f" + std::to_string(n++) + ".wav",
                                 .time_ms = 1000,
                                 .size = 4});
        items.push_back(
            Item{.title = long_name, .path = "/a/long.wav", .time_ms = 1000, .size = 4});
        all_categories(items);
        // The files must exist with the listed size, so that an export gets as far as choosing a
        // file name from the title.
        dev.AddMediaFor(items);
        std::vector<Group> groups;
        // Group names become a second source of folder names, here combined with the first two
        // awkward titles.
        for (const char* g : {"../../escape", "..", "", "a/b"})
            groups.push_back(Group{.name = g, .items = {items[0], items[1]}});
        groups.push_back(Group{.name = long_name, .items = {items[2]}});
        both_groups(groups);
    } else if (name == "empty") {
        // Writes well-formed lists with a "number" of 0 and an empty "item" array, unlike the
        // zero-length file of the "unparsable" case.
        all_categories({});
        both_groups({});
    } else {
        throw std::runtime_error("unknown malformed case: " + std::string(name));
    }
    return dev;
}

}  // namespace simdev
