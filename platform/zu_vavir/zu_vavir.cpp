// The EPUB packer on the toolkit's zip stream. Readers find the format by the first entry, so
// "mimetype" leads, stored and without an extra field; the walk opens every component without
// following links, so a link in a book folder can never pull outside files into the package.
#include "zu_vavir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

constexpr const char* kMimetype = "mimetype";
constexpr const char* kContainer = "META-INF/container.xml";

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Collects the relative paths of the regular files under dir_fd (taken); false on a read error.
bool ListFiles(int dir_fd, const std::string& prefix, std::vector<std::string>* out) {
    DIR* dir = fdopendir(dir_fd);
    if (!dir) {
        close(dir_fd);
        return false;
    }
    bool ok = true;
    errno = 0;
    while (dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        const std::string relative = prefix + e->d_name;
        if (S_ISREG(st.st_mode)) {
            out->push_back(relative);
        } else if (S_ISDIR(st.st_mode)) {
            int sub =
                openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !ListFiles(sub, relative + "/", out)) {
                ok = false;
                break;
            }
        }
        errno = 0;
    }
    if (ok && errno != 0) ok = false;
    closedir(dir);
    return ok;
}

// Opens a listed file below root_fd, refusing a link at any component (one may have been swapped
// in since the walk) and anything that is no longer a regular file.
int OpenBeneath(int root_fd, const std::string& relative, struct stat* st) {
    Fd dir(dup(root_fd));
    size_t start = 0;
    for (size_t slash; (slash = relative.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        dir.reset(openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.get() < 0) return -1;
    }
    Fd file(openat(dir.get(), relative.c_str() + start,
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || fstat(file.get(), st) != 0 || !S_ISREG(st->st_mode)) return -1;
    return file.release();
}

bool IsUtf8(const std::string& text) {
    return text.empty() || !wxString::FromUTF8(text.data(), text.size()).empty();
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
    std::string name = folder + "/.zu-epub-";
    for (int i = 0; i < 12; ++i, bits /= 36) name += kDigits[bits % 36];
    return name;
}

// A new file with a unique name in folder, mode by the umask like any new file.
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

// Copies one file into the archive as the entry `name`.
bool AddEntry(wxZipOutputStream& zip, int root_fd, const std::string& name) {
    struct stat st;
    Fd in(OpenBeneath(root_fd, name, &st));
    if (in.get() < 0) return false;
    auto* entry = new wxZipEntry(wxString::FromUTF8(name.data(), name.size()),
                                 wxDateTime(static_cast<time_t>(st.st_mtime)), st.st_size);
    if (name == kMimetype) entry->SetMethod(wxZIP_METHOD_STORE);
    if (!zip.PutNextEntry(entry)) return false;
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        ssize_t n = read(in.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!zip.Write(buffer.data(), static_cast<size_t>(n)).IsOk()) return false;
    }
    return zip.CloseEntry();
}

// Writes the whole package into the open file fd (taken); false on any error.
bool WritePackage(int fd, int root_fd, const std::vector<std::string>& names) {
    wxFile file(fd);
    bool ok = true;
    {
        wxFileOutputStream out(file);
        wxZipOutputStream zip(out, -1, wxConvUTF8);
        for (const std::string& name : names) {
            if (!AddEntry(zip, root_fd, name)) {
                ok = false;
                break;
            }
        }
        ok = zip.Close() && ok;
        ok = ok && out.GetLastError() == wxSTREAM_NO_ERROR;
    }
    return file.Close() && ok;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

extern "C" int Hv_CreateEpubFromDir(const char* folder, const char* file) {
    if (!folder || !*folder || !file || !*file) return HV_EPUB_NO_FOLDER;
    const std::string target = file;
    if (target.back() == '/') return HV_EPUB_IO_FAILED;
    // The toolkit reports stream errors through its log, which on a worker thread would end up
    // as a dialog later; the result code says it all.
    wxLogNull quiet;

    Fd root(open(WithoutTrailingSlashes(folder).c_str(),
                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0) return HV_EPUB_NO_FOLDER;
    std::vector<std::string> names;
    if (!ListFiles(dup(root.get()), "", &names)) return HV_EPUB_IO_FAILED;

    // Bytewise order (char_traits compares as unsigned char), with the two fixed entries first.
    std::sort(names.begin(), names.end());
    auto rank = [](const std::string& name) {
        return name == kMimetype ? 0 : name == kContainer ? 1 : 2;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    if (names.size() < 2 || rank(names[0]) != 0 || rank(names[1]) != 1) return HV_EPUB_NOT_A_BOOK;
    if (!std::all_of(names.begin(), names.end(), IsUtf8)) return HV_EPUB_NOT_A_BOOK;

    std::string temporary;
    int out = CreateTemporary(FolderOf(target), &temporary);
    if (out < 0) return HV_EPUB_IO_FAILED;
    if (!WritePackage(out, root.get(), names) || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return HV_EPUB_IO_FAILED;
    }
    return HV_EPUB_OK;
}
