// List files nested too deeply for libplist's recursive parser are refused before they
// are parsed, in both forms, and the device leaves such a list out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_service.h"
#include "plist_nesting.h"
#include "sandbox.h"
#include "sim_device_builder.h"

namespace {

using hv_sim::kMaxPlistLevels;
using hv_sim::PlistNestingWithin;
using trovel::test::Sandbox;

// An XML list of `arrays` arrays, one inside the other, the innermost holding a string.
std::string NestedXml(size_t arrays) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    text.reserve(text.size() + arrays * 15 + 40);
    for (size_t i = 0; i < arrays; ++i) text += "<array>";
    text += "<string>x</string>";
    for (size_t i = 0; i < arrays; ++i) text += "</array>";
    return text + "</plist>\n";
}

void AppendBigEndian(std::string& out, uint64_t value, unsigned size) {
    for (unsigned i = size; i-- > 0;) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A binary list whose objects are arrays of the given references, object 0 the root; the
// offset table and the references take four bytes each.
std::string BinaryArrays(const std::vector<std::vector<uint64_t>>& objects) {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::vector<uint64_t>& refs : objects) {
        offsets.push_back(out.size());
        if (refs.size() < 15) {
            out += static_cast<char>(0xA0 | refs.size());
        } else {
            out += static_cast<char>(0xAF);
            out += static_cast<char>(0x12);  // the count as a four-byte integer object
            AppendBigEndian(out, refs.size(), 4);
        }
        for (uint64_t ref : refs) AppendBigEndian(out, ref, 4);
    }
    const uint64_t table = out.size();
    for (uint64_t offset : offsets) AppendBigEndian(out, offset, 4);
    out += std::string(6, '\0');
    out += static_cast<char>(4);  // offset size
    out += static_cast<char>(4);  // reference size
    AppendBigEndian(out, objects.size(), 8);
    AppendBigEndian(out, 0, 8);  // root
    AppendBigEndian(out, table, 8);
    return out;
}

// `arrays` arrays, each holding the next; the last is empty.
std::string NestedBinary(size_t arrays) {
    std::vector<std::vector<uint64_t>> objects(arrays);
    for (size_t i = 0; i + 1 < arrays; ++i) objects[i] = {i + 1};
    return BinaryArrays(objects);
}

// `levels` levels of two arrays that both hold the two arrays of the next level (one root
// array on top): 2^(levels-1) paths lead to the last level.
std::string SharedLadder(size_t levels) {
    std::vector<std::vector<uint64_t>> objects = {{1, 2}};
    for (size_t level = 2; level < levels; ++level) {
        const uint64_t next = objects.size() + 2;
        objects.push_back({next, next + 1});
        objects.push_back({next, next + 1});
    }
    objects.resize(objects.size() + 2);  // the last level: two empty arrays
    return BinaryArrays(objects);
}

// Parses with libplist, as the device does once a file passes.
bool Parses(const std::string& bytes) {
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    plist_free(node);
    return node != nullptr;
}

struct Case {
    const char* what;
    std::string bytes;
    unsigned levels;  // how deeply it nests; 0 when its nesting cannot be told
};

TEST(PlistNesting, LevelsOfEachFormCountedExactly) {
    const std::vector<Case> cases = {
        {"typical XML list", NestedXml(2), 4},
        {"at the limit", NestedXml(kMaxPlistLevels - 2), kMaxPlistLevels},
        {"empty elements open no level",
         "<plist><dict><key>a</key><array/><key>b</key><dict /><true/></dict></plist>", 3},
        {"declarations, comments, CDATA and instructions hold no elements",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"<dict>\">]><plist>"
         "<!-- <array><array> --><string><![CDATA[<dict><dict>]]></string>"
         "<?note <array>?></plist>",
         2},
        {"a quoted '>' stays inside its tag", "<plist version=\"1>0\"><array></array></plist>", 2},
        {"closing the wrong element", "<plist><array></dict></plist>", 0},
        {"closing more than was opened", "<plist></plist></plist>", 0},
        {"comment never closed", "<plist><!-- <array>", 0},
        {"tag never closed", "<plist><array", 0},
        {"binary chain", NestedBinary(3), 3},
        {"binary at the limit", NestedBinary(kMaxPlistLevels), kMaxPlistLevels},
        {"binary array with a long count", BinaryArrays({std::vector<uint64_t>(20, 1), {}}), 2},
        {"binary objects shared by many", SharedLadder(32), 32},
        {"binary array holding itself", BinaryArrays({{0}}), 0},
        {"binary reference past the last object", BinaryArrays({{1}}), 0},
        {"binary cut short", NestedBinary(3).substr(0, 30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.levels == 0) {
            EXPECT_FALSE(PlistNestingWithin(c.bytes, 1000));
        } else {
            EXPECT_TRUE(PlistNestingWithin(c.bytes, c.levels));
            EXPECT_FALSE(PlistNestingWithin(c.bytes, c.levels - 1));
        }
    }
}

TEST(PlistNesting, HandBuiltFilesAreListsLibplistReads) {
    // So that the cases above are real property lists, not only bytes we agree with.
    EXPECT_TRUE(Parses(NestedXml(3)));
    EXPECT_TRUE(Parses(NestedBinary(3)));
    EXPECT_TRUE(Parses(BinaryArrays({std::vector<uint64_t>(20, 1), {}})));
    EXPECT_TRUE(Parses(SharedLadder(4)));
}

TEST(PlistNesting, DeviceLeavesOutListsNestedTooDeeplyInEitherForm) {
    simdev::Root root(Sandbox::Current().DeviceRoot());
    simdev::Device folder = root.AddDevice("deep", simdev::TypicalInfo("Deep", "iPod"));
    folder.WriteListBytes(simdev::ListKind::Music, NestedXml(200'000));
    folder.WriteListBytes(simdev::ListKind::Movies, NestedBinary(200'000));
    folder.WriteListBytes(simdev::ListKind::Podcasts, NestedXml(kMaxPlistLevels - 2));

    DeviceService service;
    Device* device = service.CreateDevice("deep");
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Init(Sandbox::Current().FreshDir("db").c_str()), 0);
    EXPECT_EQ(device->GetMusicList(0, 0), nullptr);
    EXPECT_EQ(device->GetMovieList(0, 0), nullptr);
    plist_t podcasts = device->GetPodcastList(0, 0);
    EXPECT_NE(podcasts, nullptr);  // as deep as may be: still read
    plist_free(podcasts);
    service.FreeDevice(device);
}

}  // namespace
