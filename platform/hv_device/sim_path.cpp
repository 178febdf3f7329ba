// Containment of device paths: every path the library touches on the device side
// is checked here, so that a device path can never reach outside the device's media.
#include "sim_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace hv_sim {

namespace {

// The path below media with "\\" read as "/", empty and "." parts dropped; false on a ".." part.
bool RelativePart(const std::string& device_path, std::string* relative) {
    relative->clear();
    size_t start = 0;
    while (start <= device_path.size()) {
        size_t end = device_path.find_first_of("/\\", start);
        if (end == std::string::npos) end = device_path.size();
        std::string part = device_path.substr(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            if (!relative->empty()) *relative += "/";
            *relative += part;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool IsDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool IsSafeName(const std::string& id) {
    if (id.empty() || id.size() > NAME_MAX || id.find_first_not_of('.') == std::string::npos)
        return false;
    for (unsigned char c : id) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool ResolveDevicePath(const std::string& media, const std::string& device_path,
                       std::string* resolved) {
    std::string relative;
    if (!RelativePart(device_path, &relative)) return false;
    // A media folder that is a symlink is refused here as the open beneath it refuses it,
    // so that files and folders of one device are either both reachable or neither.
    struct stat st;
    if (lstat(media.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::string real_media = RealPath(media);
    std::string real = RealPath(relative.empty() ? media : media + "/" + relative);
    if (real_media.empty() || real.empty()) return false;
    std::string prefix = real_media == "/" ? real_media : real_media + "/";
    if (real != real_media && real.compare(0, prefix.size(), prefix) != 0) return false;
    *resolved = real;
    return true;
}

int OpenDeviceFile(int device_fd, const std::string& media, const std::string& device_path) {
    std::string relative;
    if (!RelativePart(device_path, &relative) || relative.empty()) return -1;
    // The kernel resolves beneath media in one step, which also closes the gap between a
    // check and the open. It refuses absolute links even when they point inside media:
    // those take the slower path through the resolved name.
    int media_fd = openat(device_fd, "media", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (media_fd < 0) return -1;
    open_how how = {};
    how.flags = O_RDONLY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = static_cast<int>(syscall(SYS_openat2, media_fd, relative.c_str(), &how, sizeof how));
    int error = errno;
    close(media_fd);
    if (fd >= 0 || error == ENOENT || error == ENOTDIR) return fd;
    std::string resolved;
    if (!ResolveDevicePath(media, device_path, &resolved)) return -1;
    return open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace hv_sim
