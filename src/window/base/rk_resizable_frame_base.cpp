// The resizable frame base: its outline follows every size event, and the moves and resizes
// its controls ask for pass the accepted-rectangle rule first.
#include "window/base/rk_resizable_frame_base.h"

#include <wx/settings.h>

#include "window/base/rk_frame_geometry.h"
#include "window/base/rk_round_rect_shape.h"

namespace {

#ifdef __WXGTK__
// GDK's GDK_FUNC_RESIZE (GdkWMFunction); GDK's headers are not among the toolkit's.
constexpr int kGdkFuncResize = 1 << 1;
#endif

wxSize ScreenSize() {
    return wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                  wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RkResizableFrameBase, wxFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(RkResizableFrameBase, wxFrame)
    EVT_SIZE(RkResizableFrameBase::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

RkResizableFrameBase::RkResizableFrameBase() = default;

RkResizableFrameBase::~RkResizableFrameBase() = default;

bool RkResizableFrameBase::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                  const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) {
    if (!wxFrame::Create(parent, id, title, pos, size, (style & ~wxBORDER_MASK) | kRkFramelessStyle,
                         name))
        return false;
#ifdef __WXGTK__
    // wxGTK grants the window manager's resize function only to frames with a border, and
    // window managers do not maximize a frame they may not resize. The functions are handed
    // over when the frame is realized, which is later.
    if (style & wxRESIZE_BORDER) m_gdkFunc |= kGdkFuncResize;
#endif
    RkSetRoundRectShape(round_bottom, radius);
    return true;
}

void RkResizableFrameBase::RkSetRoundRectShape(bool round_bottom, double radius) {
    SetShape(RkRoundRectRegion(GetSize(), round_bottom, radius));
    // The new outline reaches the X server with the next paint; without one it could wait
    // in the output queue while nothing else happens.
    Refresh();
}

void RkResizableFrameBase::RkUpdateSize(const wxPoint& pos, const wxSize& size) {
    if (!RkAcceptsRect(wxRect(pos, size), ScreenSize(), GetMinSize())) return;
    SetSize(pos.x, pos.y, size.GetWidth(), size.GetHeight(), wxSIZE_AUTO);
}

void RkResizableFrameBase::RkUpdatePosition(const wxPoint& pos) {
    if (!RkAcceptsPosition(pos, ScreenSize())) return;
    Move(pos);
}

void RkResizableFrameBase::OnCloseBoxClicked(wxCommandEvent&) {
    Close(false);
}

void RkResizableFrameBase::OnSize(wxSizeEvent& event) {
    RkSetRoundRectShape(round_bottom, radius);
    event.Skip();
}
