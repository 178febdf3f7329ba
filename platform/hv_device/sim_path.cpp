// Containment of device paths: every path the library touches on the device side
// is checked here, so that a device path can never reach outside the device's media.
#include "sim_path.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace hv_sim {

namespace {

std::string RealPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

bool IsSafeName(const std::string& id)
{
    if (id.empty() || id.size() > NAME_MAX || id.find_first_not_of('.') == std::string::npos)
        return false;
    for (unsigned char c : id) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool ResolveDevicePath(const std::string& media, const std::string& device_path, std::string* resolved)
{
    std::string joined = media;
    size_t start = 0;
    while (start <= device_path.size()) {
        size_t end = device_path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = device_path.size();
        std::string part = device_path.substr(start, end - start);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            joined += "/" + part;
        start = end + 1;
    }
    std::string real_media = RealPath(media);
    std::string real = RealPath(joined);
    if (real_media.empty() || real.empty())
        return false;
    std::string prefix = real_media == "/" ? real_media : real_media + "/";
    if (real != real_media && real.compare(0, prefix.size(), prefix) != 0)
        return false;
    *resolved = real;
    return true;
}

}  // namespace hv_sim
