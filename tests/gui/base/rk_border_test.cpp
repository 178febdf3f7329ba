// The resize border in real windows: what it captures, that it always gives the mouse
// back, and real drags of a corner and an edge; under a window manager, that a maximized
// frame keeps its size.
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "window/base/rk_border.h"
#include "window/base/rk_frame_geometry.h"
#include "window/base/rk_resizable_frame_base.h"

namespace {

using trovel::test::CaptureWindow;
using trovel::test::Pump;
using trovel::test::SettlePosition;
using trovel::test::WaitFor;
using trovel::test::WaitForWindowManager;

const wxColour kFace(200, 30, 30);
constexpr int kEdge = 6;     // thickness of an edge border
constexpr int kCorner = 12;  // side of a corner border

/// Where the border at `position` lies on a frame of `size`.
wxRect BorderRect(int position, const wxSize& size) {
    const int w = size.x, h = size.y;
    switch (position) {
    case kRkBorderTopLeft: return {0, 0, kCorner, kCorner};
    case kRkBorderTop: return {kCorner, 0, w - 2 * kCorner, kEdge};
    case kRkBorderTopRight: return {w - kCorner, 0, kCorner, kCorner};
    case kRkBorderLeft: return {0, kCorner, kEdge, h - 2 * kCorner};
    case kRkBorderRight: return {w - kEdge, kCorner, kEdge, h - 2 * kCorner};
    case kRkBorderBottomLeft: return {0, h - kCorner, kCorner, kCorner};
    case kRkBorderBottom: return {kCorner, h - kEdge, w - 2 * kCorner, kEdge};
    default: return {w - kCorner, h - kCorner, kCorner, kCorner};
    }
}

/// A frameless frame as a program would build one: a face and the eight borders around it,
/// laid out again at every size.
class BorderedFrame : public RkResizableFrameBase {
public:
    BorderedFrame(const wxRect& rect) {
        Create(nullptr, wxID_ANY, "bordered frame", rect.GetPosition(), rect.GetSize());
        face = new wxPanel(this, wxID_ANY, wxPoint(0, 0), rect.GetSize());
        face->SetBackgroundColour(kFace);
        for (int position = kRkBorderTopLeft; position <= kRkBorderBottomRight; ++position) {
            auto* border = new RkBorder;
            border->Create(this, wxID_ANY, BorderRect(position, rect.GetSize()).GetPosition(),
                           BorderRect(position, rect.GetSize()).GetSize());
            border->SetBackgroundColour(*wxLIGHT_GREY);
            border->RkSetFrame(this, position);
            borders.push_back(border);
        }
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            face->SetSize(GetClientSize());
            for (RkBorder* border : borders)
                border->SetSize(BorderRect(border->RkGetPosition(), GetClientSize()));
            event.Skip();
        });
    }

    wxPanel* face = nullptr;
    std::vector<RkBorder*> borders;
};

class RkBorderTest : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* frame : frames_) frame->Destroy();
        Pump(std::chrono::milliseconds(20));
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }

    BorderedFrame* MakeFrame(const wxRect& rect) {
        auto* frame = new BorderedFrame(rect);
        frames_.push_back(frame);
        frame->Show();
        EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
        Pump(std::chrono::milliseconds(100));
        SettlePosition(frame);
        return frame;
    }

    /// Sends the mouse event of `type` to `border` as the toolkit would, left button down
    /// for a press and a motion.
    static void Send(RkBorder* border, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(border);
        event.SetId(border->GetId());
        event.SetPosition(wxPoint(2, 2));
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        border->ProcessWindowEvent(event);
    }

    static void LoseCapture(RkBorder* border) {
        wxMouseCaptureLostEvent lost(border->GetId());
        lost.SetEventObject(border);
        border->ProcessWindowEvent(lost);
    }

    static bool SettlesAt(wxWindow* frame, const wxRect& rect) {
        return WaitFor([&] { return frame->GetRect() == rect; }, std::chrono::seconds(3));
    }

    std::vector<wxWindow*> frames_;
};

TEST_F(RkBorderTest, CanBeCreatedByClassNameAndStartsDetached) {
    wxObject* made = wxCreateDynamicObject("RkBorder");
    ASSERT_NE(made, nullptr);
    auto* border = wxDynamicCast(made, RkBorder);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(wxString(border->GetClassInfo()->GetBaseClassName1()), "wxPanel");
    EXPECT_EQ(border->RkGetFrame(), nullptr);
    EXPECT_FALSE(border->RkIsActive());
    EXPECT_EQ(border->RkGetPosition(), 0);
    delete border;
}

TEST_F(RkBorderTest, CapturesOnlyWhileActiveOnAFrame) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    RkBorder* border = frame->borders[kRkBorderBottomRight];
    const struct {
        const char* name;
        bool attached;
        bool active;
    } cases[] = {
        {"without a frame", false, true},
        {"inactive", true, false},
        {"active", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        border->RkSetFrame(c.attached ? frame : nullptr, kRkBorderBottomRight, c.active);
        Send(border, wxEVT_LEFT_DOWN);
        EXPECT_EQ(border->HasCapture(), c.attached && c.active);
        if (!border->HasCapture()) {
            // Nor does a drag over it change the frame.
            Send(border, wxEVT_MOTION);
            Pump(std::chrono::milliseconds(50));
            EXPECT_EQ(frame->GetRect(), wxRect(100, 100, 400, 300));
        }
        Send(border, wxEVT_LEFT_UP);
        EXPECT_FALSE(border->HasCapture());
    }
    // The second press of a quick double click starts a drag as well.
    Send(border, wxEVT_LEFT_DCLICK);
    EXPECT_TRUE(border->HasCapture());
    Send(border, wxEVT_LEFT_UP);
    EXPECT_FALSE(border->HasCapture());
}

TEST_F(RkBorderTest, GivesTheMouseBackWheneverADragEnds) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    RkBorder* border = frame->borders[kRkBorderLeft];
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"capture lost", [&] { LoseCapture(border); }},
        {"stopped acting", [&] { border->RkSetActive(false); }},
        {"attached again", [&] { border->RkSetFrame(frame, kRkBorderLeft); }},
        {"detached", [&] { border->RkSetFrame(nullptr, kRkBorderLeft); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        border->RkSetFrame(frame, kRkBorderLeft);
        Send(border, wxEVT_LEFT_DOWN);
        ASSERT_TRUE(border->HasCapture());
        ending.end();
        EXPECT_FALSE(border->HasCapture());
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
}

// The assertion handler of the tests fails the test on any report of the toolkit, such as
// the one for a window destroyed while it holds the mouse.
TEST_F(RkBorderTest, DestroyedWhileDraggingGivesTheMouseBack) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    RkBorder* border = frame->borders[kRkBorderTop];
    Send(border, wxEVT_LEFT_DOWN);
    ASSERT_TRUE(border->HasCapture());
    border->Destroy();
    Pump(std::chrono::milliseconds(20));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // The frame going, with its borders, while one of them drags.
    frame->borders[kRkBorderRight]->RkSetFrame(frame, kRkBorderRight);
    Send(frame->borders[kRkBorderRight], wxEVT_LEFT_DOWN);
    ASSERT_NE(wxWindow::GetCapture(), nullptr);
    frame->Destroy();
    frames_.clear();
    Pump(std::chrono::milliseconds(20));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(RkBorderTest, RefusesAnUnknownPositionAndAFrameItDoesNotBelongTo) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    BorderedFrame* other = MakeFrame(wxRect(600, 100, 300, 200));
    RkBorder* border = frame->borders[kRkBorderBottom];
    std::vector<std::string> reports;
    {
        trovel::test::AssertReports collect;
        border->RkSetFrame(frame, 8);
        border->RkSetFrame(frame, -1);
        border->RkSetFrame(other, kRkBorderTop);
        reports = collect.All();
    }
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "RkBorder::RkSetFrame():(position >= 0) && (position <= 7) failed",
                           "RkBorder::RkSetFrame():(position >= 0) && (position <= 7) failed",
                           "RkBorder::RkSetFrame():wxGetTopLevelParent(this) == frame failed",
                       }));
    // Left as it was.
    EXPECT_EQ(border->RkGetFrame(), frame);
    EXPECT_EQ(border->RkGetPosition(), kRkBorderBottom);
    EXPECT_TRUE(border->RkIsActive());
}

// Real drags with the X server's pointer.
class RkBorderRealInputTest : public RkBorderTest {
protected:
    /// The middle of the border at `position` on the screen.
    static wxPoint Grip(BorderedFrame* frame, int position) {
        const wxRect rect = frame->borders[position]->GetScreenRect();
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    /// Presses at `from`, moves through `path` and releases at its end.
    void Drag(const wxPoint& from, const std::vector<wxPoint>& path) {
        mouse_.MouseMove(from);
        Pump(std::chrono::milliseconds(150));
        mouse_.MouseDown();
        Pump(std::chrono::milliseconds(150));
        for (const wxPoint& to : path) {
            mouse_.MouseMove(to);
            Pump(std::chrono::milliseconds(150));
        }
        mouse_.MouseUp();
        Pump(std::chrono::milliseconds(150));
    }

    static bool Near(const wxImage& image, int x, int y, const wxColour& colour) {
        const int tolerance = 24;
        return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
               std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
               std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
    }

    wxUIActionSimulator mouse_;
};

// The corner follows the pointer; the outline is cut at the new top corners and the frame
// shows right up to its new size.
TEST_F(RkBorderRealInputTest, DraggingACornerResizesTheFrameAndItsOutlineOnScreen) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    Drag(Grip(frame, kRkBorderBottomRight), {{650, 560}, {700, 600}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(100, 100, 600, 500)));
    EXPECT_FALSE(frame->borders[kRkBorderBottomRight]->HasCapture());

    Pump(std::chrono::milliseconds(200));
    const wxImage image = CaptureWindow(frame);
    ASSERT_EQ(image.GetSize(), wxSize(600, 500));
    EXPECT_FALSE(Near(image, 0, 0, *wxLIGHT_GREY));
    EXPECT_FALSE(Near(image, 599, 0, *wxLIGHT_GREY));
    EXPECT_TRUE(Near(image, 300, 250, kFace));
    EXPECT_TRUE(Near(image, 300, 10, kFace));
    // The bottom corners stay square: the corner borders show there.
    EXPECT_TRUE(Near(image, 0, 499, *wxLIGHT_GREY));
    EXPECT_TRUE(Near(image, 599, 499, *wxLIGHT_GREY));

    // The border went with the corner, and drags again from there.
    Drag(Grip(frame, kRkBorderBottomRight), {{560, 460}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(100, 100, 460, 360)));
}

// The right side stays put while the left edge moves, and an edge keeps the other dimension.
TEST_F(RkBorderRealInputTest, DraggingAnEdgeMovesOnlyThatSide) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    Drag(Grip(frame, kRkBorderLeft), {{60, 250}, {30, 270}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(30, 100, 470, 300)));
    Drag(Grip(frame, kRkBorderLeft), {{200, 180}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(200, 100, 300, 300)));
}

TEST_F(RkBorderRealInputTest, DragBelowTheMinimumStopsAtTheLastAcceptedSize) {
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    frame->SetMinSize(wxSize(300, 200));
    Drag(Grip(frame, kRkBorderBottomRight), {{450, 350}, {300, 250}, {150, 120}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(100, 100, 350, 250)));

    // Without a minimum, the floor.
    frame->SetMinSize(wxDefaultSize);
    Drag(Grip(frame, kRkBorderBottomRight),
         {{100 + kRkFrameFloorWidth, 100 + kRkFrameFloorHeight}, {105, 105}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(100, 100, kRkFrameFloorWidth, kRkFrameFloorHeight)));
}

// On a display of its own with openbox (see with-window-manager.sh): the only place where a
// frame really maximizes.
class RkBorderWindowManagerTest : public RkBorderRealInputTest {};

TEST_F(RkBorderWindowManagerTest, MaximizedFrameIsNotResizedByItsBorders) {
    ASSERT_TRUE(WaitForWindowManager());
    BorderedFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    const wxRect normal = frame->GetRect();

    frame->Maximize(true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsMaximized(); }));
    const wxSize screen(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                        wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == screen; }))
        << frame->GetSize().x << "x" << frame->GetSize().y;
    Pump(std::chrono::milliseconds(200));
    const wxRect maximized = frame->GetRect();

    Drag(Grip(frame, kRkBorderBottomRight), {{900, 700}, {800, 600}});
    Drag(Grip(frame, kRkBorderLeft), {{300, 500}});
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(frame->GetRect(), maximized);
    EXPECT_TRUE(frame->IsMaximized());

    // Restored, the same border resizes it.
    frame->Maximize(false);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMaximized(); }));
    ASSERT_TRUE(SettlesAt(frame, normal));
    Drag(Grip(frame, kRkBorderBottomRight), {{normal.x + 500, normal.y + 350}});
    EXPECT_TRUE(SettlesAt(frame, wxRect(normal.x, normal.y, 500, 350)));
}

}  // namespace
