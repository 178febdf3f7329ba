// The GUI harness itself: documents folder in the sandbox, WaitFor over the event loop,
// wxString in messages, registry entries that come back.
#include <gtest/gtest-spi.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include "gui_kit.h"
#include "gui_test.h"
#include "sandbox.h"
#include "window/tool/tool_bar.h"

using trovel::test::GuiTest;
using trovel::test::Sandbox;
using trovel::test::ScopedRegistryEntry;
using trovel::test::WaitFor;

TEST_F(GuiTest, DocumentsFolderIsInsideTheSandbox) {
    const wxString docs = wxStandardPaths::Get().GetDocumentsDir();
    EXPECT_EQ(std::string(docs.utf8_str()), Sandbox::Current().Documents().string());
}

TEST_F(GuiTest, WaitForSeesQueuedEvents) {
    bool fired = false;
    // CallAfter only queues the lambda, so the flag is still false when WaitFor first looks, and a
    // turn of the loop has to set it.
    Parent()->CallAfter([&] { fired = true; });
    EXPECT_TRUE(WaitFor([&] { return fired; }));
}

TEST_F(GuiTest, MessagesShowAwxStringAsItsText) {
    // The text holds a two-byte and a three-byte UTF-8 sequence, so a conversion through a
    // narrower encoding would show.
    EXPECT_EQ(testing::PrintToString(wxString::FromUTF8("Caf\xc3\xa9 \xe9\x9f\xb3")),
              "\"Caf\xc3\xa9 \xe9\x9f\xb3\"");
}

TEST_F(GuiTest, RegistryEntryComesBackWhenAnAssertionEndsTheTestEarly) {
    auto* stand_in = new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    ToolBar* const before = wxGetApp().tool_bar_;
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // FAIL returns from the enclosing function, here just the lambda, so the entry's
        // destructor runs while the test itself goes on to check the result.
        [&] {
            ScopedRegistryEntry<ToolBar> entry(&TrovelApp::tool_bar_, stand_in);
            if (wxGetApp().tool_bar_ == stand_in) FAIL() << "ends the test here";
        }();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(wxGetApp().tool_bar_, before);
}
