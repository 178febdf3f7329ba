// The view that summarises the chosen device: its picture, name, type, capacity, version
// and serial number, and the capacity bar with a legend of sizes.
#pragma once

#include <memory>
#include <vector>

#include "window/base/rk_skinned_panel.h"

class RkHistogramCtrl;
class wxBitmap;
class wxGridBagSizer;
class wxSizeEvent;
class wxStaticBitmap;
class wxStaticText;

/// The device-information view (view 1 of the right pane). It keeps no device state: the
/// left pane fills it from the chosen device's information dictionary.
class DeviceInfoView : public RkSkinnedPanel {
public:
    /// Builds the view with empty texts, the picture of an unknown device and an empty
    /// bar. Owns `background` (may be null).
    DeviceInfoView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                   const wxSize& size);
    ~DeviceInfoView() override;

    /// 0 iPad, 1 iPhone, 2 iPod, 3 any other device, from the dictionary's "Type" text.
    static int GetDeviceType(void* info);
    /// Shows the particulars of the device-information dictionary `info`; null changes
    /// nothing.
    void UpdateDeviceInfo(void* info);

    /// Fills `sizer` with the name and the labelled type, capacity, version and serial number.
    void LayoutDeviceParameterPart(wxGridBagSizer* sizer);
    /// Fills `sizer` with the capacity bar, the capacity text right of it and the legend.
    void LayoutHistogramCapacityPart(wxGridBagSizer* sizer);

    // The controls, children of the view (read by the tests).
    wxStaticBitmap* device_picture_ = nullptr;
    wxStaticText* name_text_ = nullptr;
    wxStaticText* type_text_ = nullptr;
    wxStaticText* capacity_text_ = nullptr;
    wxStaticText* version_text_ = nullptr;
    wxStaticText* serial_number_text_ = nullptr;
    wxStaticText* audio_text_ = nullptr;
    wxStaticText* video_text_ = nullptr;
    wxStaticText* photo_text_ = nullptr;
    wxStaticText* others_text_ = nullptr;
    wxStaticText* available_text_ = nullptr;
    wxStaticText* capacity_bar_text_ = nullptr;
    RkHistogramCtrl* histogram_ctrl_ = nullptr;

private:
    /// Caps the widths the parameter texts ask for at what the view has room for, so that
    /// a long text is cut short on screen instead of widening the view beyond its window.
    void FitParameterTexts();
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<wxBitmap> background_;
    // The fixed labels left of the values, whose widest sets the room left for a value.
    std::vector<wxStaticText*> parameter_labels_;
};
