// Skinned panel: a thin wrapper over wxCustomBackgroundWindow so that callers need not
// know how the toolkit tiles a background.
#include "window/base/rk_skinned_panel.h"

RkSkinnedPanel::RkSkinnedPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name) {
    Create(parent, id, pos, size, style, name);
}

void RkSkinnedPanel::RkSetBackgroundBitmap(const wxBitmap* bitmap) {
    // The toolkit binds its erase handler once per valid bitmap it is given and unbinds
    // once per invalid one, so clear first: exactly one binding stays, or none.
    SetBackgroundBitmap(wxNullBitmap);
    if (bitmap != nullptr && bitmap->IsOk()) SetBackgroundBitmap(*bitmap);
    Refresh();
}
