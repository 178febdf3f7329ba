// The device-information view: the page and the device-type rule.
#include "window/client/device_info_view.h"

#include <plist/plist.h>
#include <wx/bitmap.h>

#include "app/trovel_app.h"

DeviceInfoView::DeviceInfoView(wxBitmap* background, wxWindow* parent, int id, const wxPoint& pos,
                               const wxSize& size)
    : RkSkinnedPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      background_(background) {
    RkSetBackgroundBitmap(background_.get());
}

DeviceInfoView::~DeviceInfoView() {
    if (wxTheApp) wxGetApp().ForgetWindow(this);
}

int DeviceInfoView::GetDeviceType(void* info) {
    wxString type;
    plist_t node = info ? plist_dict_get_item(static_cast<plist_t>(info), "Type") : nullptr;
    if (node && plist_get_node_type(node) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        if (text) type = wxString::FromUTF8(text);
        free(text);
    }
    if (type.Contains("iPad")) return 0;
    if (type.Contains("iPhone")) return 1;
    if (type.Contains("iPod")) return 2;
    return 3;
}

void DeviceInfoView::UpdateDeviceInfo(void*) {}
