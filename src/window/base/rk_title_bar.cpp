// The skinned title bar. The placing of the children is one pure function of the sizes; the
// maximize and restore buttons show the frame's state as the frame reports it, because GTK
// maximizes asynchronously and a window manager may refuse.
#include "window/base/rk_title_bar.h"

#include <array>

#include <wx/bitmap.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "window/base/rk_button.h"
#include "window/base/rk_resizable_frame_base.h"

namespace {

const wxSize kIconSize(16, 16);
constexpr int kTitleHeight = 16;

/// The top of a child of `height` in a bar of `bar_height`.
int Top(bool vertical_centre, int bar_height, int height, int offset) {
    return vertical_centre ? (bar_height - height) / 2 : offset;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(RkTitleBar, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(RkTitleBar, wxPanel)
    EVT_SIZE(RkTitleBar::OnSize)
    EVT_LEFT_DOWN(RkTitleBar::OnLeftDown)
    EVT_LEFT_DCLICK(RkTitleBar::OnLeftDown)
    EVT_LEFT_UP(RkTitleBar::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(RkTitleBar::OnMouseCaptureLost)
    EVT_MOTION(RkTitleBar::OnMouseMove)
    EVT_BUTTON(RkTitleBar::kCloseButtonId, RkTitleBar::OnCloseBoxClicked)
    EVT_BUTTON(RkTitleBar::kMaximizeButtonId, RkTitleBar::OnMaximizeBoxClicked)
    EVT_BUTTON(RkTitleBar::kRestoreButtonId, RkTitleBar::OnMaximizeBoxClicked)
    EVT_BUTTON(RkTitleBar::kMinimizeButtonId, RkTitleBar::OnMinimizeBoxClicked)
wxEND_EVENT_TABLE()
// clang-format on

RkTitleBar::RkTitleBar() = default;

RkTitleBar::RkTitleBar(int style, wxBitmap* background, wxBitmap* icon_bitmap,
                       wxBitmap* minimize_normal, wxBitmap* minimize_current,
                       wxBitmap* minimize_pressed, wxBitmap* maximize_normal,
                       wxBitmap* maximize_current, wxBitmap* maximize_pressed,
                       wxBitmap* restore_normal, wxBitmap* restore_current,
                       wxBitmap* restore_pressed, wxBitmap* close_normal, wxBitmap* close_current,
                       wxBitmap* close_pressed, wxWindow* parent, int id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, const wxSize& title_offset,
                       const wxSize& button_offset, int icon_gap, int button_gap)
    : background(background),
      icon_bitmap(icon_bitmap),
      minimize_normal(minimize_normal),
      minimize_current(minimize_current),
      minimize_pressed(minimize_pressed),
      maximize_normal(maximize_normal),
      maximize_current(maximize_current),
      maximize_pressed(maximize_pressed),
      restore_normal(restore_normal),
      restore_current(restore_current),
      restore_pressed(restore_pressed),
      close_normal(close_normal),
      close_current(close_current),
      close_pressed(close_pressed),
      vertical_centre((style & kVerticalCentre) != 0),
      show_icon((style & kShowIcon) != 0),
      icon_gap(icon_gap),
      button_gap(button_gap),
      caption(caption),
      title_offset(title_offset),
      button_offset(button_offset) {
    Create(parent, id, pos, size);
}

RkTitleBar::~RkTitleBar() {
    // Destroying a window that holds the capture asserts in the toolkit.
    if (HasCapture()) ReleaseMouse();
    // The buttons borrow `background`: they go first, while the bar is still whole.
    DestroyChildren();
    if (frame != nullptr) RkWatchFrame(frame, false);
    // Set only when the bar failed to create its buttons.
    for (wxBitmap** never_handed : RkButtonBitmaps()) delete *never_handed;
    delete icon_bitmap;
    icon_bitmap = nullptr;
    delete background;
    background = nullptr;
}

bool RkTitleBar::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
    if (!wxPanel::Create(parent, id, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE,
                         wxASCII_STR(wxPanelNameStr)))
        return false;
    if (background != nullptr && background->IsOk()) SetBackgroundBitmap(*background);

    const wxBitmap& icon = icon_bitmap != nullptr ? *icon_bitmap : wxNullBitmap;
    icon_control = new wxStaticBitmap(this, wxID_ANY, icon, wxDefaultPosition, kIconSize, 0,
                                      wxASCII_STR(wxStaticBitmapNameStr));
    if (!show_icon) icon_control->Hide();

    // The caption is shown as it is: an "&" in it is no mnemonic.
    title_text =
        new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(caption), wxDefaultPosition,
                         wxSize(-1, kTitleHeight), 0, wxASCII_STR(wxStaticTextNameStr));
    // The title drags like the bar.
    title_text->Bind(wxEVT_LEFT_DOWN, &RkTitleBar::OnLeftDown, this);
    title_text->Bind(wxEVT_LEFT_DCLICK, &RkTitleBar::OnLeftDown, this);
    title_text->Bind(wxEVT_LEFT_UP, &RkTitleBar::OnLeftUp, this);
    title_text->Bind(wxEVT_MOUSE_CAPTURE_LOST, &RkTitleBar::OnMouseCaptureLost, this);
    title_text->Bind(wxEVT_MOTION, &RkTitleBar::OnMouseMove, this);
    // The bar is whole when the label goes (its destructor destroys its children first).
    title_text->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == title_text) title_text = nullptr;
    });

    close_button = new RkButton(background, close_normal, close_current, close_pressed, this,
                                kCloseButtonId, wxDefaultPosition, nullptr, nullptr);
    maximize_button = new RkButton(background, maximize_normal, maximize_current, maximize_pressed,
                                   this, kMaximizeButtonId, wxDefaultPosition, nullptr, nullptr);
    restore_button = new RkButton(background, restore_normal, restore_current, restore_pressed,
                                  this, kRestoreButtonId, wxDefaultPosition, nullptr, nullptr);
    restore_button->Hide();
    minimize_button = new RkButton(background, minimize_normal, minimize_current, minimize_pressed,
                                   this, kMinimizeButtonId, wxDefaultPosition, nullptr, nullptr);
    // The buttons own their bitmaps now.
    for (wxBitmap** handed : RkButtonBitmaps()) *handed = nullptr;

    RkShowFrameState();
    RkLayoutControl();
    return true;
}

void RkTitleBar::RkSetFrame(RkResizableFrameBase* new_frame, bool new_active) {
    // A drag in progress ends first.
    if (HasCapture()) ReleaseMouse();
    if (new_frame != frame) {
        if (frame != nullptr) RkWatchFrame(frame, false);
        frame = new_frame;
        if (frame != nullptr) RkWatchFrame(frame, true);
    }
    active = new_active;
    RkShowFrameState();
}

std::array<wxBitmap**, 12> RkTitleBar::RkButtonBitmaps() {
    return {&minimize_normal,  &minimize_current, &minimize_pressed, &maximize_normal,
            &maximize_current, &maximize_pressed, &restore_normal,   &restore_current,
            &restore_pressed,  &close_normal,     &close_current,    &close_pressed};
}

bool RkTitleBar::RkCanAct() const {
    return active && frame != nullptr;
}

bool RkTitleBar::RkHasChildren() const {
    return icon_control != nullptr && title_text != nullptr && minimize_button != nullptr &&
           maximize_button != nullptr && restore_button != nullptr && close_button != nullptr;
}

RkTitleBar::Metrics RkTitleBar::RkGetMetrics() const {
    Metrics metrics;
    metrics.bar = GetClientSize();
    metrics.icon = icon_control->GetSize();
    metrics.title = title_text->GetSize();
    metrics.minimize = minimize_button->GetSize();
    metrics.maximize = maximize_button->GetSize();
    metrics.close = close_button->GetSize();
    metrics.show_icon = show_icon;
    metrics.vertical_centre = vertical_centre;
    metrics.title_offset = title_offset;
    metrics.button_offset = button_offset;
    metrics.icon_gap = icon_gap;
    metrics.button_gap = button_gap;
    return metrics;
}

RkTitleBar::Places RkTitleBar::RkComputePlaces(const Metrics& m) {
    const int h = m.bar.y;
    const bool centre = m.vertical_centre;
    Places places;
    int x = m.title_offset.x;
    if (m.show_icon) {
        places.icon = wxPoint(x, Top(centre, h, m.icon.y, m.title_offset.y));
        x += m.icon.x + m.icon_gap;
    }
    places.title = wxPoint(x, Top(centre, h, m.title.y, m.title_offset.y));

    int right = m.bar.x - m.button_offset.x - m.close.x;
    places.close = wxPoint(right, Top(centre, h, m.close.y, m.button_offset.y));
    right = right - m.maximize.x - m.button_gap;
    places.maximize = wxPoint(right, Top(centre, h, m.maximize.y, m.button_offset.y));
    places.minimize = wxPoint(right - m.minimize.x - m.button_gap,
                              Top(centre, h, m.minimize.y, m.button_offset.y));
    return places;
}

int RkTitleBar::RkComputeBestWidth(const Metrics& m) {
    int width = m.title_offset.x;
    if (m.show_icon) width += m.icon.x + m.icon_gap;
    return width + m.title.x + m.minimize.x + m.button_gap + m.maximize.x + m.button_gap +
           m.close.x + m.button_offset.x;
}

void RkTitleBar::RkLayoutControl() {
    if (!RkHasChildren()) return;
    const Places places = RkComputePlaces(RkGetMetrics());
    if (show_icon) icon_control->Move(places.icon);
    title_text->Move(places.title);
    close_button->Move(places.close);
    maximize_button->Move(places.maximize);
    restore_button->Move(places.maximize);
    minimize_button->Move(places.minimize);
}

wxSize RkTitleBar::DoGetBestSize() const {
    if (!RkHasChildren()) return wxSize(0, -1);
    return wxSize(RkComputeBestWidth(RkGetMetrics()), -1);
}

void RkTitleBar::RkWatchFrame(wxWindow* window, bool watch) {
    if (watch) {
        window->Bind(wxEVT_SIZE, &RkTitleBar::OnFrameSize, this);
        window->Bind(wxEVT_MAXIMIZE, &RkTitleBar::OnFrameMaximize, this);
        window->Bind(wxEVT_DESTROY, &RkTitleBar::OnFrameDestroy, this);
    } else {
        window->Unbind(wxEVT_SIZE, &RkTitleBar::OnFrameSize, this);
        window->Unbind(wxEVT_MAXIMIZE, &RkTitleBar::OnFrameMaximize, this);
        window->Unbind(wxEVT_DESTROY, &RkTitleBar::OnFrameDestroy, this);
    }
}

void RkTitleBar::RkShowFrameState() {
    if (maximize_button == nullptr || restore_button == nullptr) return;
    // Exactly one of the two is shown: restore while the frame really is maximized.
    const bool maximized = frame != nullptr && frame->IsMaximized();
    maximize_button->Show(!maximized);
    restore_button->Show(maximized);
}

void RkTitleBar::OnSize(wxSizeEvent& event) {
    RkLayoutControl();
    event.Skip();
}

// The bar holds the capture for a drag that starts on its title too: the label has no
// window of its own on GTK, so while it held the capture the pointer's motion and release
// would reach the bar, never the label.
void RkTitleBar::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!RkCanAct()) return;
    if (!HasCapture()) CaptureMouse();
    drag_offset = wxGetMousePosition() - frame->GetPosition();
}

void RkTitleBar::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    if (!event.LeftIsDown() || !RkCanAct() || !HasCapture() || frame->IsMaximized()) return;
    // The pointer's own position, not the event's: the window under the event may have
    // moved since the event was made.
    frame->RkUpdatePosition(wxGetMousePosition() - drag_offset);
}

void RkTitleBar::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    event.Skip();
}

void RkTitleBar::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {
    if (HasCapture()) ReleaseMouse();
}

void RkTitleBar::OnCloseBoxClicked(wxCommandEvent& event) {
    if (!RkCanAct()) return;
    frame->OnCloseBoxClicked(event);
}

void RkTitleBar::OnMaximizeBoxClicked(wxCommandEvent&) {
    if (!RkCanAct()) return;
    frame->Maximize(!frame->IsMaximized());
    // The frame's maximize and size events show the new state once the window manager has
    // granted it; until then the buttons keep showing the state the frame is in.
    RkShowFrameState();
}

void RkTitleBar::OnMinimizeBoxClicked(wxCommandEvent&) {
    if (!RkCanAct()) return;
    if (!frame->IsIconized()) frame->Iconize(true);
}

void RkTitleBar::OnFrameSize(wxSizeEvent& event) {
    event.Skip();
    RkShowFrameState();
}

void RkTitleBar::OnFrameMaximize(wxMaximizeEvent& event) {
    event.Skip();
    RkShowFrameState();
}

void RkTitleBar::OnFrameDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // The destruction of a child of the frame reaches the frame as well.
    if (event.GetEventObject() != frame) return;
    // The frame is half destroyed: reach it only as a window.
    RkWatchFrame(event.GetWindow(), false);
    frame = nullptr;
}
