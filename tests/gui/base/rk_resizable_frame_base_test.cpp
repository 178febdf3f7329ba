// The resizable frame base in real windows: its frameless style, the moves and resizes it
// accepts, its close request, and the outline that follows its size.
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/settings.h>

#include "gui_test.h"
#include "window/base/rk_frame_geometry.h"
#include "window/base/rk_resizable_frame_base.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using trovel::test::CaptureWindow;
using trovel::test::Pump;
using trovel::test::SettlePosition;
using trovel::test::WaitFor;
using trovel::test::WaitForWindowManager;

// A strong red that IsFace() can tell from the background behind the cut corners. With its
// tolerance of 24, red from 176 to 224 and green and blue from 6 to 54 count as face, so no grey
// passes.
const wxColour kFace(200, 30, 30);

/// A frame with both corner styles reachable, as a derived frame sets them.
class TestFrame : public RkResizableFrameBase {
public:
    // Stores the flag as well as applying it, so RoundsBottom() reports the shape last asked for.
    void RoundBottom(bool round) {
        round_bottom = round;
        RkSetRoundRectShape(round_bottom, radius);
    }
    bool RoundsBottom() const { return round_bottom; }
    double Radius() const { return radius; }
};

// Fixture that owns the frames: MakeFrame() registers what it builds in frames_, and a test that
// creates a frame by other means adds it there itself.
class RkResizableFrameBaseTest : public testing::Test {
protected:
    void TearDown() override {
        // Destroy() on a top-level window only queues it for deletion, so the event loop gets a
        // turn afterwards to carry it out before the next test.
        for (wxWindow* frame : frames_) frame->Destroy();
        Pump(std::chrono::milliseconds(20));
    }

    /// A shown frame at `rect`, filled with one colour so that its outline can be read.
    TestFrame* MakeFrame(const wxRect& rect, long style = wxDEFAULT_FRAME_STYLE,
                         const wxString& title = "frame") {
        auto* frame = new TestFrame;
        // A helper that returns a value cannot use ASSERT_TRUE, which needs a void function. A
        // failure here is recorded and the test goes on.
        EXPECT_TRUE(
            frame->Create(nullptr, wxID_ANY, title, rect.GetPosition(), rect.GetSize(), style));
        frames_.push_back(frame);
        // A wxFrame stretches its only child over its whole client area, so this panel needs no
        // size and paints the frame red to its edges. A second child would end that.
        auto* face = new wxPanel(frame);
        face->SetBackgroundColour(kFace);
        frame->Show();
        EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
        Pump(std::chrono::milliseconds(100));
        SettlePosition(frame);
        return frame;
    }

    // Polls because X11 applies moves and resizes asynchronously. Position and size must both
    // match exactly.
    static bool SettlesAt(wxWindow* frame, const wxRect& rect) {
        return WaitFor([&] { return frame->GetRect() == rect; }, std::chrono::seconds(3));
    }

    // Read at run time so that the limits hold on a display of another size. The last column on
    // the screen is x - 1, so x itself is already outside.
    static wxSize Screen() {
        return wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                      wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    }

    // Not owning in the C++ sense: a frame that dies during a test must be removed from here, or
    // TearDown() would call Destroy() through a dangling pointer.
    std::vector<wxWindow*> frames_;
};

TEST_F(RkResizableFrameBaseTest, IsCreatedFramelessAndShapedWhateverBorderIsAskedFor) {
    for (long style : {long{wxDEFAULT_FRAME_STYLE}, long{wxDEFAULT_FRAME_STYLE | wxBORDER_SIMPLE},
                       long{wxCAPTION | wxBORDER_THEME}}) {
        SCOPED_TRACE(style);
        TestFrame* frame = MakeFrame(wxRect(50, 50, 300, 200), style);
        EXPECT_TRUE(frame->HasFlag(wxFRAME_SHAPED));
        // Comparing the whole border mask shows that the requested border bits are gone, not
        // merely that wxBORDER_NONE was added to them.
        EXPECT_EQ(frame->GetWindowStyleFlag() & wxBORDER_MASK, long{wxBORDER_NONE});
        // The defaults, square bottom corners and a radius of 8, are what the on-screen tests take
        // for granted in their patterns and pixel positions.
        EXPECT_FALSE(frame->RoundsBottom());
        EXPECT_EQ(frame->Radius(), 8.0);
    }
}

TEST_F(RkResizableFrameBaseTest, CanBeCreatedByClassName) {
    // Looks the class up by name in the wxWidgets class table and uses its default constructor, so
    // there is no window until Create() is called.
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
    // The rows depend on their order, since a refused one is compared with the last accepted one.
    // The five after "moved and resized" must all leave the frame at (80, 60) with 450 x 350.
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
        // A refused request must change neither part: (-1, 60) with an unchanged size may not move
        // the frame to (0, 60) either.
        if (step.applied) expected = step.rect;
        EXPECT_TRUE(SettlesAt(frame, expected))
            << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetSize().x << "x"
            << frame->GetSize().y;
    }

    // A minimum the frame sets is kept.
    expected = wxRect(80, 60, 450, 350);
    // The table leaves the frame at its floor size, so it is enlarged first to give the requests
    // around 300 x 200 something to shrink.
    frame->RkUpdateSize(expected.GetPosition(), expected.GetSize());
    ASSERT_TRUE(SettlesAt(frame, expected));
    frame->SetMinSize(wxSize(300, 200));
    // Each of these two requests breaks the minimum in one dimension only, by one pixel, so width
    // and height are proved to be checked separately.
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(299, 250));
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(300, 199));
    // An unchanged rectangle would satisfy SettlesAt() at once. The fixed pause gives a wrongly
    // accepted resize time to show.
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(frame->GetRect(), expected);
    // The minimum itself is allowed; the bound is inclusive.
    frame->RkUpdateSize(wxPoint(80, 60), wxSize(300, 200));
    EXPECT_TRUE(SettlesAt(frame, wxRect(80, 60, 300, 200)));
}

TEST_F(RkResizableFrameBaseTest, MovesOnlyToPointsOnTheScreen) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200));
    frame->RkUpdatePosition(wxPoint(-1, 50));
    frame->RkUpdatePosition(wxPoint(50, -1));
    // The first column past the right edge is refused, while (0, 0) below is accepted.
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
            // Returning without Skip() keeps the default close handler from running, so the frame
            // stays.
            event.Veto();
            return;
        }
        // Passes the event on to the default handler, which destroys the frame.
        event.Skip();
    });
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events propagate from child windows to their parents, so the panel's own end
        // would set the flag too without this check.
        if (event.GetEventObject() == frame) destroyed = true;
        event.Skip();
    });

    wxCommandEvent click(wxEVT_BUTTON, 10001);
    // The handler is called directly, so the frame needs no real close button.
    frame->OnCloseBoxClicked(click);
    Pump(std::chrono::milliseconds(50));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(could_veto);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(frame->IsShown());

    refuse = false;
    frame->OnCloseBoxClicked(click);
    // Destruction is deferred to the event loop, so the flag is waited for.
    EXPECT_TRUE(WaitFor([&] { return destroyed; }));
    EXPECT_EQ(asked, 2);
    // The frame is already gone; TearDown() must not destroy it again.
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
        // One capture serves the five points, so they describe the same moment.
        const wxImage image = CaptureWindow(frame);
        // Matches no expected pattern, so ShowsCorners() keeps trying after a failed capture.
        if (!image.IsOk()) return "no image";
        // Last valid column and row: a 300 x 200 image gives 299 and 199, with the centre at (149,
        // 99).
        const int r = image.GetWidth() - 1, b = image.GetHeight() - 1;
        std::string seen;
        for (const wxPoint& at :
             {wxPoint(0, 0), wxPoint(r, 0), wxPoint(0, b), wxPoint(r, b), wxPoint(r / 2, b / 2)})
            seen += std::string(seen.empty() ? "" : " ") + (IsFace(image, at.x, at.y) ? "F" : ".");
        return seen;
    }

    // Takes a fresh capture on each try, because the shape and the repaint can reach the screen
    // after the new size does.
    static bool ShowsCorners(wxWindow* frame, const std::string& expected) {
        return WaitFor([&] { return Corners(frame) == expected; }, std::chrono::seconds(3));
    }
};

TEST_F(RkResizableFrameBaseOnScreenTest, OutlineFollowsEverySize) {
    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200));
    // Top corners cut, bottom corners square.
    EXPECT_TRUE(ShowsCorners(frame, ". . F F F")) << Corners(frame);

    // Larger both ways, so an outline left at 300 x 200 would hide the new bottom corners.
    frame->RkUpdateSize(wxPoint(60, 80), wxSize(500, 360));
    ASSERT_TRUE(SettlesAt(frame, wxRect(60, 80, 500, 360)));
    EXPECT_TRUE(ShowsCorners(frame, ". . F F F")) << Corners(frame);
    // Just inside the rounding on the new top edge: face again, so the cut is no wider than
    // the radius.
    const wxImage image = CaptureWindow(frame);
    // With radius 8 the left cut spans columns 0 to 7, so 8 is the first full one. Its mirror in a
    // width of 500 is 499 - 8 = 491.
    EXPECT_TRUE(IsFace(image, 8, 0));
    EXPECT_TRUE(IsFace(image, 491, 0));
    EXPECT_FALSE(IsFace(image, 499, 0));

    // Asked for outside a size event, the new outline shows as well.
    frame->RoundBottom(true);
    EXPECT_TRUE(ShowsCorners(frame, ". . . . F")) << Corners(frame);
    // Now smaller: an outline left at 500 x 360 would not cut the new right and bottom corners.
    // The rounded bottom must also survive the resize.
    frame->RkUpdateSize(wxPoint(60, 80), wxSize(240, 160));
    ASSERT_TRUE(SettlesAt(frame, wxRect(60, 80, 240, 160)));
    EXPECT_TRUE(ShowsCorners(frame, ". . . . F")) << Corners(frame);
}

// On a display of its own with openbox (see with-window-manager.sh).
class RkResizableFrameBaseWindowManagerTest : public RkResizableFrameBaseOnScreenTest {
protected:
    /// The client window titled `title` among the window manager's clients, or 0.
    static Window FindClient(Display* display, const char* title) {
        const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        // The length counts 32-bit units, one per window, so up to 1024 clients are read.
        if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            // Xlib returns format 32 items as an array of long, even where long has 64 bits, which
            // is why the cast to Window fits.
            const auto* clients = reinterpret_cast<const Window*>(data);
            for (unsigned long i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                if (XFetchName(display, clients[i], &name) && name != nullptr) {
                    if (std::string(name) == title) found = clients[i];
                    XFree(name);
                }
            }
        }
        if (data != nullptr) XFree(data);
        return found;
    }

    /// What the window manager reports of the client titled `title`: its decoration widths
    /// (left, right, top, bottom) and where its own top-left pixel lies on the screen.
    struct Managed {
        // Empty until the window manager has reported them, which differs from four zeros, a
        // client without decoration.
        std::vector<long> extents;
        wxPoint origin;
    };
    static Managed Inspect(const char* title) {
        Managed managed;
        // A connection separate from the toolkit's, so the answers come from the X server and not
        // from cached toolkit state.
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return managed;
        if (const Window client = FindClient(display, title)) {
            const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
            Atom type;
            int format;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, client, extents, 0, 4, False, XA_CARDINAL, &type,
                                   &format, &count, &after, &data) == Success &&
                count == 4) {
                const auto* values = reinterpret_cast<const long*>(data);
                managed.extents.assign(values, values + 4);
            }
            if (data != nullptr) XFree(data);
            int x = 0, y = 0;
            Window child;
            // Translating to the root window gives an absolute position even when the client sits
            // inside a decoration window.
            XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child);
            managed.origin = wxPoint(x, y);
        }
        XCloseDisplay(display);
        return managed;
    }
};

TEST_F(RkResizableFrameBaseWindowManagerTest, FramelessFrameGetsNoDecorationOffset) {
    ASSERT_TRUE(WaitForWindowManager());

    // The window manager does decorate an ordinary frame, and shifts its face down.
    auto* plain = new wxFrame(nullptr, wxID_ANY, "decorated", wxPoint(700, 100), wxSize(300, 200));
    frames_.push_back(plain);
    plain->Show();
    Managed decorated;
    // Decoration arrives some time after mapping. The lambda keeps its last answer for the checks
    // below.
    ASSERT_TRUE(WaitFor([&] {
        decorated = Inspect("decorated");
        return !decorated.extents.empty();
    }));
    // Without this contrast, zero extents for the frameless frame could simply mean that nothing
    // gets decorated here.
    EXPECT_GT(decorated.extents[2], 0);
    ASSERT_TRUE(
        WaitFor([&] { return plain->ClientToScreen(wxPoint(0, 0)) != plain->GetPosition(); }));

    TestFrame* frame = MakeFrame(wxRect(100, 100, 300, 200), wxDEFAULT_FRAME_STYLE, "frameless");
    Managed frameless;
    ASSERT_TRUE(WaitFor([&] {
        frameless = Inspect("frameless");
        return !frameless.extents.empty();
    }));
    EXPECT_EQ(frameless.extents, (std::vector<long>{0, 0, 0, 0}));
    // The face starts where the frame was asked to be, as the X server and the toolkit see it.
    EXPECT_EQ(frameless.origin, wxPoint(100, 100));
    EXPECT_EQ(frame->ClientToScreen(wxPoint(0, 0)), wxPoint(100, 100));
    EXPECT_EQ(frame->GetPosition(), wxPoint(100, 100));
    EXPECT_EQ(frame->GetClientSize(), frame->GetSize());
    EXPECT_TRUE(ShowsCorners(frame, ". . F F F")) << Corners(frame);
}

}  // namespace
