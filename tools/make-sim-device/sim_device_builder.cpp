// Low-level writers of simulated device folders: property lists, device folders, media files.
#include "sim_device_builder.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace simdev {

namespace fs = std::filesystem;

namespace {

// Turns descriptions of devices into folders on disk. The Build functions make libplist trees from
// plain structures in which an unset optional leaves its key out. Serialize turns a tree into
// bytes, and WriteFileBytes puts them in place under a temporary name first. Device and Root map
// kinds, ids and device paths to locations below one folder, and they keep no state beyond that
// folder. Failures are reported as exceptions, with the path involved where a file operation
// failed.
[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    throw std::runtime_error(what + ": " + path.string());
}

struct KindName {
    ListKind kind;
    const char* file;
};

// Maps each kind to the name of its file. A new kind needs an entry here as well as in
// AllListKinds, or ListFileName falls back to "unknown.plist".
constexpr KindName kKindNames[] = {
    {ListKind::Music, "music.plist"},
    {ListKind::Movies, "movies.plist"},
    {ListKind::TvShows, "tv-shows.plist"},
    {ListKind::Podcasts, "podcasts.plist"},
    {ListKind::Audiobooks, "audiobooks.plist"},
    {ListKind::Books, "books.plist"},
    {ListKind::Ringtones, "ringtones.plist"},
    {ListKind::Playlists, "playlists.plist"},
    {ListKind::VoiceMemos, "voice-memos.plist"},
    {ListKind::CameraRoll, "camera-roll.plist"},
    {ListKind::Photos, "photos.plist"},
};

// An unset value writes no key, which differs from an empty string. The text goes through c_str(),
// so it ends at the first zero byte.
void SetString(plist_t dict, const char* key, const std::optional<std::string>& value) {
    if (value) plist_dict_set_item(dict, key, plist_new_string(value->c_str()));
}

void SetUint(plist_t dict, const char* key, const std::optional<uint64_t>& value) {
    if (value) plist_dict_set_item(dict, key, plist_new_uint(*value));
}

void SetInt(plist_t dict, const char* key, const std::optional<int64_t>& value) {
    // libplist 2.2 has no signed node; a negative value keeps its two's-complement bits.
    if (value) plist_dict_set_item(dict, key, plist_new_uint(static_cast<uint64_t>(*value)));
}

// Called after the ordinary keys are set. Setting an existing key replaces its value, so an extra
// can override a field with another type. The dictionary takes ownership of each released node.
void SetExtras(plist_t dict, const Extras& extras) {
    for (const auto& [key, value] : extras)
        plist_dict_set_item(dict, key.c_str(), value.Build().release());
}

// Strict check: besides malformed sequences it refuses overlong forms, surrogates and values above
// 0x10FFFF. EncodeString decodes without checks of its own and depends on this.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here. In "Caf\xe9" the last byte
        // announces three bytes but one is left.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest value that needs each length, indexed by length. The bytes C0 80 decode to 0,
        // below the 0x80 required for two bytes, and are refused.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// A binary property-list writer of our own: libplist 2.2's takes minutes for a list of
// 100,000 items, and it turns every non-ASCII string into UTF-16, which mangles bytes that
// are not UTF-8. Those are kept here as an 8-bit string object, which readers take verbatim.
class BinaryWriter {
public:
    // Numbers all objects first, then writes them in that order, followed by the table of their
    // offsets and a 32-byte trailer. The object lists are not cleared, so each instance serves for
    // one tree.
    std::string Write(plist_t root) {
        const uint64_t top = Add(root);
        // The width of a reference depends on the number of objects, so it is known only after the
        // whole tree has been added: up to 255 objects need one byte each.
        ref_size_ = BytesFor(objects_.size());
        std::string out = "bplist00";
        std::vector<uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const auto& o : objects_) {
            // Offsets count from the start of the file, so the header has to be in the string
            // already.
            offsets.push_back(out.size());
            out += o.head;
            for (uint64_t r : o.refs) PutBig(out, r, ref_size_);
        }
        const uint64_t table = out.size();
        const int offset_size = BytesFor(table + 1);
        for (uint64_t off : offsets) PutBig(out, off, offset_size);
        // Start of the trailer: six unused bytes, two widths, then object count, root index and
        // table position in 8 bytes each. Readers locate everything else from here.
        out.append(6, '\0');
        out.push_back(static_cast<char>(offset_size));
        out.push_back(static_cast<char>(ref_size_));
        PutBig(out, objects_.size(), 8);
        PutBig(out, top, 8);
        PutBig(out, table, 8);
        return out;
    }

private:
    struct Object {
        std::string head;            // marker and content, or marker and count for containers
        std::vector<uint64_t> refs;  // containers: element (dictionary: keys, then values) indices
    };

    // The format allows integers of 1, 2, 4 or 8 bytes, so a width of three is rounded up to four.
    static int BytesFor(uint64_t v) {
        if (v <= 0xFF) return 1;
        if (v <= 0xFFFF) return 2;
        if (v <= 0xFFFFFFFFu) return 4;
        return 8;
    }

    static void PutBig(std::string& out, uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }

    static void PutInt(std::string& out, uint64_t v) {
        if (v > 0x7FFFFFFFFFFFFFFFu) {
            // Above the signed 64-bit range: the 16-byte form, as libplist reads it.
            out.push_back(0x14);
            PutBig(out, 0, 8);
            PutBig(out, v, 8);
            return;
        }
        // The low bits of the marker hold the power of two of the length. 300 needs two bytes and
        // becomes 11 01 2C in hex.
        const int n = BytesFor(v);
        out.push_back(static_cast<char>(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3)));
        PutBig(out, v, n);
    }

    // Counts up to 14 fit into the marker; 15 announces a separate integer. A string of 3 bytes
    // starts with 53, one of 20 bytes with 5F 10 14 in hex.
    static void PutMarker(std::string& out, unsigned kind, uint64_t count) {
        if (count < 15) {
            out.push_back(static_cast<char>(kind | count));
        } else {
            out.push_back(static_cast<char>(kind | 0x0F));
            PutInt(out, count);
        }
    }

    static std::string EncodeString(std::string_view s) {
        std::string out;
        bool ascii = true;
        for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // Invalid UTF-8 takes the same path as ASCII, so its bytes are copied unchanged. Other
        // text is converted to UTF-16 below.
        if (ascii || !IsValidUtf8(s)) {
            PutMarker(out, 0x50, s.size());
            out += s;
            return out;
        }
        std::u16string units;
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            // The lead byte alone gives the length, which is sound because the text has passed
            // IsValidUtf8.
            const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            // Values beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600 after the
            // subtraction and gives D83D and DE00.
            if (cp >= 0x10000) {
                units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(cp));
            }
            i += len;
        }
        // The count is in 16-bit units, not in bytes or characters.
        PutMarker(out, 0x60, units.size());
        for (char16_t u : units) PutBig(out, u, 2);
        return out;
    }

    // Strings and keys are shared, as the format allows; everything else gets its own object.
    uint64_t AddString(std::string_view s) {
        std::string head = EncodeString(s);
        // The encoded form is the lookup key, so a dictionary key and a string value with the same
        // text share one object. head is moved only after the map has made its own copy of it.
        auto [it, fresh] = strings_.try_emplace(head, objects_.size());
        if (fresh) objects_.push_back({std::move(head), {}});
        return it->second;
    }

    // Adds a node and everything below it and returns its index. The recursion goes as deep as the
    // tree is nested.
    uint64_t Add(plist_t node) {
        const plist_type type = plist_get_node_type(node);
        if (type == PLIST_STRING || type == PLIST_KEY) {
            char* v = nullptr;
            if (type == PLIST_KEY)
                plist_get_key_val(node, &v);
            else
                plist_get_string_val(node, &v);
            const uint64_t index = AddString(v ? v : "");
            free(v);
            return index;
        }
        // The slot is reserved before the children are visited, so this index stays fixed whatever
        // the recursion appends.
        const uint64_t index = objects_.size();
        objects_.emplace_back();
        std::string head;
        std::vector<uint64_t> refs;
        switch (type) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            head.push_back(b ? 0x09 : 0x08);
            break;
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            PutInt(head, v);
            break;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            uint64_t bits;
            // Copies the bits of the double so that they can be written most significant byte
            // first, whatever the byte order of the machine.
            std::memcpy(&bits, &d, 8);
            head.push_back(0x23);
            PutBig(head, bits, 8);
            break;
        }
        case PLIST_DATE: {
            // libplist and the binary format both count from the start of 2001, so no shift
            // between epochs is needed.
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            const double d = sec + usec / 1e6;
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            head.push_back(0x33);
            PutBig(head, bits, 8);
            break;
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &bytes, &len);
            PutMarker(head, 0x40, len);
            head.append(bytes ? bytes : "", len);
            free(bytes);
            break;
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            const int n = BytesFor(v);
            // Unlike integers, the marker of a UID holds the byte count minus one.
            head.push_back(static_cast<char>(0x80 | (n - 1)));
            PutBig(head, v, n);
            break;
        }
        case PLIST_ARRAY: {
            const uint32_t n = plist_array_get_size(node);
            PutMarker(head, 0xA0, n);
            for (uint32_t i = 0; i < n; ++i) refs.push_back(Add(plist_array_get_item(node, i)));
            break;
        }
        case PLIST_DICT: {
            // Keys and values are collected apart because the format lists all key references
            // before all value references. The two halves must keep the same order to stay paired.
            std::vector<uint64_t> values;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                // The library returns an allocated copy of the key, which is freed here, while the
                // value still belongs to the dictionary. A null value marks the end.
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    free(key);
                    break;
                }
                refs.push_back(AddString(key ? key : ""));
                free(key);
                values.push_back(Add(value));
            }
            free(it);
            PutMarker(head, 0xD0, values.size());
            refs.insert(refs.end(), values.begin(), values.end());
            break;
        }
        default: throw std::runtime_error("property list holds a node of unknown type");
        }
        // Written by index, because adding children may have moved the elements of objects_ and a
        // reference taken earlier would be invalid.
        objects_[index] = {std::move(head), std::move(refs)};
        return index;
    }

    std::vector<Object> objects_;
    std::unordered_map<std::string, uint64_t> strings_;
    int ref_size_ = 1;
};

// True for a name that stays a single folder below the root: not empty, not "." or "..", and
// without a slash or zero byte.
bool IsPlainName(std::string_view id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos &&
           id.find('\0') == std::string_view::npos;
}

// Creates missing parents as well; a folder that already exists is not an error.
void MakeDirs(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail("cannot create folder (" + ec.message() + ")", dir);
}

// Writes straight to the given name, replacing what was there. Callers that need the file to
// appear in one step go through WriteFileBytes.
void WriteAll(const fs::path& file, std::string_view bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) Fail(std::string("cannot create file (") + std::strerror(errno) + ")", file);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is tested first so that the file is closed even after a short write. It also flushes
    // the buffer, so a full disk may show up only here.
    if (std::fclose(f) != 0 || !ok) Fail("cannot write file", file);
}

}  // namespace

const std::array<ListKind, 11>& AllListKinds() {
    // The order is visible to callers: the "unparsable" case deals out its broken contents along
    // it.
    static const std::array<ListKind, 11> kinds = {
        ListKind::Music,      ListKind::Movies,     ListKind::TvShows,   ListKind::Podcasts,
        ListKind::Audiobooks, ListKind::Books,      ListKind::Ringtones, ListKind::Playlists,
        ListKind::VoiceMemos, ListKind::CameraRoll, ListKind::Photos,
    };
    return kinds;
}

const char* ListFileName(ListKind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.file;
    return "unknown.plist";
}

bool IsGroupList(ListKind kind) {
    return kind == ListKind::Books || kind == ListKind::Playlists;
}

// ---- Value ---------------------------------------------------------------------------------

Value::Value(plist_t node) : node_(node, PlistDeleter{}) {}

// The node is made from a C string, so bytes after the first zero byte are lost; Data keeps them.
Value Value::String(std::string bytes) {
    return Value(plist_new_string(bytes.c_str()));
}
Value Value::Uint(uint64_t v) {
    return Value(plist_new_uint(v));
}
Value Value::Bool(bool v) {
    return Value(plist_new_bool(v ? 1 : 0));
}
Value Value::Real(double v) {
    return Value(plist_new_real(v));
}
Value Value::Data(std::string bytes) {
    return Value(plist_new_data(bytes.data(), bytes.size()));
}

Value Value::Array(const std::vector<Value>& items) {
    plist_t a = plist_new_array();
    // Build returns a fresh copy and the array takes ownership of it, so the same Value can be
    // used in several containers.
    for (const auto& v : items) plist_array_append_item(a, v.Build().release());
    return Value(a);
}

Value Value::Dict(const std::vector<std::pair<std::string, Value>>& entries) {
    plist_t d = plist_new_dict();
    SetExtras(d, entries);
    return Value(d);
}

// Takes ownership of the node, so the caller must have released it, as in
// Adopt(BuildItem(item).release()).
Value Value::Adopt(plist_t node) {
    return Value(node);
}

// Copies the whole tree, so the result can be changed or handed to a container without affecting
// this Value.
PlistPtr Value::Build() const {
    return PlistPtr(plist_copy(static_cast<plist_t>(node_.get())));
}

// ---- Trees -----------------------------------------------------------------------------------

DeviceInfo TypicalInfo(const std::string& name, const std::string& type) {
    DeviceInfo info;
    info.device_name = name;
    info.type = type;
    info.version = "7.1.2";
    // Derived from the name, so devices with the same name get the same number within a build. The
    // modulo keeps it to at most eight digits.
    info.serial_number = "SIM" + std::to_string(std::hash<std::string>{}(name) % 100000000);
    const uint64_t gib = uint64_t{1} << 30;
    info.capacity = 16 * gib;
    info.audio = 4 * gib;
    info.video = 3 * gib;
    info.photos = 2 * gib;
    info.others = gib;
    // The rest of the capacity, so that the parts add up: 16 - 4 - 3 - 2 - 1 leaves 6 GiB.
    info.available = *info.capacity - *info.audio - *info.video - *info.photos - *info.others;
    return info;
}

// Fields that are not set leave their keys out, so an empty Item gives an empty dictionary.
PlistPtr BuildItem(const Item& item) {
    PlistPtr d(plist_new_dict());
    SetString(d.get(), "title", item.title);
    SetString(d.get(), "artist", item.artist);
    SetString(d.get(), "album", item.album);
    SetString(d.get(), "genre", item.genre);
    SetString(d.get(), "path", item.path);
    // Both forms share the key "time", and the text wins when both are set.
    if (item.time_text)
        SetString(d.get(), "time", item.time_text);
    else
        SetUint(d.get(), "time", item.time_ms);
    SetUint(d.get(), "size", item.size);
    SetString(d.get(), "name", item.name);
    // Last on purpose, so that extras can replace any key written above.
    SetExtras(d.get(), item.extra);
    return d;
}

namespace {

plist_t ItemArray(const std::vector<Item>& items) {
    plist_t a = plist_new_array();
    for (const auto& item : items) plist_array_append_item(a, BuildItem(item).release());
    return a;
}

}  // namespace

// The count follows the items unless a number is given; tests use that to write a count that does
// not match the array.
PlistPtr BuildCategory(const std::vector<Item>& items, std::optional<uint64_t> number) {
    PlistPtr d(plist_new_dict());
    plist_dict_set_item(d.get(), "number", plist_new_uint(number ? *number : items.size()));
    plist_dict_set_item(d.get(), "item", ItemArray(items));
    return d;
}

PlistPtr BuildGroups(ListKind kind, const std::vector<Group>& groups) {
    // The two group lists differ in the key for the group name; the rest of the dictionary has the
    // same form.
    const char* name_key = kind == ListKind::Books ? "catalog" : "name";
    PlistPtr a(plist_new_array());
    for (const auto& g : groups) {
        plist_t d = plist_new_dict();
        SetString(d, name_key, g.name);
        plist_dict_set_item(d, "number", plist_new_uint(g.number ? *g.number : g.items.size()));
        plist_dict_set_item(d, "item", ItemArray(g.items));
        SetExtras(d, g.extra);
        // The array owns the dictionary from here on, so it is filled first and not freed here.
        plist_array_append_item(a.get(), d);
    }
    return a;
}

PlistPtr BuildInfo(const DeviceInfo& info) {
    PlistPtr d(plist_new_dict());
    SetString(d.get(), "DeviceName", info.device_name);
    SetString(d.get(), "Type", info.type);
    SetString(d.get(), "Version", info.version);
    SetString(d.get(), "SerialNumber", info.serial_number);
    SetUint(d.get(), "Catacity", info.capacity);
    SetUint(d.get(), "Audio", info.audio);
    SetUint(d.get(), "Video", info.video);
    SetUint(d.get(), "Photos", info.photos);
    SetUint(d.get(), "Others", info.others);
    SetUint(d.get(), "Available", info.available);
    SetExtras(d.get(), info.extra);
    return d;
}

// Only the controls that are set get a key, so a file can change a single behaviour.
PlistPtr BuildControls(const Controls& c) {
    PlistPtr d(plist_new_dict());
    SetInt(d.get(), "InitResult", c.init_result);
    SetInt(d.get(), "InitDelayMs", c.init_delay_ms);
    SetInt(d.get(), "ListDelayMs", c.list_delay_ms);
    SetInt(d.get(), "ChunkBytes", c.chunk_bytes);
    SetInt(d.get(), "ChunkDelayMs", c.chunk_delay_ms);
    SetInt(d.get(), "FailAfterBytes", c.fail_after_bytes);
    SetExtras(d.get(), c.extra);
    return d;
}

// ---- Files -----------------------------------------------------------------------------------

std::string Serialize(plist_t node, Format format) {
    if (!node) throw std::runtime_error("no property list to write");
    // Uses a fresh writer for each tree because it collects objects as it goes.
    if (format == Format::Binary) return BinaryWriter().Write(node);
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(node, &xml, &len);
    if (!xml) throw std::runtime_error("XML property list could not be written");
    std::string out(xml, len);
    plist_to_xml_free(xml);
    return out;
}

void WritePlistFile(const fs::path& file, plist_t node, Format format) {
    WriteFileBytes(file, Serialize(node, format));
}

void WriteFileBytes(const fs::path& file, std::string_view bytes) {
    // A reader polling the root must never see half a file.
    static std::atomic<unsigned> counter{0};
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces the old file in one step. Process id and counter keep concurrent writers from
    // sharing a name.
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    WriteAll(tmp, bytes);
    std::error_code ec;
    fs::rename(tmp, file, ec);
    // Removes the temporary file before reporting, so that a failed rename leaves no stray file
    // beside the lists.
    if (ec) {
        fs::remove(tmp, ec);
        Fail("cannot place file", file);
    }
}

// Turns a path as a device lists it into a relative one, with slash and backslash both as
// separators: "DCIM\100APPLE\IMG_000000.JPG" becomes DCIM/100APPLE/IMG_000000.JPG. Leading,
// doubled and trailing separators vanish.
fs::path DevicePathToRelative(std::string_view device_path) {
    fs::path rel;
    size_t i = 0;
    while (i <= device_path.size()) {
        size_t j = device_path.find_first_of("/\\", i);
        if (j == std::string_view::npos) j = device_path.size();
        const std::string_view part = device_path.substr(i, j - i);
        // Any ".." is refused, even one that would stay inside, so joining the result to the media
        // folder cannot climb out of it.
        if (part == "..")
            throw std::runtime_error("device path leaves the media folder: " +
                                     std::string(device_path));
        if (!part.empty() && part != ".") rel /= std::string(part);
        i = j + 1;
    }
    // Paths such as "/" or "." have no parts left and would name the media folder itself.
    if (rel.empty()) throw std::runtime_error("empty device path: " + std::string(device_path));
    return rel;
}

// Each byte depends on its absolute offset alone, so a file can be produced or checked in blocks
// of any size. The shifted terms matter because x * 131 by itself repeats every 256 bytes: offset
// 0 gives 0, offset 512 gives 1.
std::string PatternBytes(uint64_t offset, size_t count) {
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        const uint64_t x = offset + i;
        // Not periodic at any chunk size, so a misplaced chunk shows.
        out[i] = static_cast<char>((x * 131) ^ (x >> 9) ^ (x >> 17) ^ (x >> 25));
    }
    return out;
}

// ---- Device ----------------------------------------------------------------------------------

Device::Device(fs::path dir) : dir_(std::move(dir)) {}

fs::path Device::ListFile(ListKind kind) const {
    return dir_ / "lists" / ListFileName(kind);
}

// Throws for a path that is empty or contains "..", so the methods that add media inherit this
// check.
fs::path Device::MediaPath(std::string_view device_path) const {
    return MediaDir() / DevicePathToRelative(device_path);
}

void Device::WriteInfo(const DeviceInfo& info, Format format) const {
    WriteInfo(BuildInfo(info).get(), format);
}

void Device::WriteInfo(plist_t info, Format format) const {
    MakeDirs(dir_);
    WritePlistFile(InfoFile(), info, format);
}

// Takes flat lists only; a kind made of groups throws before anything is written.
void Device::WriteList(ListKind kind, const std::vector<Item>& items, Format format,
                       std::optional<uint64_t> number) const {
    if (IsGroupList(kind))
        throw std::runtime_error(std::string("use groups for ") + ListFileName(kind));
    WriteList(kind, BuildCategory(items, number).get(), format);
}

void Device::WriteList(ListKind kind, const std::vector<Group>& groups, Format format) const {
    if (!IsGroupList(kind))
        throw std::runtime_error(std::string("no groups in ") + ListFileName(kind));
    WriteList(kind, BuildGroups(kind, groups).get(), format);
}

// Writes the tree without comparing its shape with the kind. The typed overloads do that check and
// then end here.
void Device::WriteList(ListKind kind, plist_t node, Format format) const {
    MakeDirs(dir_ / "lists");
    WritePlistFile(ListFile(kind), node, format);
}

// Stores the bytes without parsing them, so a list can be truncated or not be a property list at
// all.
void Device::WriteListBytes(ListKind kind, std::string_view bytes) const {
    MakeDirs(dir_ / "lists");
    WriteFileBytes(ListFile(kind), bytes);
}

// The error code is ignored, so removing a list that does not exist has no effect.
void Device::RemoveList(ListKind kind) const {
    std::error_code ec;
    fs::remove(ListFile(kind), ec);
}

// Creates the folders on the way and returns the location on disk. The file is written in place,
// without a temporary name.
fs::path Device::AddMedia(std::string_view device_path, std::string_view bytes) const {
    const fs::path file = MediaPath(device_path);
    MakeDirs(file.parent_path());
    WriteAll(file, bytes);
    return file;
}

fs::path Device::AddMediaOfSize(std::string_view device_path, uint64_t size) const {
    const fs::path file = MediaPath(device_path);
    MakeDirs(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) Fail(std::string("cannot create file (") + std::strerror(errno) + ")", file);
    bool ok = true;
    constexpr uint64_t kBlock = 1 << 20;
    // Writes blocks of at most 1 MiB, so memory use does not grow with the file. Each block
    // continues the pattern at its own offset, and a size of 0 leaves an empty file.
    for (uint64_t done = 0; ok && done < size;) {
        const size_t n = static_cast<size_t>(std::min(kBlock, size - done));
        const std::string block = PatternBytes(done, n);
        ok = std::fwrite(block.data(), 1, n, f) == n;
        done += n;
    }
    if (std::fclose(f) != 0 || !ok) Fail("cannot write file", file);
    return file;
}

// Items without a path are skipped, and an item without a size gets an empty file.
void Device::AddMediaFor(const std::vector<Item>& items) const {
    for (const auto& item : items)
        if (item.path) AddMediaOfSize(*item.path, item.size.value_or(0));
}

// Here the device path names a folder, not a file, and the book is written into it.
fs::path Device::AddBook(std::string_view device_path, const EpubBook& book) const {
    const fs::path dir = MediaPath(device_path);
    WriteEpubFolder(dir, book);
    return dir;
}

void Device::WriteControls(const Controls& controls, Format format) const {
    MakeDirs(dir_);
    WritePlistFile(ControlsFile(), BuildControls(controls).get(), format);
}

// ---- Root ------------------------------------------------------------------------------------

Root::Root(fs::path dir) : dir_(std::move(dir)) {
    MakeDirs(dir_);
}

// Writes the ids as given; it neither checks them nor creates the devices.
void Root::WriteDeviceList(const std::vector<std::string>& ids, Format format) const {
    PlistPtr a(plist_new_array());
    for (const auto& id : ids) plist_array_append_item(a.get(), plist_new_string(id.c_str()));
    WriteDeviceList(a.get(), format);
}

void Root::WriteDeviceList(plist_t node, Format format) const {
    WritePlistFile(DeviceListFile(), node, format);
}

// Like RemoveList, this does nothing when the file is already gone.
void Root::RemoveDeviceList() const {
    std::error_code ec;
    fs::remove(DeviceListFile(), ec);
}

Device Root::AddDevice(std::string_view id, const DeviceInfo& info, Format format) const {
    return AddDevice(id, BuildInfo(info).get(), format);
}

// Creates the folders before the info file, so a reader that finds the info also finds the folders
// for lists and media. The device list is separate and is not changed here.
Device Root::AddDevice(std::string_view id, plist_t info, Format format) const {
    Device device = DeviceFor(id);
    MakeDirs(device.Dir() / "lists");
    MakeDirs(device.MediaDir());
    device.WriteInfo(info, format);
    return device;
}

// Only computes the location; the device need not exist. The id is checked here, so every device
// added through this root stays directly below its folder.
Device Root::DeviceFor(std::string_view id) const {
    if (!IsPlainName(id))
        throw std::runtime_error("device id is not a plain folder name: " + std::string(id));
    return Device(dir_ / std::string(id));
}

}  // namespace simdev
