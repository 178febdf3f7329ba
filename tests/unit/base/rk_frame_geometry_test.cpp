// Where a border drag takes a frameless frame, and which rectangles and positions the frame
// accepts at the screen's edges, at its minimum size and at the kit's floor.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window/base/rk_frame_geometry.h"

// Found by the test framework next to the types, for readable failures.
static void PrintTo(const wxPoint& point, std::ostream* os) {
    *os << "(" << point.x << ", " << point.y << ")";
}
static void PrintTo(const wxRect& rect, std::ostream* os) {
    *os << "(" << rect.x << ", " << rect.y << ") " << rect.width << "x" << rect.height;
}

namespace {

const wxSize kScreen(1280, 800);
const wxSize kNoMinimum(-1, -1);
const wxRect kFrame(100, 100, 400, 300);

/// What a border does over a whole drag: the anchor taken on the press, then each pointer
/// position's rectangle applied only when the frame accepts it.
wxRect Drag(int position, wxRect frame, const std::vector<wxPoint>& pointers,
            const wxSize& min_size = kNoMinimum) {
    const wxPoint anchor = RkBorderAnchor(position, frame);
    for (const wxPoint& pointer : pointers) {
        const wxRect next = RkBorderDragRect(position, pointer, frame.GetSize(), anchor);
        if (RkAcceptsRect(next, kScreen, min_size)) frame = next;
    }
    return frame;
}

}  // namespace

TEST(RkFrameGeometry, AnchorIsTheSideOrCornerOppositeTheBorder) {
    const struct {
        int position;
        wxPoint anchor;
    } cases[] = {
        {kRkBorderTopLeft, {500, 400}},
        {kRkBorderTop, {500, 400}},
        {kRkBorderTopRight, {100, 400}},
        {kRkBorderLeft, {500, 400}},
        {kRkBorderRight, {100, 100}},
        {kRkBorderBottomLeft, {500, 100}},
        {kRkBorderBottom, {100, 100}},
        {kRkBorderBottomRight, {100, 100}},
        {-1, {0, 0}},
        {8, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(RkBorderAnchor(c.position, kFrame), c.anchor);
        EXPECT_EQ(RkIsBorderPosition(c.position), c.position >= 0 && c.position <= 7);
    }
}

// Each border dragged 30 pixels outwards from where it lies on the frame (100, 100) 400x300:
// the frame grows by 30 on that side (both sides at a corner) and the opposite side stays.
TEST(RkFrameGeometry, DragMovesOnlyTheDraggedSides) {
    const struct {
        int position;
        wxPoint pointer;
        wxRect result;
    } cases[] = {
        {kRkBorderTopLeft, {70, 70}, {70, 70, 430, 330}},
        {kRkBorderTop, {300, 70}, {100, 70, 400, 330}},
        {kRkBorderTopRight, {530, 70}, {100, 70, 430, 330}},
        {kRkBorderLeft, {70, 250}, {70, 100, 430, 300}},
        {kRkBorderRight, {530, 250}, {100, 100, 430, 300}},
        {kRkBorderBottomLeft, {70, 430}, {70, 100, 430, 330}},
        {kRkBorderBottom, {300, 430}, {100, 100, 400, 330}},
        {kRkBorderBottomRight, {530, 430}, {100, 100, 430, 330}},
        // Inwards, and with the pointer off the edge's line: an edge ignores the other axis.
        {kRkBorderTop, {0, 150}, {100, 150, 400, 250}},
        {kRkBorderRight, {450, 0}, {100, 100, 350, 300}},
        {kRkBorderBottomRight, {600, 500}, {100, 100, 500, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const wxPoint anchor = RkBorderAnchor(c.position, kFrame);
        EXPECT_EQ(RkBorderDragRect(c.position, c.pointer, kFrame.GetSize(), anchor), c.result);
    }
    // An unknown code moves nothing: its empty rectangle is never accepted.
    const wxRect unknown = RkBorderDragRect(8, {600, 500}, kFrame.GetSize(), {100, 100});
    EXPECT_TRUE(unknown.IsEmpty());
    EXPECT_FALSE(RkAcceptsRect(unknown, kScreen, kNoMinimum));
}

TEST(RkFrameGeometry, AcceptedRectanglesStayOnTheScreenAndWithinTheSizeLimits) {
    const struct {
        const char* name;
        wxRect rect;
        wxSize min_size;
        bool accepted;
    } cases[] = {
        {"inside", {100, 100, 500, 400}, kNoMinimum, true},
        {"top-left at the origin", {0, 0, 400, 300}, kNoMinimum, true},
        {"left of the screen", {-1, 100, 400, 300}, kNoMinimum, false},
        {"above the screen", {100, -1, 400, 300}, kNoMinimum, false},
        {"last column", {1279, 100, 400, 300}, kNoMinimum, true},
        {"right of the screen", {1280, 100, 400, 300}, kNoMinimum, false},
        {"last row", {100, 799, 400, 300}, kNoMinimum, true},
        {"below the screen", {100, 800, 400, 300}, kNoMinimum, false},
        // The frame may reach beyond the right and bottom edges, but be no larger than the
        // screen.
        {"screen-sized", {0, 0, 1280, 800}, kNoMinimum, true},
        {"wider than the screen", {0, 0, 1281, 800}, kNoMinimum, false},
        {"taller than the screen", {0, 0, 1280, 801}, kNoMinimum, false},
        {"at the minimum", {100, 100, 300, 200}, {300, 200}, true},
        {"narrower than the minimum", {100, 100, 299, 200}, {300, 200}, false},
        {"lower than the minimum", {100, 100, 300, 199}, {300, 200}, false},
        // Without a minimum the floor holds: no 1x1, 0x0 or negative frame.
        {"negative width, no minimum", {100, 100, -1, 300}, kNoMinimum, false},
        {"zero height, minimum 0", {100, 100, 400, 0}, {0, 0}, false},
        {"one pixel, no minimum", {100, 100, 1, 1}, kNoMinimum, false},
        {"below the floor's width", {100, 100, kRkFrameFloorWidth - 1, 300}, kNoMinimum, false},
        {"below the floor's height", {100, 100, 400, kRkFrameFloorHeight - 1}, kNoMinimum, false},
        {"at the floor", {100, 100, kRkFrameFloorWidth, kRkFrameFloorHeight}, kNoMinimum, true},
        // The floor stands in only for the dimension the frame leaves unset.
        {"width set, height at the floor", {100, 100, 300, kRkFrameFloorHeight}, {300, -1}, true},
        {"width set, height under the floor",
         {100, 100, 300, kRkFrameFloorHeight - 1},
         {300, -1},
         false},
        {"a minimum under the floor holds", {100, 100, 50, 20}, {50, 20}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RkAcceptsRect(c.rect, kScreen, c.min_size), c.accepted);
    }
}

TEST(RkFrameGeometry, AcceptedPositionsLieOnTheScreen) {
    const struct {
        wxPoint pos;
        bool accepted;
    } cases[] = {
        {{0, 0}, true},     {{1279, 799}, true}, {{-1, 0}, false},   {{0, -1}, false},
        {{1280, 0}, false}, {{0, 800}, false},   {{640, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pos));
        EXPECT_EQ(RkAcceptsPosition(c.pos, kScreen), c.accepted);
    }
}

TEST(RkFrameGeometry, DragPastALimitStopsAtTheLastAcceptedRectangle) {
    // Past the screen's left edge: the motions that would put the corner off screen change
    // nothing, and the drag goes on from there once the pointer is back.
    EXPECT_EQ(Drag(kRkBorderTopLeft, kFrame, {{50, 60}, {-5, 40}, {-40, 20}}),
              wxRect(50, 60, 450, 340));
    EXPECT_EQ(Drag(kRkBorderTopLeft, kFrame, {{50, 60}, {-5, 40}, {10, 40}}),
              wxRect(10, 40, 490, 360));
    // Below the minimum size, on a corner and on an edge.
    EXPECT_EQ(Drag(kRkBorderBottomRight, kFrame, {{450, 350}, {380, 320}, {200, 150}}, {300, 200}),
              wxRect(100, 100, 350, 250));
    EXPECT_EQ(Drag(kRkBorderLeft, kFrame, {{150, 0}, {201, 0}, {250, 0}}, {300, 200}),
              wxRect(150, 100, 350, 300));
    // Without a minimum, shrinking to nothing stops at the floor.
    const wxRect floor = Drag(
        kRkBorderBottomRight, kFrame,
        {{100 + kRkFrameFloorWidth, 100 + kRkFrameFloorHeight}, {101, 101}, {100, 100}, {99, 99}});
    EXPECT_EQ(floor, wxRect(100, 100, kRkFrameFloorWidth, kRkFrameFloorHeight));
    // Larger than the screen.
    EXPECT_EQ(Drag(kRkBorderRight, wxRect(0, 0, 400, 300), {{1280, 5}, {1281, 5}}),
              wxRect(0, 0, 1280, 300));
}

TEST(RkFrameGeometry, EffectiveMinimumReplacesOnlyUnsetDimensions) {
    EXPECT_EQ(RkEffectiveMinSize(wxSize(-1, -1)), wxSize(kRkFrameFloorWidth, kRkFrameFloorHeight));
    EXPECT_EQ(RkEffectiveMinSize(wxSize(0, 0)), wxSize(kRkFrameFloorWidth, kRkFrameFloorHeight));
    EXPECT_EQ(RkEffectiveMinSize(wxSize(300, -1)), wxSize(300, kRkFrameFloorHeight));
    EXPECT_EQ(RkEffectiveMinSize(wxSize(-1, 10)), wxSize(kRkFrameFloorWidth, 10));
    EXPECT_EQ(RkEffectiveMinSize(wxSize(900, 500)), wxSize(900, 500));
}
