// The skinned push button: a borderless control without a label, drawn from a face
// bitmap, one state overlay and its piece of the parent's tiled background.
#pragma once

#include <wx/control.h>

class wxBitmap;

/// Push button drawn from bitmaps; a completed click emits an ordinary wxEVT_BUTTON.
class RkButton : public wxControl {
public:
    /// Looks of `state`: 0 normal, 1 mouse over the button, 2 left button held down on it.
    enum State : int { kNormal = 0, kCurrent = 1, kPressed = 2 };

    /// For creation by class name only: no bitmaps, not created.
    RkButton();
    /// Takes ownership of the five state bitmaps (any but `normal` may be null); `background`,
    /// the tile of the parent's background, is borrowed and must outlive the button.
    RkButton(wxBitmap* background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
             wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
             wxBitmap* focus = nullptr, wxBitmap* disabled = nullptr);
    ~RkButton() override;

    /// Creates the control with the size of `normal`, borderless.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition);

    /// Enables or disables and shows the new look at once; true when the flag changed.
    bool Enable(bool enable = true) override;
    /// Never: a click must leave the keyboard focus where it was.
    bool AcceptsFocus() const override { return false; }

    /// The current look: 0 normal, 1 current, 2 pressed.
    int RkGetState() const { return state; }
    /// The overlay the next paint draws over the face, or null for the face alone.
    const wxBitmap* RkGetOverlay() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    class ReleaseWatch;

    void SetState(int new_state);
    void EndPress();
    void HoverIfUnder(const wxWindow* source, const wxPoint& screen_point);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnFocusChanged(wxFocusEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxBitmap* background = nullptr;  // borrowed
    wxBitmap* normal = nullptr;      // owned, required
    wxBitmap* current = nullptr;     // owned
    wxBitmap* pressed = nullptr;     // owned
    wxBitmap* focus = nullptr;       // owned
    wxBitmap* disabled = nullptr;    // owned
    int state = kNormal;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkButton);
    wxDECLARE_EVENT_TABLE();
};
