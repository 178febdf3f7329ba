// The rounded outline of the frameless windows as a region: which pixels of the corners it
// keeps, with the bottom corners rounded or squared, for a whole and a fractional radius.
// (A region is drawn off screen, so this needs the toolkit but no window.)
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test.h"
#include "window/base/rk_round_rect_shape.h"

namespace {

struct Case {
    std::string name;
    bool round_bottom;
    double radius;
    std::vector<wxPoint> kept;
    std::vector<wxPoint> cut;
};

TEST(RkRoundRectShape, RegionKeepsTheRoundedRectangleAndTheSquaredBottom) {
    const wxSize size(300, 200);
    const std::vector<wxPoint> edges = {{150, 0}, {0, 100}, {299, 100}, {150, 199},
                                        {12, 0},  {5, 5},   {150, 100}};
    const std::vector<Case> cases = {
        {"all corners round", true, 12.0, {}, {{0, 0}, {2, 2}, {299, 0}, {0, 199}, {299, 199}}},
        {"square bottom", false, 12.0, {{0, 199}, {299, 199}, {0, 188}}, {{0, 0}, {299, 0}}},
        // The strip covers rows 187 to 198: the bottom row keeps the rounded corners' cut.
        {"square bottom, fractional radius",
         false,
         12.5,
         {{0, 187}, {0, 198}, {299, 198}},
         {{0, 0}, {0, 199}, {299, 199}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRegion region = RkRoundRectRegion(size, c.round_bottom, c.radius);
        EXPECT_EQ(region.GetBox(), wxRect(wxPoint(0, 0), size));
        for (const wxPoint& at : edges)
            EXPECT_EQ(region.Contains(at), wxInRegion) << at.x << "," << at.y;
        for (const wxPoint& at : c.kept)
            EXPECT_EQ(region.Contains(at), wxInRegion) << at.x << "," << at.y;
        for (const wxPoint& at : c.cut)
            EXPECT_EQ(region.Contains(at), wxOutRegion) << at.x << "," << at.y;
    }
    EXPECT_TRUE(RkRoundRectRegion(wxSize(0, 200), true, 12.0).IsEmpty());
}

}  // namespace
