// Temporary files, staging folders and renames for files we produce.
#include "util/file_placement.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hidden, short (room for the longest file name in the folder), and unlike any name
// the export gives a file or that a user's own "temp_" file would have.
constexpr const char* kTemporaryStem = "/.trovel-";

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

std::string RandomSuffix() {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random{std::random_device{}()};
    unsigned long long bits = random();
    std::string suffix;
    for (int i = 0; i < 10; ++i, bits /= 36) suffix += kDigits[bits % 36];
    return suffix;
}

}  // namespace

int FilePlacement::FreeTemporaryName(const wxString& folder, wxString* path) {
    const std::string stem = Utf8(folder) + kTemporaryStem;
    struct stat st;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + RandomSuffix();
        if (::lstat(name.c_str(), &st) == 0) continue;
        // ENOENT also when the folder itself is missing; ENOTDIR when it is no folder.
        if (errno != ENOENT) return errno;
        *path = wxString::FromUTF8(name);
        return 0;
    }
    return EEXIST;
}

int FilePlacement::CreateStagingFolder(const wxString& folder, wxString* path) {
    std::string name = Utf8(folder) + kTemporaryStem + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) return errno;
    *path = wxString::FromUTF8(name);
    return 0;
}

int FilePlacement::RenameOver(const wxString& from, const wxString& to) {
    return ::rename(Utf8(from).c_str(), Utf8(to).c_str()) == 0 ? 0 : errno;
}

int FilePlacement::RenameNoReplace(const wxString& from, const wxString& to) {
    const std::string a = Utf8(from), b = Utf8(to);
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (::link(a.c_str(), b.c_str()) != 0) return errno;
    ::unlink(a.c_str());
    return 0;
}

bool FilePlacement::Exists(const wxString& path) {
    struct stat st;
    return ::lstat(Utf8(path).c_str(), &st) == 0;
}

bool FilePlacement::IsFolder(const wxString& path) {
    struct stat st;
    return ::stat(Utf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FilePlacement::GetFileSize(const wxString& path, unsigned long long* size) {
    struct stat st;
    if (::lstat(Utf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = static_cast<unsigned long long>(st.st_size);
    return true;
}

int FilePlacement::RemoveFile(const wxString& path) {
    return ::unlink(Utf8(path).c_str()) == 0 ? 0 : errno;
}

int FilePlacement::MakeFolders(const wxString& path) {
    const std::string full = Utf8(path);
    // Each level in turn; an existing level (or one made meanwhile) is fine.
    for (size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
        const std::string level = full.substr(0, slash);
        if (!level.empty() && ::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    return IsFolder(path) ? 0 : ENOTDIR;
}

int FilePlacement::MakeFolder(const wxString& path) {
    if (::mkdir(Utf8(path).c_str(), 0777) != 0 && errno != EEXIST) return errno;
    return IsFolder(path) ? 0 : ENOTDIR;
}
