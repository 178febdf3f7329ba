// The GUI harness itself: documents folder in the sandbox, WaitFor over the event loop.
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include "gui_test.h"
#include "sandbox.h"

using trovel::test::GuiTest;
using trovel::test::Sandbox;
using trovel::test::WaitFor;

TEST_F(GuiTest, DocumentsFolderIsInsideTheSandbox) {
    const wxString docs = wxStandardPaths::Get().GetDocumentsDir();
    EXPECT_EQ(std::string(docs.utf8_str()), Sandbox::Current().Documents().string());
}

TEST_F(GuiTest, WaitForSeesQueuedEvents) {
    bool fired = false;
    Parent()->CallAfter([&] { fired = true; });
    EXPECT_TRUE(WaitFor([&] { return fired; }));
}
