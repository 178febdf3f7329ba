// The update check's answer: one event of its own type with id 0, queued to the top
// window rather than delivered at once, whether the check ran on the GUI thread or not.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui_test.h"
#include "http_test_server.h"
#include "log_recorder.h"
#include "sandbox.h"
#include "util/domain_option.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using trovel::test::HttpTestServer;

namespace {

struct Answer {
    int id;
    wxString version;
};

// Each test drives a DomainOption against a local server. The handler bound in SetUp copies every
// answer into answers_, so the tests can check how many came, and when, as well as what they said.
class UpdateCheckEventTest : public trovel::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The first test passes no window to the check, so its answer reaches answers_ only if
        // Parent() is the app's top window.
        wxTheApp->SetTopWindow(Parent());
        Parent()->Bind(wxEVT_CHECK_FOR_UPDATE, [this](wxCommandEvent& event) {
            answers_.push_back({event.GetId(), event.GetString()});
        });
    }
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        GuiTest::TearDown();
    }

    // The entries of an option.cfg whose update address is `base` + "-update.xml".
    static wxString CfgWithUpdateBase(const std::string& base) {
        const fs::path path = trovel::test::Sandbox::Current().FreshDir("cfg") / "option.cfg";
        // Entries count by position: the fifth holds the update base. `base` goes in unescaped, so
        // it must hold no `&` or `<`. The temporary stream closes at the end of the statement, so
        // the file is complete before its path is returned.
        std::ofstream(path) << "<r><s><a>h</a><a/><a>s</a><a/><a>" << base
                            << "</a><a>d</a></s></r>";
        return wxString::FromUTF8(path.string());
    }

    // Waits for the first answer, then a while longer for any second one.
    void WaitForAnswers() {
        // A failed ASSERT here leaves only this helper, so callers check the size of answers_
        // again before they index it.
        ASSERT_TRUE(trovel::test::WaitFor([&] { return !answers_.empty(); }));
        trovel::test::Pump(200ms);
    }

    std::vector<Answer> answers_;
};

// Two entries share one name, and the test expects 2.1.16, so taking the first match would fail.
const char kDocument[] =
    "<versions><p name=\"Pelorin Skiffway\" v=\"2.1.15\"/>"
    "<p name=\"Pelorin Skiffway\" v=\"2.1.16\"/></versions>";

}  // namespace

TEST_F(UpdateCheckEventTest, VersionQueuedOnceToTheTopWindow) {
    HttpTestServer server;
    server.Answer("/skiffway-update.xml", HttpTestServer::Response(200, kDocument));
    DomainOption option(CfgWithUpdateBase(server.Url("/skiffway")));
    option.StartCheckVersionNoForUpdate();
    // Nothing has pumped events yet, so an answer here could only have been delivered directly.
    EXPECT_TRUE(answers_.empty()) << "delivered before the event loop ran";
    WaitForAnswers();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].id, 0);
    EXPECT_EQ(answers_[0].version, "2.1.16");
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /skiffway-update.xml HTTP/1.1"});
}

TEST_F(UpdateCheckEventTest, FailureFromAWorkerThreadQueuedEmptyAndQuiet) {
    HttpTestServer server;
    // The status is 200 and the unclosed `<br>` makes the body malformed XML, so the failure must
    // come from reading the document.
    server.Answer(
        "/skiffway-update.xml",
        HttpTestServer::Response(200, "<html><body>Moved<br></body></html>", "", "text/html"));
    DomainOption option(CfgWithUpdateBase(server.Url("/skiffway")));
    trovel::test::LogRecorder log;
    wxWindow* const top = wxTheApp->GetTopWindow();
    std::thread worker([&] { option.StartCheckVersionNoForUpdate(top); });
    // Once joined, the check has returned, yet answers_ must still be empty until this thread
    // pumps events.
    worker.join();
    EXPECT_TRUE(answers_.empty());
    WaitForAnswers();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].id, 0);
    EXPECT_EQ(answers_[0].version, "");
    EXPECT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(log.Count(), 0);
}
