// The skinned title bar on a frameless frame: its children and their places, the buttons
// acting on the frame, the mouse capture of a drag, and real drags of the bar and the title.
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "gui_test.h"
#include "window/base/rk_button.h"
#include "window/base/rk_resizable_frame_base.h"
#include "window/base/rk_title_bar.h"

// Found by the test framework next to the type, for readable failures.
static void PrintTo(const wxPoint& point, std::ostream* os) {
    *os << "(" << point.x << ", " << point.y << ")";
}

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::SettlePosition;
using trovel::test::WaitFor;
using trovel::test::WaitForWindowManager;

wxBitmap* Solid(const wxColour& colour, wxSize size) {
    auto* bitmap = new wxBitmap(size);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

const wxSize kMinimize(20, 17);
const wxSize kMaximize(21, 17);
const wxSize kClose(22, 17);
const wxPoint kFramePlace(200, 150);
const wxSize kFrameSize(400, 300);
constexpr int kBarHeight = 30;

/// A frameless frame whose close requests are counted and vetoed while `veto` holds.
class TestFrame : public RkResizableFrameBase {
public:
    TestFrame() { Bind(wxEVT_CLOSE_WINDOW, &TestFrame::OnClose, this); }

    int close_requests = 0;
    bool veto = true;

private:
    void OnClose(wxCloseEvent& event) {
        ++close_requests;
        if (veto && event.CanVeto()) {
            event.Veto();
            return;
        }
        Destroy();
    }
};

/// Options of a bar made by the fixture.
struct BarOptions {
    int style = RkTitleBar::kShowIcon | RkTitleBar::kVerticalCentre;
    bool with_background = true;
    bool with_icon = true;
    wxString caption = "Kit & frame";
};

class RkTitleBarTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame_ = new TestFrame;
        ASSERT_TRUE(frame_->Create(Parent(), wxID_ANY, "Kit frame", kFramePlace, kFrameSize));
        bar_ = MakeBar(BarOptions());
        // A frame with a single child would stretch it over the whole frame.
        new wxPanel(frame_, wxID_ANY, wxPoint(0, kBarHeight),
                    wxSize(kFrameSize.x, kFrameSize.y - kBarHeight));
        frame_->Show();
        Pump(std::chrono::milliseconds(100));
    }

    RkTitleBar* MakeBar(const BarOptions& options) {
        return new RkTitleBar(
            options.style,
            options.with_background ? Solid(wxColour(40, 60, 120), wxSize(8, 8)) : nullptr,
            options.with_icon ? Solid(*wxYELLOW, wxSize(16, 16)) : nullptr,
            Solid(*wxWHITE, kMinimize), Solid(*wxGREEN, kMinimize), Solid(*wxRED, kMinimize),
            Solid(*wxWHITE, kMaximize), Solid(*wxGREEN, kMaximize), Solid(*wxRED, kMaximize),
            Solid(*wxLIGHT_GREY, kMaximize), Solid(*wxGREEN, kMaximize), Solid(*wxRED, kMaximize),
            Solid(*wxWHITE, kClose), Solid(*wxGREEN, kClose), Solid(*wxRED, kClose), frame_,
            wxID_ANY, options.caption, wxPoint(0, 0), wxSize(kFrameSize.x, kBarHeight),
            wxSize(5, 5), wxSize(5, 5), 5, 0);
    }

    /// Sends `type` to `window` at (5, 5) of it, with the left button held for a press or a
    /// motion.
    static void SendMouse(wxWindow* window, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        event.SetId(window->GetId());
        event.SetPosition(wxPoint(5, 5));
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
        window->ProcessWindowEvent(event);
    }

    static void Click(RkButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    TestFrame* frame_ = nullptr;
    RkTitleBar* bar_ = nullptr;
};

TEST_F(RkTitleBarTest, ChildrenArePlacedForTheBarsSize) {
    wxStaticBitmap* icon = bar_->RkGetIconControl();
    wxStaticText* title = bar_->RkGetTitleText();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(icon->GetSize(), wxSize(16, 16));
    EXPECT_EQ(title->GetSize().y, 16);
    // The caption shows as it is, "&" included.
    EXPECT_EQ(title->GetLabelText(), "Kit & frame");

    // A bar 30 high with buttons 17 high: every button's top is 6.
    EXPECT_EQ(bar_->RkGetCloseButton()->GetPosition(), wxPoint(400 - 5 - 22, 6));
    EXPECT_EQ(bar_->RkGetMaximizeButton()->GetPosition(), wxPoint(373 - 21, 6));
    EXPECT_EQ(bar_->RkGetRestoreButton()->GetPosition(), wxPoint(373 - 21, 6));
    EXPECT_EQ(bar_->RkGetMinimizeButton()->GetPosition(), wxPoint(352 - 20, 6));
    EXPECT_EQ(icon->GetPosition(), wxPoint(5, 7));
    EXPECT_EQ(title->GetPosition(), wxPoint(26, 7));
    EXPECT_TRUE(icon->IsShown());
    EXPECT_TRUE(bar_->RkGetMaximizeButton()->IsShown());
    EXPECT_FALSE(bar_->RkGetRestoreButton()->IsShown());

    // The buttons keep to the right edge when the bar changes size.
    bar_->SetSize(300, 40);
    EXPECT_EQ(bar_->RkGetCloseButton()->GetPosition(), wxPoint(300 - 5 - 22, 11));
    EXPECT_EQ(bar_->RkGetMinimizeButton()->GetPosition(), wxPoint(300 - 5 - 22 - 21 - 20, 11));
    EXPECT_EQ(title->GetPosition(), wxPoint(26, 12));

    // Any height; the width of the title and all the buttons. The size given at creation
    // is the bar's minimum size, which the toolkit's best size never goes below.
    bar_->SetMinSize(wxDefaultSize);
    const wxSize best = bar_->GetBestSize();
    EXPECT_EQ(best.y, -1);
    EXPECT_EQ(best.x, 5 + 16 + 5 + title->GetSize().x + 20 + 21 + 22 + 5);
}

TEST_F(RkTitleBarTest, WithoutIconTheIconIsHiddenAndTheTitleTakesItsPlace) {
    for (int style : {0, int(RkTitleBar::kVerticalCentre)}) {
        SCOPED_TRACE(style);
        BarOptions options;
        options.style = style;
        RkTitleBar* bar = MakeBar(options);
        EXPECT_FALSE(bar->RkGetIconControl()->IsShown());
        EXPECT_EQ(bar->RkGetTitleText()->GetPosition().x, 5);
        bar->SetMinSize(wxDefaultSize);
        EXPECT_EQ(bar->GetBestSize().x, 5 + bar->RkGetTitleText()->GetSize().x + 20 + 21 + 22 + 5);
        bar->Destroy();
    }
}

TEST_F(RkTitleBarTest, WithoutIconBitmapOrBackgroundTheBarStillWorks) {
    BarOptions options;
    options.with_background = false;
    options.with_icon = false;
    RkTitleBar* bar = MakeBar(options);
    bar->RkSetFrame(frame_);
    bar->Refresh();
    Pump(std::chrono::milliseconds(50));  // paints with neither bitmap
    EXPECT_TRUE(bar->RkGetIconControl()->IsShown());
    EXPECT_EQ(bar->RkGetTitleText()->GetPosition(), wxPoint(26, 7));
    Click(bar->RkGetCloseButton());
    EXPECT_EQ(frame_->close_requests, 1);
}

TEST_F(RkTitleBarTest, CanBeCreatedByClassName) {
    wxObject* made = wxCreateDynamicObject("RkTitleBar");
    ASSERT_NE(made, nullptr);
    auto* bar = wxDynamicCast(made, RkTitleBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsKindOf(wxCLASSINFO(wxPanel)));
    EXPECT_EQ(bar->RkGetFrame(), nullptr);
    EXPECT_FALSE(bar->RkIsActive());
    bar->RkLayoutControl();  // no children yet: nothing to place
    delete bar;
}

TEST_F(RkTitleBarTest, CloseAsksTheFrameWhichMayVeto) {
    bar_->RkSetFrame(frame_);
    Click(bar_->RkGetCloseButton());
    EXPECT_EQ(frame_->close_requests, 1);
    EXPECT_TRUE(frame_->IsShown());

    wxWeakRef<wxFrame> alive(frame_);
    frame_->veto = false;
    Click(bar_->RkGetCloseButton());
    EXPECT_TRUE(WaitFor([&] { return !alive; }));
}

// Without a window manager a maximize request is never granted: the buttons keep showing
// the state the frame is really in.
TEST_F(RkTitleBarTest, RefusedMaximizeLeavesMaximizeShown) {
    bar_->RkSetFrame(frame_);
    Click(bar_->RkGetMaximizeButton());
    Pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(frame_->IsMaximized());
    EXPECT_TRUE(bar_->RkGetMaximizeButton()->IsShown());
    EXPECT_FALSE(bar_->RkGetRestoreButton()->IsShown());
}

TEST_F(RkTitleBarTest, InactiveOrFramelessBarIgnoresButtonsAndDrags) {
    struct Row {
        const char* name;
        bool attach;
        bool active;
    };
    for (const Row& row : {Row{"no frame", false, true}, Row{"inactive", true, false}}) {
        SCOPED_TRACE(row.name);
        bar_->RkSetFrame(row.attach ? frame_ : nullptr, row.active);
        for (RkButton* button : {bar_->RkGetCloseButton(), bar_->RkGetMaximizeButton(),
                                 bar_->RkGetRestoreButton(), bar_->RkGetMinimizeButton()})
            Click(button);
        EXPECT_EQ(frame_->close_requests, 0);
        EXPECT_FALSE(frame_->IsIconized());
        for (wxWindow* receiver :
             {static_cast<wxWindow*>(bar_), static_cast<wxWindow*>(bar_->RkGetTitleText())}) {
            SendMouse(receiver, wxEVT_LEFT_DOWN);
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
            SendMouse(receiver, wxEVT_MOTION);
            SendMouse(receiver, wxEVT_LEFT_UP);
        }
        EXPECT_EQ(frame_->GetPosition(), kFramePlace);
        // Its layout still follows its size.
        bar_->SetSize(360, kBarHeight);
        EXPECT_EQ(bar_->RkGetCloseButton()->GetPosition().x, 360 - 5 - 22);
        bar_->SetSize(kFrameSize.x, kBarHeight);
    }
}

// The bar holds the capture for a drag from the title as well: the label gets no pointer
// events of its own while the button is held.
TEST_F(RkTitleBarTest, DragCaptureEndsOnReleaseCaptureLossAndDestruction) {
    for (const std::string ending : {"release", "capture lost", "deactivated", "bar destroyed"}) {
        for (bool on_title : {false, true}) {
            SCOPED_TRACE(ending + (on_title ? " on the title" : " on the bar"));
            if (bar_ == nullptr) {
                bar_ = MakeBar(BarOptions());
                bar_->RkSetFrame(frame_);
            }
            bar_->RkSetFrame(frame_);
            wxWindow* grip = on_title ? static_cast<wxWindow*>(bar_->RkGetTitleText())
                                      : static_cast<wxWindow*>(bar_);
            SendMouse(grip, wxEVT_LEFT_DOWN);
            ASSERT_EQ(wxWindow::GetCapture(), bar_);
            if (ending == "release") {
                SendMouse(bar_, wxEVT_LEFT_UP);
            } else if (ending == "deactivated") {
                bar_->RkSetFrame(frame_, false);
            } else if (ending == "capture lost") {
                wxMouseCaptureLostEvent lost(bar_->GetId());
                lost.SetEventObject(bar_);
                bar_->ProcessWindowEvent(lost);
            } else {
                bar_->Destroy();
                bar_ = nullptr;
                Pump(std::chrono::milliseconds(20));
            }
            EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        }
    }
}

TEST_F(RkTitleBarTest, TitleDestroyedAloneIsForgotten) {
    bar_->RkSetFrame(frame_);
    bar_->RkGetTitleText()->Destroy();
    EXPECT_EQ(bar_->RkGetTitleText(), nullptr);
    bar_->SetSize(300, kBarHeight);  // lays out nothing without all its children
    bar_->SetMinSize(wxDefaultSize);
    EXPECT_EQ(bar_->GetBestSize(), wxSize(0, -1));
    SendMouse(bar_, wxEVT_LEFT_DOWN);
    SendMouse(bar_, wxEVT_LEFT_UP);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(RkTitleBarTest, BarOutlivingItsFrameForgetsIt) {
    // A bar on another window than the frame it acts on.
    RkTitleBar* bar = nullptr;
    {
        BarOptions options;
        bar = new RkTitleBar(options.style, nullptr, nullptr, Solid(*wxWHITE, kMinimize), nullptr,
                             nullptr, Solid(*wxWHITE, kMaximize), nullptr, nullptr,
                             Solid(*wxWHITE, kMaximize), nullptr, nullptr, Solid(*wxWHITE, kClose),
                             nullptr, nullptr, Parent(), wxID_ANY, "Elsewhere", wxPoint(0, 0),
                             wxSize(300, kBarHeight), wxSize(5, 5), wxSize(5, 5), 5, 0);
    }
    bar->RkSetFrame(frame_);
    wxWeakRef<wxFrame> alive(frame_);
    frame_->Destroy();
    frame_ = nullptr;
    ASSERT_TRUE(WaitFor([&] { return !alive; }));
    EXPECT_EQ(bar->RkGetFrame(), nullptr);
    Click(bar->RkGetCloseButton());  // nothing to act on
    bar->Destroy();
}

// Real pointer input: pressing the bar or its title and moving the pointer moves the frame
// by as much as the pointer moved. Without a window manager a frame lies where it is put.
class RkTitleBarRealInputTest : public RkTitleBarTest {
protected:
    void SetUp() override {
        RkTitleBarTest::SetUp();
        bar_->RkSetFrame(frame_);
        Pump(std::chrono::milliseconds(300));
    }

    /// Presses at `start`, moves the pointer by `by` in steps and releases.
    void Drag(const wxPoint& start, const wxPoint& by) {
        mouse_.MouseMove(start);
        Pump(std::chrono::milliseconds(100));
        mouse_.MouseDown();
        Pump(std::chrono::milliseconds(100));
        constexpr int kSteps = 5;
        for (int i = 1; i <= kSteps; ++i) {
            mouse_.MouseMove(start + wxPoint(by.x * i / kSteps, by.y * i / kSteps));
            Pump(std::chrono::milliseconds(60));
        }
        mouse_.MouseUp();
        Pump(std::chrono::milliseconds(200));
    }

    wxUIActionSimulator mouse_;
};

TEST_F(RkTitleBarRealInputTest, DraggingTheBarOrTheTitleMovesTheFrame) {
    struct Row {
        const char* name;
        wxWindow* grip;
        wxPoint at;  // in the grip
        wxPoint by;
    };
    const Row rows[] = {
        {"bar", bar_, wxPoint(200, 15), wxPoint(120, 80)},
        {"title", bar_->RkGetTitleText(), wxPoint(10, 8), wxPoint(-90, 40)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxPoint before = frame_->GetScreenPosition();
        Drag(row.grip->ClientToScreen(row.at), row.by);
        EXPECT_TRUE(WaitFor([&] { return frame_->GetScreenPosition() == before + row.by; },
                            std::chrono::seconds(3)))
            << "frame at " << frame_->GetScreenPosition().x << ", "
            << frame_->GetScreenPosition().y;
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }

    // An inactive bar is not a grip.
    bar_->RkSetFrame(frame_, false);
    const wxPoint before = frame_->GetScreenPosition();
    Drag(bar_->ClientToScreen(wxPoint(200, 15)), wxPoint(50, 50));
    EXPECT_EQ(frame_->GetScreenPosition(), before);
}

// On a display of its own with openbox (with-window-manager.sh): maximizing and minimizing
// are granted, and only some time after they are asked for.
class RkTitleBarWindowManagerTest : public RkTitleBarRealInputTest {
protected:
    void SetUp() override {
        // The frame is mapped under the window manager, not adopted by it later.
        const bool managed = WaitForWindowManager();
        RkTitleBarRealInputTest::SetUp();
        ASSERT_TRUE(managed);
        SettlePosition(frame_);
    }

    bool Showing(RkButton* shown, RkButton* hidden) const {
        return shown->IsShown() && !hidden->IsShown();
    }
    bool ShowsRestore() const {
        return Showing(bar_->RkGetRestoreButton(), bar_->RkGetMaximizeButton());
    }
    bool ShowsMaximize() const {
        return Showing(bar_->RkGetMaximizeButton(), bar_->RkGetRestoreButton());
    }
};

TEST_F(RkTitleBarWindowManagerTest, MaximizeTwiceReturnsToTheFormerSize) {
    const wxRect former = frame_->GetScreenRect();
    Click(bar_->RkGetMaximizeButton());
    ASSERT_TRUE(WaitFor([&] { return frame_->IsMaximized() && ShowsRestore(); }));
    EXPECT_TRUE(WaitFor([&] { return frame_->GetSize().x > former.width; }));

    Click(bar_->RkGetRestoreButton());
    ASSERT_TRUE(WaitFor([&] { return !frame_->IsMaximized() && ShowsMaximize(); }));
    EXPECT_TRUE(WaitFor([&] { return frame_->GetScreenRect() == former; }))
        << frame_->GetScreenRect().x << ", " << frame_->GetScreenRect().y << " "
        << frame_->GetScreenRect().width << " x " << frame_->GetScreenRect().height;
}

TEST_F(RkTitleBarWindowManagerTest, ButtonsFollowAMaximizeByCode) {
    frame_->Maximize(true);
    EXPECT_TRUE(WaitFor([&] { return frame_->IsMaximized() && ShowsRestore(); }));
    frame_->Maximize(false);
    EXPECT_TRUE(WaitFor([&] { return !frame_->IsMaximized() && ShowsMaximize(); }));
}

TEST_F(RkTitleBarWindowManagerTest, MaximizedFrameIsNotMovedByDragging) {
    Click(bar_->RkGetMaximizeButton());
    ASSERT_TRUE(WaitFor([&] { return frame_->IsMaximized(); }));
    Pump(std::chrono::milliseconds(300));
    const wxPoint before = frame_->GetScreenPosition();
    Drag(bar_->ClientToScreen(wxPoint(bar_->GetSize().x / 2, 15)), wxPoint(100, 60));
    EXPECT_EQ(frame_->GetScreenPosition(), before);
    EXPECT_TRUE(frame_->IsMaximized());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(RkTitleBarWindowManagerTest, MinimizeIconizes) {
    Click(bar_->RkGetMinimizeButton());
    EXPECT_TRUE(WaitFor([&] { return frame_->IsIconized(); }));
}

}  // namespace
