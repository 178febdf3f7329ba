// Simulated devices: each device is a folder under $HV_DEVICE_SIM_ROOT holding
// its information, its content lists as property lists and its files under media/.
#include "hv_device.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plist_nesting.h"
#include "sim_copy.h"
#include "sim_path.h"

namespace {

using hv_sim::CopyBudget;
using hv_sim::IsDirectory;

// The library state that follows the public table; the table stays first.
struct SimDevice {
    HvPodDevice table;
    std::string folder;  // <root>/<id>, empty when the id is not a safe folder name
    // Atomic because SimInit may store it while a list or info call on another thread reads it. It
    // guards this flag only and does not serialise whole calls.
    std::atomic<bool> opened{false};
};
static_assert(offsetof(SimDevice, table) == 0, "the table starts the object");

SimDevice* Sim(HvPodDevice* device) {
    // Valid only for pointers handed out by SimCreateDevice, where the table sits at offset 0 of a
    // SimDevice.
    return reinterpret_cast<SimDevice*>(device);
}

std::string SimRoot() {
    // Read again on each call, so a changed variable affects later listings and new devices, while
    // an existing device keeps the folder it was created with.
    const char* root = std::getenv("HV_DEVICE_SIM_ROOT");
    return root ? std::string(root) : std::string();
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool DeviceGone(const SimDevice* sim) {
    // Asks the file system each time, so removing the folder during a run acts like unplugging the
    // device.
    return !IsDirectory(sim->folder);
}

// Parses an XML or binary property list; null when missing, unparsable or nested too deep
// for libplist's recursive parser and free.
plist_t ReadPlistAt(int folder_fd, const std::string& path) {
    // The path is resolved against folder_fd, which may be a descriptor opened with O_PATH.
    int fd = openat(folder_fd, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A read error drops what was gathered, so a partial file is never parsed.
            if (n < 0) data.clear();
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
        // The parser takes a 32-bit length. Reading stops once the data passes that limit, and the
        // check after the loop rejects it.
        if (data.size() > UINT32_MAX) break;
    }
    close(fd);
    if (data.empty() || data.size() > UINT32_MAX) return nullptr;
    // Must come before plist_from_memory, since the recursion it protects against happens during
    // parsing.
    if (!hv_sim::PlistNestingWithin(data)) return nullptr;
    plist_t node = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &node);
    return node;
}

plist_t ReadPlist(const std::string& path) {
    // AT_FDCWD makes openat resolve the path as a plain open would.
    return ReadPlistAt(AT_FDCWD, path);
}

// The integer controls of <id>/sim.plist, read once per call; a missing or
// non-integer key keeps its default.
struct Controls {
    int64_t init_result = 0;
    int64_t init_delay_ms = 0;
    int64_t list_delay_ms = 0;
    int64_t chunk_bytes = 0;
    int64_t chunk_delay_ms = 0;
    // Negative means no forced failure. Zero is a real setting, so it cannot serve as the default.
    int64_t fail_after_bytes = -1;
};

// device_fd, when given, is the device folder opened as a path.
Controls ReadControls(const SimDevice* sim, int device_fd = -1) {
    Controls controls;
    plist_t dict = device_fd >= 0 ? ReadPlistAt(device_fd, "sim.plist")
                                  : ReadPlist(sim->folder + "/sim.plist");
    if (!dict) return controls;
    if (plist_get_node_type(dict) == PLIST_DICT) {
        // A new control needs both a field in Controls and a row here.
        const std::pair<const char*, int64_t*> keys[] = {
            {"InitResult", &controls.init_result},
            {"InitDelayMs", &controls.init_delay_ms},
            {"ListDelayMs", &controls.list_delay_ms},
            {"ChunkBytes", &controls.chunk_bytes},
            {"ChunkDelayMs", &controls.chunk_delay_ms},
            {"FailAfterBytes", &controls.fail_after_bytes},
        };
        for (const auto& [key, value] : keys) {
            // The node still belongs to dict, so it must not be freed separately or used after
            // plist_free.
            plist_t node = plist_dict_get_item(dict, key);
            if (node && plist_get_node_type(node) == PLIST_UINT) {
                // libplist hands the integer over as unsigned bits, and the cast back restores the
                // sign: 0xFFFFFFFFFFFFFFFF becomes -1.
                uint64_t raw = 0;
                plist_get_uint_val(node, &raw);
                *value = static_cast<int64_t>(raw);
            }
        }
    }
    plist_free(dict);
    return controls;
}

void SleepMs(int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CopyBudget BudgetOf(const SimDevice* sim, int device_fd = -1) {
    Controls controls = ReadControls(sim, device_fd);
    CopyBudget budget;
    // Zero or a negative ChunkBytes selects the default size, so the budget does not take over a
    // zero chunk from the controls.
    budget.chunk_bytes = controls.chunk_bytes > 0 ? static_cast<uint64_t>(controls.chunk_bytes)
                                                  : hv_sim::kDefaultChunkBytes;
    budget.chunk_delay_ms = std::max<int64_t>(0, controls.chunk_delay_ms);
    // FailAfterBytes of 0 gives fail_after true with a limit of 0, while -1 gives false and the
    // limit is ignored.
    budget.fail_after = controls.fail_after_bytes >= 0;
    budget.fail_after_bytes =
        budget.fail_after ? static_cast<uint64_t>(controls.fail_after_bytes) : 0;
    budget.device_folder = sim->folder;
    return budget;
}

// ---- service entries ----

plist_t SimGetDeviceList() {
    std::string root = SimRoot();
    if (root.empty() || !IsDirectory(root)) return plist_new_array();
    std::string override_path = root + "/device-list.plist";
    // An existing override replaces the folder scan entirely. If it cannot be parsed the result is
    // null, with no fallback to scanning.
    if (Exists(override_path)) return ReadPlist(override_path);

    std::vector<std::string> ids;
    if (DIR* dir = opendir(root.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string folder = root + "/" + name;
            if (IsDirectory(folder) && Exists(folder + "/info.plist")) ids.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting keeps the list stable between runs. Bytewise, "B"
    // comes before "a".
    std::sort(ids.begin(), ids.end());  // bytewise
    plist_t list = plist_new_array();
    // The array takes ownership of each new string node, so freeing the list frees them too.
    for (const std::string& id : ids) plist_array_append_item(list, plist_new_string(id.c_str()));
    return list;
}

int SimInit(HvPodDevice* device, const char* database_folder);
plist_t SimGetInfo(HvPodDevice* device);
int SimExportFile(HvPodDevice* device, const char* src, const char* dst, HvExportFileCallback cb);
int SimExportDirectory(HvPodDevice* device, const char* src, const char* dst);

// Declared ahead because SimCreateDevice stores instantiations in the table. The argument must be
// a named array such as kMusic, since a string literal cannot be a template argument.
template <const char* kFile>
plist_t SimList(HvPodDevice* device, uint32_t, uint32_t);
plist_t SimPhotoList(HvPodDevice* device);

constexpr char kMusic[] = "music";
constexpr char kPlaylists[] = "playlists";
constexpr char kMovies[] = "movies";
constexpr char kPodcasts[] = "podcasts";
constexpr char kTvShows[] = "tv-shows";
constexpr char kAudiobooks[] = "audiobooks";
constexpr char kVoiceMemos[] = "voice-memos";
constexpr char kRingtones[] = "ringtones";
constexpr char kPhotos[] = "photos";
constexpr char kBooks[] = "books";
constexpr char kCameraRoll[] = "camera-roll";

HvPodDevice* SimCreateDevice(const char* id) {
    if (!id) return nullptr;
    auto* sim = new SimDevice();
    // Value initialisation leaves the reserved entries null.
    sim->table = HvPodDevice{};
    sim->table.Init = SimInit;
    sim->table.GetInfo = SimGetInfo;
    sim->table.ExportFile = SimExportFile;
    sim->table.ExportDirectory = SimExportDirectory;
    sim->table.GetMusicList = SimList<kMusic>;
    sim->table.GetPlaylistList = SimList<kPlaylists>;
    sim->table.GetMovieList = SimList<kMovies>;
    sim->table.GetPodcastList = SimList<kPodcasts>;
    sim->table.GetTVShowList = SimList<kTvShows>;
    sim->table.GetAudiobookList = SimList<kAudiobooks>;
    sim->table.GetVoiceMemoList = SimList<kVoiceMemos>;
    sim->table.GetRingtoneList = SimList<kRingtones>;
    sim->table.GetPhotoList = SimPhotoList;
    sim->table.GetBookList = SimList<kBooks>;
    sim->table.GetCameraRollList = SimList<kCameraRoll>;
    std::string root = SimRoot();
    // An unusable id or an unset root still yields an object, as the header promises, but with an
    // empty folder.
    if (!root.empty() && hv_sim::IsSafeName(id)) sim->folder = root + "/" + id;
    return &sim->table;
}

void SimFreeDevice(HvPodDevice* device) {
    // Deletes as SimDevice, the type that was allocated, so the folder string is destroyed too.
    // Null is harmless.
    delete Sim(device);
}

// ---- device entries ----

int SimInit(HvPodDevice* device, const char* database_folder) {
    SimDevice* sim = Sim(device);
    // Cleared first, so a failed second Init leaves the device closed even if an earlier one
    // succeeded.
    sim->opened = false;
    if (DeviceGone(sim)) return 3;
    Controls controls = ReadControls(sim);
    SleepMs(controls.init_delay_ms);
    // Checked again because the folder may have vanished during the delay.
    if (DeviceGone(sim)) return 3;
    // A configured result wins over the database folder check: InitResult 4 returns 4, the
    // passcode lock, and the device stays closed.
    if (controls.init_result != 0) return static_cast<int>(controls.init_result);
    if (!database_folder || !IsDirectory(database_folder)) return 1;
    sim->opened = true;
    return 0;
}

plist_t ReadDeviceFile(SimDevice* sim, const std::string& relative) {
    // Info and lists need a successful SimInit, whereas the two export functions do not test
    // opened.
    if (!sim->opened || DeviceGone(sim)) return nullptr;
    // The controls are read anew, so editing sim.plist changes the delay of the next call.
    SleepMs(ReadControls(sim).list_delay_ms);
    return ReadPlist(sim->folder + "/" + relative);
}

plist_t SimGetInfo(HvPodDevice* device) {
    return ReadDeviceFile(Sim(device), "info.plist");
}

template <const char* kFile>
plist_t SimList(HvPodDevice* device, uint32_t, uint32_t) {
    // With kMusic this reads lists/music.plist. The two integer arguments are ignored.
    return ReadDeviceFile(Sim(device), std::string("lists/") + kFile + ".plist");
}

plist_t SimPhotoList(HvPodDevice* device) {
    // Adapts the shared reader to the photo entry, whose signature takes the device alone.
    return SimList<kPhotos>(device, 0, 0);
}

int SimExportFile(HvPodDevice* device, const char* src, const char* dst, HvExportFileCallback cb) {
    SimDevice* sim = Sim(device);
    if (sim->folder.empty()) return 3;
    // One open of the device folder serves the controls and the file: fewer path walks per file.
    int device_fd = open(sim->folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A vanished folder fails to open, which gives the device-gone code without a separate check.
    if (device_fd < 0) return 3;
    if (!src || !dst || !*dst) {
        close(device_fd);
        return 1;
    }
    CopyBudget budget = BudgetOf(sim, device_fd);
    int source = hv_sim::OpenDeviceFile(device_fd, sim->folder + "/media", src);
    // The folder descriptor is needed only for the controls and for opening the source, so it is
    // closed before the copy.
    close(device_fd);
    // Looks at the folder again to tell the causes apart: 1 when only the file could not be
    // opened, 3 when the device has gone.
    if (source < 0) return DeviceGone(sim) ? 3 : 1;
    return hv_sim::CopyOpenFile(source, dst, cb, &budget);
}

int SimExportDirectory(HvPodDevice* device, const char* src, const char* dst) {
    SimDevice* sim = Sim(device);
    // Tested before the arguments, so a missing device gives 3 even when src or dst is null.
    if (DeviceGone(sim)) return 3;
    if (!src || !dst || !*dst) return 1;
    std::string source;
    if (!hv_sim::ResolveDevicePath(sim->folder + "/media", src, &source) || !IsDirectory(source))
        return 1;
    CopyBudget budget = BudgetOf(sim);
    return hv_sim::CopyTree(source, dst, &budget);
}

// Constant-initialized, so the table is complete before any static constructor asks for it.
constinit HvPodDeviceService g_service = {
    SimGetDeviceList,
    SimCreateDevice,
    SimFreeDevice,
};

}  // namespace

extern "C" HvPodDeviceService* CreatePodDeviceService(void) {
    // Every call returns the same static table, so callers share it and a change to one entry
    // would reach them all.
    return &g_service;
}

extern "C" void FreePodDeviceService(HvPodDeviceService*) {
    // The table is static: nothing to give back, and foreign tables are left alone.
}
