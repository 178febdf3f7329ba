// The base of the kit's frameless skinned frames: a rounded outline at every size, and a
// move or resize that is applied only when the frame stays on the screen and within its
// minimum size. Its title bar and borders act on it through the virtual operations.
#pragma once

#include <wx/frame.h>

/// Frameless shaped frame that its own title bar moves and its borders resize.
class RkResizableFrameBase : public wxFrame {
public:
    /// The frame's style: shaped, and no border, so no window manager decoration shifts
    /// the face. Create adds it to whatever style it is given.
    static constexpr long kRkFramelessStyle = wxFRAME_SHAPED | wxBORDER_NONE;

    /// For creation by class name too: top corners rounded with radius 8, not created.
    RkResizableFrameBase();
    ~RkResizableFrameBase() override;

    /// Creates the frame frameless and shaped, whatever border `style` asks for, and gives
    /// it its outline. The default keeps the window manager's move, resize, maximise and
    /// minimise functions, which an undecorated frame still needs.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE,
                const wxString& name = wxASCII_STR(wxFrameNameStr));

    /// Cuts the frame to a rounded rectangle of its size with corner `radius`; the bottom
    /// corners stay square unless `round_bottom`.
    void RkSetRoundRectShape(bool round_bottom, double radius);

    /// Moves and resizes the frame to `pos` and `size` when the top-left corner stays on the
    /// screen and the size lies between the minimum (or, where none is set, the kit's floor)
    /// and the screen's; otherwise leaves it as it is.
    virtual void RkUpdateSize(const wxPoint& pos, const wxSize& size);
    /// Moves the frame to `pos` when that point lies on the screen; otherwise nothing.
    virtual void RkUpdatePosition(const wxPoint& pos);
    /// The title bar's close button: a close request the frame's close handler may veto.
    virtual void OnCloseBoxClicked(wxCommandEvent& event);

protected:
    /// Whether the two bottom corners are rounded too.
    bool round_bottom = false;
    /// The corner radius in pixels.
    double radius = 8.0;

private:
    void OnSize(wxSizeEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkResizableFrameBase);
    wxDECLARE_EVENT_TABLE();
};
