// Check for Update from the menu to the frame's answer: the check runs on a worker and its
// answer arrives queued, once, with id 0; no check starts while the frame closes. And the
// build's own option.cfg beside the program.
#include <filesystem>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "thread/do_check_for_update.h"
#include "util/app_util.h"
#include "util/domain_option.h"
#include "util/web_entries_folder.h"

using namespace trovel::test;

namespace {

namespace fs = std::filesystem;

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
