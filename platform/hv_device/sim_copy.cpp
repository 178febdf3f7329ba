// The copy loop: chunks through copy_file_range (the kernel copies without a
// round trip through user space), read/write where the file systems refuse it.
#include "sim_copy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim_path.h"

namespace hv_sim {

namespace {

constexpr int kDone = 0;
constexpr int kStopped = -1;
constexpr int kFailed = 1;
constexpr int kGone = 3;

// What a failed read on the device side means: the device is gone when its folder is.
int ReadFailure(const CopyBudget* budget) {
    return IsDirectory(budget->device_folder) ? kFailed : kGone;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string TemporaryName(const std::string& folder) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random = [] {
        uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed))
            seed = static_cast<uint64_t>(getpid()) ^ static_cast<uint64_t>(time(nullptr));
        return std::mt19937_64(seed);
    }();
    uint64_t bits = random();
    std::string name = folder + "/.hv-export-";
    for (int i = 0; i < 12; ++i, bits /= 36) name += kDigits[bits % 36];
    return name;
}

// A new file with a unique name in folder; the mode follows the umask like any new file.
int CreateTemporary(const std::string& folder, std::string* path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// An unnamed file (O_TMPFILE) gets its name through /proc/self/fd; without /proc it can't.
bool CanNameUnnamedFiles() {
    static const bool usable = access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Gives the unnamed file out the name dst: linked when dst is new, else linked under a
// temporary name and renamed over dst, so dst is never missing or partial meanwhile.
bool PlaceUnnamed(int out, const std::string& folder, const std::string& dst) {
    std::string self = "/proc/self/fd/" + std::to_string(out);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, dst.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (rename(name.c_str(), dst.c_str()) == 0) return true;
        unlink(name.c_str());
        return false;
    }
    return false;
}

// Copies exactly length bytes from the given offsets; false on an error or an early end.
bool CopyRange(int in, int out, uint64_t offset, uint64_t length, bool* kernel_copy,
               std::vector<char>* buffer) {
    off_t in_offset = static_cast<off_t>(offset);
    off_t out_offset = static_cast<off_t>(offset);
    while (length > 0 && *kernel_copy) {
        ssize_t n = copy_file_range(in, &in_offset, out, &out_offset, length, 0);
        if (n > 0) {
            length -= static_cast<uint64_t>(n);
            continue;
        }
        if (n == 0) return false;  // the source ended early
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EBADF && errno != EPERM)
            return false;
        *kernel_copy = false;
    }
    while (length > 0) {
        if (buffer->empty()) buffer->resize(256 * 1024);
        size_t want = static_cast<size_t>(std::min<uint64_t>(length, buffer->size()));
        ssize_t n = pread(in, buffer->data(), want, in_offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        for (ssize_t written = 0; written < n;) {
            ssize_t w =
                pwrite(out, buffer->data() + written, static_cast<size_t>(n - written), out_offset);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            written += w;
            out_offset += w;
        }
        in_offset += n;
        length -= static_cast<uint64_t>(n);
    }
    return true;
}

// Copies the whole source into the open target, calling cb between chunks.
int CopyChunks(int in, int out, uint64_t total, HvExportFileCallback cb, CopyBudget* budget) {
    bool kernel_copy = budget->kernel_copy;
    std::vector<char> buffer;
    uint64_t done = 0;
    while (done < total) {
        uint64_t n = std::min(budget->chunk_bytes, total - done);
        bool unplug = budget->fail_after && budget->copied + n > budget->fail_after_bytes;
        if (unplug)
            n = budget->fail_after_bytes - std::min(budget->copied, budget->fail_after_bytes);
        if (n > 0 && !CopyRange(in, out, done, n, &kernel_copy, &buffer)) return kFailed;
        done += n;
        budget->copied += n;
        if (unplug || (done < total && !IsDirectory(budget->device_folder))) return kGone;
        if (budget->chunk_delay_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(budget->chunk_delay_ms));
        if (done < total && cb && cb(total, done, 0, nullptr) == -1) return kStopped;
    }
    return kDone;
}

bool IsInside(const std::string& path, const std::string& folder) {
    return path.empty() || path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// Removes what a failed folder copy made, deepest first.
void RemoveMade(const std::vector<std::pair<std::string, bool>>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (it->second)
            rmdir(it->first.c_str());
        else
            unlink(it->first.c_str());
    }
}

int CopyTreeInto(const std::string& source, const std::string& dst, CopyBudget* budget,
                 std::vector<std::pair<std::string, bool>>* made) {
    DIR* dir = opendir(source.c_str());
    if (!dir) return ReadFailure(budget);
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        std::string from = source + "/" + name;
        std::string to = dst + "/" + name;
        struct stat st;
        if (lstat(from.c_str(), &st) != 0) return ReadFailure(budget);
        if (S_ISDIR(st.st_mode)) {
            struct stat existing;
            if (lstat(to.c_str(), &existing) == 0) {
                if (!S_ISDIR(existing.st_mode)) return kFailed;
            } else if (mkdir(to.c_str(), 0777) == 0) {
                made->emplace_back(to, true);
            } else {
                return kFailed;
            }
            int result = CopyTreeInto(from, to, budget, made);
            if (result != kDone) return result;
        } else if (S_ISREG(st.st_mode)) {
            struct stat existing;
            bool existed = lstat(to.c_str(), &existing) == 0;
            int result = CopyFileAtomically(from, to, nullptr, budget);
            if (result != kDone) return result;
            if (!existed) made->emplace_back(to, false);
        }
        // Links, devices and pipes are not device content: skipped.
    }
    return kDone;
}

}  // namespace

int CopyFileAtomically(const std::string& source, const std::string& dst, HvExportFileCallback cb,
                       CopyBudget* budget) {
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return ReadFailure(budget);
    return CopyOpenFile(in, dst, cb, budget);
}

int CopyOpenFile(int in, const std::string& dst, HvExportFileCallback cb, CopyBudget* budget) {
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return kFailed;
    }
    // The copy goes into an unnamed file in dst's folder where the file system allows it
    // (nothing to clean up, even after a crash), else into a named temporary file there.
    const std::string folder = FolderOf(dst);
    std::string temporary;
    int out = budget->unnamed_temporary && CanNameUnnamedFiles()
                  ? open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                  : -1;
    const bool unnamed = out >= 0;
    if (!unnamed) out = CreateTemporary(folder, &temporary);
    if (out < 0) {
        close(in);
        return kFailed;
    }
    uint64_t total = static_cast<uint64_t>(st.st_size);
    int result = CopyChunks(in, out, total, cb, budget);
    close(in);
    if (unnamed) {
        if (result == kDone && !PlaceUnnamed(out, folder, dst)) result = kFailed;
        close(out);
    } else {
        if (close(out) != 0 && result == kDone) result = kFailed;
        if (result == kDone && rename(temporary.c_str(), dst.c_str()) != 0) result = kFailed;
        if (result != kDone) unlink(temporary.c_str());
    }
    if (result != kDone) return result;
    if (cb) cb(total, total, 1, nullptr);
    return kDone;
}

int CopyTree(const std::string& source, const std::string& dst, CopyBudget* budget) {
    std::vector<std::pair<std::string, bool>> made;
    struct stat st;
    if (stat(dst.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return kFailed;
    } else if (mkdir(dst.c_str(), 0777) == 0) {
        made.emplace_back(dst, true);
    } else {
        return kFailed;
    }
    // A target inside the source would copy itself without end.
    if (IsInside(RealPath(dst), source)) {
        RemoveMade(made);
        return kFailed;
    }
    int result = CopyTreeInto(source, dst, budget, &made);
    if (result != kDone) RemoveMade(made);
    return result;
}

}  // namespace hv_sim
