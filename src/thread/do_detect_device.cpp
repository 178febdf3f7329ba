// Device detection. The device-list lock is held from before the old devices are released
// until the new ones are filled, so no reader sees a half-filled slot; failure messages go
// to the GUI thread as events and are never waited for.
#include "thread/do_detect_device.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <plist/plist.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/app_data.h"
#include "data/catalog_category.h"
#include "data/device_context.h"
#include "data/ids.h"
#include "device/device.h"
#include "device/device_service.h"
#include "util/plist_reader.h"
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
            if (slot.info) plist_free(slot.info);
            for (const CatalogCategory& category : kCatalogCategories)
                if (plist_t list = slot.*category.list) plist_free(list);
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
    plist_t name = PlistReader::Item(slot.info, "DeviceName");
    slot.name = name && plist_get_node_type(name) == PLIST_STRING ? PlistReader::Text(name)
                                                                  : wxString("Unknown Device");
    for (const CatalogCategory& category : kCatalogCategories)
        slot.*category.list = (device.*category.get_list)(0, 0);
}

}  // namespace

DoDetectDevice::DoDetectDevice() : wxThread(wxTHREAD_DETACHED) {}

wxThread::ExitCode DoDetectDevice::Entry() {
    AppData::RkNextPictureGenerations();  // running thumbnail loaders end
    {
        wxMutexLocker lock(AppData::current_device_list_lock_);
        CurrentDeviceList& list = AppData::current_device_list_;
        ReleaseDevices(list);

        const PlistTree ids(AppData::device_service_.GetDeviceList());
        std::vector<plist_t> entries = PlistReader::ArrayEntries(ids.get());
        // Only the first ten positions of the list count, whatever they hold: an id that is
        // skipped there does not make room for an eleventh.
        constexpr size_t kPositions = CurrentDeviceList::kMaxDevices;
        if (entries.size() > kPositions) entries.resize(kPositions);
        // Two ids that would share a work folder (a repeated id above all) would wipe each
        // other's folder: the later one is skipped.
        std::set<wxString> folders;
        for (plist_t entry : entries) {
            const std::optional<std::string> bytes = PlistReader::Bytes(entry);
            if (!bytes) continue;
            // Up to the first NUL, as the library takes the id.
            const std::string raw = bytes->c_str();
            const wxString id = wxString::FromUTF8(raw.c_str());
            if (!folders.insert(DeviceWorkFolderName(raw)).second) continue;
            OpenDevice(list.devices[list.count], raw, id);
            ++list.count;
        }
    }
    TrovelApp& app = wxGetApp();
    if (app.left_pane_)
        wxQueueEvent(app.left_pane_, new wxThreadEvent(wxEVT_THREAD, ids::kDetectionFinished));
    AppData::RkEndDetection(app.main_frame_);
    return 0;
}
