// One detected device: its open device object, identity, information and content lists.
#pragma once

#include <string>

#include <plist/plist.h>
#include <wx/string.h>

class Device;

/// One slot of the detected devices. Copies are shallow: they share the device and the
/// property lists with the copied slot and never release them; only detection does.
class DeviceContext {
public:
    /// An empty slot: not connected, no device, empty texts, no information, no lists.
    DeviceContext() = default;

    /// True when the device was opened and its information and lists were fetched.
    bool connected = false;
    /// From DeviceService::CreateDevice; null in a slot that no detection filled.
    Device* device = nullptr;
    /// The id from the service's device list (as the library gave it).
    wxString device_id;
    /// "DeviceName" of the information dictionary, or "Unknown Device".
    wxString name;
    /// The device-information dictionary.
    plist_t info = nullptr;
    /// The eleven content lists, in the order in which detection fetches them.
    plist_t music_list = nullptr;
    plist_t movie_list = nullptr;
    plist_t tv_show_list = nullptr;
    plist_t podcast_list = nullptr;
    plist_t audiobook_list = nullptr;
    plist_t book_list = nullptr;
    plist_t ringtone_list = nullptr;
    plist_t playlist_list = nullptr;
    plist_t voice_memo_list = nullptr;
    plist_t camera_roll_list = nullptr;
    plist_t photo_list = nullptr;
};

/// The folder name a device id gets under the work folder: the id itself when it is a plain
/// safe name, else "device-" + a hash of the id, so that no id can name a folder outside
/// the work folder or one the program keeps there (the options folder). Every user of the
/// per-device work folder (detection, thumbnail copies, export staging) builds it with this.
wxString DeviceWorkFolderName(const wxString& device_id);
/// The same for the id's bytes as the device library gave them; an id that is not valid
/// UTF-8 gets a hash of those bytes, so two such ids never share a folder.
wxString DeviceWorkFolderName(const std::string& raw_id);

/// True when `device_id` can serve as a folder name as it stands.
bool IsSafeDeviceFolderName(const wxString& device_id);
