// The device-information view's texts, ratios and device type, read from dictionaries
// as devices write them, missing and wrongly typed keys included.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sim_device_builder.h"
#include "window/client/device_info_summary.h"

using simdev::DeviceInfo;
using simdev::Value;

namespace {

// The 64-bit type matters: 16 * kGiB is 2^34 and would not fit in 32 bits.
constexpr uint64_t kGiB = uint64_t{1} << 30;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// The dictionary is freed on return, so the summary has to hold its own texts and numbers rather
// than refer to the nodes.
DeviceInfoSummary Read(const DeviceInfo& info) {
    const simdev::PlistPtr dict = simdev::BuildInfo(info);
    return DeviceInfoSummary::FromInfo(static_cast<plist_t>(dict.get()));
}

// The order is audio, video, photos, others, available, the same as in the ratios.
std::vector<std::string> PartTexts(const DeviceInfoSummary& summary) {
    std::vector<std::string> texts;
    for (const wxString& text : summary.part_texts) texts.push_back(Utf8(text));
    return texts;
}

}  // namespace

TEST(DeviceInfoSummary, TextsAndRatiosOfACompleteDictionary) {
    const DeviceInfoSummary summary = Read({.device_name = "Tom & Ana's iPod",
                                            .type = "iPod touch",
                                            .version = "6.1.3",
                                            .serial_number = "CCQK2ZT4F4JW",
                                            .capacity = 16 * kGiB,
                                            .audio = 4 * kGiB,
                                            .video = 2 * kGiB,
                                            .photos = 512u << 20,
                                            .others = 0,
                                            .available = 9 * kGiB + (512u << 20)});
    EXPECT_EQ(Utf8(summary.name), "Tom & Ana's iPod");
    EXPECT_EQ(Utf8(summary.type), "iPod touch");
    EXPECT_EQ(Utf8(summary.capacity), "16.00GB");
    EXPECT_EQ(Utf8(summary.version), "6.1.3");
    EXPECT_EQ(Utf8(summary.serial_number), "CCQK2ZT4F4JW");
    EXPECT_EQ(PartTexts(summary),
              (std::vector<std::string>{"4.00GB", "2.00GB", "512.00MB", "0KB", "9.50GB"}));
    // Each figure is divided by the capacity of 16 GiB: 4/16, 2/16, 0.5/16, 0/16 and 9.5/16. All
    // of these are exact in binary, so the doubles can be compared with ==.
    EXPECT_EQ(summary.ratios, (std::array<double, 5>{0.25, 0.125, 1.0 / 32, 0, 0.59375}));
}

// A capacity of 0 gives ratios of 0 instead of a division by zero, while the part texts still show
// their sizes. Ratios above 1 are passed on as they are, as 3 GiB of 2 GiB gives 1.5.
TEST(DeviceInfoSummary, UntrustedFiguresGiveTextsAndFiniteRatios) {
    struct Case {
        std::string name;
        DeviceInfo info;
        std::string capacity;
        std::vector<std::string> parts;
        std::array<double, 5> ratios;
    };
    // As a double this rounds to 2^64, and 2^64 / 2^30 = 2^34, hence the text "17179869184.00GB".
    const uint64_t huge = ~uint64_t{0};  // also what a negative number reads as
    const std::vector<Case> cases = {
        {"capacity 0",
         {.capacity = 0, .audio = kGiB, .available = 0},
         "0KB",
         {"1.00GB", "0KB", "0KB", "0KB", "0KB"},
         {0, 0, 0, 0, 0}},
        {"nothing at all", {}, "0KB", {"0KB", "0KB", "0KB", "0KB", "0KB"}, {0, 0, 0, 0, 0}},
        // Not normalised: the bar clamps what does not fit.
        {"parts larger than the capacity",
         {.capacity = 2 * kGiB, .audio = 3 * kGiB, .video = huge},
         "2.00GB",
         {"3.00GB", "17179869184.00GB", "0KB", "0KB", "0KB"},
         {1.5, double(huge) / double(2 * kGiB), 0, 0, 0}},
        {"numbers of other types read as 0",
         {.capacity = kGiB,
          .extra = {{"Audio", Value::String("123")},
                    {"Video", Value::Real(5e8)},
                    {"Photos", Value::Bool(true)},
                    {"Others", Value::Dict({})}}},
         "1.00GB",
         {"0KB", "0KB", "0KB", "0KB", "0KB"},
         {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceInfoSummary summary = Read(c.info);
        EXPECT_EQ(Utf8(summary.capacity), c.capacity);
        EXPECT_EQ(PartTexts(summary), c.parts);
        EXPECT_EQ(summary.ratios, c.ratios);
        // None of the cases sets a name, type, version or serial number, and missing keys read as
        // empty texts.
        EXPECT_TRUE(summary.name.empty() && summary.type.empty() && summary.version.empty() &&
                    summary.serial_number.empty());
    }
}

// A data node is not a string, even when its bytes spell a word. Neither 0xFF nor 0xFE can occur
// in UTF-8, and each is replaced on its own, which gives two marks.
TEST(DeviceInfoSummary, TextsOfOtherTypesReadEmptyAndBadBytesShowReplaced) {
    const DeviceInfoSummary summary = Read({.extra = {{"DeviceName", Value::Uint(7)},
                                                      {"Type", Value::Data("iPad")},
                                                      {"Version", Value::String("\xff\xfe")},
                                                      {"SerialNumber", Value::Array({})}}});
    EXPECT_TRUE(summary.name.empty());
    EXPECT_TRUE(summary.type.empty());
    EXPECT_EQ(Utf8(summary.version), "\xef\xbf\xbd\xef\xbf\xbd");  // two U+FFFD
    EXPECT_TRUE(summary.serial_number.empty());

    // Roots that are not dictionaries give the same result as an empty one. The loop owns the two
    // nodes made here and frees them at the end of each pass; the null entry is skipped there.
    for (plist_t odd : {plist_t(nullptr), plist_new_array(), plist_new_string("iPad")}) {
        const DeviceInfoSummary none = DeviceInfoSummary::FromInfo(odd);
        EXPECT_TRUE(none.name.empty());
        EXPECT_EQ(Utf8(none.capacity), "0KB");
        EXPECT_EQ(none.ratios, (std::array<double, 5>{}));
        if (odd) plist_free(odd);
    }
}

// The words are looked for anywhere in the text, with exact case, and ranked by kind rather than
// by position: the result is 0 even where the word for 1 comes first. Anything without one of the
// three words gives 3.
TEST(DeviceInfoSummary, KindWordsDecideTheDeviceType) {
    struct Case {
        std::string name;
        Value type;
        int expected;
    };
    const std::vector<Case> cases = {
        {"iPad", Value::String("iPad Air"), 0},
        {"iPhone", Value::String("iPhone 5s"), 1},
        {"iPod", Value::String("iPod touch (5th generation)"), 2},
        {"iPad wins over iPhone", Value::String("iPhone and iPad"), 0},
        {"iPhone wins over iPod", Value::String("iPod iPhone"), 1},
        {"inside a word", Value::String("MyiPodX"), 2},
        {"wrong case", Value::String("ipad"), 3},
        {"other device", Value::String("Watch"), 3},
        {"empty", Value::String(""), 3},
        {"not a string", Value::Uint(1), 3},
        {"data that spells iPad", Value::Data("iPad"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is written through extra because that takes a value of any node type, which the
        // number and data cases need.
        const simdev::PlistPtr dict = simdev::BuildInfo({.extra = {{"Type", c.type}}});
        EXPECT_EQ(DeviceInfoSummary::DeviceType(static_cast<plist_t>(dict.get())), c.expected);
    }
    // A dictionary without the key and a null dictionary both end in the same fallback, 3, as an
    // unknown word does.
    const simdev::PlistPtr without = simdev::BuildInfo({.device_name = "No type"});
    EXPECT_EQ(DeviceInfoSummary::DeviceType(static_cast<plist_t>(without.get())), 3);
    EXPECT_EQ(DeviceInfoSummary::DeviceType(nullptr), 3);
}
