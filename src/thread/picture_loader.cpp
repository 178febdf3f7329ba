// The thumbnail loader. Locks: a hand-off's own lock while it waits for the left pane
// (nothing else held); the device-list lock for one picture's copy, and inside it the
// count lock for the generation tests of the copy's progress calls. Nobody takes the
// device-list lock while holding a count lock, so this order cannot deadlock, and a
// device choice, detection or close that increments a counter never waits for a copy.
#include "thread/picture_loader.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "data/app_data.h"
#include "data/device_context.h"
#include "data/ids.h"
#include "data/load_picture_info.h"
#include "device/device.h"
#include "ra_dizi.h"
#include "thread/hand_off.h"
#include "thread/thumbnail.h"
#include "util/rk_app_path.h"
#include "util/rk_string_helper.h"

namespace fs = std::filesystem;

namespace {

// How many times a copy that failed is tried again.
constexpr int kCopyAttempts = 3;
// A pane that had nothing to hand out is asked again after this pause.
constexpr auto kNoItemPause = std::chrono::milliseconds(50);

fs::path ToPath(const wxString& text) {
    return fs::path(std::string(text.utf8_str()));
}

// The part of a device path after its last separator; devices write "\" as well as "/".
wxString FileNameOf(const wxString& device_path) {
    const size_t slash = device_path.find_last_of("/\\");
    return slash == wxString::npos ? device_path : device_path.substr(slash + 1);
}

// The copy's local name: the device's name made safe as one name inside the folder.
wxString LocalName(const wxString& file_name) {
    const size_t dot = file_name.rfind('.');
    wxString stem = file_name.substr(0, dot);
    wxString extension = file_name.substr(dot);
    RkStringHelper::MakeFileName(stem);
    RkStringHelper::MakeFileName(extension);
    return RkStringHelper::GuardFileName(stem, extension, "picture");
}

void RemoveCopy(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);  // a symlink itself, never what it points to
}

// The loader whose copy is running on this thread, and what the copy reported.
struct CopyWatch {
    const PictureLoader* loader = nullptr;
    uint64_t total = 0;
};
thread_local CopyWatch* t_copy = nullptr;

}  // namespace

const PictureLoader::Kind& PictureLoader::CameraRoll() {
    static const Kind kind{AppData::load_camera_roll_picture_count_lock_,
                           AppData::load_camera_roll_picture_count_,
                           AppData::load_camera_roll_picture_begin_lock_,
                           AppData::load_camera_roll_picture_begin_cond_,
                           AppData::load_camera_roll_picture_end_lock_,
                           AppData::load_camera_roll_picture_end_cond_,
                           ids::kNextCameraRollPicture,
                           ids::kCameraRollThumbnail,
                           "camera-roll"};
    return kind;
}

const PictureLoader::Kind& PictureLoader::Photo() {
    static const Kind kind{AppData::load_photo_picture_count_lock_,
                           AppData::load_photo_picture_count_,
                           AppData::load_photo_picture_begin_lock_,
                           AppData::load_photo_picture_begin_cond_,
                           AppData::load_photo_picture_end_lock_,
                           AppData::load_photo_picture_end_cond_,
                           ids::kNextPhotoPicture,
                           ids::kPhotoThumbnail,
                           "photo"};
    return kind;
}

PictureLoader::PictureLoader(const Kind& kind, wxEvtHandler* pane, wxEvtHandler* close_target)
    : wxThread(wxTHREAD_DETACHED), kind_(kind), pane_(pane), close_target_(close_target) {}

bool PictureLoader::IsCurrent() const {
    wxMutexLocker lock(kind_.count_lock);
    return kind_.count == generation;
}

int PictureLoader::OnCopyProgress(uint64_t total, uint64_t, uint8_t, void*) {
    if (t_copy == nullptr) return 0;
    t_copy->total = total;
    // An outdated copy stops within one chunk, so a device choice never waits for it.
    return t_copy->loader->IsCurrent() ? 0 : -1;
}

wxThread::ExitCode PictureLoader::Entry() {
    while (IsCurrent()) {
        LoadPictureInfo info;
        info.generation = generation;
        if (HandOff::Run(kind_.begin_lock, kind_.begin_cond, pane_, kind_.next_event, &info) !=
            HandOffResult::kAnswered)
            break;
        if (!IsCurrent() || info.all_loaded) break;
        if (info.no_item) {
            std::this_thread::sleep_for(kNoItemPause);
            continue;
        }
        LoadOnePictureFromDevice(info);
        // Handed over even without a thumbnail: the pane marks the item handled.
        if (HandOff::Run(kind_.end_lock, kind_.end_cond, pane_, kind_.thumbnail_event, &info) !=
            HandOffResult::kAnswered)
            break;
    }
    AppData::RkEndWorker(close_target_);
    return 0;
}

void PictureLoader::LoadOnePictureFromDevice(LoadPictureInfo& info) {
    info.loaded_ok = false;
    info.thumbnail = wxImage();
    // The name decides before anything is copied: a camera roll holds videos of
    // gigabytes, which would be copied only to get no thumbnail.
    const wxString name = FileNameOf(info.path);
    if (name.empty() || name == "." || name == "..") return;
    const wxBitmapType type = thumbnail::PictureType(name);
    if (type == wxBITMAP_TYPE_INVALID) return;

    fs::path target;
    bool copied = false;
    {
        wxMutexLocker devices(AppData::current_device_list_lock_);
        // Checked under the device-list lock: a device choice increments the counter
        // before it changes the selected device under this lock.
        if (!IsCurrent()) return;
        const CurrentDeviceList& list = AppData::current_device_list_;
        if (list.selected < 0 || list.selected >= list.count) return;
        const DeviceContext& slot = list.devices[list.selected];
        if (!slot.connected || slot.device == nullptr) return;

        fs::path work = ToPath(RkAppPath::GetTemporaryDir());
        if (!work.is_absolute()) return;
        const fs::path folder = work / ToPath(DeviceWorkFolderName(slot.device_id)) / kind_.folder;
        ::mkdir(folder.c_str(), 0777);
        target = folder / ToPath(LocalName(name));
        RemoveCopy(target);

        CopyWatch watch{this, 0};
        t_copy = &watch;
        const std::string source(info.path.utf8_str());
        for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
            watch.total = 0;
            const int result = slot.device->ExportFile(source.c_str(), target.c_str(),
                                                       &PictureLoader::OnCopyProgress);
            // Done only when the library says so and the whole file is there.
            copied = result == 0 && watch.total > 0 && HvGetFileSize(target.c_str()) == watch.total;
            if (!copied) RemoveCopy(target);
            if (result == -1 || !IsCurrent()) break;
        }
        t_copy = nullptr;
    }
    if (!copied) return;
    if (IsCurrent()) info.thumbnail = thumbnail::Make(target, type);
    // The copy was only needed for the thumbnail.
    RemoveCopy(target);
    info.loaded_ok = info.thumbnail.IsOk();
}
