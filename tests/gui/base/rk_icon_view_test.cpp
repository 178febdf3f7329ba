// The icon view: rows that fill the width and re-wrap, hit tests and rectangles at a
// scrolled position, selection and right clicks by mouse and keyboard, and its images.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::WaitFor;
using namespace std::chrono_literals;

constexpr int kViewId = 4242;
// The cell is the image plus a margin on both sides. Several tests below use literal pixel values
// that hold when the margin is 10 and the cell is 120, so a change to kCellMargin means working
// those out again.
constexpr int kCell = 100 + 2 * RkIconView::kCellMargin;

// The default size matches the 100 x 100 images of the list built in SetUp; other sizes are for
// pictures that do not fit it.
wxImage Solid(const wxColour& colour, int width = 100, int height = 100) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

wxBitmap SolidBitmap(const wxColour& colour) {
    return wxBitmap(Solid(colour));
}

// What the view reported, as "+3" (selected), "-3" (deselected) and "r3" (right click).
struct Events {
    std::vector<std::string> seen;
    // Overwritten by a right click report and not reset when a test clears `seen`.
    wxPoint right_click_point;
};

// Holds one view that fills the parent window and a log of the list events it sends. Tests fill
// it, size it, then drive it with handmade events or real input and compare the log.
class IconViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        view_ = new RkIconView(Parent(), kViewId);
        // No pointer to the list is kept here; Fill and the tests fetch it back through
        // GetImageList.
        view_->AssignImageList(new RkIconImageList(100, 100), wxIMAGE_LIST_NORMAL);
        Parent()->SetSizer(new wxBoxSizer(wxVERTICAL));
        // Proportion 1 with wxEXPAND makes the view follow the parent's client area, which is what
        // lets Resize size the view through its parent.
        Parent()->GetSizer()->Add(view_, 1, wxEXPAND);
        // Builds a handler for one kind of event. The inner lambda copies `sign`, a pointer to a
        // string literal, so it stays valid after SetUp returns. The first character also decides
        // whether the click position is stored.
        auto record = [this](const char* sign) {
            return [this, sign](wxListEvent& event) {
                EXPECT_EQ(event.GetEventObject(), view_);
                EXPECT_EQ(event.GetId(), kViewId);
                events_.seen.push_back(sign + std::to_string(event.GetIndex()));
                if (*sign == 'r') events_.right_click_point = event.GetPoint();
            };
        };
        view_->Bind(wxEVT_LIST_ITEM_SELECTED, record("+"));
        view_->Bind(wxEVT_LIST_ITEM_DESELECTED, record("-"));
        view_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, record("r"));
    }

    // Every item gets an image of its own, all sharing the placeholder's pixels.
    void Fill(int count) {
        // Items are inserted from position 0, so this expects an empty view. With an empty image
        // list as well, item i shows image i.
        RkIconImageList* images = view_->GetImageList(wxIMAGE_LIST_NORMAL);
        const wxBitmap placeholder = SolidBitmap(*wxLIGHT_GREY);
        for (int i = 0; i < count; ++i) view_->InsertItem(i, images->Add(placeholder));
    }

    // Gives the view this client size (the parent's) and lets the layout settle.
    void Resize(int width, int height) {
        Parent()->SetClientSize(width, height);
        Parent()->Show();
        Parent()->Layout();
        // Lets pending size and paint events run, so that positions read afterwards belong to the
        // new layout.
        Pump(50ms);
    }

    std::vector<long> Selection() const {
        std::vector<long> items;
        // Index 0 is a valid item, so the walk ends at a negative index, not at zero.
        for (long i = view_->GetFirstSelected(); i >= 0; i = view_->GetNextSelected(i))
            items.push_back(i);
        return items;
    }

    // Gives client coordinates at the current scroll position, so the result goes stale after a
    // scroll or a resize. The offset of 50 is half the image size.
    wxPoint IconCentre(long item) const {
        wxRect rect;
        // An ASSERT cannot be used in a function that returns a value. If the lookup fails, the
        // test is marked as failed but carries on with whatever the rectangle holds.
        EXPECT_TRUE(view_->GetItemRect(item, rect, wxLIST_RECT_ICON));
        return rect.GetPosition() + wxPoint(50, 50);
    }

    // Hands the event straight to the view's handler and returns once it is processed, so tests
    // can check the result at once without waiting and without moving the real pointer.
    void Press(wxEventType type, const wxPoint& at, bool control = false, bool shift = false) {
        wxMouseEvent event(type);
        event.SetEventObject(view_);
        event.SetPosition(at);
        event.SetControlDown(control);
        event.SetShiftDown(shift);
        view_->GetEventHandler()->ProcessEvent(event);
    }

    void Key(int code, bool shift = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(view_);
        // The wxKeyEvent constructor takes just the event type, so the key code is set through the
        // public member.
        event.m_keyCode = code;
        event.SetShiftDown(shift);
        view_->GetEventHandler()->ProcessEvent(event);
    }

    // The content row shown at the top edge of the client area. Subtracting it from a content
    // position gives a client position: after scrolling to 1000, content y 960 is client y -40.
    int OriginY() const { return view_->CalcUnscrolledPosition(wxPoint(0, 0)).y; }

    // A child of the parent window, which destroys it; the fixture must not delete it.
    RkIconView* view_ = nullptr;
    Events events_;
};

}  // namespace

TEST_F(IconViewTest, RowsFillTheWidthWithNothingCutOffAndReWrapOnResize) {
    Fill(23);
    struct Case {
        int width;
        int per_row;
    };
    // The heights leave room for any scroll bar width below 20 pixels.
    for (const Case& c : {Case{640, 5}, Case{300, 2}, Case{130, 1}, Case{900, 7}}) {
        SCOPED_TRACE(c.width);
        Resize(c.width, 700);
        const wxSize client = view_->GetClientSize();
        ASSERT_EQ(view_->RkGetItemsPerRow(), c.per_row);
        // Rounds up so that a partly filled last row counts: 23 items at 5 per row give 27 / 5 = 5
        // rows, at 7 per row 29 / 7 = 4.
        const int rows = (23 + c.per_row - 1) / c.per_row;
        // The toolkit reports at least the client size.
        EXPECT_EQ(view_->GetVirtualSize().y, std::max(rows * kCell, client.y));
        for (long item = 0; item < 23; ++item) {
            wxRect rect;
            ASSERT_TRUE(view_->GetItemRect(item, rect));
            // Left to right, then the next row.
            EXPECT_EQ(rect, wxRect((item % c.per_row) * kCell,
                                   (item / c.per_row) * kCell - OriginY(), kCell, kCell));
            // Whole cells only, unless not even one fits (then the view scrolls sideways).
            if (client.x >= kCell) {
                // wxRect's right edge is the last pixel inside the rectangle, hence the comparison
                // with the width minus one.
                EXPECT_LE(rect.GetRight(), client.x - 1);
            } else {
                EXPECT_GT(view_->GetVirtualSize().x, client.x);
            }
        }
        EXPECT_EQ(view_->GetItemSpacing(), wxSize(kCell, kCell));
    }
}

TEST_F(IconViewTest, HitTestsAndRectanglesFollowTheScrollPosition) {
    Fill(1000);
    Resize(640, 400);
    ASSERT_EQ(view_->RkGetItemsPerRow(), 5);
    view_->Scroll(0, 50);  // 50 steps of 20 pixels: row 8 starts 40 pixels above the top
    ASSERT_EQ(OriginY(), 1000);

    struct Case {
        wxPoint at;
        long item;
    };
    // Points are in client coordinates, with 1000 pixels scrolled away. Client y 5 is content y
    // 1005, and 1005 / 120 gives row 8, so column 0 is item 8 x 5 = 40. Client y 78 is content y
    // 1078, two pixels before row 9 starts at 1080, which lies in the margin and hits nothing.
    const Case cases[] = {
        {{60, 5}, 40},               // row 8, first column
        {{60 + 4 * kCell, 5}, 44},   // row 8, last column
        {{60, 125}, 45},             // row 9
        {{3, 50}, -1},               // left of the first image's frame
        {{60, 78}, -1},              // between rows 8 and 9
        {{60 + 5 * kCell, 50}, -1},  // right of the last column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        int flags = 0;
        EXPECT_EQ(view_->HitTest(c.at, flags), c.item);
        EXPECT_EQ(flags, c.item >= 0 ? wxLIST_HITTEST_ONITEMICON : wxLIST_HITTEST_NOWHERE);
    }

    wxRect rect;
    ASSERT_TRUE(view_->GetItemRect(40, rect));
    // Row 8 starts at 8 x 120 = 960, 40 pixels above the origin of 1000. The icon rectangle below
    // is the same cell moved in by the margin of 10 on both axes.
    EXPECT_EQ(rect, wxRect(0, -40, kCell, kCell));
    ASSERT_TRUE(view_->GetItemRect(40, rect, wxLIST_RECT_ICON));
    EXPECT_EQ(rect, wxRect(10, -30, 100, 100));
    ASSERT_TRUE(view_->GetItemRect(47, rect));
    // Item 47 is column 2 of row 9: 9 x 120 - 1000 = 80.
    EXPECT_EQ(rect, wxRect(2 * kCell, 80, kCell, kCell));
    // The last valid index is 999; the count itself is already out of range.
    EXPECT_FALSE(view_->GetItemRect(1000, rect));

    // Narrower: the rows re-wrap and the first item in view stays at the top.
    Resize(300, 400);
    ASSERT_EQ(view_->RkGetItemsPerRow(), 2);
    // With 2 per row item 40 moves from row 8 to row 20. It was cut off by 40 pixels before the
    // resize and is now expected flush with the top edge.
    ASSERT_TRUE(view_->GetItemRect(40, rect));
    EXPECT_EQ(rect, wxRect(0, 0, kCell, kCell));
    ASSERT_TRUE(view_->GetItemRect(41, rect));
    EXPECT_EQ(rect, wxRect(kCell, 0, kCell, kCell));

    // EnsureVisible brings a far item wholly into view.
    view_->EnsureVisible(999);
    ASSERT_TRUE(view_->GetItemRect(999, rect));
    EXPECT_GE(rect.GetTop(), 0);
    EXPECT_LE(rect.GetBottom(), view_->GetClientSize().y - 1);
}

TEST_F(IconViewTest, ClicksAndKeysSelectAsAListViewDoes) {
    Fill(20);
    Resize(640, 700);
    ASSERT_EQ(view_->RkGetItemsPerRow(), 5);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<long> selection;
        std::vector<std::string> events;
    };
    // The centre of item 0 is at x 60, so this is x 5: inside the item's cell but in its margin,
    // where a click counts as beside the icon.
    const wxPoint beside(IconCentre(0).x - 55, IconCentre(0).y);  // left of item 0's frame
    // The steps build on each other, so their order matters: each starts from the selection,
    // anchor and focus the previous one left. Shift-click 7 extends from 5, the item last
    // ctrl-clicked, and drops 3; item 5 stays selected and so sends no event. Down from 2 moves
    // one row of 5 on to item 7. Expected events list only real changes, in index order.
    const std::vector<Step> steps = {
        {"click 3", [&] { Press(wxEVT_LEFT_DOWN, IconCentre(3)); }, {3}, {"+3"}},
        {"ctrl-click 5", [&] { Press(wxEVT_LEFT_DOWN, IconCentre(5), true); }, {3, 5}, {"+5"}},
        {"shift-click 7",
         [&] { Press(wxEVT_LEFT_DOWN, IconCentre(7), false, true); },
         {5, 6, 7},
         {"-3", "+6", "+7"}},
        {"ctrl-click 6", [&] { Press(wxEVT_LEFT_DOWN, IconCentre(6), true); }, {5, 7}, {"-6"}},
        {"click beside", [&] { Press(wxEVT_LEFT_DOWN, beside); }, {}, {"-5", "-7"}},
        {"click 2", [&] { Press(wxEVT_LEFT_DOWN, IconCentre(2)); }, {2}, {"+2"}},
        {"down", [&] { Key(WXK_DOWN); }, {7}, {"-2", "+7"}},
        {"shift-right", [&] { Key(WXK_RIGHT, true); }, {7, 8}, {"+8"}},
        {"end", [&] { Key(WXK_END); }, {19}, {"-7", "-8", "+19"}},
        {"down in the last row", [&] { Key(WXK_DOWN); }, {19}, {}},
        {"Select(4)", [&] { view_->Select(4); }, {4, 19}, {"+4"}},
        {"Select(4) again", [&] { view_->Select(4); }, {4, 19}, {}},
        {"Select(19, false)", [&] { view_->Select(19, false); }, {4}, {"-19"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before acting so that the comparison covers this step alone.
        events_.seen.clear();
        step.act();
        EXPECT_EQ(Selection(), step.selection);
        EXPECT_EQ(view_->GetSelectedItemCount(), static_cast<int>(step.selection.size()));
        EXPECT_EQ(events_.seen, step.events);
    }
    // Select() changes the selection without moving the focus, so it is still where the End key
    // put it, even though item 19 has been deselected since.
    EXPECT_EQ(view_->GetFocusedItem(), 19);

    events_.seen.clear();
    EXPECT_TRUE(view_->DeleteAllItems());
    EXPECT_EQ(view_->GetItemCount(), 0);
    EXPECT_EQ(view_->GetSelectedItemCount(), 0);
    EXPECT_EQ(view_->GetFirstSelected(), -1);
    // Item 4 was still selected, yet deleting everything reports no deselection.
    EXPECT_TRUE(events_.seen.empty());
}

TEST_F(IconViewTest, ARightPressOnAnIconReportsItAndLeavesTheSelectionAlone) {
    Fill(20);
    Resize(640, 700);
    view_->Select(5);
    view_->Select(7);
    struct Case {
        const char* what;
        wxPoint at;
        std::vector<long> selection;
        std::vector<std::string> events;
    };
    // The middle case lies 57 pixels below the centre of item 7, 7 more than half the image, so it
    // falls in the margin and must report nothing.
    const Case cases[] = {
        {"on a selected icon", IconCentre(7), {5, 7}, {"r7"}},
        {"between icons", IconCentre(7) + wxPoint(0, 57), {5, 7}, {}},
        {"on an icon outside the selection", IconCentre(2), {5, 7}, {"r2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events_.seen.clear();
        Press(wxEVT_RIGHT_DOWN, c.at);
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(events_.seen, c.events);
    }
    // Holds for the last case in the table, so a case added after it that hits an icon would
    // change the expected point.
    EXPECT_EQ(events_.right_click_point, IconCentre(2));
}

TEST_F(IconViewTest, RealInputClicksSelectAndRightClickReports) {
    Fill(12);
    Resize(640, 400);
    // Simulated input goes to whatever is at that place on the screen, so the view has to be there
    // first.
    ASSERT_TRUE(WaitFor([&] { return view_->IsShownOnScreen(); }));
    wxUIActionSimulator input;
    // The simulator takes screen coordinates, while IconCentre gives client ones.
    input.MouseMove(view_->ClientToScreen(IconCentre(6)));
    input.MouseClick(wxMOUSE_BTN_LEFT);
    // Real input arrives through the system's event queue, so the result has to be waited for,
    // unlike with Press.
    ASSERT_TRUE(WaitFor([&] { return view_->IsSelected(6); }));
    input.MouseMove(view_->ClientToScreen(IconCentre(8)));
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    // The left click has already logged its own event, so the newest entry is checked; the test
    // for empty must come first because back() needs an element.
    ASSERT_TRUE(WaitFor([&] { return !events_.seen.empty() && events_.seen.back() == "r8"; }));
    EXPECT_EQ(Selection(), std::vector<long>{6});
}

TEST_F(IconViewTest, ThumbnailsReplaceOneImageEachAndStayWithinTheirBudget) {
    RkIconImageList& images = *view_->GetImageList(wxIMAGE_LIST_NORMAL);
    const wxBitmap placeholder = SolidBitmap(*wxLIGHT_GREY);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(images.Add(placeholder), i);
    // The placeholder is one image, however many items show it.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(images.GetOwnBytes(i), 0u);
    EXPECT_TRUE(images.GetBitmap(0).IsSameAs(images.GetBitmap(5)));

    // A fixed seed gives the same noise in each run. Random pixels hardly compress, which makes
    // this picture the hardest one to keep within the byte limit.
    std::mt19937 random(7);
    wxImage noise(100, 100);
    for (int i = 0; i < 100 * 100 * 3; ++i)
        noise.GetData()[i] = static_cast<unsigned char>(random());
    wxImage gradient(100, 100);
    // Values reach at most 99 x 2 = 198 and so fit a byte. The middle pixel is (100, 100, 128),
    // the colour its case expects.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) gradient.SetRGB(x, y, x * 2, y * 2, 128);
    // The hidden pixels are black while the case expects white, so a result that ignores the alpha
    // channel fails.
    wxImage transparent = Solid(*wxBLACK);
    transparent.InitAlpha();
    memset(transparent.GetAlpha(), 0, 100 * 100);

    struct Case {
        const char* what;
        int index;
        wxImage image;
        wxColour centre;  // what the middle pixel shows, roughly
    };
    const Case cases[] = {
        {"red", 1, Solid(*wxRED), *wxRED},
        {"a picture of another size", 2, Solid(*wxBLUE, 400, 300), *wxBLUE},
        {"gradient", 3, gradient, wxColour(100, 100, 128)},
        {"noise", 4, noise, wxNullColour},
        {"transparent", 5, transparent, *wxWHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(images.Replace(c.index, c.image));
        EXPECT_GT(images.GetOwnBytes(c.index), 0u);
        EXPECT_LE(images.GetOwnBytes(c.index), RkIconImageList::kMaxBytesPerImage);
    }
    // Decoded again once the cache has let them go.
    images.SetCacheSize(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxImage shown = images.GetBitmap(c.index).ConvertToImage();
        ASSERT_EQ(shown.GetSize(), wxSize(100, 100));
        // Noise has no predictable middle pixel; its null colour limits the check to the size.
        if (!c.centre.IsOk()) continue;
        // The tolerance leaves room for small colour changes between the picture handed in and the
        // one decoded again.
        EXPECT_NEAR(shown.GetRed(50, 50), c.centre.Red(), 12);
        EXPECT_NEAR(shown.GetGreen(50, 50), c.centre.Green(), 12);
        EXPECT_NEAR(shown.GetBlue(50, 50), c.centre.Blue(), 12);
    }
    // Image 0 was never replaced, so it shows that replacing its neighbours leaves the shared
    // placeholder untouched.
    EXPECT_TRUE(images.GetBitmap(0).IsSameAs(placeholder));
    // Valid indices are 0 to 5. Neither an index past the end nor an invalid image is accepted.
    EXPECT_FALSE(images.Replace(6, Solid(*wxRED)));
    EXPECT_FALSE(images.Replace(0, wxImage()));

    EXPECT_TRUE(images.RemoveAll());
    EXPECT_EQ(images.GetImageCount(), 0);
    EXPECT_FALSE(images.GetBitmap(1).IsOk());
}

TEST_F(IconViewTest, PaintsTheItemsInViewWithTheirImagesAndSelectionOnScreen) {
    Fill(1000);
    Resize(640, 400);
    RkIconImageList& images = *view_->GetImageList(wxIMAGE_LIST_NORMAL);
    // Item 40 is the first one in view once scrolled; it and 46 get thumbnails.
    ASSERT_TRUE(images.Replace(view_->GetItemImage(40), Solid(*wxRED)));
    // Replace takes an image index, not an item index, so the item's image is looked up first.
    ASSERT_TRUE(images.Replace(view_->GetItemImage(46), Solid(*wxBLUE)));
    view_->Select(46);
    view_->Scroll(0, 50);

    // What a paint of the whole view shows.
    const wxSize client = view_->GetClientSize();
    wxBitmap shot(client);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC memory(shot);
        view_->RkDrawItems(memory, wxRect(client));
    }
    const wxImage image = shot.ConvertToImage();
    // Reads the pixel at an offset from the item's icon corner. The point must lie inside the
    // shot: item 40's icon starts at y -30, so an offset of 60 reads row 30, whereas anything
    // under 30 would fall above the image.
    auto colour_at = [&](long item, int dx, int dy) {
        wxRect rect;
        view_->GetItemRect(item, rect, wxLIST_RECT_ICON);
        const wxPoint p = rect.GetPosition() + wxPoint(dx, dy);
        return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y))
            .GetAsString(wxC2S_HTML_SYNTAX);
    };
    // Taken from the system so that the check holds under any colour theme.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    auto html = [](const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX); };
    EXPECT_EQ(colour_at(40, 50, 60), html(*wxRED));         // its thumbnail, partly above the top
    EXPECT_EQ(colour_at(41, 50, 60), html(*wxLIGHT_GREY));  // a placeholder
    EXPECT_EQ(colour_at(46, 50, 50), html(*wxBLUE));        // a selected thumbnail ...
    // Two pixels left of the icon lies in the 10 pixel margin, where the frame is drawn. The same
    // spot beside item 45, which is not selected, must show plain background.
    EXPECT_EQ(colour_at(46, -2, 50), html(highlight));      // ... in its selection frame
    EXPECT_EQ(colour_at(45, -2, 50), html(view_->GetBackgroundColour()));
}
