// Folder removal that stays inside the folder it is given: every component is opened without
// following links, so a link in the tree, or one swapped in meanwhile, is removed as a link and
// never leads the removal elsewhere.
#include "ra_dizi.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in the open folder dir_fd (not taken); false on a read error.
bool ListNames(int dir_fd, std::vector<std::string>* names) {
    int fd = dup(dir_fd);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        dirent* e = readdir(dir);
        if (!e) {
            ok = errno == 0;
            break;
        }
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names->emplace_back(name);
    }
    closedir(dir);
    return ok;
}

// Removes everything inside the open folder dir_fd (taken); false when anything stayed.
bool RemoveContents(int dir_fd) {
    std::vector<std::string> names;
    bool ok = ListNames(dir_fd, &names);
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            int sub = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !RemoveContents(sub) ||
                unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0)
                ok = false;
        } else if (unlinkat(dir_fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    close(dir_fd);
    return ok;
}

}  // namespace

extern "C" int HvDeleteDir(const char* folder) {
    if (!folder || !*folder) return HV_DELETE_DIR_MISSING;
    std::string path = folder;
    // "link/" would name the link's target.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? HV_DELETE_DIR_MISSING : HV_DELETE_DIR_FAILED;
    if (!S_ISDIR(st.st_mode)) return HV_DELETE_DIR_NOT_A_FOLDER;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? HV_DELETE_DIR_NOT_A_FOLDER
                                                  : HV_DELETE_DIR_FAILED;
    const bool emptied = RemoveContents(fd);
    return emptied && rmdir(path.c_str()) == 0 ? HV_DELETE_DIR_OK : HV_DELETE_DIR_FAILED;
}

extern "C" uint64_t HvGetFileSize(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}
