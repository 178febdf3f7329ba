// The shaped fixed dialog. A press on the panel or the title captures the mouse and the
// dialog follows the pointer until the release; the capture never outlives the press,
// since a window destroyed while holding it asserts.
#include "window/base/rk_fixed_dialog_base.h"

#include <wx/bitmap.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "window/base/rk_button.h"
#include "window/base/rk_round_rect_shape.h"
#include "window/base/rk_skinned_panel.h"

// Every report names the class, the method and the failed condition.
#define RK_DIALOG_ASSERT(method, ok, cond)                                                   \
    do {                                                                                     \
        if (!(ok)) wxFAIL_COND_MSG(cond, "RkFixedDialogBase::" method "():" cond " failed"); \
    } while (false)

namespace {

/// The panel or the title label that a drag event reached.
wxWindow* DragWindow(const wxEvent& event) {
    return wxDynamicCast(event.GetEventObject(), wxWindow);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RkFixedDialogBase, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(RkFixedDialogBase, wxDialog)
    EVT_BUTTON(RkFixedDialogBase::kCloseButtonId, RkFixedDialogBase::OnCloseClick)
wxEND_EVENT_TABLE()
// clang-format on

RkFixedDialogBase::RkFixedDialogBase() = default;

RkFixedDialogBase::RkFixedDialogBase(wxBitmap* background, wxBitmap* close_normal,
                                     wxBitmap* close_current, wxBitmap* close_pressed,
                                     wxWindow* parent, int id, const wxString& title,
                                     const wxPoint& pos, bool round_bottom, double radius,
                                     const wxSize& title_position, const wxSize& close_margin)
    : background(background),
      close_normal(close_normal),
      close_current(close_current),
      close_pressed(close_pressed),
      round_bottom(round_bottom),
      radius(radius),
      title_position(title_position),
      close_margin(close_margin) {
    Create(parent, id, title, pos);
}

RkFixedDialogBase::~RkFixedDialogBase() {
    // The close button borrows the background, so the children go first.
    DestroyChildren();
    delete background;
    // Still here only when no close button took them.
    delete close_normal;
    delete close_current;
    delete close_pressed;
}

bool RkFixedDialogBase::Create(wxWindow* parent, int id, const wxString& title,
                               const wxPoint& pos) {
    RK_DIALOG_ASSERT("Create", background != nullptr, "background != NULL");
    RK_DIALOG_ASSERT("Create", background == nullptr || background->IsOk(), "background->IsOk()");
    // The size, the face and the outline all come from the background: without one there
    // is no dialog to make.
    if (background == nullptr || !background->IsOk()) return false;

    // Shaped and without any border, so that no window manager frame shifts the face.
    if (!wxDialog::Create(parent, id, title, pos, background->GetSize(),
                          wxFRAME_SHAPED | wxBORDER_NONE, wxASCII_STR(wxDialogNameStr)))
        return false;
    RkSetRoundRectShape(round_bottom, radius);

    panel = new RkSkinnedPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxBORDER_NONE, wxASCII_STR(wxPanelNameStr));
    panel->RkSetBackgroundBitmap(background);
    BindDrag(panel);

    title_text = new wxStaticText(panel, wxID_ANY, wxEmptyString,
                                  wxPoint(title_position.x, title_position.y), wxDefaultSize, 0,
                                  wxASCII_STR(wxStaticTextNameStr));
    title_text->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    title_text->SetLabelText(title);
    BindDrag(title_text);
    // GTK measures a label in the font it had before its window was first shown, and a
    // label narrower than its text wraps out of sight: fit the title again once shown.
    Bind(wxEVT_SHOW, &RkFixedDialogBase::OnShow, this);

    close_button = new RkButton(background, close_normal, close_current, close_pressed, panel,
                                kCloseButtonId, wxDefaultPosition, nullptr, nullptr);
    // The button owns them from now on.
    close_normal = close_current = close_pressed = nullptr;
    close_button->Move(background->GetWidth() - close_margin.x - close_button->GetSize().x,
                       close_margin.y);
    return true;
}

void RkFixedDialogBase::RkSetRoundRectShape(bool round_bottom, double radius) {
    SetShape(RkRoundRectRegion(GetSize(), round_bottom, radius));
}

void RkFixedDialogBase::OnCloseClick(wxCommandEvent&) {
    if (IsModal())
        EndModal(kCloseButtonId);
    else
        Destroy();
}

void RkFixedDialogBase::OnShow(wxShowEvent& event) {
    if (event.IsShown() && title_text != nullptr) {
        title_text->InvalidateBestSize();
        title_text->SetSize(title_text->GetBestSize());
    }
    event.Skip();
}

void RkFixedDialogBase::BindDrag(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, &RkFixedDialogBase::OnLeftDown, this);
    // GTK reports the second press of a quick second click as a double click only.
    window->Bind(wxEVT_LEFT_DCLICK, &RkFixedDialogBase::OnLeftDown, this);
    window->Bind(wxEVT_LEFT_UP, &RkFixedDialogBase::OnLeftUp, this);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &RkFixedDialogBase::OnMouseCaptureLost, this);
    window->Bind(wxEVT_MOTION, &RkFixedDialogBase::OnMouseMove, this);
    window->Bind(wxEVT_DESTROY, &RkFixedDialogBase::OnDragWindowDestroyed, this);
}

void RkFixedDialogBase::OnLeftDown(wxMouseEvent& event) {
    if (wxWindow* window = DragWindow(event)) {
        // The panel holds the mouse for a press on the title too: a label has no window of
        // its own on GTK, so while the mouse is held its events reach the panel, and a
        // capture held by the label would never see the release.
        wxWindow* holder = panel != nullptr ? panel : window;
        if (!holder->HasCapture()) holder->CaptureMouse();
        // From where the dialog really is: the toolkit may not yet know where the window
        // system placed it.
        drag_offset = window->ClientToScreen(event.GetPosition()) - ClientToScreen(wxPoint(0, 0));
    }
    event.Skip();
}

void RkFixedDialogBase::OnMouseMove(wxMouseEvent& event) {
    wxWindow* window = DragWindow(event);
    // The pointer as it is now: the event's own position is relative to where the window
    // was when the motion happened, which lags behind while the dialog moves.
    if (window != nullptr && event.LeftIsDown() && window->HasCapture())
        Move(wxGetMousePosition() - drag_offset);
    event.Skip();
}

void RkFixedDialogBase::OnLeftUp(wxMouseEvent& event) {
    wxWindow* window = DragWindow(event);
    if (window != nullptr && window->HasCapture()) window->ReleaseMouse();
    event.Skip();
}

void RkFixedDialogBase::OnMouseCaptureLost(wxMouseCaptureLostEvent& event) {
    wxWindow* window = DragWindow(event);
    if (window != nullptr && window->HasCapture()) window->ReleaseMouse();
}

void RkFixedDialogBase::OnDragWindowDestroyed(wxWindowDestroyEvent& event) {
    wxWindow* window = DragWindow(event);
    if (window != nullptr && window->HasCapture()) window->ReleaseMouse();
    event.Skip();
}
