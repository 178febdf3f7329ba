// Product identity and version comparison.
#include <gtest/gtest.h>

#include "util/product_info.h"
#include "util/rk_app_path.h"

TEST(ProductInfo, IdentityTexts) {
    EXPECT_EQ(ProductInfo::GetVersion(), "2.1.14");
    EXPECT_EQ(ProductInfo::GetCorporation(), "Pelorin");
    EXPECT_EQ(ProductInfo::GetProductAlias(), "Pelorin Skiffway");
    // The three ways of getting the alias agree.
    EXPECT_EQ(RkAppPath::GetProductAlias(), ProductInfo::GetProductAlias());
    EXPECT_EQ(RkAppPath::GetWholeProductAlias(), ProductInfo::GetProductAlias());
    EXPECT_EQ(RkAppPath::GetCorporation(), "Pelorin");
}

TEST(ProductInfo, CompareVersionSign) {
    struct Case {
        const char* a;
        const char* b;
        int sign;  // -1: b is newer; 0: same; 1: a is newer
    };
    const Case cases[] = {
        {"2.1.14", "2.1.14", 0},
        {"2.1.14", "2.1.15", -1},
        {"2.1.14", "2.2.0", -1},
        {"2.1.14", "3.0", -1},
        {"2.1.14", "2.1.9", 1},  // numeric, not text: 14 > 9
        {"2.1.9", "2.1.14", -1},
        {"2.1.14", "2.1.100", -1},
        {"2.1.14", "2.1", 1},
        {"2.1", "2.1.0", 0},  // a missing field counts as 0
        {"2.1", "2.1.1", -1},
        {"2.01.14", "2.1.14", 0},                  // leading zeros do not matter
        {"2.1.14", " 2.1.15\n", -1},               // blanks around a published version
        {"2.1.14", "99999999999999999999.0", -1},  // no overflow on long fields
        {"2.1.14", "", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const int result = ProductInfo::CompareVersion(c.a, c.b);
        const int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}
