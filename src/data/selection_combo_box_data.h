// The record of one device-chooser entry.
#pragma once

#include <wx/clntdata.h>

#include "data/device_context.h"

/// Client data of a device-chooser entry: a shallow copy of the device's slot and its index.
class SelectionComboBoxData : public wxClientData {
public:
    SelectionComboBoxData() = default;
    ~SelectionComboBoxData() override = default;

    /// Shares the device and the property lists with the slot; releases none of them.
    DeviceContext device_context;
    /// Index of the slot in AppData::current_device_list_.devices.
    int device_index = 0;
};
