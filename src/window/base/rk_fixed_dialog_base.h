// The base of skinned dialogs of fixed size: no system frame; size, face and rounded
// outline come from one background bitmap; a bold title, a bitmap close button, and
// dragging by the face or the title.
#pragma once

#include <wx/dialog.h>

class RkButton;
class RkSkinnedPanel;
class wxBitmap;
class wxStaticText;

/// Frameless shaped dialog drawn from its background bitmap; the user moves it by dragging.
class RkFixedDialogBase : public wxDialog {
public:
    /// The close button's window id, and what ShowModal returns when it closes the dialog.
    static constexpr int kCloseButtonId = 1001;

    /// For creation by class name only: no bitmaps, not created.
    RkFixedDialogBase();
    /// Takes ownership of `background` and of the three close bitmaps (the close button
    /// owns those once it exists), then creates the dialog.
    RkFixedDialogBase(wxBitmap* background, wxBitmap* close_normal, wxBitmap* close_current,
                      wxBitmap* close_pressed, wxWindow* parent, int id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, bool round_bottom = true,
                      double radius = 12.0, const wxSize& title_position = wxSize(10, 5),
                      const wxSize& close_margin = wxSize(10, 6));
    ~RkFixedDialogBase() override;

    /// Creates the dialog with the background's size, its outline, panel, title and close
    /// button; false, with nothing made, when the background is missing or invalid.
    bool Create(wxWindow* parent, int id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition);

    /// Cuts the dialog to a rounded rectangle of its size; square bottom corners unless
    /// `round_bottom`.
    void RkSetRoundRectShape(bool round_bottom, double radius);

protected:
    /// Ends the modal loop with kCloseButtonId, or destroys a modeless dialog.
    void OnCloseClick(wxCommandEvent& event);

    // Dragging, bound on the panel and on the title label.
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    RkSkinnedPanel* panel = nullptr;
    wxStaticText* title_text = nullptr;
    RkButton* close_button = nullptr;
    wxPoint drag_offset{0, 0};          // pointer on the screen minus the dialog's position
    wxBitmap* background = nullptr;     // owned
    wxBitmap* close_normal = nullptr;   // owned until handed to the close button
    wxBitmap* close_current = nullptr;  // likewise
    wxBitmap* close_pressed = nullptr;  // likewise
    bool round_bottom = true;
    double radius = 12.0;
    wxSize title_position{10, 5};
    wxSize close_margin{10, 6};

private:
    void OnShow(wxShowEvent& event);
    void BindDrag(wxWindow* window);
    void OnDragWindowDestroyed(wxWindowDestroyEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkFixedDialogBase);
    wxDECLARE_EVENT_TABLE();
};
