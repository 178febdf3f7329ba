// A panel that tiles a theme bitmap over itself from its top-left corner; the base of
// every skinned strip (tool bar, status bar, panes).
#pragma once

#include <wx/custombgwin.h>
#include <wx/panel.h>

/// wxPanel with a tiled background bitmap (wx 3.2 has no wxPanel::SetBackgroundBitmap).
class RkSkinnedPanel : public wxCustomBackgroundWindow<wxPanel> {
public:
    RkSkinnedPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                   const wxString& name = wxASCII_STR(wxPanelNameStr));

    /// Tiles `bitmap` (copied by reference) over the panel; null or invalid leaves the plain
    /// background.
    void RkSetBackgroundBitmap(const wxBitmap* bitmap);
};
