// One opened device of the device-service library: open, information, copies
// off the device and the eleven content lists. Every string passed in is UTF-8.
#pragma once

#include <cstdint>

#include <plist/plist.h>

struct HvPodDevice;

/// Copy progress (total bytes, bytes done, 1 on the last call, user pointer): return -1 to stop, 0
/// to go on.
using ExportFileCallback = int (*)(uint64_t total, uint64_t done, uint8_t finished, void* user);

class DeviceService;

/// Thin wrapper over the library's device object; made and deleted only by DeviceService.
class Device {
public:
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Opens the device with the local database folder (UTF-8): 0 success, 3 no device, 4 passcode
    /// lock, else failure.
    int Init(const char* folder);
    /// The information dictionary; a new tree the caller frees, or null.
    plist_t GetInfo();
    /// Copies the device file src to the local file dst (both UTF-8); cb may be null. Returns the
    /// library's result.
    int ExportFile(const char* src, const char* dst, ExportFileCallback cb);
    /// Copies the device folder src into the local folder dst (both UTF-8). Returns the library's
    /// result.
    int ExportDirectory(const char* src, const char* dst);

    /// The content lists; each a new tree the caller frees, or null. Callers pass (0, 0).
    plist_t GetMusicList(uint32_t a, uint32_t b);
    plist_t GetPlaylistList(uint32_t a, uint32_t b);
    plist_t GetMovieList(uint32_t a, uint32_t b);
    plist_t GetPodcastList(uint32_t a, uint32_t b);
    plist_t GetTVShowList(uint32_t a, uint32_t b);
    plist_t GetAudiobookList(uint32_t a, uint32_t b);
    plist_t GetVoiceMemoList(uint32_t a, uint32_t b);
    plist_t GetRingtoneList(uint32_t a, uint32_t b);
    /// The two numbers are not passed on.
    plist_t GetPhotoList(uint32_t a, uint32_t b);
    plist_t GetBookList(uint32_t a, uint32_t b);
    plist_t GetCameraRollList(uint32_t a, uint32_t b);

private:
    friend class DeviceService;
    explicit Device(HvPodDevice* object) : impl(object) {}
    ~Device() = default;

    HvPodDevice* impl;  // never null
};
