// The strip below the client area with one line of status text.
#pragma once

#include "window/base/rk_skinned_panel.h"

class wxStaticText;

/// Other windows write the status line by setting the label of `status_text_`.
class StatusBar : public RkSkinnedPanel {
public:
    StatusBar(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    ~StatusBar() override;

    /// Sets the status line; device-supplied text shows as it is.
    void RkSetStatusText(const wxString& text);

    /// The one line of text.
    wxStaticText* status_text_ = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
