// The getting-started page: title, the unplugged picture, the help text, and the cable
// picture kept in the bottom-right corner by a stretch spacer.
#include "window/client/no_device_view.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/trovel_app.h"
#include "util/image_util.h"

// clang-format off
wxBEGIN_EVENT_TABLE(NoDeviceView, RkSkinnedPanel)
wxEND_EVENT_TABLE()
// clang-format on

NoDeviceView::NoDeviceView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                           const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      background_(background) {
    // `background_` keeps ownership and the base class gets the bare pointer, which is null when
    // the page is created without a picture, as RightPane does.
    RkSetBackgroundBitmap(background_.get());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(40);

    auto* title =
        new wxStaticText(this, wxID_ANY, "Getting Started", wxDefaultPosition, wxDefaultSize, 0);
    title->SetFont(wxFont(30, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                          wxEmptyString));
    // The 40-pixel border applies to the left side only; the picture and the help text use the
    // same value, so the three share one left edge.
    sizer->Add(title, 0, wxEXPAND | wxLEFT, 40);
    sizer->AddSpacer(20);

    auto* not_connected =
        new wxStaticBitmap(this, wxID_ANY,
                           ImageUtil::GetBitmapResource(
                               "image/client/getting-started/not_connect.png", wxBITMAP_TYPE_PNG),
                           wxDefaultPosition, wxDefaultSize, 0);
    sizer->Add(not_connected, 0, wxEXPAND | wxLEFT, 40);
    sizer->AddSpacer(20);

    // The adjoining literals form a single translation key. Changing any character, line breaks
    // included, makes the catalogue lookup miss, and the English text appears instead.
    auto* help =
        new wxStaticText(this, wxID_ANY,
                         _("No device detected! Please try to fix it as below:\n\n"
                           " 1. Please install iTunes!\n"
                           " 2. Please make sure the device is connected to your computer!\n"
                           " 3. Please restart the program to try again!\n"),
                         wxDefaultPosition, wxDefaultSize, 0);
    help->SetFont(wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         wxEmptyString));
    sizer->Add(help, 0, wxEXPAND | wxLEFT, 40);
    // The only item with a proportion above 0, so it takes all the height the others leave. When
    // the page is too short it shrinks to nothing and the cable picture directly follows the help
    // text.
    sizer->AddStretchSpacer(1);

    auto* cable = new wxStaticBitmap(
        this, wxID_ANY,
        ImageUtil::GetBitmapResource("image/client/getting-started/cable.png", wxBITMAP_TYPE_PNG),
        wxDefaultPosition, wxDefaultSize, 0);
    // Horizontal alignment works here because the sizer is vertical and the item does not expand.
    sizer->Add(cable, 0, wxALIGN_RIGHT | wxRIGHT, 25);

    SetSizer(sizer);
}

NoDeviceView::~NoDeviceView() {
    // wxGetApp() dereferences wxTheApp, so the check is needed for a page destroyed after the
    // application object is gone.
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}
