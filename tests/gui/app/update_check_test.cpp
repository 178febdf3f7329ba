// Check for Update from the menu to the frame's answer, against a server of the test's own:
// the check runs on a worker, its answer arrives queued, once, with id 0; one check at a
// time; a close of the frame waits for a check that still runs, and no answer reaches a
// destroyed frame. And the build's own option.cfg beside the program.
#include <filesystem>
#include <string>
#include <vector>

#include <wx/testing.h>

#include "http_test_server.h"
#include "shell_fixture.h"
#include "thread/do_check_for_update.h"
#include "tool/fake_opener.h"
#include "util/app_util.h"
#include "util/domain_option.h"
#include "util/web_entries_folder.h"

using namespace trovel::test;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDownload = "https://www.pelorin.example/skiffway/download/";

// Six entries whose update base is `base`.
std::vector<std::string> EntriesWithUpdateBase(const std::string& base) {
    return {"https://h.example/", "", "https://s.example/", "", base, kDownload};
}

// Answers the offer of a new version with Yes and keeps its text.
class ExpectOffer : public wxExpectModalBase<wxMessageDialog, ExpectOffer> {
public:
    explicit ExpectOffer(std::string* message) : message_(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        *message_ = dialog->GetMessage().utf8_str();
        return wxID_YES;
    }

private:
    std::string* message_;
};

// The answers that reached the frame, seen before its own handler.
struct Answers {
    std::vector<int> ids;
    std::vector<std::string> versions;
};

class UpdateCheckTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frame_ = CreateFrame();
        // As start-up does: the answer goes to the top window.
        wxTheApp->SetTopWindow(frame_);
        frame_->Bind(wxEVT_CHECK_FOR_UPDATE, [this](wxCommandEvent& event) {
            answers_.ids.push_back(event.GetId());
            answers_.versions.push_back(std::string(event.GetString().utf8_str()));
            event.Skip();
        });
    }

    // Check for Update, as the menu sends it.
    void ChooseCheckForUpdate() {
        wxCommandEvent event(wxEVT_MENU, ids::kCheckForUpdate);
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
    }

    WebEntriesFolder program_;
    TrovelFrame* frame_ = nullptr;
    Answers answers_;
};

}  // namespace

TEST_F(UpdateCheckTest, AnswerArrivesQueuedOnceWithIdZero) {
    // No update address: the check fails at once and answers with the empty text.
    program_.WriteText("");
    DialogRecorder dialogs;
    ChooseCheckForUpdate();
    EXPECT_TRUE(answers_.ids.empty());  // queued, not handled inside the command
    ASSERT_TRUE(WaitFor([&] { return !answers_.ids.empty() && LiveWorkers() == 0; }));
    EXPECT_FALSE(DoCheckForUpdate::IsRunning());
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(answers_.ids, std::vector<int>{0});
    EXPECT_EQ(answers_.versions, std::vector<std::string>{""});
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Update failed!Please check if the network is available."});
}

TEST_F(UpdateCheckTest, PublishedVersionFromTheSiteOffersTheDownloadPage) {
    HttpTestServer server;
    server.Answer("/skiffway-update.xml",
                  HttpTestServer::Response(
                      200, "<versions><p name=\"Pelorin Skiffway\" v=\"2.1.99\"/></versions>"));
    program_.Write(EntriesWithUpdateBase(server.Url("/skiffway")));
    FakeOpener opener;
    std::string offer;
    wxTEST_DIALOG(
        {
            ChooseCheckForUpdate();
            ASSERT_TRUE(WaitFor([&] { return !answers_.ids.empty() && LiveWorkers() == 0; }));
        },
        ExpectOffer(&offer));
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /skiffway-update.xml HTTP/1.1"});
    EXPECT_EQ(answers_.ids, std::vector<int>{0});
    EXPECT_EQ(answers_.versions, std::vector<std::string>{"2.1.99"});
    EXPECT_EQ(offer,
              "A new version of Pelorin Skiffway(2.1.99) is available. Click Yes to open download "
              "page.");
    EXPECT_EQ(opener.NextCall(), std::vector<std::string>{kDownload});
}

TEST_F(UpdateCheckTest, SecondCheckWhileOneRunsStartsNothing) {
    HttpTestServer server({.silent = true});
    program_.Write(EntriesWithUpdateBase(server.Url("/skiffway")));
    DialogRecorder dialogs;
    ChooseCheckForUpdate();
    ASSERT_TRUE(DoCheckForUpdate::IsRunning());
    EXPECT_EQ(LiveWorkers(), 1);
    ChooseCheckForUpdate();
    EXPECT_EQ(LiveWorkers(), 1);

    // The one check ends by its time-out and gives the one answer.
    ASSERT_TRUE(WaitFor([&] { return LiveWorkers() == 0; }, std::chrono::seconds(60)));
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(answers_.versions, std::vector<std::string>{""});
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(UpdateCheckTest, CloseWaitsForARunningCheckAndItsAnswerIsDropped) {
    HttpTestServer server({.silent = true});
    program_.Write(EntriesWithUpdateBase(server.Url("/skiffway")));
    int safe_closes = 0;
    size_t answers_before_close = 0;
    frame_->Bind(wxEVT_THREAD, [&](wxThreadEvent& event) {
        if (event.GetId() == ids::kSafeClose) {
            ++safe_closes;
            answers_before_close = answers_.ids.size();
        }
        event.Skip();
    });
    DialogRecorder dialogs;
    ChooseCheckForUpdate();
    ASSERT_TRUE(DoCheckForUpdate::IsRunning());

    frame_->Close();
    EXPECT_EQ(DetectingDevice(), 2);
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(wxGetApp().main_frame_, frame_);  // deferred while the check waits

    ASSERT_TRUE(
        WaitFor([] { return wxGetApp().main_frame_ == nullptr; }, std::chrono::seconds(60)));
    EXPECT_EQ(LiveWorkers(), 0);
    // The answer came to the living frame, before the close it waited for, and was not
    // shown to a user who has closed the window.
    EXPECT_EQ(safe_closes, 1);
    EXPECT_EQ(answers_before_close, 1u);
    EXPECT_TRUE(dialogs.messages().empty());
    // Nothing more arrives anywhere.
    Pump(std::chrono::milliseconds(200));
}

TEST_F(UpdateCheckTest, NoCheckStartsWhileTheFrameIsClosing) {
    program_.WriteText("");
    AddDevice("slow", "Slow Pad", {.init_delay_ms = 1000});
    wxGetApp().left_pane_->RkDetectDevice();
    frame_->Close();  // deferred by the detection
    ASSERT_EQ(DetectingDevice(), 2);
    DialogRecorder dialogs;
    ChooseCheckForUpdate();
    EXPECT_FALSE(DoCheckForUpdate::IsRunning());
    EXPECT_EQ(LiveWorkers(), 1);  // the detection alone
    ASSERT_TRUE(WaitFor([] { return wxGetApp().main_frame_ == nullptr; }));
    EXPECT_TRUE(answers_.ids.empty());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(UpdateCheckTest, BuildPlacesTheWebEntriesBesideTheProgram) {
    RkAppPath::SetExecutionDirForTesting(wxEmptyString);
    const fs::path file = fs::path(TROVEL_PROGRAM_DIR) / "option.cfg";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::path(std::string(RkAppPath::GetUrlFilePath().utf8_str())), fs::canonical(file));

    DomainOption option(RkAppPath::GetUrlFilePath());
    EXPECT_TRUE(option.init());
    for (const wxString& entry : {option.help_url_, option.entry_2_, option.support_url_,
                                  option.entry_4_, option.update_url_, option.download_url_}) {
        EXPECT_TRUE(AppUtil::IsWebAddress(entry)) << entry;
        EXPECT_TRUE(entry.StartsWith("https://www.pelorin.example/")) << entry;
    }
    EXPECT_TRUE(option.update_url_.EndsWith("-update.xml")) << option.update_url_;
}
