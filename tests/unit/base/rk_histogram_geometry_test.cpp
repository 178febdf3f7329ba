// Where the capacity bar paints its parts, for well-formed and for untrusted ratios.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "window/base/rk_histogram_ctrl.h"

namespace {

using Spans = std::vector<RkHistogramSpan>;

struct Case {
    std::string name;
    std::vector<double> ratios;
    int width;
    Spans spans;
};

}  // namespace

// Found by the test framework next to the type, for readable failures.
static void PrintTo(const RkHistogramSpan& span, std::ostream* os) {
    *os << "{" << span.x << ", " << span.width << "}";
}

TEST(RkHistogramGeometry, PartsFollowEachOtherAndTheLastCoversTheBar) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        // 12.5 truncates to 12; 0.29 x 100 is just under 29 in double precision.
        {"five parts",
         {0.25, 0.125, 0.29, 0.1, 0.235},
         100,
         {{0, 25}, {25, 12}, {37, 28}, {65, 10}, {0, 100}}},
        {"one part ignores its ratio", {0.3}, 100, {{0, 100}}},
        {"no parts", {}, 100, {}},
        {"truncation leaves the rest to the last part",
         {0.333, 0.333, 0.333, 0},
         10,
         {{0, 3}, {3, 3}, {6, 3}, {0, 10}}},
        // What a capacity of 0 gives the view: nothing but the last part.
        {"all ratios 0", {0, 0, 0, 0, 0}, 100, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 100}}},
        {"parts summing over 1 are cut at the right end",
         {0.6, 0.7, 0.5, 0},
         100,
         {{0, 60}, {60, 40}, {100, 0}, {0, 100}}},
        {"a ratio far beyond 1", {1e300, 0.5, 0}, 100, {{0, 100}, {100, 0}, {0, 100}}},
        {"ratios that are not positive finite numbers are empty",
         {nan, -0.5, inf, -inf, 0.5, 0},
         100,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 50}, {0, 100}}},
        {"width 0", {0.25, 0.5, 0}, 0, {{0, 0}, {0, 0}, {0, 0}}},
        {"width 1", {0.5, 1.0, 0.7, 0}, 1, {{0, 0}, {0, 1}, {1, 0}, {0, 1}}},
        {"negative width is none", {0.5, 0}, -5, {{0, 0}, {0, 0}}},
        {"a wide bar", {0.25, 0}, 2'000'000'000, {{0, 500'000'000}, {0, 2'000'000'000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spans spans = RkHistogramCtrl::RkComputePartSpans(c.ratios, c.width);
        EXPECT_EQ(spans, c.spans);
        // Whatever the ratios, no part leaves the bar.
        for (const RkHistogramSpan& span : spans) {
            EXPECT_GE(span.x, 0);
            EXPECT_GE(span.width, 0);
            EXPECT_LE(span.x + span.width, std::max(c.width, 0));
        }
    }
}
