// About box: fixed places, no sizer. The link's click is bound to our own handler so that
// only web addresses reach the launcher; the toolkit's default would hand any address of
// option.cfg (a file or a program) to the browser.
#include "window/dialog/about_dialog.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/hyperlink.h>  // on GTK also the generic control
#include <wx/settings.h>
#include <wx/stattext.h>

#include "util/app_util.h"
#include "util/domain_option.h"
#include "util/product_info.h"
#include "util/rk_app_path.h"
#include "window/base/rk_skinned_panel.h"

// No entries: the link is bound at run time and the close box ends the box by the
// toolkit's default handling.
// clang-format off
wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr int kTextY = 140;
constexpr int kLinkY = 200;
// Without its picture the box keeps the picture's size, grown where a large GUI font needs
// more room for the text or the link.
constexpr int kPlainWidth = 360;
constexpr int kPlainHeight = 250;
constexpr int kPlainMargin = 20;

const char kLinkLabel[] = "Product Support Page";

wxSize Extent(const wxWindow* window, const wxString& text, const wxFont& font) {
    wxSize size;
    window->GetTextExtent(text, &size.x, &size.y, nullptr, nullptr, &font);
    return size;
}

wxSize PlainClientSize(const wxWindow* dialog, const wxString& text, const wxFont& font) {
    const wxSize text_size = Extent(dialog, text, font);
    const wxSize link_size = Extent(dialog, kLinkLabel, font);
    const int width = std::max(text_size.x, link_size.x) + 2 * kPlainMargin;
    const int height = std::max(kTextY + text_size.y, kLinkY + link_size.y) + kPlainMargin;
    return wxSize(std::max(kPlainWidth, width), std::max(kPlainHeight, height));
}

// Sets `font` on `control` and fits the control to its label in that font. The toolkit keeps
// a control's size when its font changes, which would cut the bold label off, and GTK
// measures a hidden label in its new font only once it is shown: so the label is measured
// here, with what the control adds around it kept.
void SetFontAndFit(wxControl* control, const wxFont& font) {
    const wxString label = control->GetLabel();
    const wxSize around = control->GetBestSize() - control->GetTextExtent(label);
    control->SetFont(font);
    control->SetSize(control->GetTextExtent(label) + around);
}

}  // namespace

AboutDialog::AboutDialog(const wxBitmap& background, wxWindow* parent, int id,
                         const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog") {
    const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    const wxString text = ProductInfo::GetProductAlias() + " " + ProductInfo::GetVersion();

    // A null bitmap has no size to take (asking it asserts).
    SetClientSize(background.IsOk() ? background.GetSize() : PlainClientSize(this, text, bold));

    // The only child: the toolkit keeps it over the whole client area.
    auto* panel = new RkSkinnedPanel(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                     wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    panel->RkSetBackgroundBitmap(&background);

    auto* name =
        new wxStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    SetFontAndFit(name, bold);
    // Centred by the whole window's width, as the toolkit reports it.
    name->Move((GetSize().x - name->GetSize().x) / 2, kTextY);

    const DomainOption option(RkAppPath::GetUrlFilePath());
    auto* link = new wxGenericHyperlinkCtrl(panel, wxID_ANY, kLinkLabel, option.support_url_,
                                            wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                            "hyperlink");
    SetFontAndFit(link, bold);
    // Placed by the label's width in the dialog's own, regular font: the bold label reaches
    // a little further right than left of the centre.
    link->Move((GetSize().x - GetTextExtent(kLinkLabel).x) / 2, kLinkY);
    link->Bind(wxEVT_HYPERLINK, &AboutDialog::OnHyperlinkClicked, this);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::OnHyperlinkClicked(wxHyperlinkEvent& event) {
    // Handled, never skipped: a skipped event makes the control call the browser itself.
    AppUtil::OpenWebPage(event.GetURL());
}
