// Writes simulated devices: the folders that the stand-in device library reads.
// Used by make-sim-device and by every test that needs a fixture device.
//
// Layout of a root (the contract with platform/hv_device):
//   device-list.plist            optional array of id strings
//   <id>/info.plist              information dictionary
//   <id>/lists/<kind>.plist      the eleven content lists
//   <id>/media/...               the device's files ("/a/b" and "a\b" map under media/)
//   <id>/sim.plist               optional integer controls
//
// Every writer throws std::runtime_error (naming the path) when a file can't be written.
// Property lists are written to a temporary file beside the target and renamed onto it, so a
// reader polling the root never sees half a list.
#pragma once

#include <plist/plist.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simdev {

/// Frees a property-list tree.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
/// An owned property-list tree.
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

/// How a .plist file is encoded. Binary keeps control characters and bytes that are not
/// UTF-8 exactly. XML (libplist 2.2's writer) puts them into the text raw: libplist's own
/// parser reads them back, other XML parsers refuse such a file.
enum class Format { Xml, Binary };

/// The eleven content lists of a device.
enum class ListKind {
    Music,
    Movies,
    TvShows,
    Podcasts,
    Audiobooks,
    Books,
    Ringtones,
    Playlists,
    VoiceMemos,
    CameraRoll,
    Photos
};

/// All eleven, in the order the device library is asked for them.
const std::array<ListKind, 11>& AllListKinds();
/// File name under lists/, such as "tv-shows.plist".
const char* ListFileName(ListKind kind);
/// True for books and playlists, whose list is an array of groups.
bool IsGroupList(ListKind kind);

/// Any property-list value, for keys given with odd types or odd content. Copyable.
class Value {
public:
    /// A string holding `bytes` verbatim (they need not be UTF-8).
    static Value String(std::string bytes);
    static Value Uint(uint64_t v);
    static Value Bool(bool v);
    static Value Real(double v);
    static Value Data(std::string bytes);
    static Value Array(const std::vector<Value>& items);
    static Value Dict(const std::vector<std::pair<std::string, Value>>& entries);
    /// Takes ownership of an existing tree.
    static Value Adopt(plist_t node);

    /// A new copy of the tree; the caller owns it.
    PlistPtr Build() const;

private:
    explicit Value(plist_t node);
    std::shared_ptr<void> node_;
};

/// Extra keys of a dictionary, set after the typed ones (so they replace them).
using Extras = std::vector<std::pair<std::string, Value>>;

/// One item dictionary. A key whose field is empty is left out of the dictionary.
struct Item {
    std::optional<std::string> title{};
    std::optional<std::string> artist{};
    std::optional<std::string> album{};
    std::optional<std::string> genre{};
    std::optional<std::string> path{};       ///< device path; for a book a folder ending in ".epub"
    std::optional<uint64_t> time_ms{};       ///< "time" as a number of milliseconds
    std::optional<std::string> time_text{};  ///< "time" as a ready-made text (books, camera roll,
                                             ///< photos); wins over time_ms
    std::optional<uint64_t> size{};          ///< "size" in bytes
    std::optional<std::string> name{};       ///< voice memos: shown instead of the title
    Extras extra{};                          ///< wrong types, unknown keys, raw values
};

/// A book catalog ("catalog") or a playlist ("name") with its items.
struct Group {
    std::optional<std::string> name{};  ///< written as "catalog" for books, "name" for playlists
    std::optional<uint64_t> number{};   ///< "number"; the item count when empty
    std::vector<Item> items{};
    Extras extra{};
};

/// The information dictionary. Empty fields are left out.
struct DeviceInfo {
    std::optional<std::string> device_name{};    ///< "DeviceName"
    std::optional<std::string> type{};           ///< "Type"
    std::optional<std::string> version{};        ///< "Version"
    std::optional<std::string> serial_number{};  ///< "SerialNumber"
    std::optional<uint64_t> capacity{};          ///< "Catacity" (the device's own spelling)
    std::optional<uint64_t> audio{};             ///< "Audio"
    std::optional<uint64_t> video{};             ///< "Video"
    std::optional<uint64_t> photos{};            ///< "Photos"
    std::optional<uint64_t> others{};            ///< "Others"
    std::optional<uint64_t> available{};         ///< "Available"
    Extras extra{};
};

/// A complete information dictionary whose byte counts add up to the capacity.
DeviceInfo TypicalInfo(const std::string& name, const std::string& type);

/// The integer controls of sim.plist. Empty fields are left out.
struct Controls {
    std::optional<int64_t> init_result{};       ///< "InitResult"
    std::optional<int64_t> init_delay_ms{};     ///< "InitDelayMs"
    std::optional<int64_t> list_delay_ms{};     ///< "ListDelayMs"
    std::optional<int64_t> chunk_bytes{};       ///< "ChunkBytes"
    std::optional<int64_t> chunk_delay_ms{};    ///< "ChunkDelayMs"
    std::optional<int64_t> fail_after_bytes{};  ///< "FailAfterBytes"
    Extras extra{};
};

/// Trees in the shapes the device library returns; the caller owns them.
PlistPtr BuildItem(const Item& item);
/// {"number": number or the item count, "item": [...]}.
PlistPtr BuildCategory(const std::vector<Item>& items,
                       std::optional<uint64_t> number = std::nullopt);
/// Array of group dictionaries; `kind` is Books or Playlists (it picks the name key).
PlistPtr BuildGroups(ListKind kind, const std::vector<Group>& groups);
PlistPtr BuildInfo(const DeviceInfo& info);
PlistPtr BuildControls(const Controls& controls);

/// The bytes of a property-list file. The binary form comes from our own linear writer
/// (libplist 2.2's is far too slow for large lists); strings that are not UTF-8 are kept
/// there as 8-bit string objects, which libplist reads back verbatim.
std::string Serialize(plist_t node, Format format);
/// Writes `node` (not taken) to `file`.
void WritePlistFile(const std::filesystem::path& file, plist_t node, Format format);
/// Writes `bytes` verbatim to `file` (for files that must not parse).
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

/// Maps a device path to its relative path under media/: "\" separates like "/", leading
/// separators are dropped. Throws for an empty path or one with a ".." component.
std::filesystem::path DevicePathToRelative(std::string_view device_path);

struct EpubBook;

/// One device folder.
class Device {
public:
    explicit Device(std::filesystem::path dir);

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path InfoFile() const { return dir_ / "info.plist"; }
    std::filesystem::path ControlsFile() const { return dir_ / "sim.plist"; }
    std::filesystem::path ListFile(ListKind kind) const;
    std::filesystem::path MediaDir() const { return dir_ / "media"; }
    /// Where a device path lands on disk.
    std::filesystem::path MediaPath(std::string_view device_path) const;

    void WriteInfo(const DeviceInfo& info, Format format = Format::Xml) const;
    /// Writes any tree as info.plist (not taken): for malformed information.
    void WriteInfo(plist_t info, Format format = Format::Xml) const;

    /// A category list; for Books and Playlists use the Group overload.
    void WriteList(ListKind kind, const std::vector<Item>& items, Format format = Format::Xml,
                   std::optional<uint64_t> number = std::nullopt) const;
    /// Books or playlists.
    void WriteList(ListKind kind, const std::vector<Group>& groups,
                   Format format = Format::Xml) const;
    /// Any tree (not taken) as the list file: wrong shapes included.
    void WriteList(ListKind kind, plist_t node, Format format = Format::Xml) const;
    /// The list file's bytes verbatim: lists that don't parse.
    void WriteListBytes(ListKind kind, std::string_view bytes) const;
    void RemoveList(ListKind kind) const;

    /// A media file with the given content, parent folders made; returns its disk path.
    std::filesystem::path AddMedia(std::string_view device_path, std::string_view bytes) const;
    /// A media file of `size` bytes of a repeatable pattern (see PatternBytes).
    std::filesystem::path AddMediaOfSize(std::string_view device_path, uint64_t size) const;
    /// One file per item with a path, of the item's "size" (0 when absent).
    void AddMediaFor(const std::vector<Item>& items) const;
    /// An unpacked EPUB book folder at a device path ending in ".epub".
    std::filesystem::path AddBook(std::string_view device_path, const EpubBook& book) const;

    void WriteControls(const Controls& controls, Format format = Format::Xml) const;

private:
    std::filesystem::path dir_;
};

/// The content that AddMediaOfSize writes at byte `offset` onwards, for comparing exports.
std::string PatternBytes(uint64_t offset, size_t count);

/// The root folder that HV_DEVICE_SIM_ROOT names.
class Root {
public:
    /// Makes the folder (with its parents) when missing.
    explicit Root(std::filesystem::path dir);

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path DeviceListFile() const { return dir_ / "device-list.plist"; }

    /// device-list.plist: the ids verbatim, in this order (any bytes, unsafe ids too).
    void WriteDeviceList(const std::vector<std::string>& ids, Format format = Format::Xml) const;
    /// Any tree (not taken) as device-list.plist.
    void WriteDeviceList(plist_t node, Format format = Format::Xml) const;
    void RemoveDeviceList() const;

    /// Makes <id>/ with info.plist and empty lists/ and media/ folders. The id must be a plain
    /// folder name (not "", ".", "..", no "/" or NUL); otherwise throws.
    Device AddDevice(std::string_view id, const DeviceInfo& info,
                     Format format = Format::Xml) const;
    Device AddDevice(std::string_view id, plist_t info, Format format = Format::Xml) const;
    /// The device folder of `id` without writing anything.
    Device DeviceFor(std::string_view id) const;

private:
    std::filesystem::path dir_;
};

// ---- Media files -------------------------------------------------------------------------

/// A PCM WAV file (mono, 16-bit, 8000 Hz) holding a tone of `ms` milliseconds.
std::string MakeWav(uint32_t ms, double frequency_hz);
/// A JPEG (quality 85) of a smooth picture; `seed` varies colours and shapes.
std::string MakeJpeg(int width, int height, uint32_t seed);
/// A PNG (8-bit RGB) of a smooth picture; `seed` varies colours and shapes.
std::string MakePng(int width, int height, uint32_t seed);
/// A Motion-JPEG AVI video of `frames` frames at 10 frames per second.
std::string MakeAvi(int width, int height, int frames, uint32_t seed);

/// An unpacked EPUB 3 book.
struct EpubBook {
    std::string title{};
    std::string author{};
    std::string language = "en";
    std::string identifier{};             ///< unique id; made from the title when empty
    std::vector<std::string> chapters{};  ///< plain-text paragraphs, one chapter each
};
/// Writes the book's folder (mimetype, META-INF/container.xml, OPF, nav, chapters).
void WriteEpubFolder(const std::filesystem::path& dir, const EpubBook& book);

// ---- Whole roots ---------------------------------------------------------------------------

/// The bundled demo: two devices with every category filled with real small files.
void WriteDemoRoot(const std::filesystem::path& dir);

/// Options of a large device for benchmarks.
struct LargeOptions {
    std::string id = "large-device";
    uint32_t items = 10000;  ///< items per category (pictures included)
    uint32_t albums = 3000;
    uint32_t artists = 900;
    uint32_t genres = 40;
    bool with_media = false;  ///< also write each item's file (small)
    Format format = Format::Binary;
};
/// One device with `items` items in every category (books and playlists spread over groups).
void WriteLargeRoot(const std::filesystem::path& dir, const LargeOptions& options);

/// Names of the malformed fixtures WriteMalformedDevice knows.
std::vector<std::string> MalformedCases();
/// One device whose lists show fault `name` (see MalformedCases); throws for an unknown name.
/// Cases: "unparsable", "wrong-shapes", "number-mismatch", "missing-keys", "wrong-types",
/// "non-utf8", "control-chars", "empty".
Device WriteMalformedDevice(const Root& root, std::string_view id, std::string_view name);

}  // namespace simdev
