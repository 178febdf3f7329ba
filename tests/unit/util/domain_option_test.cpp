// The web entries of option.cfg read by position, and the version rule of the update
// document, over small files and documents.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include "log_recorder.h"
#include "sandbox.h"
#include "util/domain_option.h"

namespace fs = std::filesystem;
using trovel::test::LogRecorder;

namespace {

// Writes small option files and update documents, reads them through DomainOption and the version
// functions, and compares the results as UTF-8 text. The fixture brings up wxWidgets for each test
// and puts each file into a fresh folder, so no test sees another's file. Entries lines up the six
// fields by position, which lets one comparison cover a whole file. Several tests also record the
// log, because unreadable input is expected to give empty results without a message.
std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

class DomainOptionTest : public testing::Test {
protected:
    // A failed start of the library ends the test here, before its body uses any wx class.
    void SetUp() override { ASSERT_TRUE(init_.IsOk()); }

    // A file of the given bytes in a fresh folder; nullopt names a file that is not there.
    wxString WriteCfg(const std::optional<std::string>& bytes) {
        const fs::path path = trovel::test::Sandbox::Current().FreshDir("cfg") / "option.cfg";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the caller gets the path. An empty text still creates a file, unlike nullopt.
        if (bytes) std::ofstream(path, std::ios::binary) << *bytes;
        return wxString::FromUTF8(path.string());
    }

    // The order is that of the children in the file, so index 4 is the update address and index 5
    // the download page.
    static std::vector<std::string> Entries(const DomainOption& o) {
        return {Utf8(o.help_url_), Utf8(o.entry_2_),    Utf8(o.support_url_),
                Utf8(o.entry_4_),  Utf8(o.update_url_), Utf8(o.download_url_)};
    }

    // A member, so the library stays up for the whole test body and is released with the fixture.
    wxInitializer init_;
};

// Six empty strings, the result for a file that yields no entry.
const std::vector<std::string> kNone(6);

}  // namespace

TEST_F(DomainOptionTest, EntriesByPosition) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> entries;
        // What init() must return: true once six children are there, even if some of them are
        // empty.
        bool complete;
    };
    const Case cases[] = {
        {"six children, any names",
         "<cfg><urls><help>h</help><b>two</b><c>s</c><d>four</d><u>http://x/p</u><v>d</v>"
         "</urls></cfg>",
         {"h", "two", "s", "four", "http://x/p-update.xml", "d"},
         true},
        {"other names, same places",
         "<zz><q><x1>h</x1><x1>two</x1><x2>s</x2><p>four</p><x1>http://x/p</x1><w>d</w>"
         "</q><later><a>not</a></later></zz>",
         {"h", "two", "s", "four", "http://x/p-update.xml", "d"},
         true},
        {"indented file, seventh child ignored",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <s>\n    <a>h</a>\n    <a>2</a>\n"
         "    <a>s</a>\n    <a>4</a>\n    <a>u</a>\n    <a>d</a>\n    <a>seven</a>\n  </s>\n</r>\n",
         {"h", "2", "s", "4", "u-update.xml", "d"},
         true},
        {"empty elements and character data",
         "<r><s><a/><a><![CDATA[two & <b>]]></a><a></a><a>four</a><a/><a>d</a></s></r>",
         {"", "two & <b>", "", "four", "-update.xml", "d"},
         true},
        {"text as it is, non-ASCII kept",
         "<r><s><a> h </a><a>\xc3\xa9t\xc3\xa9</a><a>s</a><a>4</a><a>u</a><a>d</a></s></r>",
         {" h ", "\xc3\xa9t\xc3\xa9", "s", "4", "u-update.xml", "d"},
         true},
        {"five children: no download page",
         "<r><s><a>h</a><a>2</a><a>s</a><a>4</a><a>u</a></s></r>",
         {"h", "2", "s", "4", "u-update.xml", ""},
         false},
        {"four children: no update address, no suffix",
         "<r><s><a>h</a><a>2</a><a>s</a><a>4</a></s></r>",
         {"h", "2", "s", "4", "", ""},
         false},
        {"first child without children", "<r><s/><t><a>h</a></t></r>", kNone, false},
        {"root without children", "<r/>", kNone, false},
        {"not XML", "help=http://x\n<r><s><a>h</a>", kNone, false},
        {"empty file", "", kNone, false},
        {"no file", std::nullopt, kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the option is built, because the constructor already reads the file.
        LogRecorder log;
        const wxString path = WriteCfg(c.file);
        DomainOption option(path);
        EXPECT_EQ(Entries(option), c.entries);
        EXPECT_EQ(option.file_path_, path);
        // Reads the same file a second time. The entries must come out equal, so the suffix may
        // not pile up as "u-update.xml-update.xml".
        EXPECT_EQ(option.init(), c.complete);
        EXPECT_EQ(Entries(option), c.entries) << "read again";
        EXPECT_EQ(log.Count(), 0);
    }
}

TEST_F(DomainOptionTest, CheckIntegrityWantsAFileThatParsesWithARoot) {
    DomainOption option;
    EXPECT_FALSE(option.CheckIntegrity()) << "no path";
    option.file_path_ = WriteCfg("<r/>");
    EXPECT_TRUE(option.CheckIntegrity());
    // A successful check leaves the parsed document in place, with its root available to the
    // caller.
    EXPECT_EQ(option.document_.GetRoot()->GetName(), "r");
    // The path exists but names a folder, so existence alone is not enough to pass.
    option.file_path_ = wxString::FromUTF8(trovel::test::Sandbox::Current().FreshDir("d").string());
    EXPECT_FALSE(option.CheckIntegrity()) << "a folder";
    // Recording starts only here, so the count of zero below speaks for the malformed file alone.
    LogRecorder log;
    option.file_path_ = WriteCfg("<r>");
    EXPECT_FALSE(option.CheckIntegrity()) << "not well-formed";
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(DomainOptionTest, DefaultReadsNothingAndSetFilePathReadsAfresh) {
    DomainOption option;
    EXPECT_EQ(Entries(option), kNone);
    EXPECT_TRUE(option.file_path_.empty());

    const wxString full =
        WriteCfg("<r><s><a>h</a><a>2</a><a>s</a><a>4</a><a>u</a><a>d</a></s></r>");
    // Returns the object itself, so calls can be chained.
    EXPECT_EQ(&option.SetFilePath(full), &option);
    EXPECT_EQ(Entries(option), (std::vector<std::string>{"h", "2", "s", "4", "u-update.xml", "d"}));

    // A shorter file leaves nothing of the longer one behind.
    option.SetFilePath(WriteCfg("<r><s><a>H</a><a>2</a><a>S</a></s></r>"));
    // The fifth entry is now missing, so it must be fully empty: neither the old address nor a
    // bare suffix may remain.
    EXPECT_EQ(Entries(option), (std::vector<std::string>{"H", "2", "S", "", "", ""}));
    // A file that isn't there clears the entries too, instead of keeping those read last.
    option.SetFilePath(WriteCfg(std::nullopt));
    EXPECT_EQ(Entries(option), kNone);
}

TEST(GetVersionNo, AttributeFollowingTheAlias) {
    const std::string alias = "Pelorin Skiffway";
    struct Case {
        const char* name;
        std::string body;  // the root's content
        std::string version;
    };
    // In each child of the root, the first attribute whose value equals the alias exactly is
    // looked for, and the value of the attribute after it is the version. With x='1' q='Pelorin
    // Skiffway' z='3.0' w='9' that is "3.0". A later child that gives a version replaces an
    // earlier one; a child that gives none changes nothing.
    const Case cases[] = {
        {"last matching element wins",
         "<p name='Pelorin Skiffway' v='2.1.15'/><p name='Pelorin Skiffway' v='2.1.16'/>",
         "2.1.16"},
        {"arbitrary names, alias not first", "<anything x='1' q='Pelorin Skiffway' z='3.0' w='9'/>",
         "3.0"},
        {"other products skipped",
         "<p a='Pelorin Skiffway' v='2.2'/><p a='Pelorin Other' v='9.9'/>", "2.2"},
        {"alias as the last attribute gives nothing", "<p v='2.2' a='Pelorin Skiffway'/>", ""},
        {"an element giving nothing keeps the earlier version",
         "<p a='Pelorin Skiffway' v='2.2'/><p v='7' a='Pelorin Skiffway'/>", "2.2"},
        {"case differs", "<p a='pelorin skiffway' v='2.2'/><p a='PELORIN SKIFFWAY' v='2.3'/>", ""},
        {"blanks count", "<p a=' Pelorin Skiffway' v='2.2'/><p a='Pelorin  Skiffway' v='2'/>", ""},
        {"alias in a name, not a value", "<p Pelorin_Skiffway='x' v='2.2'/>", ""},
        {"first alias attribute decides", "<p a='Pelorin Skiffway' b='Pelorin Skiffway' v='5'/>",
         "Pelorin Skiffway"},
        {"grandchildren are not looked at", "<g><p a='Pelorin Skiffway' v='2.2'/></g>", ""},
        {"text and elements without attributes", "text<p/><p a='Pelorin Skiffway' v='4'>t</p>",
         "4"},
        {"no children", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body is wrapped in a root element, so its elements become the direct children that
        // are searched.
        wxStringInputStream in(wxString::FromUTF8("<versions>" + c.body + "</versions>"));
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(in, "UTF-8"));
        EXPECT_EQ(Utf8(GetVersionNo(&document, wxString::FromUTF8(alias))), c.version);
    }
    EXPECT_TRUE(GetVersionNo(nullptr, "Pelorin Skiffway").empty());
    // A document that was never loaded has no root, and must give an empty version just as a null
    // pointer does.
    wxXmlDocument empty;
    EXPECT_TRUE(GetVersionNo(&empty, "Pelorin Skiffway").empty());
}

TEST_F(DomainOptionTest, CreateXmlFromInputStreamTakesThisProductsVersion) {
    LogRecorder log;
    // The stream is a local object, so the function under test may read it but not take ownership.
    const auto from = [](const std::string& text) {
        wxStringInputStream in(wxString::FromUTF8(text));
        return Utf8(CreateXmlFromInputStream(&in));
    };
    EXPECT_EQ(from("<v><p a='Pelorin Skiffway' b='2.1.16'/></v>"), "2.1.16");
    // Forty characters, so the cut shows as long as kMaxPublishedVersionLength is smaller than
    // that.
    const std::string long_version(40, '7');
    EXPECT_EQ(from("<v><p a='Pelorin Skiffway' b='" + long_version + "'/></v>"),
              long_version.substr(0, kMaxPublishedVersionLength));
    // An HTML page with an unclosed br is not well-formed XML. It must count as no version, and
    // the log must stay empty.
    EXPECT_EQ(from("<html><body><p>Not found<br></body></html>"), "");
    EXPECT_EQ(from(""), "");
    EXPECT_EQ(CreateXmlFromInputStream(nullptr), "");
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(DomainOptionTest, CheckWithoutAnApplicationQueuesNothing) {
    // Runs to its end with no address and no window to tell; the sanitizer build sees
    // that the block and the answer are not leaked.
    DomainOption option(WriteCfg(std::nullopt));
    option.StartCheckVersionNoForUpdate();
    DoGetVersionNoForUpdate(nullptr, nullptr);
}
