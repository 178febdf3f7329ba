// Small writers of simulated devices for the library's own tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <plist/plist.h>

namespace hv_test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Writes the tree as XML or binary and frees it.
inline void WritePlist(const fs::path& path, plist_t node, bool binary = false)
{
    char* data = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(node, &data, &length);
    else
        plist_to_xml(node, &data, &length);
    WriteBytes(path, std::string(data, length));
    free(data);
    plist_free(node);
}

inline plist_t StringArray(const std::vector<std::string>& items)
{
    plist_t array = plist_new_array();
    for (const std::string& item : items)
        plist_array_append_item(array, plist_new_string(item.c_str()));
    return array;
}

/// A device folder with a named information dictionary and an empty media folder.
inline fs::path MakeDevice(const fs::path& root, const std::string& id, const std::string& name = "Pod")
{
    fs::path folder = root / id;
    plist_t info = plist_new_dict();
    plist_dict_set_item(info, "DeviceName", plist_new_string(name.c_str()));
    plist_dict_set_item(info, "Catacity", plist_new_uint(1000));
    WritePlist(folder / "info.plist", info);
    fs::create_directories(folder / "media");
    return folder;
}

/// sim.plist with integer controls.
inline void WriteControls(const fs::path& device, const std::vector<std::pair<std::string, int64_t>>& controls)
{
    plist_t dict = plist_new_dict();
    for (const auto& [key, value] : controls)
        plist_dict_set_item(dict, key.c_str(), plist_new_uint(static_cast<uint64_t>(value)));
    WritePlist(device / "sim.plist", dict);
}

}  // namespace hv_test
