// The devices found by the last detection: ten slots, the chosen one and the count.
#pragma once

#include <array>

#include "data/device_context.h"

/// Never more than ten devices; slots from `count` on hold no device and no lists.
class CurrentDeviceList {
public:
    /// How many devices one detection keeps; further ids are ignored.
    static constexpr int kMaxDevices = 10;

    /// The slots, in the order of the service's device list.
    std::array<DeviceContext, kMaxDevices> devices;
    /// Index in `devices` of the device chosen in the device chooser.
    int selected = 0;
    /// Number of slots the last detection filled (0 to 10).
    int count = 0;
};
