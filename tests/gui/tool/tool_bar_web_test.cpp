// Help and Support Center: each reads option.cfg afresh at its command and hands its own
// entry to the launcher, and only an http or https address opens anything.
#include <filesystem>
#include <string>
#include <vector>

#include "data/ids.h"
#include "gui_test.h"
#include "tool/fake_opener.h"
#include "util/web_entries_folder.h"
#include "window/tool/tool_bar.h"

namespace {

using trovel::test::FakeOpener;
using trovel::test::GuiTest;
using trovel::test::WebEntriesFolder;
using Args = std::vector<std::string>;

class ToolBarWebTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    }

    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Parent());
        ASSERT_TRUE(Parent()->ProcessWindowEvent(event));
    }

    // Six entries whose help and support pages are the given ones.
    static std::vector<std::string> Entries(const std::string& help, const std::string& support) {
        return {help,
                "https://www.pelorin.example/skiffway/",
                support,
                "https://www.pelorin.example/store/",
                "https://www.pelorin.example/skiffway/pelorin-skiffway",
                "https://www.pelorin.example/skiffway/download/"};
    }

    WebEntriesFolder program_;
};

TEST_F(ToolBarWebTest, HelpAndSupportOpenTheirEntriesReadAtEachCommand) {
    FakeOpener opener;
    program_.Write(Entries("https://www.pelorin.example/skiffway/help/",
                           "http://support.pelorin.example/?q=a&b=c"));
    Choose(ids::kHelp);
    EXPECT_EQ(opener.NextCall(), Args{"https://www.pelorin.example/skiffway/help/"});
    Choose(ids::kSupportCenter);
    EXPECT_EQ(opener.NextCall(), Args{"http://support.pelorin.example/?q=a&b=c"});

    // Edited while the program runs: the next command takes the new addresses.
    program_.Write(Entries("https://help.pelorin.example/2", "HTTPS://support.pelorin.example/2"));
    Choose(ids::kSupportCenter);
    EXPECT_EQ(opener.NextCall(), Args{"HTTPS://support.pelorin.example/2"});
    Choose(ids::kHelp);
    EXPECT_EQ(opener.NextCall(), Args{"https://help.pelorin.example/2"});
}

TEST_F(ToolBarWebTest, OnlyWebAddressesAreOpened) {
    const std::string good = "https://www.pelorin.example/support/";
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "ftp://www.pelorin.example/help",
        "javascript:alert(1)",
        "--help",
        "https://",
        "http:///etc/passwd",
    };
    FakeOpener opener;
    for (const std::string& help : refused) {
        SCOPED_TRACE(help);
        program_.Write(Entries(help, good));
        Choose(ids::kHelp);
        // A launch for the refused entry would have started first and shown up here.
        Choose(ids::kSupportCenter);
        EXPECT_EQ(opener.NextCall(), Args{good});
    }

    // No entries to open: no file (the empty text here), a file that is not XML, a root
    // without children, an element without entries.
    const std::vector<std::string> broken = {"", "not xml <", "<option/>",
                                             "<option><domain/></option>"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        if (text.empty())
            std::filesystem::remove(program_.Dir() / "option.cfg");
        else
            program_.WriteText(text);
        Choose(ids::kHelp);
        Choose(ids::kSupportCenter);
        program_.Write(Entries(good, good));
        Choose(ids::kHelp);
        EXPECT_EQ(opener.NextCall(), Args{good});
    }
}

}  // namespace
