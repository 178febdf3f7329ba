// Calls of the service table's entries; the table may be missing, the calls are then empty.
#include "device/device_service.h"

#include "device/device.h"
#include "hv_device.h"

DeviceService::DeviceService() : svc(CreatePodDeviceService()) {}

DeviceService::DeviceService(HvPodDeviceService* table) : svc(table) {}

DeviceService::~DeviceService() {
    if (svc) FreePodDeviceService(svc);
}

plist_t DeviceService::GetDeviceList() {
    if (!svc || !svc->GetDeviceList) return nullptr;
    return svc->GetDeviceList();
}

Device* DeviceService::CreateDevice(const char* id) {
    if (!svc || !svc->CreateDevice) return nullptr;
    HvPodDevice* object = svc->CreateDevice(id);
    if (!object) return nullptr;
    return new Device(object);
}

void DeviceService::FreeDevice(Device* device) {
    if (!device) return;
    if (svc && svc->FreeDevice) svc->FreeDevice(device->impl);
    delete device;
}
