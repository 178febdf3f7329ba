// The resizable frame base in real windows: its frameless style, the moves and resizes it
// accepts, its close request, and the outline that follows its size.
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/settings.h>

#include "gui_test.h"
#include "window/base/rk_frame_geometry.h"
#include "window/base/rk_resizable_frame_base.h"

namespace {

using trovel::test::CaptureWindow;
using trovel::test::Pump;
using trovel::test::WaitFor;

const wxColour kFace(200, 30, 30);

/// A frame with both corner styles reachable, as a derived frame sets them.
class TestFrame : public RkResizableFrameBase {
public:
    void RoundBottom(bool round) {
        round_bottom = round;
        RkSetRoundRectShape(round_bottom, radius);
    }
    bool RoundsBottom() const { return round_bottom; }
    double Radius() const { return radius; }
};

class RkResizableFrameBaseTest : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* frame : frames_) frame->Destroy();
        Pump(std::chrono::milliseconds(20));
    }

    /// A shown frame at `rect`, filled with one colour so that its outline can be read.
    TestFrame* MakeFrame(const wxRect& rect, long style = wxDEFAULT_FRAME_STYLE) {
        auto* frame = new TestFrame;
        EXPECT_TRUE(
            frame->Create(nullptr, wxID_ANY, "frame", rect.GetPosition(), rect.GetSize(), style));
        frames_.push_back(frame);
        auto* face = new wxPanel(frame);
        face->SetBackgroundColour(kFace);
        frame->Show();
        EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
        Pump(std::chrono::milliseconds(100));
        return frame;
    }

    static bool SettlesAt(wxWindow* frame, const wxRect& rect) {
        return WaitFor([&] { return frame->GetRect() == rect; }, std::chrono::seconds(3));
    }

    static wxSize Screen() {
        return wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                      wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    }

    std::vector<wxWindow*> frames_;
};

TEST_F(RkResizableFrameBaseTest, IsCreatedFramelessAndShapedWhateverBorderIsAskedFor) {
    for (long style : {long{wxDEFAULT_FRAME_STYLE}, long{wxDEFAULT_FRAME_STYLE | wxBORDER_SIMPLE},
                       long{wxCAPTION | wxBORDER_THEME}}) {
        SCOPED_TRACE(style);
        TestFrame* frame = MakeFrame(wxRect(50, 50, 300, 200), style);
        EXPECT_TRUE(frame->HasFlag(wxFRAME_SHAPED));
        EXPECT_EQ(frame->GetWindowStyleFlag() & wxBORDER_MASK, long{wxBORDER_NONE});
        EXPECT_FALSE(frame->RoundsBottom());
        EXPECT_EQ(frame->Radius(), 8.0);
    }
}

TEST_F(RkResizableFrameBaseTest, CanBeCreatedByClassName) {
    wxObject* made = wxCreateDynamicObject("RkResizableFrameBase");
    ASSERT_NE(made, nullptr);
    auto* frame = wxDynamicCast(made, RkResizableFrameBase);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wxString(frame->GetClassInfo()->GetBaseClassName1()), "wxFrame");
    ASSERT_TRUE(frame->Create(nullptr, wxID_ANY, "by name"));
    frames_.push_back(frame);
    EXPECT_TRUE(frame->HasFlag(wxFRAME_SHAPED));
}

TEST_F(RkResizableFrameBaseTest, AppliesOnlyTheRectanglesItAccepts) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 400, 300));
    const wxSize screen = Screen();
    const struct {
        const char* name;
        wxRect rect;
        bool applied;
    } steps[] = {
        {"grown", {100, 100, 500, 400}, true},
        {"moved and resized", {80, 60, 450, 350}, true},
        {"left of the screen", {-1, 60, 450, 350}, false},
        {"above the screen", {80, -1, 450, 350}, false},
        {"wider than the screen", {0, 0, screen.x + 1, 350}, false},
        {"one pixel", {80, 60, 1, 1}, false},
        {"no size", {80, 60, 0, 0}, false},
        {"the floor", {80, 60, kRkFrameFloorWidth, kRkFrameFloorHeight}, true},
        {"under the floor", {80, 60, kRkFrameFloorWidth - 1, kRkFrameFloorHeight}, false},
    };
    wxRect expected = frame->GetRect();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        frame->RkUpdateSize(step.rect.GetPosition(), step.rect.GetSize());
        if (step.applied) expected = step.rect;
        EXPECT_TRUE(SettlesAt(frame, expected))
            << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetSize().x << "x"
            << frame->GetSize().y;
    }

    // A minimum the frame sets is kept.
    expected = wxRect(80, 60, 450, 350);
    frame->RkUpdateSize(expected.GetPosition(), expected.GetSize());
    ASSERT_TRUE(SettlesAt(frame, expected));
    frame->SetMinSize(wxSize(300, 200));
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(299, 250));
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(300, 199));
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(frame->GetRect(), expected);
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(300, 200));
    EXPECT_TRUE(SettlesAt(frame, wxRect(80, 60, 300, 200)));
}

TEST_F(RkResizableFrameBaseTest, MovesOnlyToPointsOnTheScreen) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200));
    frame->RkUpdatePosition(wxPoint(-1, 50));
    frame->RkUpdatePosition(wxPoint(50, -1));
    frame->RkUpdatePosition(wxPoint(Screen().x, 50));
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(frame->GetRect(), wxRect(100, 100, 300, 200));
    frame->RkUpdatePosition(wxPoint(0, 0));
    EXPECT_TRUE(SettlesAt(frame, wxRect(0, 0, 300, 200)));
    frame->RkUpdatePosition(wxPoint(40, 70));
    EXPECT_TRUE(SettlesAt(frame, wxRect(40, 70, 300, 200)));
}

TEST_F(RkResizableFrameBaseTest, CloseBoxAsksAndTheFrameMayRefuse) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200));
    int asked = 0;
    bool could_veto = false;
    bool refuse = true;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        could_veto = event.CanVeto();
        if (refuse) {
            event.Veto();
            return;
        }
        event.Skip();
    });
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) destroyed = true;
        event.Skip();
    });

    wxCommandEvent click(wxEVT_BUTTON, 10001);
    frame->OnCloseBoxClicked(click);
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(could_veto);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(frame->IsShown());

    refuse = false;
    frame->OnCloseBoxClicked(click);
    EXPECT_TRUE(WaitFor([&] { return destroyed; }));
    EXPECT_EQ(asked, 2);
    frames_.clear();
}

// The outline as it shows: what lies outside the cut corners is not the frame's face.
class RkResizableFrameBaseOnScreenTest : public RkResizableFrameBaseTest {
protected:
    static bool IsFace(const wxImage& image, int x, int y) {
        const int tolerance = 24;
        return std::abs(image.GetRed(x, y) - kFace.Red()) <= tolerance &&
               std::abs(image.GetGreen(x, y) - kFace.Green()) <= tolerance &&
               std::abs(image.GetBlue(x, y) - kFace.Blue()) <= tolerance;
    }

    /// Which of the four corner pixels and the centre show the face, as "tl tr bl br c".
    static std::string Corners(wxWindow* frame) {
        const wxImage image = CaptureWindow(frame);
        if (!image.IsOk()) return "no image";
        const int r = image.GetWidth() - 1, b = image.GetHeight() - 1;
        std::string seen;
        for (const wxPoint& at :
             {wxPoint(0, 0), wxPoint(r, 0), wxPoint(0, b), wxPoint(r, b), wxPoint(r / 2, b / 2)})
            seen += std::string(seen.empty() ? "" : " ") + (IsFace(image, at.x, at.y) ? "F" : ".");
        return seen;
    }

    static bool ShowsCorners(wxWindow* frame, const std::string& expected) {
        return WaitFor([&] { return Corners(frame) == expected; }, std::chrono::seconds(3));
    }
};

TEST_F(RkResizableFrameBaseOnScreenTest, OutlineFollowsEverySize) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200));
    // Top corners cut, bottom corners square.
    EXPECT_TRUE(ShowsCorners(frame, ". . F F F")) << Corners(frame);

    frame->RkUpdateSize(wxPoint(60, 80), wxSize(500, 360));
    ASSERT_TRUE(SettlesAt(frame, wxRect(60, 80, 500, 360)));
    EXPECT_TRUE(ShowsCorners(frame, ". . F F F")) << Corners(frame);
    // Just inside the rounding on the new top edge: face again, so the cut is no wider than
    // the radius.
    const wxImage image = CaptureWindow(frame);
    EXPECT_TRUE(IsFace(image, 8, 0));
    EXPECT_TRUE(IsFace(image, 491, 0));
    EXPECT_FALSE(IsFace(image, 499, 0));

    // Asked for outside a size event, the new outline shows as well.
    frame->RoundBottom(true);
    EXPECT_TRUE(ShowsCorners(frame, ". . . . F")) << Corners(frame);
    frame->RkUpdateSize(wxPoint(60, 80), wxSize(240, 160));
    ASSERT_TRUE(SettlesAt(frame, wxRect(60, 80, 240, 160)));
    EXPECT_TRUE(ShowsCorners(frame, ". . . . F")) << Corners(frame);
}

}  // namespace
