// The device-information view: the device's picture and particulars in the upper three
// quarters, the capacity bar with its legend in the lowest quarter.
#include "window/client/device_info_view.h"

#include <algorithm>
#include <array>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"
#include "util/image_util.h"
#include "window/base/rk_histogram_ctrl.h"
#include "window/client/device_info_summary.h"

namespace {

// The picture of each device type (GetDeviceType's value is the index).
const std::array<const char*, 4> kDevicePictures = {
    "image/client/device-info/ipad.png",
    "image/client/device-info/iphone.png",
    "image/client/device-info/ipod.png",
    "image/client/device-info/unknow.png",
};
constexpr int kUnknownDevice = 3;

// The bar's parts in append order, each with its legend entry.
struct PartLooks {
    const char* pattern;
    const char* sample;
    const char* word;
    wxStaticText* DeviceInfoView::*value;
};
const std::array<PartLooks, DeviceInfoSummary::kPartCount> kParts = {{
    {"image/client/device-info/percentage_audio.png", "image/client/device-info/sample_audio.png",
     "Audio", &DeviceInfoView::audio_text_},
    {"image/client/device-info/percentage_video.png", "image/client/device-info/sample_video.png",
     "Video", &DeviceInfoView::video_text_},
    {"image/client/device-info/percentage_photo.png", "image/client/device-info/sample_photo.png",
     "Photo", &DeviceInfoView::photo_text_},
    {"image/client/device-info/percentage_others.png", "image/client/device-info/sample_others.png",
     "Others", &DeviceInfoView::others_text_},
    {"image/client/device-info/percentage_available.png",
     "image/client/device-info/sample_available.png", "Available",
     &DeviceInfoView::available_text_},
}};

// The parameter grid sits in the right half of the upper part, after this gap.
constexpr int kParameterGap = 20;

wxBitmap DevicePicture(int type) {
    if (type < 0 || type >= static_cast<int>(kDevicePictures.size())) type = kUnknownDevice;
    return ImageUtil::GetBitmapResource(kDevicePictures[type], wxBITMAP_TYPE_PNG);
}

wxFont ViewFont(int points, wxFontStyle style, wxFontWeight weight) {
    return wxFont(points, wxFONTFAMILY_ROMAN, style, weight, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}

wxFont LabelFont() {
    return ViewFont(14, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
}

wxStaticText* NewText(wxWindow* parent, const wxString& label, const wxFont& font, long style = 0) {
    auto* text = new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style);
    text->SetFont(font);
    return text;
}

// Device-supplied text, shown as it is: "&" is no mnemonic here.
void SetText(wxStaticText* text, const wxString& value) {
    if (text) text->SetLabelText(value);
}

// Lets `text` ask for at most `room` pixels of width; it ellipsizes what does not fit.
void FitText(wxStaticText* text, int room) {
    if (!text) return;
    text->SetMinSize(wxDefaultSize);
    text->InvalidateBestSize();
    const wxSize best = text->GetBestSize();
    if (best.x > room) text->SetMinSize(wxSize(std::max(room, 0), best.y));
}

}  // namespace

DeviceInfoView::DeviceInfoView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                               const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      background_(background) {
    RkSetBackgroundBitmap(background_.get());

    auto* sizer = new wxGridBagSizer(0, 0);
    auto* upper = new wxGridSizer(2, 0, 0);
    sizer->Add(upper, wxGBPosition(0, 0), wxGBSpan(3, 2), wxEXPAND, 0);

    device_picture_ = new wxStaticBitmap(this, wxID_ANY, DevicePicture(kUnknownDevice));
    upper->Add(device_picture_, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxRIGHT, 40);

    auto* parameters = new wxGridBagSizer(0, 0);
    upper->Add(parameters, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kParameterGap);
    LayoutDeviceParameterPart(parameters);

    auto* capacity = new wxGridBagSizer(0, 0);
    // Expand without centring: in a grid cell an alignment flag now wins over wxEXPAND.
    sizer->Add(capacity, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND, 0);
    LayoutHistogramCapacityPart(capacity);

    // Equal shares: the picture and parameters take the upper three quarters of the spare
    // height, the bar and legend the lowest quarter.
    for (int column = 0; column < 2; ++column) sizer->AddGrowableCol(column, 0);
    for (int row = 0; row < 4; ++row) sizer->AddGrowableRow(row, 0);
    SetSizer(sizer);

    Bind(wxEVT_SIZE, &DeviceInfoView::OnSize, this);
}

DeviceInfoView::~DeviceInfoView() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

void DeviceInfoView::LayoutDeviceParameterPart(wxGridBagSizer* sizer) {
    const wxFont value_font = ViewFont(14, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);
    // Values ellipsize, so that a long one can be given less than its whole width.
    const long value_style = wxST_ELLIPSIZE_END;

    name_text_ = NewText(this, wxEmptyString, ViewFont(14, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD),
                         value_style);
    sizer->Add(name_text_, wxGBPosition(0, 0), wxGBSpan(1, 2), wxSHRINK | wxALIGN_CENTER, 0);

    struct Row {
        const char* label;
        wxStaticText** value;
    };
    const Row rows[] = {
        {"Type: ", &type_text_},
        {"Capacity: ", &capacity_text_},
        {"Version: ", &version_text_},
        {"Serial number: ", &serial_number_text_},
    };
    int row_index = 1;
    for (const Row& row : rows) {
        wxStaticText* label = NewText(this, row.label, LabelFont());
        parameter_labels_.push_back(label);
        sizer->Add(label, wxGBPosition(row_index, 0), wxGBSpan(1, 1), wxSHRINK | wxALIGN_RIGHT, 0);
        *row.value = NewText(this, wxEmptyString, value_font, value_style);
        sizer->Add(*row.value, wxGBPosition(row_index, 1), wxGBSpan(1, 1), wxSHRINK, 0);
        ++row_index;
    }
}

void DeviceInfoView::LayoutHistogramCapacityPart(wxGridBagSizer* sizer) {
    sizer->Add(-1, -1, wxGBPosition(0, 0), wxGBSpan(2, 2), wxEXPAND, 0);
    sizer->Add(-1, -1, wxGBPosition(0, 14), wxGBSpan(2, 2), wxEXPAND, 0);

    histogram_ctrl_ =
        new RkHistogramCtrl(nullptr, this, wxID_ANY, wxDefaultPosition, wxSize(-1, 28), 3.25);
    for (const PartLooks& part : kParts)
        histogram_ctrl_->RkAppendHistogramPart(
            ImageUtil::GetBitmapResourceP(part.pattern, wxBITMAP_TYPE_PNG), 0);
    // Expand without centring, or the bar keeps its one-pixel best width.
    sizer->Add(histogram_ctrl_, wxGBPosition(0, 2), wxGBSpan(1, 10), wxEXPAND, 0);

    capacity_bar_text_ =
        NewText(this, wxEmptyString, ViewFont(16, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD));
    capacity_bar_text_->SetForegroundColour(wxColour(254, 118, 118, 255));
    sizer->Add(capacity_bar_text_, wxGBPosition(0, 12), wxGBSpan(1, 2), wxSHRINK | wxALIGN_CENTER,
               0);

    const wxFont value_font = ViewFont(11, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);
    int column = 2;
    for (const PartLooks& part : kParts) {
        auto* entry = new wxBoxSizer(wxHORIZONTAL);
        entry->Add(new wxStaticBitmap(this, wxID_ANY,
                                      ImageUtil::GetBitmapResource(part.sample, wxBITMAP_TYPE_PNG)),
                   0, wxRIGHT, 5);
        auto* words = new wxBoxSizer(wxVERTICAL);
        words->Add(NewText(this, part.word, LabelFont()), 0, 0, 0);
        this->*part.value = NewText(this, wxEmptyString, value_font);
        words->Add(this->*part.value, 0, 0, 0);
        entry->Add(words, 0, 0, 0);
        sizer->Add(entry, wxGBPosition(1, column), wxGBSpan(1, 2), wxSHRINK | wxALIGN_CENTER, 0);
        column += 2;
    }

    // The capacity text (columns 12 and 13) keeps its natural width at the bar's right end;
    // the bar, the legend and the margins share the rest.
    for (int c = 0; c < 16; ++c)
        if (c != 12 && c != 13) sizer->AddGrowableCol(c, 0);
    sizer->AddGrowableRow(1, 0);
}

int DeviceInfoView::GetDeviceType(void* info) {
    return DeviceInfoSummary::DeviceType(static_cast<plist_t>(info));
}

void DeviceInfoView::UpdateDeviceInfo(void* info) {
    if (info == nullptr) return;
    const DeviceInfoSummary summary = DeviceInfoSummary::FromInfo(static_cast<plist_t>(info));

    if (device_picture_) device_picture_->SetBitmap(DevicePicture(GetDeviceType(info)));
    SetText(name_text_, summary.name);
    SetText(type_text_, summary.type);
    SetText(capacity_text_, summary.capacity);
    SetText(capacity_bar_text_, summary.capacity);
    SetText(version_text_, summary.version);
    SetText(serial_number_text_, summary.serial_number);
    for (size_t k = 0; k < kParts.size(); ++k) {
        SetText(this->*kParts[k].value, summary.part_texts[k]);
        if (histogram_ctrl_ && histogram_ctrl_->parts.size() > k)
            histogram_ctrl_->parts[k]->ratio = summary.ratios[k];
    }

    // New texts have new widths: place everything again before the bar is repainted.
    FitParameterTexts();
    Layout();
    if (histogram_ctrl_) {
        histogram_ctrl_->Refresh();
        histogram_ctrl_->Update();
    }
}

void DeviceInfoView::FitParameterTexts() {
    const int room = GetClientSize().x / 2 - kParameterGap;
    int label_width = 0;
    for (wxStaticText* label : parameter_labels_)
        label_width = std::max(label_width, label->GetBestSize().x);
    FitText(name_text_, room);
    for (wxStaticText* value : {type_text_, capacity_text_, version_text_, serial_number_text_})
        FitText(value, room - label_width);
}

void DeviceInfoView::OnSize(wxSizeEvent& event) {
    FitParameterTexts();
    // The panel's own handling lays the view out at its new size.
    event.Skip();
}
