// Low-level writers of simulated device folders: property lists, device folders, media files.
#include "sim_device_builder.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

namespace simdev {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    throw std::runtime_error(what + ": " + path.string());
}

struct KindName {
    ListKind kind;
    const char* file;
};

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

void SetExtras(plist_t dict, const Extras& extras) {
    for (const auto& [key, value] : extras) plist_dict_set_item(dict, key.c_str(), value.Build().release());
}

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
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Walks a tree, calling f(node) on every string node and collecting every key.
template <typename F>
void VisitStrings(plist_t node, std::set<std::string>& keys, F&& f) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        f(node);
        break;
    case PLIST_ARRAY:
        for (uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i)
            VisitStrings(plist_array_get_item(node, i), keys, f);
        break;
    case PLIST_DICT: {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) break;
            keys.insert(key ? key : "");
            free(key);
            VisitStrings(value, keys, f);
        }
        free(it);
        break;
    }
    default:
        break;
    }
}

std::string StringOf(plist_t node) {
    char* v = nullptr;
    plist_get_string_val(node, &v);
    std::string s = v ? v : "";
    free(v);
    return s;
}

uint64_t ReadBigEndian(const unsigned char* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// libplist 2.2 turns every non-ASCII string into UTF-16 for the binary form, which mangles
// bytes that are not UTF-8. The binary format itself can hold any bytes in an "ASCII" string
// object, so such strings are written as unique ASCII stand-ins of the same length and their
// bytes are put back into those objects afterwards.
std::string SerializeBinary(plist_t node) {
    PlistPtr copy(plist_copy(node));
    std::set<std::string> used;
    std::vector<plist_t> raw_nodes;
    VisitStrings(copy.get(), used, [&](plist_t s) {
        std::string v = StringOf(s);
        if (!IsValidUtf8(v)) raw_nodes.push_back(s);
        used.insert(std::move(v));
    });

    std::map<std::string, std::string> raw_by_standin;
    std::map<std::string, std::string> standin_by_raw;
    uint64_t counter = 0;
    for (plist_t s : raw_nodes) {
        const std::string raw = StringOf(s);
        auto known = standin_by_raw.find(raw);
        if (known == standin_by_raw.end()) {
            static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            std::string standin;
            for (;;) {
                standin.assign(raw.size(), '~');
                uint64_t c = counter++;
                for (size_t i = 0; i < standin.size() && c; ++i, c /= 62) standin[i] = kDigits[c % 62];
                if (c != 0) throw std::runtime_error("too many distinct raw strings of one length");
                if (!used.count(standin)) break;
            }
            used.insert(standin);
            raw_by_standin[standin] = raw;
            known = standin_by_raw.emplace(raw, standin).first;
        }
        plist_set_string_val(s, known->second.c_str());
    }

    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(copy.get(), &bin, &len);
    if (!bin) throw std::runtime_error("binary property list could not be written");
    std::string out(bin, len);
    plist_to_bin_free(bin);
    if (raw_by_standin.empty()) return out;

    // Trailer: offset size, reference size, object count, top object, offset-table offset.
    auto* data = reinterpret_cast<unsigned char*>(out.data());
    const unsigned char* trailer = data + out.size() - 32;
    const size_t offset_size = trailer[6];
    const uint64_t count = ReadBigEndian(trailer + 8, 8);
    const uint64_t table = ReadBigEndian(trailer + 24, 8);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = ReadBigEndian(data + table + i * offset_size, offset_size);
        const unsigned char marker = data[at];
        if ((marker & 0xF0) != 0x50) continue;
        uint64_t n = marker & 0x0F;
        uint64_t start = at + 1;
        if (n == 0x0F) {
            const size_t int_size = size_t{1} << (data[start] & 0x0F);
            n = ReadBigEndian(data + start + 1, int_size);
            start += 1 + int_size;
        }
        auto found = raw_by_standin.find(out.substr(start, n));
        if (found != raw_by_standin.end()) out.replace(start, n, found->second);
    }
    return out;
}

bool IsPlainName(std::string_view id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string_view::npos &&
           id.find('\0') == std::string_view::npos;
}

void MakeDirs(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail("cannot create folder (" + ec.message() + ")", dir);
}

void WriteAll(const fs::path& file, std::string_view bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) Fail(std::string("cannot create file (") + std::strerror(errno) + ")", file);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) Fail("cannot write file", file);
}

}  // namespace

const std::array<ListKind, 11>& AllListKinds() {
    static const std::array<ListKind, 11> kinds = {
        ListKind::Music,    ListKind::Movies,    ListKind::TvShows,    ListKind::Podcasts,
        ListKind::Audiobooks, ListKind::Books,   ListKind::Ringtones,  ListKind::Playlists,
        ListKind::VoiceMemos, ListKind::CameraRoll, ListKind::Photos,
    };
    return kinds;
}

const char* ListFileName(ListKind kind) {
    for (const auto& k : kKindNames)
        if (k.kind == kind) return k.file;
    return "unknown.plist";
}

bool IsGroupList(ListKind kind) { return kind == ListKind::Books || kind == ListKind::Playlists; }

// ---- Value ---------------------------------------------------------------------------------

Value::Value(plist_t node) : node_(node, PlistDeleter{}) {}

Value Value::String(std::string bytes) { return Value(plist_new_string(bytes.c_str())); }
Value Value::Uint(uint64_t v) { return Value(plist_new_uint(v)); }
Value Value::Bool(bool v) { return Value(plist_new_bool(v ? 1 : 0)); }
Value Value::Real(double v) { return Value(plist_new_real(v)); }
Value Value::Data(std::string bytes) { return Value(plist_new_data(bytes.data(), bytes.size())); }

Value Value::Array(const std::vector<Value>& items) {
    plist_t a = plist_new_array();
    for (const auto& v : items) plist_array_append_item(a, v.Build().release());
    return Value(a);
}

Value Value::Dict(const std::vector<std::pair<std::string, Value>>& entries) {
    plist_t d = plist_new_dict();
    SetExtras(d, entries);
    return Value(d);
}

Value Value::Adopt(plist_t node) { return Value(node); }

PlistPtr Value::Build() const { return PlistPtr(plist_copy(static_cast<plist_t>(node_.get()))); }

// ---- Trees -----------------------------------------------------------------------------------

DeviceInfo TypicalInfo(const std::string& name, const std::string& type) {
    DeviceInfo info;
    info.device_name = name;
    info.type = type;
    info.version = "7.1.2";
    info.serial_number = "SIM" + std::to_string(std::hash<std::string>{}(name) % 100000000);
    const uint64_t gib = uint64_t{1} << 30;
    info.capacity = 16 * gib;
    info.audio = 4 * gib;
    info.video = 3 * gib;
    info.photos = 2 * gib;
    info.others = gib;
    info.available = *info.capacity - *info.audio - *info.video - *info.photos - *info.others;
    return info;
}

PlistPtr BuildItem(const Item& item) {
    PlistPtr d(plist_new_dict());
    SetString(d.get(), "title", item.title);
    SetString(d.get(), "artist", item.artist);
    SetString(d.get(), "album", item.album);
    SetString(d.get(), "genre", item.genre);
    SetString(d.get(), "path", item.path);
    if (item.time_text)
        SetString(d.get(), "time", item.time_text);
    else
        SetUint(d.get(), "time", item.time_ms);
    SetUint(d.get(), "size", item.size);
    SetString(d.get(), "name", item.name);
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

PlistPtr BuildCategory(const std::vector<Item>& items, std::optional<uint64_t> number) {
    PlistPtr d(plist_new_dict());
    plist_dict_set_item(d.get(), "number", plist_new_uint(number ? *number : items.size()));
    plist_dict_set_item(d.get(), "item", ItemArray(items));
    return d;
}

PlistPtr BuildGroups(ListKind kind, const std::vector<Group>& groups) {
    const char* name_key = kind == ListKind::Books ? "catalog" : "name";
    PlistPtr a(plist_new_array());
    for (const auto& g : groups) {
        plist_t d = plist_new_dict();
        SetString(d, name_key, g.name);
        plist_dict_set_item(d, "number", plist_new_uint(g.number ? *g.number : g.items.size()));
        plist_dict_set_item(d, "item", ItemArray(g.items));
        SetExtras(d, g.extra);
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
    if (format == Format::Binary) return SerializeBinary(node);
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
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    WriteAll(tmp, bytes);
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        Fail("cannot place file", file);
    }
}

fs::path DevicePathToRelative(std::string_view device_path) {
    fs::path rel;
    size_t i = 0;
    while (i <= device_path.size()) {
        size_t j = device_path.find_first_of("/\\", i);
        if (j == std::string_view::npos) j = device_path.size();
        const std::string_view part = device_path.substr(i, j - i);
        if (part == "..") throw std::runtime_error("device path leaves the media folder: " + std::string(device_path));
        if (!part.empty() && part != ".") rel /= std::string(part);
        i = j + 1;
    }
    if (rel.empty()) throw std::runtime_error("empty device path: " + std::string(device_path));
    return rel;
}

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

fs::path Device::ListFile(ListKind kind) const { return dir_ / "lists" / ListFileName(kind); }

fs::path Device::MediaPath(std::string_view device_path) const {
    return MediaDir() / DevicePathToRelative(device_path);
}

void Device::WriteInfo(const DeviceInfo& info, Format format) const { WriteInfo(BuildInfo(info).get(), format); }

void Device::WriteInfo(plist_t info, Format format) const {
    MakeDirs(dir_);
    WritePlistFile(InfoFile(), info, format);
}

void Device::WriteList(ListKind kind, const std::vector<Item>& items, Format format,
                       std::optional<uint64_t> number) const {
    if (IsGroupList(kind)) throw std::runtime_error(std::string("use groups for ") + ListFileName(kind));
    WriteList(kind, BuildCategory(items, number).get(), format);
}

void Device::WriteList(ListKind kind, const std::vector<Group>& groups, Format format) const {
    if (!IsGroupList(kind)) throw std::runtime_error(std::string("no groups in ") + ListFileName(kind));
    WriteList(kind, BuildGroups(kind, groups).get(), format);
}

void Device::WriteList(ListKind kind, plist_t node, Format format) const {
    MakeDirs(dir_ / "lists");
    WritePlistFile(ListFile(kind), node, format);
}

void Device::WriteListBytes(ListKind kind, std::string_view bytes) const {
    MakeDirs(dir_ / "lists");
    WriteFileBytes(ListFile(kind), bytes);
}

void Device::RemoveList(ListKind kind) const {
    std::error_code ec;
    fs::remove(ListFile(kind), ec);
}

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
    for (uint64_t done = 0; ok && done < size;) {
        const size_t n = static_cast<size_t>(std::min(kBlock, size - done));
        const std::string block = PatternBytes(done, n);
        ok = std::fwrite(block.data(), 1, n, f) == n;
        done += n;
    }
    if (std::fclose(f) != 0 || !ok) Fail("cannot write file", file);
    return file;
}

void Device::AddMediaFor(const std::vector<Item>& items) const {
    for (const auto& item : items)
        if (item.path) AddMediaOfSize(*item.path, item.size.value_or(0));
}

void Device::WriteControls(const Controls& controls, Format format) const {
    MakeDirs(dir_);
    WritePlistFile(ControlsFile(), BuildControls(controls).get(), format);
}

// ---- Root ------------------------------------------------------------------------------------

Root::Root(fs::path dir) : dir_(std::move(dir)) { MakeDirs(dir_); }

void Root::WriteDeviceList(const std::vector<std::string>& ids, Format format) const {
    PlistPtr a(plist_new_array());
    for (const auto& id : ids) plist_array_append_item(a.get(), plist_new_string(id.c_str()));
    WriteDeviceList(a.get(), format);
}

void Root::WriteDeviceList(plist_t node, Format format) const { WritePlistFile(DeviceListFile(), node, format); }

void Root::RemoveDeviceList() const {
    std::error_code ec;
    fs::remove(DeviceListFile(), ec);
}

Device Root::AddDevice(std::string_view id, const DeviceInfo& info, Format format) const {
    return AddDevice(id, BuildInfo(info).get(), format);
}

Device Root::AddDevice(std::string_view id, plist_t info, Format format) const {
    Device device = DeviceFor(id);
    MakeDirs(device.Dir() / "lists");
    MakeDirs(device.MediaDir());
    device.WriteInfo(info, format);
    return device;
}

Device Root::DeviceFor(std::string_view id) const {
    if (!IsPlainName(id)) throw std::runtime_error("device id is not a plain folder name: " + std::string(id));
    return Device(dir_ / std::string(id));
}

}  // namespace simdev
