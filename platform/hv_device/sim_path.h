// Device paths and ids of the simulated devices: what may name a folder and
// what stays inside a device's media folder.
#pragma once

#include <string>

namespace hv_sim {

/// True when path names a folder (symlinks followed); false for an empty path.
bool IsDirectory(const std::string& path);

/// The absolute path with every symlink resolved; empty when it does not exist.
std::string RealPath(const std::string& path);

/// True when the id can be used as one folder name as it is (no separators, no dots-only names, no
/// control bytes).
bool IsSafeName(const std::string& id);

/// Resolves a device path ("/" or "\" separated, leading "/" optional) inside media; false when it
/// holds a ".." component, does not exist or resolves (symlinks included) outside media, or when
/// media itself is a symlink.
bool ResolveDevicePath(const std::string& media, const std::string& device_path,
                       std::string* resolved);

/// Opens the device file for reading under the same rules; -1 when refused or missing.
/// device_fd is the device folder (opened as a path), media the path of its media folder.
int OpenDeviceFile(int device_fd, const std::string& media, const std::string& device_path);

}  // namespace hv_sim
