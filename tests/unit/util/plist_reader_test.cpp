// Typed reads of property lists: what a text shows for every shape and encoding, numbers
// of the wrong type, and which array entries count as items.
#include <gtest/gtest.h>

#include <string>

#include "sim_device_builder.h"
#include "util/plist_reader.h"

using simdev::Value;

namespace {

// Builds property list nodes of many shapes and reads them back through PlistReader, directly from
// a node or by key from a dictionary. A PlistPtr holds each tree while the reader works on the
// bare pointer, so nodes handed back by a lookup or a walk may be used only while that holder
// lives. Texts are compared as UTF-8 bytes, which makes replaced characters visible in the
// expected values.
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

}  // namespace

TEST(PlistReaderTest, TextShowsEveryStringAndNothingForOtherShapes) {
    struct Case {
        const char* what;
        Value value;
        std::string shown;
    };
    // The cut sequence holds the first two bytes of a three-byte character and gives two
    // replacement characters, one for each byte. Shapes that are not strings show as nothing: the
    // number 7 is not turned into "7".
    const Case cases[] = {
        {"plain", Value::String("Song"), "Song"},
        {"empty", Value::String(""), ""},
        {"non-ASCII", Value::String("Caf\xC3\xA9 \xE6\x97\xA5"), "Caf\xC3\xA9 \xE6\x97\xA5"},
        // Bytes that are not UTF-8 show as U+FFFD, one per bad byte, the rest as it is.
        {"Latin-1 byte", Value::String("caf\xE9"), "caf\xEF\xBF\xBD"},
        {"two bad bytes", Value::String("\xFF\xFE!"), "\xEF\xBF\xBD\xEF\xBF\xBD!"},
        {"cut sequence", Value::String("ab\xE6\x97"), "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"control characters kept", Value::String("a\nb\tc"), "a\nb\tc"},
        {"number", Value::Uint(7), ""},
        {"bool", Value::Bool(true), ""},
        {"data", Value::Data("bytes"), ""},
        {"array", Value::Array({Value::String("x")}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const simdev::PlistPtr node = c.value.Build();
        EXPECT_EQ(Utf8(PlistReader::Text(node.get())), c.shown);
        // The same value is read again under a key, so both forms of Text must agree on each
        // shape, and a key that isn't there must give an empty text.
        const simdev::PlistPtr dict = Value::Dict({{"title", c.value}}).Build();
        EXPECT_EQ(Utf8(PlistReader::Text(dict.get(), "title")), c.shown);
        EXPECT_EQ(Utf8(PlistReader::Text(dict.get(), "other")), "");
    }
    EXPECT_EQ(PlistReader::Text(nullptr), wxString());
    // Two titles that differ only in their bad bytes stay apart.
    const simdev::PlistPtr a = Value::String("x\xE9").Build();
    const simdev::PlistPtr b = Value::String("x\xE9\xE9").Build();
    // The first text ends in one replacement character and the second in two, so they differ in
    // length even though the original bytes are gone.
    EXPECT_NE(PlistReader::Text(a.get()), PlistReader::Text(b.get()));
}

TEST(PlistReaderTest, BytesAndNumbersReadOnlyTheirOwnType) {
    // The size needs more than 32 bits. Cut down to 32 it would read as 0, the same as a missing
    // number, so the check below would catch that.
    const simdev::PlistPtr dict = Value::Dict({{"size", Value::Uint(1ull << 40)},
                                               {"text", Value::String("9")},
                                               {"real", Value::Real(5.0)},
                                               {"flag", Value::Bool(false)},
                                               {"raw", Value::String("\xFF"
                                                                     "id")}})
                                      .Build();
    EXPECT_EQ(PlistReader::Uint(dict.get(), "size"), 1ull << 40);
    // There is no conversion between types: the text "9" is not parsed, the real 5.0 is not
    // rounded and the flag does not count as a number. All of them read as 0, just like the
    // missing key.
    for (const char* key : {"text", "real", "flag", "missing"}) {
        EXPECT_EQ(PlistReader::Uint(dict.get(), key), 0u) << key;
        EXPECT_FALSE(PlistReader::GetUint(PlistReader::Item(dict.get(), key))) << key;
    }
    EXPECT_EQ(PlistReader::GetBool(PlistReader::Item(dict.get(), "flag")), false);
    EXPECT_FALSE(PlistReader::GetBool(PlistReader::Item(dict.get(), "size")));
    // Bytes returns the string as stored, with the 0xFF that Text would replace by U+FFFD.
    EXPECT_EQ(PlistReader::Bytes(PlistReader::Item(dict.get(), "raw")), std::string("\xFF"
                                                                                    "id"));
    // A number has no bytes to give; the result then tests as false instead of being an empty
    // string.
    EXPECT_FALSE(PlistReader::Bytes(PlistReader::Item(dict.get(), "size")));
    // Keys are looked up in dictionaries only.
    const simdev::PlistPtr array = Value::Array({Value::Uint(1)}).Build();
    // The lookup gives null here, and the readers accept null in turn, so a lookup can be passed
    // on without a check in between.
    EXPECT_EQ(PlistReader::Item(array.get(), "size"), nullptr);
    EXPECT_EQ(PlistReader::Uint(nullptr, "size"), 0u);
}

TEST(PlistReaderTest, ItemWalkKeepsOrderAndSkipsWhatIsNoDictionary) {
    // Six entries, with dictionaries at indexes 0, 3 and 5 whose "n" counts 1, 2, 3. A skipped or
    // swapped one would break the sequence checked below.
    const simdev::PlistPtr list =
        Value::Dict(
            {{"item", Value::Array({Value::Dict({{"n", Value::Uint(1)}}), Value::String("stray"),
                                    Value::Array({}), Value::Dict({{"n", Value::Uint(2)}}),
                                    Value::Uint(3), Value::Dict({{"n", Value::Uint(3)}})})}})
            .Build();
    const std::vector<plist_t> items = PlistReader::ItemDicts(list.get());
    // Stops on a wrong count, since the loop runs over whatever was returned and would pass on an
    // empty result.
    ASSERT_EQ(items.size(), 3u);
    for (uint64_t i = 0; i < items.size(); ++i) EXPECT_EQ(PlistReader::Uint(items[i], "n"), i + 1);
    // ArrayEntries does not filter: the text, the inner array and the number are counted too.
    EXPECT_EQ(PlistReader::ArrayEntries(PlistReader::Item(list.get(), "item")).size(), 6u);

    // In turn: no "item" at all, "item" as a text, "item" as a dictionary instead of an array, and
    // an outer node that is no dictionary. Each must give an empty walk.
    for (const Value& shape : {Value::Dict({}), Value::Dict({{"item", Value::String("x")}}),
                               Value::Dict({{"item", Value::Dict({})}}), Value::Array({})}) {
        const simdev::PlistPtr node = shape.Build();
        EXPECT_TRUE(PlistReader::ItemDicts(node.get()).empty());
    }
    EXPECT_TRUE(PlistReader::ItemDicts(nullptr).empty());
    EXPECT_TRUE(PlistReader::ArrayDicts(nullptr).empty());
}
