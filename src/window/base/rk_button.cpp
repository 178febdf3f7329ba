// The skinned push button. Its look is one pure choice of overlay from (state, enabled,
// focused); the mouse is captured while the left button is held so that a release
// outside the button still reaches it and restores the normal look.
#include "window/base/rk_button.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>

#include "window/base/rk_tiled_piece.h"

// Every report names the class, the method and the failed condition.
#define RK_BUTTON_ASSERT(method, cond, text) \
    wxASSERT_MSG(cond, "RkButton::" method "():" text " failed")

namespace {

/// Which bitmap, if any, lies over the face.
enum class Overlay { kNone, kDisabled, kFocus, kCurrent, kPressed };

/// The one rule for the button's look. Disabled wins; focus shows only in the normal state.
Overlay ChooseOverlay(int state, bool enabled, bool focused) {
    if (!enabled) return Overlay::kDisabled;
    switch (state) {
    case RkButton::kPressed: return Overlay::kPressed;
    case RkButton::kCurrent: return Overlay::kCurrent;
    case RkButton::kNormal: return focused ? Overlay::kFocus : Overlay::kNone;
    default: return Overlay::kNone;
    }
}

bool IsSet(const wxBitmap* bitmap) {
    return bitmap != nullptr;
}

}  // namespace

// GTK hands the release of a press to the window that got the press (its implicit grab),
// and the toolkit drops the crossing events that end such a grab: a press that began
// elsewhere and ends over a button would leave the button without its hovered look. One
// filter sees every left release and tells the buttons under the pointer.
class RkButton::ReleaseWatch : public wxEventFilter {
public:
    static void Add(RkButton* button) {
        if (instance_ == nullptr) {
            instance_ = new ReleaseWatch;
            wxEvtHandler::AddFilter(instance_);
        }
        instance_->buttons_.push_back(button);
    }

    static void Remove(RkButton* button) {
        if (instance_ == nullptr) return;
        std::erase(instance_->buttons_, button);
        if (!instance_->buttons_.empty()) return;
        wxEvtHandler::RemoveFilter(instance_);
        delete instance_;
        instance_ = nullptr;
    }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_LEFT_UP) return Event_Skip;
        auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (source == nullptr) return Event_Skip;
        const wxPoint at = source->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        // A repaint may run handlers that add or remove buttons.
        const std::vector<RkButton*> buttons = buttons_;
        for (RkButton* button : buttons) button->HoverIfUnder(source, at);
        return Event_Skip;
    }

private:
    inline static ReleaseWatch* instance_ = nullptr;
    std::vector<RkButton*> buttons_;
};

wxIMPLEMENT_DYNAMIC_CLASS(RkButton, wxControl);

// clang-format off
wxBEGIN_EVENT_TABLE(RkButton, wxControl)
    EVT_PAINT(RkButton::OnPaint)
    EVT_ERASE_BACKGROUND(RkButton::OnEraseBackground)
    EVT_SET_FOCUS(RkButton::OnFocusChanged)
    EVT_KILL_FOCUS(RkButton::OnFocusChanged)
    EVT_ENTER_WINDOW(RkButton::OnEnterWindow)
    EVT_LEAVE_WINDOW(RkButton::OnLeaveWindow)
    EVT_LEFT_DOWN(RkButton::OnLeftDown)
    EVT_LEFT_DCLICK(RkButton::OnLeftDown)
    EVT_LEFT_UP(RkButton::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(RkButton::OnCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

RkButton::RkButton() = default;

RkButton::RkButton(wxBitmap* background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                   wxWindow* parent, int id, const wxPoint& pos, wxBitmap* focus,
                   wxBitmap* disabled)
    : background(background),
      normal(normal),
      current(current),
      pressed(pressed),
      focus(focus),
      disabled(disabled) {
    Create(parent, id, pos);
}

RkButton::~RkButton() {
    ReleaseWatch::Remove(this);
    // Destroying a window that holds the capture asserts in the toolkit.
    if (HasCapture()) ReleaseMouse();
    for (wxBitmap** owned : {&normal, &current, &pressed, &focus, &disabled}) {
        delete *owned;
        *owned = nullptr;
    }
}

bool RkButton::Create(wxWindow* parent, int id, const wxPoint& pos) {
    RK_BUTTON_ASSERT("Create", IsSet(normal), "normal != NULL");
    RK_BUTTON_ASSERT("Create", !IsSet(normal) || normal->IsOk(), "normal->IsOk()");
    const bool usable = IsSet(normal) && normal->IsOk();
    // Without a face the button has no size of its own; it shows its background only.
    const wxSize size = usable ? normal->GetSize() : wxSize(0, 0);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator,
                           wxASCII_STR(wxControlNameStr)))
        return false;
    ReleaseWatch::Add(this);
    return true;
}

wxSize RkButton::DoGetBestSize() const {
    RK_BUTTON_ASSERT("DoGetBestSize", IsSet(normal), "normal != NULL");
    RK_BUTTON_ASSERT("DoGetBestSize", !IsSet(normal) || normal->IsOk(), "normal->IsOk()");
    if (!IsSet(normal) || !normal->IsOk()) return wxSize(0, 0);
    return normal->GetSize();
}

bool RkButton::Enable(bool enable) {
    // A disabled window gets no release, so a press in progress must not keep the mouse.
    if (!enable) EndPress();
    const bool changed = wxControl::Enable(enable);
    // Repaint even when nothing changed, so the look always matches the flag.
    Refresh();
    Update();
    return changed;
}

const wxBitmap* RkButton::RkGetOverlay() const {
    // A disabled parent alone does not count: the button's own flag decides.
    switch (ChooseOverlay(state, IsThisEnabled(), HasFocus())) {
    case Overlay::kDisabled: return disabled;
    case Overlay::kFocus: return focus;
    case Overlay::kCurrent: return current;
    case Overlay::kPressed: return pressed;
    case Overlay::kNone: break;
    }
    return nullptr;
}

void RkButton::SetState(int new_state) {
    state = new_state;
    Refresh();
    Update();
}

void RkButton::EndPress() {
    if (HasCapture()) ReleaseMouse();
}

void RkButton::HoverIfUnder(const wxWindow* source, const wxPoint& screen_point) {
    // Our own release is handled by OnLeftUp; another top-level window may cover us.
    if (source == this || state != kNormal || HasCapture() || !IsShownOnScreen()) return;
    if (wxGetTopLevelParent(const_cast<wxWindow*>(source)) != wxGetTopLevelParent(this)) return;
    if (GetScreenRect().Contains(screen_point)) SetState(kCurrent);
}

void RkButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    RK_BUTTON_ASSERT("OnPaint", IsSet(normal), "normal != NULL");
    if (!IsSet(normal)) return;
    RK_BUTTON_ASSERT("OnPaint", normal->IsOk(), "normal->IsOk()");
    if (!normal->IsOk()) return;
    dc.DrawBitmap(*normal, 0, 0, true);

    const wxBitmap* overlay = RkGetOverlay();
    if (overlay == nullptr) return;
    switch (ChooseOverlay(state, IsThisEnabled(), HasFocus())) {
    case Overlay::kDisabled:
        RK_BUTTON_ASSERT("OnPaint", overlay->IsOk(), "disabled->IsOk()");
        break;
    case Overlay::kFocus: RK_BUTTON_ASSERT("OnPaint", overlay->IsOk(), "focus->IsOk()"); break;
    case Overlay::kCurrent: RK_BUTTON_ASSERT("OnPaint", overlay->IsOk(), "current->IsOk()"); break;
    case Overlay::kPressed: RK_BUTTON_ASSERT("OnPaint", overlay->IsOk(), "pressed->IsOk()"); break;
    case Overlay::kNone: break;
    }
    // The toolkit would draw nothing for an invalid bitmap, only report it a second time.
    if (overlay->IsOk()) dc.DrawBitmap(*overlay, 0, 0, true);
}

void RkButton::OnEraseBackground(wxEraseEvent& event) {
    if (!IsSet(background) || !background->IsOk() || GetParent() == nullptr) {
        event.Skip();
        return;
    }
    const wxSize area = GetParent()->GetClientSize();
    const wxRect rect(GetPosition(), GetSize());
    RK_BUTTON_ASSERT("OnEraseBackground", (rect.x < area.x) && (rect.x >= 0),
                     "(rect.x < width) && (rect.x >= 0)");
    RK_BUTTON_ASSERT("OnEraseBackground", (rect.y < area.y) && (rect.y >= 0),
                     "(rect.y < height) && (rect.y >= 0)");
    RkEraseWithParentTile(event, *this, *background);
}

void RkButton::OnFocusChanged(wxFocusEvent& event) {
    Refresh();
    Update();
    event.Skip();
}

void RkButton::OnEnterWindow(wxMouseEvent& event) {
    SetState(kCurrent);
    event.Skip();
}

void RkButton::OnLeaveWindow(wxMouseEvent& event) {
    SetState(kNormal);
    event.Skip();
}

// Also the handler of a double click: GTK reports the second press of a quick second
// click as a double click only, and that press must not be lost.
void RkButton::OnLeftDown(wxMouseEvent& event) {
    if (!HasCapture()) CaptureMouse();
    SetState(kPressed);
    event.Skip();
}

void RkButton::OnLeftUp(wxMouseEvent& event) {
    const bool was_pressed = state == kPressed;
    const bool inside = GetClientRect().Contains(event.GetPosition());
    EndPress();
    if (was_pressed && inside && IsEnabled()) {
        // The handler runs while the button still shows its pressed look.
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        GetEventHandler()->ProcessEvent(click);
    }
    SetState(inside ? kCurrent : kNormal);
    event.Skip();
}

void RkButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the press is abandoned without a click.
    EndPress();
    SetState(kNormal);
}
