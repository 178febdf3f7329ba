// The strip that squares the bottom corners of a rounded outline: both of its values are
// truncated, so a fractional radius leaves the bottom row rounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/base/rk_round_rect_shape.h"

namespace {

struct Case {
    std::string name;
    wxSize size;
    double radius;
    wxRect strip;
};

}  // namespace

TEST(RkRoundRectShape, BottomStripCoversTheRadiusAboveTheBottomEdge) {
    const std::vector<Case> cases = {
        {"whole radius", {300, 200}, 12.0, {0, 188, 300, 12}},
        // 187.5 and 12.5 truncated: the strip ends at y 198, one row short of the bottom.
        {"fractional radius", {300, 200}, 12.5, {0, 187, 300, 12}},
        {"no radius", {300, 200}, 0.0, {0, 200, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect strip = RkSquareBottomStrip(c.size, c.radius);
        EXPECT_EQ(strip, c.strip) << strip.x << "," << strip.y << "," << strip.width << ","
                                  << strip.height;
    }
}
