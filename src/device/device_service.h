// The device-service library as the application sees it: the device list and
// the making and freeing of devices. Ids are UTF-8.
#pragma once

#include <plist/plist.h>

struct HvPodDeviceService;
class Device;

/// Owns the library's service table for its whole life.
class DeviceService {
public:
    /// Takes the table from CreatePodDeviceService().
    DeviceService();
    /// Takes a table the caller made; it is still given back with FreePodDeviceService().
    explicit DeviceService(HvPodDeviceService* table);
    /// Gives the table back with FreePodDeviceService().
    ~DeviceService();

    DeviceService(const DeviceService&) = delete;
    DeviceService& operator=(const DeviceService&) = delete;

    /// Array of the connected devices' ids; a new tree the caller frees, or null.
    plist_t GetDeviceList();
    /// A new device for the UTF-8 id, or null when the library gives none.
    Device* CreateDevice(const char* id);
    /// Frees the library's object and the wrapper; null is ignored.
    void FreeDevice(Device* device);

private:
    HvPodDeviceService* svc;  // may be null: then every call does nothing
};
