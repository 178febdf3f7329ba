// The view that summarises the chosen device. For now a plain page that the right pane
// stacks and the left pane addresses; its content comes with the device particulars.
#pragma once

#include <memory>

#include "window/base/rk_skinned_panel.h"

class wxBitmap;

/// The device-information view (view 1 of the right pane).
class DeviceInfoView : public RkSkinnedPanel {
public:
    /// Owns `background` (may be null).
    DeviceInfoView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                   const wxSize& size);
    ~DeviceInfoView() override;

    /// 0 iPad, 1 iPhone, 2 iPod, 3 any other device, from the dictionary's "Type" text.
    static int GetDeviceType(void* info);
    /// Shows the particulars of the device-information dictionary `info`.
    void UpdateDeviceInfo(void* info);

private:
    std::unique_ptr<wxBitmap> background_;
};
