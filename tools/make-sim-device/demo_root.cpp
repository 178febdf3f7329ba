// The bundled demo root: two devices of different kinds with every category filled with
// real small files (WAV audio, MJPEG AVI video, JPEG and PNG pictures, unpacked EPUB books).
#include "sim_device_builder.h"

namespace simdev {

namespace {

// A null artist, album or genre leaves the key out, as some devices do.
struct Track {
    // The title is used without a null check, unlike the three fields after it.
    const char* title;
    const char* artist;
    const char* album;
    const char* genre;
    // Whole seconds; the builders multiply by 1000 for time_ms, so 4 becomes 4000.
    uint32_t seconds;
    // Read by Audio alone. Video ignores it, so the video entries pass 0.
    double tone_hz;
};

struct Picture {
    // Goes unchanged to both the stored file and the list item, so it must be in the form the
    // device itself uses.
    const char* path;
    int width, height;
    // Picks the encoder. Nothing compares it with the extension in path, so the two must be kept
    // in step by hand.
    bool png;
    // Copied as text into the item's time_text, without parsing.
    const char* taken;
};

struct Book {
    // The folder name under /Books, including its .epub ending.
    const char* folder;
    const char* title;
    // The string pointers of a book are used without null checks, so a book needs an author and a
    // genre where a track may lack them.
    const char* author;
    const char* genre;
    const char* language;
    const char* added;
    std::vector<std::string> chapters;
};

// Writes one device's files and collects its list items.
class DemoDevice {
public:
    // Names, tones, identifiers and picture seeds derive from the seed and a running counter, with
    // no clock or random source. The same calls in the same order therefore repeat them, while
    // inserting an item shifts the values of those after it.
    DemoDevice(Device device, uint32_t seed) : device_(std::move(device)), seed_(seed) {}

    // Audio under the device's own scrambled music folders, like
    // "/iTunes_Control/Music/F07/KQWZ.wav".
    Item Audio(const char* folder, const Track& t) {
        const std::string path = ScrambledPath(folder, ".wav");
        const std::string wav = MakeWav(t.seconds * 1000, t.tone_hz);
        device_.AddMedia(path, wav);
        // The size is taken from the generated bytes, so the list agrees with the stored file.
        Item item{.title = t.title, .path = path, .time_ms = t.seconds * 1000, .size = wav.size()};
        if (t.artist) item.artist = t.artist;
        if (t.album) item.album = t.album;
        if (t.genre) item.genre = t.genre;
        return item;
    }

    // Works as Audio does, with a generated picture stream in place of the tone.
    Item Video(const char* folder, const Track& t) {
        const std::string path = ScrambledPath(folder, ".avi");
        // Ten frames for each second: a 3-second clip gets 30 frames and a time_ms of 3000, which
        // agree at 10 frames a second.
        const int frames = static_cast<int>(t.seconds * 10);
        // ScrambledPath has already advanced the counter, so successive videos are given different
        // seeds.
        const std::string avi = MakeAvi(320, 180, frames, seed_ + counter_);
        device_.AddMedia(path, avi);
        Item item{.title = t.title, .path = path, .time_ms = t.seconds * 1000, .size = avi.size()};
        if (t.artist) item.artist = t.artist;
        if (t.album) item.album = t.album;
        if (t.genre) item.genre = t.genre;
        return item;
    }

    // The caller fixes the path, because memo files are named by recording time and not scrambled.
    // A null name leaves the item with its title alone.
    Item Memo(const char* path, const char* title, const char* name, uint32_t seconds) {
        // The tone cycles through 220, 250, 280, 310 and 340 Hz. This path does not go through
        // ScrambledPath, so the counter has to be advanced here.
        const std::string wav = MakeWav(seconds * 1000, 220 + 30 * (counter_++ % 5));
        device_.AddMedia(path, wav);
        Item item{.title = title, .path = path, .time_ms = seconds * 1000, .size = wav.size()};
        if (name) item.name = name;
        return item;
    }

    Item Photo(const Picture& p) {
        const std::string bytes = p.png ? MakePng(p.width, p.height, seed_ + counter_)
                                        : MakeJpeg(p.width, p.height, seed_ + counter_);
        // Advanced after use, so the next picture is given another seed.
        ++counter_;
        device_.AddMedia(p.path, bytes);
        // Pictures carry no title or duration, just the path, the date text and the size.
        return Item{.path = p.path, .time_text = p.taken, .size = bytes.size()};
    }

    // The item's path names the book's folder, not a file, and no size is given for it.
    Item EBook(const Book& b) {
        const std::string path = std::string("/Books/") + b.folder;
        device_.AddBook(path, EpubBook{.title = b.title,
                                       .author = b.author,
                                       .language = b.language,
                                       .identifier = "urn:uuid:" + Uuid(),
                                       .chapters = b.chapters});
        return Item{.title = b.title,
                    .artist = b.author,
                    .genre = b.genre,
                    .path = path,
                    .time_text = b.added};
    }

    // The reference points into this object, so it must not outlive the DemoDevice.
    const Device& device() const { return device_; }

private:
    // Builds folder/Fnn/XXXX.ext from the counter. With seed 100 and counter 1, the product wraps
    // to 1810039509, whose lowest four base-26 digits 5, 6, 15, 23 spell FGPX, and (100 + 7) % 50
    // gives F07.
    std::string ScrambledPath(const char* folder, const char* ext) {
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The counter moves first, so the folder number below uses the new value. The
        // multiplication wraps modulo 2^32 by design of unsigned arithmetic, which spreads
        // neighbouring counters over distant names.
        uint32_t x = (seed_ + ++counter_) * 2654435761u;
        std::string name;
        for (int i = 0; i < 4; ++i, x /= 26) name += kLetters[x % 26];
        char dir[8];
        // Since 7 and 50 share no factor, a folder number repeats only after 50 counter steps.
        // Neither demo device takes that many, so its scrambled paths cannot clash. The modulo
        // also keeps the text to three characters.
        std::snprintf(dir, sizeof dir, "F%02u", (seed_ + counter_ * 7) % 50);
        return std::string(folder) + "/" + dir + "/" + name + ext;
    }

    // Lays the digits out as 8-4-4-4-12 with a fixed version digit 4 and variant digit a. The 36
    // characters and the terminator fit the 40-byte buffer.
    std::string Uuid() {
        uint32_t x = (seed_ + ++counter_) * 2246822519u;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-a%03x-%012x", x, x >> 16 & 0xFFFF,
                      x >> 8 & 0xFFF, x >> 4 & 0xFFF, counter_ * 977u + seed_);
        return buf;
    }

    Device device_;
    uint32_t seed_;
    // Shared by the builders of one device, so the order of calls across all categories matters.
    uint32_t counter_ = 0;
};

// Songs, podcasts, audiobooks and also videos go here; ringtones have a folder of their own.
constexpr const char* kMusic = "/iTunes_Control/Music";

// Fills one device category by category. Initializer lists are evaluated from left to right, so
// the counter values, and with them the file names, are fixed by the order of the text below.
void WriteIphone(const Root& root) {
    DeviceInfo info{.device_name = "Zoë's iPhone",
                    .type = "iPhone 5s",
                    .version = "7.1.2",
                    .serial_number = "F2LM8Q3WFF9R",
                    .capacity = 15'993'610'240,
                    .audio = 4'294'967'296,
                    .video = 2'147'483'648,
                    .photos = 1'610'612'736,
                    .others = 1'073'741'824,
                    .available = 0};
    // Computed before AddDevice receives the info, so that the parts add up to the capacity: here
    // 6,866,804,736 bytes remain. The fields are dereferenced, so the five inputs must be set, and
    // the four uses must not exceed the capacity.
    info.available = *info.capacity - *info.audio - *info.video - *info.photos - *info.others;
    DemoDevice d(root.AddDevice("3f9c2a7e51d04b8c9e6a0f1d2c3b4a5968778695", info), 100);
    const Device& dev = d.device();

    // The playlists below pick songs by position in this table, so new rows belong at the end. The
    // last row has null artist, album and genre to produce an item without those keys.
    const Track music[] = {
        {"Morning Light", "Aurora Lane", "Northern Skies", "Pop", 4, 330},
        {"City of Glass", "Aurora Lane", "Northern Skies", "Pop", 3, 294},
        {"Quiet Harbour", "Aurora Lane", "Quiet Harbour (Single)", "Pop", 3, 262},
        {"Café au lait", "Les Petits Matins", "Rue des Fleurs", "Jazz", 4, 220},
        {"Été indien", "Les Petits Matins", "Rue des Fleurs", "Jazz", 3, 247},
        {"桜の道", "星野ミカ", "春の歌", "J-Pop", 4, 392},
        {"夜明けのメロディー", "星野ミカ", "春の歌", "J-Pop", 3, 440},
        {"Thunder Road Trip", "The Rusty Nails", "Highway & Dust", "Rock", 3, 196},
        {"Broken Compass", "The Rusty Nails", "Highway & Dust", "Rock", 4, 175},
        {"Über die Brücke", "Die Wanderer", "Unterwegs", "Rock", 3, 185},
        {"Sonata in Blue", "Orquesta Niño", "Movimientos", "Classical", 5, 262},
        {"Untitled Track 12", nullptr, nullptr, nullptr, 2, 349},
    };
    // Kept beyond the music list because the playlists reuse these items.
    std::vector<Item> songs;
    for (const auto& t : music) songs.push_back(d.Audio(kMusic, t));
    dev.WriteList(ListKind::Music, songs);

    // Movies sit in the same scrambled folders as the songs; the list kind is what sets them
    // apart.
    dev.WriteList(
        ListKind::Movies,
        {d.Video(kMusic, {"Harbour Lights", "Northwind Pictures", "Harbour Lights", "Drama", 3, 0}),
         d.Video(kMusic, {"Les Vacances de Léa", "Studio Lumière", "Les Vacances de Léa", "Comedy",
                          2, 0})});
    dev.WriteList(ListKind::TvShows,
                  {d.Video(kMusic, {"Pilot", "The Lighthouse Keepers",
                                    "The Lighthouse Keepers, Season 1", "Drama", 2, 0}),
                   d.Video(kMusic, {"The Storm", "The Lighthouse Keepers",
                                    "The Lighthouse Keepers, Season 1", "Drama", 2, 0}),
                   d.Video(kMusic, {"Fog & Fire", "The Lighthouse Keepers",
                                    "The Lighthouse Keepers, Season 1", "Drama", 2, 0})});
    dev.WriteList(
        ListKind::Podcasts,
        {d.Audio(kMusic, {"Episode 41: Tiny Devices", "Tech Talk Weekly", "Tech Talk Weekly",
                          "Technology", 4, 180}),
         d.Audio(kMusic, {"Episode 42: Batteries", "Tech Talk Weekly", "Tech Talk Weekly",
                          "Technology", 3, 190}),
         d.Audio(kMusic, {"料理の時間 第12回", "料理の時間", "料理の時間", "Food", 3, 210})});
    dev.WriteList(ListKind::Audiobooks, {d.Audio(kMusic, {"The Lost Map, Part 1", "R. K. Winters",
                                                          "The Lost Map", "Audiobook", 5, 150}),
                                         d.Audio(kMusic, {"The Lost Map, Part 2", "R. K. Winters",
                                                          "The Lost Map", "Audiobook", 4, 160})});

    // Books are listed in named groups instead of one flat list. The titles include an ampersand
    // and Japanese text, which have to survive as folder names and in the book's XML.
    dev.WriteList(
        ListKind::Books,
        {Group{
             .name = "Novels",
             .items =
                 {d.EBook({"The Glass Orchard.epub",
                           "The Glass Orchard",
                           "Mira Holt",
                           "Fiction",
                           "en",
                           "2013-05-02 18:20:00",
                           {"The orchard stood at the edge of the town, its trees hung with glass.",
                            "Nobody remembered who had planted it, or why."}}),
                  d.EBook({"Le Petit Voyageur.epub",
                           "Le Petit Voyageur",
                           "Jean Dupré",
                           "Fiction",
                           "fr",
                           "2013-06-11 08:05:00",
                           {"Il était une fois un petit voyageur qui aimait les gares."}})}},
         Group{.name = "日本の本",
               .items = {d.EBook({"山の物語.epub",
                                  "山の物語",
                                  "山田花子",
                                  "Fiction",
                                  "ja",
                                  "2013-07-21 21:40:00",
                                  {"むかしむかし、山のふもとに小さな村がありました。"}}),
                         d.EBook({"Recipes & Stories.epub",
                                  "Recipes & Stories",
                                  "Ana Ortiz",
                                  "Cooking",
                                  "en",
                                  "2013-08-03 12:00:00",
                                  {"Bread, salt & stories: a kitchen book.",
                                   "Soup for cold evenings."}})}}});

    // Ringtones have a genre but neither artist nor album, so those keys are left out.
    dev.WriteList(ListKind::Ringtones,
                  {d.Audio("/iTunes_Control/Ringtones",
                           {"Marimba Wake", nullptr, nullptr, "Ringtone", 2, 523}),
                   d.Audio("/iTunes_Control/Ringtones",
                           {"Bell Chime", nullptr, nullptr, "Ringtone", 2, 659})});

    // These are copies of items already stored, so a playlist adds no media files. Index 7 is
    // "Thunder Road Trip", and it appears in both lists with the same path.
    dev.WriteList(ListKind::Playlists,
                  {Group{.name = "Morning Run", .items = {songs[0], songs[7], songs[8], songs[3]}},
                   Group{.name = "Rock & Roll", .items = {songs[7], songs[8], songs[9]}}});

    // The counter stands at 28 here, so the three tones are 310, 340 and 220 Hz. The last memo has
    // no name.
    dev.WriteList(ListKind::VoiceMemos,
                  {d.Memo("/Recordings/20131001 093012.wav", "Memo", "Kitchen ideas", 3),
                   d.Memo("/Recordings/20131010 141500.wav", "Memo", "Réunion du 10 octobre", 4),
                   d.Memo("/Recordings/20131015 200233.wav", "Recording 3", nullptr, 2)});

    // Camera roll paths use backslashes and no leading slash, unlike the paths in the other lists.
    // The first picture is generated from seed 100 + 31 = 131.
    dev.WriteList(
        ListKind::CameraRoll,
        {d.Photo({"DCIM\\100APPLE\\IMG_0001.JPG", 1600, 1200, false, "2013-10-01 09:30:12"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0002.JPG", 1600, 1200, false, "2013-10-01 09:31:40"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0003.JPG", 1200, 1600, false, "2013-10-02 17:02:05"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0004.JPG", 1600, 1200, false, "2013-10-05 11:45:59"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0005.PNG", 640, 1136, true, "2013-10-06 22:10:00"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0006.JPG", 1200, 1600, false, "2013-10-07 07:15:31"})});

    // The two album folders appear only in the paths; the list itself is flat.
    dev.WriteList(
        ListKind::Photos,
        {d.Photo({"/Photos/Holiday/IMG_2001.JPG", 1600, 1200, false, "2013-08-14 10:00:00"}),
         d.Photo({"/Photos/Holiday/IMG_2002.JPG", 1200, 1600, false, "2013-08-14 10:05:00"}),
         d.Photo({"/Photos/Holiday/IMG_2003.JPG", 1600, 1200, false, "2013-08-15 16:30:00"}),
         d.Photo({"/Photos/Drawings/Sketch.png", 1200, 900, true, "2013-09-01 12:00:00"})});
}

// Follows the same steps as WriteIphone, with its own seed and counter, so changes to one device
// leave the other's generated names alone.
void WriteIpod(const Root& root) {
    DeviceInfo info{.device_name = "Tom & Ana's iPod",
                    .type = "iPod touch (5th generation)",
                    .version = "6.1.3",
                    .serial_number = "CCQK2ZT4F4JW",
                    .capacity = 31'708'938'240,
                    .audio = 9'663'676'416,
                    .video = 5'368'709'120,
                    .photos = 805'306'368,
                    .others = 536'870'912,
                    .available = 0};
    // Leaves 15,334,375,424 bytes, by the same rule as on the iPhone.
    info.available = *info.capacity - *info.audio - *info.video - *info.photos - *info.others;
    // The binary format is given here for the device and again at each WriteList call below. A new
    // list for this device needs the argument too.
    DemoDevice d(root.AddDevice("8e1d0c4b7a6f5e3d2c1b0a9f8e7d6c5b4a392817", info, Format::Binary),
                 200);
    const Device& dev = d.device();
    const Format bin = Format::Binary;  // this device keeps binary lists, as many do

    const Track music[] = {
        {"Paper Boats", "Sol & Sombra", "Tides", "Folk", 3, 294},
        {"Río Lento", "Sol & Sombra", "Tides", "Folk", 4, 262},
        {"Neon Avenue", "Pixel Hearts", "Arcade Nights", "Electronic", 3, 440},
        {"8-Bit Sunrise", "Pixel Hearts", "Arcade Nights", "Electronic", 3, 523},
        {"Blue Note Café", "Trio Ámbar", "Late Sessions", "Jazz", 4, 220},
        {"北の風", "北川ユウ", "風の記憶", "J-Pop", 3, 349},
    };
    // As on the iPhone, the order of the table decides what the playlist indices mean.
    std::vector<Item> songs;
    for (const auto& t : music) songs.push_back(d.Audio(kMusic, t));
    dev.WriteList(ListKind::Music, songs, bin);

    dev.WriteList(
        ListKind::Movies,
        {d.Video(kMusic, {"Desert Wind", "Northwind Pictures", "Desert Wind", "Adventure", 3, 0})},
        bin);
    dev.WriteList(ListKind::TvShows,
                  {d.Video(kMusic, {"Episode 1", "Garden Rescue", "Garden Rescue, Season 2",
                                    "Lifestyle", 2, 0}),
                   d.Video(kMusic, {"Episode 2", "Garden Rescue", "Garden Rescue, Season 2",
                                    "Lifestyle", 2, 0})},
                  bin);
    dev.WriteList(ListKind::Podcasts,
                  {d.Audio(kMusic, {"Stargazing in June", "Night Sky Notes", "Night Sky Notes",
                                    "Science", 3, 200})},
                  bin);
    dev.WriteList(ListKind::Audiobooks,
                  {d.Audio(kMusic, {"Chapter One", "Eleanor Brooks", "A House by the Sea",
                                    "Audiobook", 4, 170})},
                  bin);
    // One book per group. Together with the iPhone's four they make the six that the packer test
    // counts.
    dev.WriteList(ListKind::Books,
                  {Group{.name = "Classics",
                         .items = {d.EBook({"A House by the Sea.epub",
                                            "A House by the Sea",
                                            "Eleanor Brooks",
                                            "Fiction",
                                            "en",
                                            "2013-02-14 19:00:00",
                                            {"The house had seven windows facing the sea."}})}},
                   Group{.name = "Kids & Family",
                         .items = {d.EBook(
                             {"Der kleine Drache.epub",
                              "Der kleine Drache",
                              "Lena Groß",
                              "Children",
                              "de",
                              "2013-03-30 09:15:00",
                              {"Es war einmal ein kleiner Drache, der nicht fliegen konnte."}})}}},
                  bin);
    dev.WriteList(
        ListKind::Ringtones,
        {d.Audio("/iTunes_Control/Ringtones", {"Old Phone", nullptr, nullptr, "Ringtone", 2, 880})},
        bin);
    // Indices 2 and 3 are the two Electronic tracks. The second name ends in a character that
    // takes four bytes in UTF-8 and a surrogate pair in UTF-16.
    dev.WriteList(ListKind::Playlists,
                  {Group{.name = "Chill", .items = {songs[0], songs[1], songs[4]}},
                   Group{.name = "Workout 💪", .items = {songs[2], songs[3]}}},
                  bin);
    // The counter is 14 here, which gives tones of 340 and then 220 Hz.
    dev.WriteList(ListKind::VoiceMemos,
                  {d.Memo("/Recordings/20130412 081500.wav", "Memo", "Shopping list", 2),
                   d.Memo("/Recordings/20130420 190000.wav", "Memo", "Guitar riff idea", 3)},
                  bin);
    // Uses the same backslash form as the iPhone's camera roll, with picture seeds starting at 200
    // + 16 = 216.
    dev.WriteList(
        ListKind::CameraRoll,
        {d.Photo({"DCIM\\100APPLE\\IMG_0101.JPG", 1600, 1200, false, "2013-04-01 12:00:00"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0102.JPG", 1200, 1600, false, "2013-04-01 12:03:30"}),
         d.Photo({"DCIM\\100APPLE\\IMG_0103.PNG", 640, 1136, true, "2013-04-02 08:45:10"})},
        bin);
    dev.WriteList(
        ListKind::Photos,
        {d.Photo({"/Photos/Family/IMG_3001.JPG", 1600, 1200, false, "2012-12-24 18:00:00"}),
         d.Photo({"/Photos/Family/Portrait.png", 900, 1200, true, "2012-12-25 10:30:00"})},
        bin);
}

}  // namespace

// Both devices go under one root. Each function makes its own DemoDevice, so neither depends on
// files or counters of the other.
void WriteDemoRoot(const std::filesystem::path& dir) {
    const Root root(dir);
    WriteIphone(root);
    WriteIpod(root);
}

}  // namespace simdev
