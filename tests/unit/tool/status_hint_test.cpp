// The status-line hint texts.
#include <gtest/gtest.h>

#include "window/tool/status_hint.h"

// Runs status_hint::Text over pairs of count and byte total and compares the wording.
TEST(StatusHintTest, CountsAndTotals) {
    struct Case {
        int count;
        std::uint64_t bytes;
        const char* text;
    };
    // Units step by 1024: 1536 bytes read 1.50KB, and a single byte rounds to 0.00KB. Zero bytes
    // drop the total.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Select 1 file"},  // a book has no size
        {3, 0, "Select 3 files"},
        {1, 1536, "Select 1 file, total 1.50KB"},
        {3, 3 * 1048576ull, "Select 3 files, total 3.00MB"},
        {2, 5ull << 30, "Select 2 files, total 5.00GB"},
        {100000, 1, "Select 100000 files, total 0.00KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_hint::Text(c.count, c.bytes), wxString::FromUTF8(c.text))
            << c.count << " " << c.bytes;
}
