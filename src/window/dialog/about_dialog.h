// The about box: the theme's about picture as the whole client area, the product's name
// and version across it in bold, and a link to the support page below.
#pragma once

#include <wx/dialog.h>

class wxBitmap;
class wxHyperlinkEvent;

/// Fixed-size about box; the About command creates it, shows it modally and destroys it.
class AboutDialog : public wxDialog {
public:
    /// Builds the whole box: its client area is `background`'s size (without a picture, a
    /// plain area that holds the text and the link); the support address is read afresh
    /// from option.cfg.
    AboutDialog(const wxBitmap& background, wxWindow* parent, int id, const wxString& title);
    ~AboutDialog() override;

private:
    /// The link's click: opens the address only when it is a web address.
    void OnHyperlinkClicked(wxHyperlinkEvent& event);

    wxDECLARE_EVENT_TABLE();
};
