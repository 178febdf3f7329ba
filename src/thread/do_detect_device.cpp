// Device detection. The device-list lock is held from before the old devices are released
// until the new ones are filled, so no reader sees a half-filled slot; failure messages go
// to the GUI thread as events and are never waited for.
#include "thread/do_detect_device.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <plist/plist.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/device_context.h"
#include "data/ids.h"
#include "device/device.h"
#include "device/device_service.h"
#include "util/rk_app_path.h"
#include "window/client/left_pane.h"

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const wxString& text) {
    return fs::path(std::string(text.utf8_str()));
}

// Gives back everything the previous detection held and empties the slots.
void ReleaseDevices(CurrentDeviceList& list) {
    for (int i = 0; i < list.count && i < CurrentDeviceList::kMaxDevices; ++i) {
        DeviceContext& slot = list.devices[i];
        AppData::device_service_.FreeDevice(slot.device);
        if (slot.connected) {
            for (plist_t* node :
                 {&slot.info, &slot.music_list, &slot.movie_list, &slot.tv_show_list,
                  &slot.podcast_list, &slot.audiobook_list, &slot.book_list, &slot.ringtone_list,
                  &slot.playlist_list, &slot.voice_memo_list, &slot.camera_roll_list,
                  &slot.photo_list}) {
                if (*node) plist_free(*node);
            }
        }
        slot = DeviceContext();
    }
    list.count = 0;
    list.selected = 0;
}

// Wipes the per-device work folder and makes it and its "database" again; returns the
// database folder. The folder is a direct child of the work folder whose name can't
// climb out of it or name the options folder, and remove_all removes a symlink itself,
// never what it points to.
fs::path PrepareWorkFolder(const std::string& raw_id) {
    fs::path work = ToPath(RkAppPath::GetTemporaryDir());
    if (!work.has_filename()) work = work.parent_path();  // a trailing "/"
    const fs::path folder = work / ToPath(DeviceWorkFolderName(raw_id));
    const fs::path database = folder / "database";
    // Without a real work folder a relative path would point into the current folder.
    if (!work.is_absolute() || folder.parent_path() != work) return database;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ::mkdir(folder.c_str(), 0777);
    ::mkdir(database.c_str(), 0777);
    return database;
}

wxString StringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return wxString();
    char* text = nullptr;
    plist_get_string_val(node, &text);
    wxString result = text ? wxString::FromUTF8(text) : wxString();
    free(text);
    return result;
}

// What the user is told for a result of Device::Init other than 0.
wxString FailureText(int init_result) {
    switch (init_result) {
    case 4: return "Device is protected by passcode,unlock it first.";
    case 3: return "No device detected, try to connect it.";
    default: return "Device connect failed.";
    }
}

void QueueWarning(int init_result) {
    LeftPane* pane = wxGetApp().left_pane_;
    if (!pane) return;
    auto* event = new wxThreadEvent(wxEVT_THREAD, ids::kDetectionWarning);
    event->SetString(FailureText(init_result));
    wxQueueEvent(pane, event);
}

// `raw` is the id as the library gave it; `id` its text.
void OpenDevice(DeviceContext& slot, const std::string& raw, const wxString& id) {
    slot.device_id = id;
    slot.device = AppData::device_service_.CreateDevice(raw.c_str());
    slot.connected = true;
    const fs::path database = PrepareWorkFolder(raw);
    // A service that gives no device object counts as a failed connection.
    const int result = slot.device ? slot.device->Init(database.c_str()) : 1;
    if (result != 0) {
        QueueWarning(result);
        slot.connected = false;
        return;
    }
    Device& device = *slot.device;
    slot.info = device.GetInfo();
    plist_t name = slot.info && plist_get_node_type(slot.info) == PLIST_DICT
                       ? plist_dict_get_item(slot.info, "DeviceName")
                       : nullptr;
    slot.name = name && plist_get_node_type(name) == PLIST_STRING ? StringOf(name)
                                                                  : wxString("Unknown Device");
    slot.music_list = device.GetMusicList(0, 0);
    slot.movie_list = device.GetMovieList(0, 0);
    slot.tv_show_list = device.GetTVShowList(0, 0);
    slot.podcast_list = device.GetPodcastList(0, 0);
    slot.audiobook_list = device.GetAudiobookList(0, 0);
    slot.book_list = device.GetBookList(0, 0);
    slot.ringtone_list = device.GetRingtoneList(0, 0);
    slot.playlist_list = device.GetPlaylistList(0, 0);
    slot.voice_memo_list = device.GetVoiceMemoList(0, 0);
    slot.camera_roll_list = device.GetCameraRollList(0, 0);
    slot.photo_list = device.GetPhotoList(0, 0);
}

}  // namespace

DoDetectDevice::DoDetectDevice() : wxThread(wxTHREAD_DETACHED) {}

wxThread::ExitCode DoDetectDevice::Entry() {
    AppData::RkNextPictureGenerations();  // running thumbnail loaders end
    {
        wxMutexLocker lock(AppData::current_device_list_lock_);
        CurrentDeviceList& list = AppData::current_device_list_;
        ReleaseDevices(list);

        plist_t ids = AppData::device_service_.GetDeviceList();
        const uint32_t size =
            ids && plist_get_node_type(ids) == PLIST_ARRAY ? plist_array_get_size(ids) : 0;
        // Two ids that would share a work folder (a repeated id above all) would wipe each
        // other's folder: the later one is skipped.
        std::set<wxString> folders;
        for (uint32_t i = 0; i < size && list.count < CurrentDeviceList::kMaxDevices; ++i) {
            plist_t item = plist_array_get_item(ids, i);
            if (!item || plist_get_node_type(item) != PLIST_STRING) continue;
            char* bytes = nullptr;
            plist_get_string_val(item, &bytes);
            const std::string raw = bytes ? bytes : "";
            free(bytes);
            const wxString id = wxString::FromUTF8(raw.c_str());
            if (!folders.insert(DeviceWorkFolderName(raw)).second) continue;
            OpenDevice(list.devices[list.count], raw, id);
            ++list.count;
        }
        if (ids) plist_free(ids);
    }
    TrovelApp& app = wxGetApp();
    if (app.left_pane_)
        wxQueueEvent(app.left_pane_, new wxThreadEvent(wxEVT_THREAD, ids::kDetectionFinished));
    AppData::RkEndDetection(app.main_frame_);
    return 0;
}
