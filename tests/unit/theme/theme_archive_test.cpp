// The built theme archive holds every image the windows ask for, under its exact
// entry name, as a PNG of the size the window that shows it is laid out for.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

// Only the stream and image classes are used: they need neither a display nor an
// initialised application object, so the test stays headless.

enum class Rule {
    kExact,    // width x height
    kHeight,   // any width, this height (tiles repeated sideways)
    kAtMost,   // fits in a bar of this height
    kAtLeast,  // at least width x height (room for what is drawn over it)
    kSameAs,   // the size of another entry (overlays match their face)
};

enum class Fill {
    kAny,
    kOpaque,   // tiled or shown edge to edge: a transparent pixel would show garbage
    kOverlay,  // drawn over a face, which must show through
};

struct Expected {
    const char* entry;
    Rule rule;
    int width;
    int height;
    const char* same_as;
    Fill fill;
};

constexpr Expected Exact(const char* e, int w, int h, Fill f = Fill::kAny) {
    return {e, Rule::kExact, w, h, nullptr, f};
}
constexpr Expected Height(const char* e, int h) {
    return {e, Rule::kHeight, 0, h, nullptr, Fill::kOpaque};
}
constexpr Expected Face(const char* e) {
    return {e, Rule::kAtMost, 0, 42, nullptr, Fill::kAny};
}
constexpr Expected AtLeast(const char* e, int w, int h, Fill f) {
    return {e, Rule::kAtLeast, w, h, nullptr, f};
}
constexpr Expected SameAs(const char* e, const char* other, Fill f = Fill::kAny) {
    return {e, Rule::kSameAs, 0, 0, other, f};
}
constexpr Expected Nav(const char* e) {
    return Exact(e, 16, 16);
}

// Every entry the program loads, spelled exactly as the windows name them.
const Expected kEntries[] = {
    AtLeast("image/dialog/loading/loading_bg.png", 200, 120, Fill::kOpaque),
    // The about box prints the name at y 140 and the link at y 200, centred.
    AtLeast("image/dialog/about/about_bg.png", 300, 230, Fill::kOpaque),
    Height("image/tool/tool_bg.png", 42),
    Height("image/status/status_bg.png", 30),

    Face("image/tool/export_normal.png"),
    SameAs("image/tool/export_hover.png", "image/tool/export_normal.png", Fill::kOverlay),
    SameAs("image/tool/export_pressed.png", "image/tool/export_normal.png", Fill::kOverlay),
    Face("image/tool/list_view_normal.png"),
    SameAs("image/tool/list_view_hover.png", "image/tool/list_view_normal.png", Fill::kOverlay),
    SameAs("image/tool/list_view_pressed.png", "image/tool/list_view_normal.png", Fill::kOverlay),
    Face("image/tool/filter_view_normal.png"),
    SameAs("image/tool/filter_view_hover.png", "image/tool/filter_view_normal.png", Fill::kOverlay),
    SameAs("image/tool/filter_view_pressed.png", "image/tool/filter_view_normal.png",
           Fill::kOverlay),

    Nav("image/client/navigation/ipad.png"),
    Nav("image/client/navigation/iphone.png"),
    Nav("image/client/navigation/ipod.png"),
    Nav("image/client/navigation/unknow.png"),
    Nav("image/client/navigation/music.png"),
    Nav("image/client/navigation/movie.png"),
    Nav("image/client/navigation/tv_show.png"),
    Nav("image/client/navigation/podcast.png"),
    Nav("image/client/navigation/audiobook.png"),
    Nav("image/client/navigation/book.png"),
    Nav("image/client/navigation/ringtone.png"),
    Nav("image/client/navigation/playlist.png"),
    Nav("image/client/navigation/voice_memo.png"),
    Nav("image/client/navigation/camera_roll.png"),
    Nav("image/client/navigation/photo.png"),

    // Same size as the thumbnails that replace it in the 100 x 100 image list.
    Exact("image/client/picture-view/unload_picture.png", 100, 100, Fill::kOpaque),

    // One size for every device, so the information view keeps its layout.
    AtLeast("image/client/device-info/unknow.png", 64, 64, Fill::kAny),
    SameAs("image/client/device-info/ipad.png", "image/client/device-info/unknow.png"),
    SameAs("image/client/device-info/iphone.png", "image/client/device-info/unknow.png"),
    SameAs("image/client/device-info/ipod.png", "image/client/device-info/unknow.png"),

    Height("image/client/device-info/percentage_audio.png", 28),
    Height("image/client/device-info/percentage_video.png", 28),
    Height("image/client/device-info/percentage_photo.png", 28),
    Height("image/client/device-info/percentage_others.png", 28),
    Height("image/client/device-info/percentage_available.png", 28),

    Exact("image/client/device-info/sample_audio.png", 16, 16),
    SameAs("image/client/device-info/sample_video.png",
           "image/client/device-info/sample_audio.png"),
    SameAs("image/client/device-info/sample_photo.png",
           "image/client/device-info/sample_audio.png"),
    SameAs("image/client/device-info/sample_others.png",
           "image/client/device-info/sample_audio.png"),
    SameAs("image/client/device-info/sample_available.png",
           "image/client/device-info/sample_audio.png"),

    AtLeast("image/client/getting-started/not_connect.png", 64, 32, Fill::kAny),
    AtLeast("image/client/getting-started/cable.png", 32, 32, Fill::kAny),
};

std::string ArchivePath() {
    return std::string(TROVEL_PROGRAM_DIR) + "/Themes/default.zip";
}

// Entry name -> stored bytes; empty when the archive cannot be read.
const std::map<std::string, std::string>& ArchiveEntries() {
    static const std::map<std::string, std::string> entries = [] {
        std::map<std::string, std::string> read;
        wxFFileInputStream file(ArchivePath(), "rb");
        if (!file.IsOk()) return read;
        wxZipInputStream zip(file);
        for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
             entry.reset(zip.GetNextEntry())) {
            if (entry->IsDir()) continue;
            std::string bytes;
            char buffer[16384];
            while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
                bytes.append(buffer, zip.LastRead());
            read[entry->GetName(wxPATH_UNIX).utf8_string()] = bytes;
        }
        return read;
    }();
    return entries;
}

wxImage Decode(const std::string& bytes) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

// Decoded images by entry name, for the entries that decode.
const std::map<std::string, wxImage>& Images() {
    static const std::map<std::string, wxImage> images = [] {
        std::map<std::string, wxImage> decoded;
        for (const auto& [name, bytes] : ArchiveEntries()) {
            wxImage image = Decode(bytes);
            if (image.IsOk()) decoded[name] = image;
        }
        return decoded;
    }();
    return images;
}

struct AlphaCounts {
    std::size_t transparent = 0;  // alpha 0
    std::size_t opaque = 0;       // alpha 255
    std::size_t total = 0;
};

AlphaCounts CountAlpha(const wxImage& image) {
    AlphaCounts counts;
    counts.total = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    if (!image.HasAlpha()) {
        counts.opaque = counts.total;
        return counts;
    }
    const unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < counts.total; ++i) {
        if (alpha[i] == 0) ++counts.transparent;
        if (alpha[i] == 255) ++counts.opaque;
    }
    return counts;
}

const Expected* Find(const std::string& entry) {
    for (const auto& e : kEntries)
        if (entry == e.entry) return &e;
    return nullptr;
}

TEST(ThemeArchive, HoldsExactlyTheNamedEntries) {
    const auto& entries = ArchiveEntries();
    ASSERT_FALSE(entries.empty()) << "no readable archive at " << ArchivePath();

    std::set<std::string> named;
    for (const auto& e : kEntries) named.insert(e.entry);
    ASSERT_EQ(named.size(), 45u) << "the table lists an entry twice";

    for (const auto& name : named) EXPECT_EQ(entries.count(name), 1u) << "missing: " << name;
    // A misspelt source file would add an entry that nothing loads.
    for (const auto& [name, bytes] : entries)
        EXPECT_EQ(named.count(name), 1u) << "not named by the program: " << name;
}

TEST(ThemeArchive, EveryEntryIsAPngOfItsSize) {
    const auto& entries = ArchiveEntries();
    const auto& images = Images();
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.entry);
        auto stored = entries.find(e.entry);
        if (stored == entries.end()) {
            ADD_FAILURE() << "missing";
            continue;
        }
        ASSERT_GE(stored->second.size(), 8u);
        EXPECT_EQ(stored->second.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "not a PNG";
        auto found = images.find(e.entry);
        if (found == images.end()) {
            ADD_FAILURE() << "does not decode";
            continue;
        }
        const wxImage& image = found->second;
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        switch (e.rule) {
        case Rule::kExact:
            EXPECT_EQ(w, e.width);
            EXPECT_EQ(h, e.height);
            break;
        case Rule::kHeight:
            EXPECT_GE(w, 1);
            EXPECT_EQ(h, e.height);
            break;
        case Rule::kAtMost:
            EXPECT_GE(w, 1);
            EXPECT_GE(h, 1);
            EXPECT_LE(h, e.height);
            break;
        case Rule::kAtLeast:
            EXPECT_GE(w, e.width);
            EXPECT_GE(h, e.height);
            break;
        case Rule::kSameAs: {
            auto other = images.find(e.same_as);
            if (other == images.end()) {
                ADD_FAILURE() << "its reference " << e.same_as << " is not there";
                break;
            }
            EXPECT_EQ(w, other->second.GetWidth()) << "width of " << e.same_as;
            EXPECT_EQ(h, other->second.GetHeight()) << "height of " << e.same_as;
            break;
        }
        }
    }
}

TEST(ThemeArchive, EveryImageShowsSomething) {
    // A source that fails to draw (a broken reference, a shape off the canvas) still
    // renders, as an empty picture; one flat colour is a placeholder, not a drawing.
    for (const auto& [name, image] : Images()) {
        SCOPED_TRACE(name);
        const AlphaCounts alpha = CountAlpha(image);
        EXPECT_LT(alpha.transparent, alpha.total) << "fully transparent";
        std::set<unsigned long> colours;
        for (int y = 0; y < image.GetHeight() && colours.size() < 2; ++y)
            for (int x = 0; x < image.GetWidth() && colours.size() < 2; ++x)
                colours.insert((static_cast<unsigned long>(image.GetRed(x, y)) << 24) |
                               (static_cast<unsigned long>(image.GetGreen(x, y)) << 16) |
                               (static_cast<unsigned long>(image.GetBlue(x, y)) << 8) |
                               (image.HasAlpha() ? image.GetAlpha(x, y) : 255u));
        EXPECT_GE(colours.size(), 2u) << "one flat colour";
    }
}

TEST(ThemeArchive, TilesAreOpaqueAndOverlaysLetTheFaceThrough) {
    const auto& images = Images();
    for (const auto& [name, image] : images) {
        const Expected* e = Find(name);
        if (e == nullptr || e->fill == Fill::kAny) continue;
        SCOPED_TRACE(name);
        const AlphaCounts alpha = CountAlpha(image);
        if (e->fill == Fill::kOpaque) {
            // Tiles are repeated under buttons and bars; a hole would show whatever
            // the off-screen bitmap held.
            EXPECT_EQ(alpha.opaque, alpha.total) << "has see-through pixels";
        } else {
            // Drawn over the face: mostly translucent, or the face would vanish.
            EXPECT_LT(alpha.opaque * 2, alpha.total) << "hides the face it is drawn over";
        }
    }
}

}  // namespace
