// The capacity bar as it is painted on screen: each part's pattern in its span, the last
// part under the rest, the rounded grey outline, resizing, and patterns or sizes that
// are missing.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>

#include "gui_test.h"
#include "window/base/rk_histogram_ctrl.h"

namespace {

using trovel::test::CaptureWindow;
using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::WaitFor;

const wxColour kAudio(220, 40, 60);
const wxColour kVideo(90, 80, 220);
const wxColour kPhoto(20, 150, 200);
const wxColour kOthers(230, 160, 20);
const wxColour kAvailable(40, 200, 90);
const wxColour kOwnerBackground(255, 255, 255);
const wxColour kOutline(192, 192, 192);
const wxColour kNeutral(160, 160, 160);

wxBitmap* Pattern(const wxColour& colour) {
    auto* bitmap = new wxBitmap(8, 28);
    wxMemoryDC dc(*bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

std::string Describe(const wxImage& image, int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 6) {
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

class RkHistogramCtrlOnScreenTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Parent()->Show();
        owner_ = new wxPanel(Parent(), wxID_ANY, wxPoint(0, 0), wxSize(500, 120));
        owner_->SetBackgroundColour(kOwnerBackground);
        // Only what is drawn after the frame is on the screen can be read back.
        owner_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++owner_paints_;
            event.Skip();
        });
        EXPECT_TRUE(WaitFor([this] { return owner_paints_ > 0; }));
    }

    RkHistogramCtrl* MakeBar(const wxSize& size, const std::vector<wxBitmap*>& patterns,
                             const std::vector<double>& ratios, wxBitmap* background = nullptr) {
        auto* bar = new RkHistogramCtrl(background, owner_, wxID_ANY, wxPoint(20, 20), size, 3.25);
        for (size_t i = 0; i < patterns.size(); ++i)
            bar->RkAppendHistogramPart(patterns[i], ratios[i]);
        // Counted before the bar's own handler runs, so a test can wait for a repaint.
        bar->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints_;
            event.Skip();
        });
        Paint(bar);
        return bar;
    }

    // Repaints and waits until the paint has reached the screen.
    void Paint(wxWindow* window) {
        const int before = paints_;
        window->Refresh();
        window->Update();
        WaitForPaint(before, window);
    }

    void WaitForPaint(int before, wxWindow* window) {
        // A window without an area gets no paint at all.
        const wxSize size = window->GetSize();
        if (size.x > 0 && size.y > 0) {
            EXPECT_TRUE(WaitFor([&] { return paints_ > before; }));
        }
        Pump(std::chrono::milliseconds(20));
    }

    // Every column of [from, to) at mid-height shows `colour`.
    static void ExpectColumns(const wxImage& image, int from, int to, const wxColour& colour) {
        for (int x = from; x < to; ++x)
            EXPECT_TRUE(Near(image, x, image.GetHeight() / 2, colour))
                << Describe(image, x, image.GetHeight() / 2);
    }

    wxPanel* owner_ = nullptr;
    int paints_ = 0;
    int owner_paints_ = 0;
};

TEST_F(RkHistogramCtrlOnScreenTest, EachPartShowsItsPatternInItsSpanInsideARoundedOutline) {
    RkHistogramCtrl* bar = MakeBar(
        wxSize(100, 28),
        {Pattern(kAudio), Pattern(kVideo), Pattern(kPhoto), Pattern(kOthers), Pattern(kAvailable)},
        {0.25, 0.125, 0.29, 0.1, 0.0});
    const wxImage image = CaptureWindow(bar);
    ASSERT_EQ(image.GetSize(), wxSize(100, 28));

    // Spans 0-24, 25-36, 37-64, 65-74, and the last part's remainder 75-99; columns 0 and 99
    // are the outline.
    ExpectColumns(image, 1, 25, kAudio);
    ExpectColumns(image, 25, 37, kVideo);
    ExpectColumns(image, 37, 65, kPhoto);
    ExpectColumns(image, 65, 75, kOthers);
    ExpectColumns(image, 75, 99, kAvailable);

    // The outline runs along the edges; the corners outside the rounding keep the owner's
    // background.
    for (const wxPoint& edge : {wxPoint(0, 14), wxPoint(99, 14), wxPoint(50, 0), wxPoint(50, 27)})
        EXPECT_TRUE(Near(image, edge.x, edge.y, kOutline, 24)) << Describe(image, edge.x, edge.y);
    for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(99, 0), wxPoint(0, 27), wxPoint(99, 27)})
        EXPECT_TRUE(Near(image, corner.x, corner.y, kOwnerBackground, 24))
            << Describe(image, corner.x, corner.y);

    // A new ratio shows once the owner repaints; a new width recomputes every span.
    bar->parts[0]->ratio = 0.4;
    const int before = paints_;
    bar->SetSize(wxSize(200, 28));
    WaitForPaint(before, bar);
    const wxImage wider = CaptureWindow(bar);
    ASSERT_EQ(wider.GetSize(), wxSize(200, 28));
    ExpectColumns(wider, 1, 80, kAudio);
    ExpectColumns(wider, 80, 105, kVideo);
    ExpectColumns(wider, 105, 162, kPhoto);  // 0.29 x 200 truncates to 57
    ExpectColumns(wider, 162, 182, kOthers);
    ExpectColumns(wider, 182, 199, kAvailable);
}

TEST_F(RkHistogramCtrlOnScreenTest, PartsBeyondTheRightEndAreCutAndTheLastPartShowsNowhere) {
    RkHistogramCtrl* bar =
        MakeBar(wxSize(100, 28), {Pattern(kAudio), Pattern(kVideo), Pattern(kAvailable)},
                {0.7, 0.6, 0.0});  // 70 + 60 pixels on a bar of 100
    const wxImage image = CaptureWindow(bar);
    ExpectColumns(image, 1, 70, kAudio);
    ExpectColumns(image, 70, 99, kVideo);
}

TEST_F(RkHistogramCtrlOnScreenTest, OnePartFillsTheBarAndNoPartsPaintNothing) {
    RkHistogramCtrl* one = MakeBar(wxSize(100, 28), {Pattern(kPhoto)}, {0.1});
    ExpectColumns(CaptureWindow(one), 1, 99, kPhoto);

    RkHistogramCtrl* none = MakeBar(wxSize(100, 28), {}, {});
    none->Move(20, 60);
    Paint(none);
    const wxImage image = CaptureWindow(none);
    // No outline either: the owner's background shows everywhere.
    for (int x : {0, 50, 99}) ExpectColumns(image, x, x + 1, kOwnerBackground);
    EXPECT_TRUE(Near(image, 50, 0, kOwnerBackground)) << Describe(image, 50, 0);
}

TEST_F(RkHistogramCtrlOnScreenTest, APartWithoutPatternIsPaintedNeutralAndOddSizesDoNotFail) {
    auto* tiny = new wxBitmap(1, 1);  // a pattern of the wrong size still tiles
    {
        wxMemoryDC dc(*tiny);
        dc.SetBackground(wxBrush(kOthers));
        dc.Clear();
    }
    RkHistogramCtrl* bar =
        MakeBar(wxSize(100, 28), {nullptr, new wxBitmap(), tiny, nullptr}, {0.2, 0.2, 0.2, 0});
    const wxImage image = CaptureWindow(bar);
    ExpectColumns(image, 1, 40, kNeutral);
    ExpectColumns(image, 40, 60, kOthers);
    ExpectColumns(image, 60, 99, kNeutral);

    // Bars of no width, no height and one pixel, and a ratio that is no number, paint
    // without a single assertion.
    for (const wxSize& size : {wxSize(0, 0), wxSize(0, 28), wxSize(100, 0), wxSize(1, 28)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RkHistogramCtrl* odd = MakeBar(
            size, {Pattern(kAudio), Pattern(kVideo), Pattern(kAvailable)}, {std::nan(""), 0.5, 0});
        odd->SetSize(size);
        Paint(odd);
        odd->Destroy();
    }
}

TEST_F(RkHistogramCtrlOnScreenTest, ABackgroundTileIsPaintedUnderTheRoundedCorners) {
    // The tile of the owner's background: the corners outside the outline show it.
    RkHistogramCtrl* bar = MakeBar(wxSize(100, 28), {Pattern(kAvailable)}, {0}, Pattern(kVideo));
    const wxImage image = CaptureWindow(bar);
    EXPECT_TRUE(Near(image, 0, 0, kVideo, 24)) << Describe(image, 0, 0);
    ExpectColumns(image, 1, 99, kAvailable);
}

TEST_F(RkHistogramCtrlOnScreenTest, CanBeCreatedByClassName) {
    wxObject* object = wxCreateDynamicObject("RkHistogramCtrl");
    ASSERT_NE(object, nullptr);
    auto* bar = wxDynamicCast(object, RkHistogramCtrl);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->parts.empty());
    ASSERT_TRUE(bar->Create(owner_, wxID_ANY, wxPoint(20, 20), wxSize(50, 28)));
    bar->Refresh();
    bar->Update();
    Pump(std::chrono::milliseconds(20));
}

}  // namespace
