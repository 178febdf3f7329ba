// The caption bar of a frameless skinned frame: an icon and the title on the left, the
// minimize, maximize or restore, and close buttons on the right, over a tiled background;
// dragging the bar or its title moves the frame.
#pragma once

#include <array>

#include <wx/custombgwin.h>
#include <wx/panel.h>

class RkButton;
class RkResizableFrameBase;
class wxBitmap;
class wxStaticBitmap;
class wxStaticText;
class wxWindowDestroyEvent;

/// Title bar that moves, maximizes, restores, minimizes and closes an RkResizableFrameBase.
class RkTitleBar : public wxCustomBackgroundWindow<wxPanel> {
public:
    /// Bits of the constructor's `style`.
    enum Style : int { kShowIcon = 1 << 0, kVerticalCentre = 1 << 1 };
    /// Window ids of the buttons; the event table routes their clicks by these values.
    enum ButtonId : int {
        kCloseButtonId = 10001,
        kMaximizeButtonId = 10002,
        kRestoreButtonId = 10003,
        kMinimizeButtonId = 10004,
    };

    /// What the placing of the children depends on: the sizes of the bar and its children
    /// and the bar's options.
    struct Metrics {
        wxSize bar;
        wxSize icon;
        wxSize title;
        wxSize minimize;
        wxSize maximize;
        wxSize close;
        bool show_icon = true;
        bool vertical_centre = true;
        wxSize title_offset = wxSize(5, 5);
        wxSize button_offset = wxSize(5, 5);
        int icon_gap = 5;
        int button_gap = 0;
    };

    /// Top-left corners of the children in the bar; maximize and restore share one place.
    struct Places {
        wxPoint icon;
        wxPoint title;
        wxPoint close;
        wxPoint maximize;
        wxPoint minimize;

        bool operator==(const Places&) const = default;
    };

    /// For creation by class name only: no bitmaps, no children, not created.
    RkTitleBar();
    /// Takes ownership of `background` and `icon_bitmap` (either may be null) and hands the
    /// face, hover and pressed bitmaps of each button to that button. Bit 0 of `style` shows
    /// the icon, bit 1 centres the children vertically. The bar acts on no frame until
    /// RkSetFrame gives it one.
    RkTitleBar(int style, wxBitmap* background, wxBitmap* icon_bitmap, wxBitmap* minimize_normal,
               wxBitmap* minimize_current, wxBitmap* minimize_pressed, wxBitmap* maximize_normal,
               wxBitmap* maximize_current, wxBitmap* maximize_pressed, wxBitmap* restore_normal,
               wxBitmap* restore_current, wxBitmap* restore_pressed, wxBitmap* close_normal,
               wxBitmap* close_current, wxBitmap* close_pressed, wxWindow* parent, int id,
               const wxString& caption, const wxPoint& pos, const wxSize& size,
               const wxSize& title_offset, const wxSize& button_offset, int icon_gap,
               int button_gap);
    ~RkTitleBar() override;

    /// Creates the bar borderless with its icon, title and buttons, and places them.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    /// Attaches the bar to `frame` (null detaches it); the bar acts on the frame only while
    /// `active` is true; a drag in progress ends. The maximize and restore buttons follow the
    /// frame's state from now on.
    void RkSetFrame(RkResizableFrameBase* frame, bool active = true);
    /// The frame the bar acts on, or null.
    RkResizableFrameBase* RkGetFrame() const { return frame; }
    /// Whether the bar acts on its frame.
    bool RkIsActive() const { return active; }

    /// Places the icon, the title and the buttons for the bar's current size.
    void RkLayoutControl();

    /// Where the children of a bar with these metrics go. Divisions by 2 truncate toward
    /// zero; without the icon the title starts at the title offset.
    static Places RkComputePlaces(const Metrics& metrics);
    /// The width that shows the title and all the buttons side by side with their margins.
    static int RkComputeBestWidth(const Metrics& metrics);

    /// The children, for the owner and for tests.
    wxStaticBitmap* RkGetIconControl() const { return icon_control; }
    wxStaticText* RkGetTitleText() const { return title_text; }
    RkButton* RkGetMinimizeButton() const { return minimize_button; }
    RkButton* RkGetMaximizeButton() const { return maximize_button; }
    RkButton* RkGetRestoreButton() const { return restore_button; }
    RkButton* RkGetCloseButton() const { return close_button; }

protected:
    /// The best width (0 while a child is missing) and any height.
    wxSize DoGetBestSize() const override;

private:
    std::array<wxBitmap**, 12> RkButtonBitmaps();
    bool RkCanAct() const;
    bool RkHasChildren() const;
    Metrics RkGetMetrics() const;
    void RkWatchFrame(wxWindow* window, bool watch);
    void RkShowFrameState();

    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCloseBoxClicked(wxCommandEvent& event);
    void OnMaximizeBoxClicked(wxCommandEvent& event);
    void OnMinimizeBoxClicked(wxCommandEvent& event);

    void OnFrameSize(wxSizeEvent& event);
    void OnFrameMaximize(wxMaximizeEvent& event);
    void OnFrameDestroy(wxWindowDestroyEvent& event);

    RkResizableFrameBase* frame = nullptr;  // borrowed
    wxBitmap* background = nullptr;         // owned
    wxBitmap* icon_bitmap = nullptr;        // owned
    // Handed to the buttons when they are created, which own them from then on.
    wxBitmap* minimize_normal = nullptr;
    wxBitmap* minimize_current = nullptr;
    wxBitmap* minimize_pressed = nullptr;
    wxBitmap* maximize_normal = nullptr;
    wxBitmap* maximize_current = nullptr;
    wxBitmap* maximize_pressed = nullptr;
    wxBitmap* restore_normal = nullptr;
    wxBitmap* restore_current = nullptr;
    wxBitmap* restore_pressed = nullptr;
    wxBitmap* close_normal = nullptr;
    wxBitmap* close_current = nullptr;
    wxBitmap* close_pressed = nullptr;
    bool active = false;
    bool vertical_centre = true;
    bool show_icon = true;
    int icon_gap = 5;
    int button_gap = 0;
    wxString caption;
    wxSize title_offset = wxSize(5, 5);
    wxSize button_offset = wxSize(5, 5);
    wxStaticBitmap* icon_control = nullptr;
    wxStaticText* title_text = nullptr;
    RkButton* minimize_button = nullptr;
    RkButton* maximize_button = nullptr;
    RkButton* restore_button = nullptr;
    RkButton* close_button = nullptr;
    wxPoint drag_offset = wxPoint(0, 0);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(RkTitleBar);
    wxDECLARE_EVENT_TABLE();
};
