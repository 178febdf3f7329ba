// The resize border. The mouse is captured from the press to the release, so the drag goes
// on when the pointer leaves the thin border, and it is always given back: on release, on
// capture loss, when the border stops acting and when it is destroyed.
#include "window/base/rk_border.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "window/base/rk_frame_geometry.h"
#include "window/base/rk_resizable_frame_base.h"

// Every report names the class, the method and the failed condition.
#define RK_BORDER_CHECK(method, cond, text) \
    wxCHECK_RET(cond, "RkBorder::" method "():" text " failed")

wxIMPLEMENT_DYNAMIC_CLASS(RkBorder, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(RkBorder, wxPanel)
    EVT_LEFT_DOWN(RkBorder::OnLeftDown)
    EVT_LEFT_DCLICK(RkBorder::OnLeftDown)
    EVT_LEFT_UP(RkBorder::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(RkBorder::OnMouseCaptureLost)
    EVT_MOTION(RkBorder::OnMouseMove)
wxEND_EVENT_TABLE()
// clang-format on

RkBorder::RkBorder() = default;

RkBorder::~RkBorder() {
    // Destroying a window that holds the capture asserts in the toolkit.
    EndDrag();
}

void RkBorder::RkSetFrame(RkResizableFrameBase* frame, int position, bool active) {
    RK_BORDER_CHECK("RkSetFrame", RkIsBorderPosition(position),
                    "(position >= 0) && (position <= 7)");
    // The border is destroyed with its frame, so it never points at a frame that is gone.
    RK_BORDER_CHECK("RkSetFrame", frame == nullptr || wxGetTopLevelParent(this) == frame,
                    "wxGetTopLevelParent(this) == frame");
    EndDrag();
    this->frame = frame;
    this->position = position;
    this->active = active;
}

void RkBorder::RkSetActive(bool active) {
    if (!active) EndDrag();
    this->active = active;
}

void RkBorder::EndDrag() {
    if (HasCapture()) ReleaseMouse();
}

// Also the handler of a double click: GTK reports the second press of a quick second
// click as a double click only, and that press must start a drag too.
void RkBorder::OnLeftDown(wxMouseEvent& event) {
    if (active && frame != nullptr) {
        if (!HasCapture()) CaptureMouse();
        anchor = RkBorderAnchor(position, frame->GetRect());
    }
    event.Skip();
}

void RkBorder::OnLeftUp(wxMouseEvent& event) {
    EndDrag();
    event.Skip();
}

void RkBorder::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}

void RkBorder::OnMouseMove(wxMouseEvent& event) {
    if (event.LeftIsDown() && active && frame != nullptr && !frame->IsMaximized() && HasCapture()) {
        // The pointer as the X server has it now: the event's own position is relative to
        // where the border was, and a drag on the top or left side moves the border too.
        const wxRect next =
            RkBorderDragRect(position, wxGetMousePosition(), frame->GetSize(), anchor);
        frame->RkUpdateSize(next.GetPosition(), next.GetSize());
    }
    event.Skip();
}
