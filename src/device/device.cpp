// Calls of the device object's entries, passing the object first. A missing
// entry gives the library's failure result (1) or no list.
#include "device/device.h"

#include <type_traits>

#include "hv_device.h"

// Forwards each call to a function pointer held in the library's object, testing that pointer
// before calling through it. Calls with an int result test it in place, while GetInfo and the list
// getters go through CallList. Results return unchanged, so trees pass to the caller without a
// copy. The assertion lets ExportFile hand on its callback without a cast.
static_assert(std::is_same_v<ExportFileCallback, HvExportFileCallback>,
              "the callback type is the library's own");

namespace {

// Differs from 0, 3 and 4, so a missing Init entry reads as neither success, no device nor
// passcode lock.
constexpr int kFailure = 1;

// Args may be empty, which lets GetInfo and GetPhotoList share this with the two-number getters.
// Null means either a missing entry or a null result from the library; callers cannot tell which.
template <typename Entry, typename... Args>
plist_t CallList(HvPodDevice* object, Entry entry, Args... args) {
    return entry ? entry(object, args...) : nullptr;
}

}  // namespace

int Device::Init(const char* folder) {
    return impl->Init ? impl->Init(impl, folder) : kFailure;
}

plist_t Device::GetInfo() {
    return CallList(impl, impl->GetInfo);
}

int Device::ExportFile(const char* src, const char* dst, ExportFileCallback cb) {
    return impl->ExportFile ? impl->ExportFile(impl, src, dst, cb) : kFailure;
}

// Takes no callback, so the caller gets no progress and cannot stop the copy through one.
int Device::ExportDirectory(const char* src, const char* dst) {
    return impl->ExportDirectory ? impl->ExportDirectory(impl, src, dst) : kFailure;
}

plist_t Device::GetMusicList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetMusicList, a, b);
}
plist_t Device::GetPlaylistList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetPlaylistList, a, b);
}
plist_t Device::GetMovieList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetMovieList, a, b);
}
plist_t Device::GetPodcastList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetPodcastList, a, b);
}
plist_t Device::GetTVShowList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetTVShowList, a, b);
}
plist_t Device::GetAudiobookList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetAudiobookList, a, b);
}
plist_t Device::GetVoiceMemoList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetVoiceMemoList, a, b);
}
plist_t Device::GetRingtoneList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetRingtoneList, a, b);
}
// The library's entry takes the object alone; the unused parameters keep the signature like the
// other list getters.
plist_t Device::GetPhotoList(uint32_t, uint32_t) {
    return CallList(impl, impl->GetPhotoList);
}
plist_t Device::GetBookList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetBookList, a, b);
}
plist_t Device::GetCameraRollList(uint32_t a, uint32_t b) {
    return CallList(impl, impl->GetCameraRollList, a, b);
}
