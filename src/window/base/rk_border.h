// A grip along one edge or at one corner of a frameless frame: dragging it resizes the frame
// against the opposite side or corner, which stays where it was.
#pragma once

#include <wx/panel.h>

class RkResizableFrameBase;

/// Thin panel that resizes its frame while the left button drags it.
class RkBorder : public wxPanel {
public:
    /// For creation by class name too: no frame, inactive, position 0. The window itself is
    /// made by wxPanel::Create, as a child of the frame.
    RkBorder();
    ~RkBorder() override;

    /// Makes the border the edge or corner `position` (0 to 7, see RkBorderPosition) of
    /// `frame`, which must be its top-level parent, and sets whether it acts on it. A null
    /// frame detaches the border. A drag in progress ends first.
    void RkSetFrame(RkResizableFrameBase* frame, int position, bool active = true);
    /// Starts or stops acting on the frame; stopping ends a drag in progress.
    void RkSetActive(bool active);

    /// The frame the border resizes, or null.
    RkResizableFrameBase* RkGetFrame() const { return frame; }
    /// Which edge or corner it is, 0 to 7.
    int RkGetPosition() const { return position; }
    /// Whether it acts on its frame.
    bool RkIsActive() const { return active; }

private:
    void EndDrag();

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseMove(wxMouseEvent& event);

    RkResizableFrameBase* frame = nullptr;  // borrowed: the border's top-level parent
    bool active = false;
    int position = 0;
    wxPoint anchor;  // the frame's opposite side or corner on screen, taken on the press

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkBorder);
    wxDECLARE_EVENT_TABLE();
};
