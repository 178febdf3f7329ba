// One detected device, and the name of its work folder.
#include "data/device_context.h"

#include <cstdint>

namespace {

// The folder beside the per-device folders that holds the options file.
constexpr char kOptionsFolderName[] = "options";
constexpr size_t kMaxNameBytes = 255;

// FNV-1a over the id's bytes: stable across runs, so a device keeps its folder.
std::uint64_t HashBytes(const char* bytes, size_t length) {
    std::uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

wxString HashedName(const char* bytes, size_t length) {
    return wxString::Format("device-%016llx",
                            static_cast<unsigned long long>(HashBytes(bytes, length)));
}

}  // namespace

bool IsSafeDeviceFolderName(const wxString& device_id) {
    if (device_id.empty() || device_id == "." || device_id == ".." ||
        device_id == kOptionsFolderName)
        return false;
    const wxScopedCharBuffer utf8 = device_id.utf8_str();
    if (utf8.length() > kMaxNameBytes) return false;
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

wxString DeviceWorkFolderName(const wxString& device_id) {
    if (IsSafeDeviceFolderName(device_id)) return device_id;
    const wxScopedCharBuffer utf8 = device_id.utf8_str();
    return HashedName(utf8.data(), utf8.length());
}

wxString DeviceWorkFolderName(const std::string& raw_id) {
    const wxString id = wxString::FromUTF8(raw_id.data(), raw_id.size());
    // Every id that is not valid UTF-8 has the same empty text, so such an id is named by
    // a hash of its own bytes. A valid one hashes the same bytes through its text.
    if (id.empty() && !raw_id.empty()) return HashedName(raw_id.data(), raw_id.size());
    return DeviceWorkFolderName(id);
}
