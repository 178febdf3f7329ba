// Device paths and ids of the simulated devices: what may name a folder and
// what stays inside a device's media folder.
#pragma once

#include <string>

namespace hv_sim {

/// True when the id can be used as one folder name as it is (no separators, no dots-only names, no control bytes).
bool IsSafeName(const std::string& id);

/// Resolves a device path ("/" or "\" separated, leading "/" optional) inside media; false when it holds a ".."
/// component, does not exist or resolves (symlinks included) outside media.
bool ResolveDevicePath(const std::string& media, const std::string& device_path, std::string* resolved);

}  // namespace hv_sim
