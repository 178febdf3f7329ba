// Where the title bar places its icon, title and buttons, and the width it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/base/rk_title_bar.h"

namespace {

using Metrics = RkTitleBar::Metrics;
using Places = RkTitleBar::Places;

/// A bar of `bar` with a 16 x 16 icon, an 80 x 16 title and buttons 17 high: minimize 20,
/// maximize 21 and close 22 wide.
Metrics Bar(wxSize bar, bool show_icon, bool vertical_centre) {
    Metrics m;
    m.bar = bar;
    m.icon = wxSize(16, 16);
    m.title = wxSize(80, 16);
    m.minimize = wxSize(20, 17);
    m.maximize = wxSize(21, 17);
    m.close = wxSize(22, 17);
    m.show_icon = show_icon;
    m.vertical_centre = vertical_centre;
    return m;
}

struct Case {
    std::string name;
    Metrics metrics;
    Places places;  // the icon's place is read only when it is shown
};

}  // namespace

// Found by the test framework next to the type, for readable failures.
static void PrintTo(const Places& p, std::ostream* os) {
    *os << "icon (" << p.icon.x << ", " << p.icon.y << ") title (" << p.title.x << ", " << p.title.y
        << ") close (" << p.close.x << ", " << p.close.y << ") maximize (" << p.maximize.x << ", "
        << p.maximize.y << ") minimize (" << p.minimize.x << ", " << p.minimize.y << ")";
}

TEST(RkTitleBarLayout, ChildrenArePlacedFromTheLeftAndRightEdges) {
    std::vector<Case> cases;
    // (30 - 17) / 2 = 6.5: every button's top is 6; the icon and title are at (30 - 16) / 2.
    cases.push_back({"centred with icon",
                     Bar({300, 30}, true, true),
                     {{5, 7}, {26, 7}, {273, 6}, {252, 6}, {232, 6}}});
    cases.push_back({"centred without icon: the title takes the icon's margin",
                     Bar({300, 30}, false, true),
                     {{0, 0}, {5, 7}, {273, 6}, {252, 6}, {232, 6}}});
    {
        Metrics m = Bar({300, 30}, true, false);
        m.title_offset = wxSize(8, 3);
        m.button_offset = wxSize(4, 2);
        cases.push_back(
            {"fixed tops from the offsets", m, {{8, 3}, {29, 3}, {274, 2}, {253, 2}, {233, 2}}});
    }
    {
        Metrics m = Bar({300, 30}, false, false);
        m.title_offset = wxSize(8, 3);
        cases.push_back(
            {"fixed tops without icon", m, {{0, 0}, {8, 3}, {273, 5}, {252, 5}, {232, 5}}});
    }
    {
        Metrics m = Bar({300, 30}, true, true);
        m.icon_gap = 9;
        m.button_gap = 3;
        cases.push_back({"gaps between icon and title and between the buttons",
                         m,
                         {{5, 7}, {30, 7}, {273, 6}, {249, 6}, {226, 6}}});
    }
    // Children taller than the bar stick out above it: -3.5 truncates toward zero.
    cases.push_back({"bar lower than its children",
                     Bar({300, 10}, true, true),
                     {{5, -3}, {26, -3}, {273, -3}, {252, -3}, {232, -3}}});
    // Odd sizes: 31 - 16 = 15 gives 7, 31 - 17 = 14 gives 7.
    cases.push_back({"odd bar height",
                     Bar({301, 31}, true, true),
                     {{5, 7}, {26, 7}, {274, 7}, {253, 7}, {233, 7}}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Places got = RkTitleBar::RkComputePlaces(c.metrics);
        if (!c.metrics.show_icon) got.icon = c.places.icon;
        EXPECT_EQ(got, c.places);
    }
}

TEST(RkTitleBarLayout, WithoutIconTheTitleStartsAtTheOffsetInBothModes) {
    for (bool centre : {true, false}) {
        Metrics m = Bar({200, 24}, false, centre);
        m.title_offset = wxSize(11, 4);
        m.icon_gap = 30;  // not counted without the icon
        EXPECT_EQ(RkTitleBar::RkComputePlaces(m).title.x, 11) << "centred " << centre;
    }
}

TEST(RkTitleBarLayout, BestWidthHoldsTheTitleAndAllButtons) {
    Metrics m = Bar({0, 30}, true, true);
    m.icon_gap = 4;
    m.button_gap = 2;
    m.title_offset = wxSize(6, 0);
    m.button_offset = wxSize(7, 0);
    // 6 + 16 + 4 + 80 + 20 + 2 + 21 + 2 + 22 + 7
    EXPECT_EQ(RkTitleBar::RkComputeBestWidth(m), 180);
    m.show_icon = false;
    EXPECT_EQ(RkTitleBar::RkComputeBestWidth(m), 160);
}
