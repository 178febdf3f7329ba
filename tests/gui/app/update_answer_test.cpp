// The main frame's answer to an update check: the failure, latest-version and new-version
// messages with their exact texts, and the download page opened on Yes only.
#include <string>
#include <vector>

#include <wx/testing.h>

#include "shell_fixture.h"
#include "tool/fake_opener.h"
#include "util/domain_option.h"
#include "util/web_entries_folder.h"

using namespace trovel::test;

namespace {

using Args = std::vector<std::string>;

// What a message box showed.
struct MessageSeen {
    std::string message;
    std::string caption;
    long style = 0;
    wxWindow* parent = nullptr;
};

// Expects one message box, records what it showed and answers it with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(MessageSeen* seen, int answer) : seen_(seen), answer_(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        seen_->message = dialog->GetMessage().utf8_str();
        seen_->caption = dialog->GetCaption().utf8_str();
        seen_->style = dialog->GetMessageDialogStyle();
        seen_->parent = dialog->GetParent();
        return answer_;
    }

private:
    MessageSeen* seen_;
    int answer_;
};

constexpr const char* kDownload = "https://www.pelorin.example/skiffway/download/";

class UpdateAnswerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        WriteDownloadPage(kDownload);
        frame_ = CreateFrame();
    }

    void WriteDownloadPage(const std::string& download) {
        program_.Write(
            {"https://h.example/", "", "https://s.example/", "", "https://u.example/u", download});
    }

    // The answer event as the update check queues it, handled by the frame.
    void Answer(const std::string& published) {
        wxCommandEvent answer(wxEVT_CHECK_FOR_UPDATE, 0);
        answer.SetString(wxString::FromUTF8(published));
        frame_->ProcessWindowEvent(answer);
    }

    WebEntriesFolder program_;
    TrovelFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(UpdateAnswerTest, EmptyAnswerSaysTheCheckFailed) {
    MessageSeen seen;
    wxTEST_DIALOG(Answer(""), ExpectMessage(&seen, wxID_OK));
    EXPECT_EQ(seen.message, "Update failed!Please check if the network is available.");
    EXPECT_EQ(seen.caption, "Pelorin Skiffway");
    EXPECT_EQ(seen.style & (wxOK | wxYES_NO | wxCANCEL), wxOK);
}

TEST_F(UpdateAnswerTest, SameOrOlderVersionIsTheLatestWithTheOwnVersion) {
    // Equal however written, or older; the parentheses hold the program's own version.
    for (const std::string published :
         {"2.1.14", "2.1.14.0", "02.1.014", "2.1.13", "2.1", "1.99"}) {
        SCOPED_TRACE(published);
        MessageSeen seen;
        wxTEST_DIALOG(Answer(published), ExpectMessage(&seen, wxID_OK));
        EXPECT_EQ(seen.message, "This version of Pelorin Skiffway(2.1.14) is the latest version.");
        EXPECT_EQ(seen.caption, "Pelorin Skiffway");
        EXPECT_EQ(seen.style & (wxOK | wxYES_NO | wxCANCEL), wxOK);
    }
}

TEST_F(UpdateAnswerTest, NewerVersionOffersTheDownloadPageOnYesOnly) {
    // A hidden window is no parent of a modal dialog: shown, as when the user checks.
    frame_->Show();
    FakeOpener opener;
    MessageSeen seen;
    wxTEST_DIALOG(Answer("2.1.15"), ExpectMessage(&seen, wxID_NO));
    EXPECT_EQ(seen.message,
              "A new version of Pelorin Skiffway(2.1.15) is available. Click Yes to open "
              "download page.");
    EXPECT_EQ(seen.caption, "Pelorin Skiffway");
    EXPECT_EQ(seen.style & (wxOK | wxYES_NO | wxCANCEL), wxYES_NO);
    EXPECT_EQ(seen.parent, frame_);

    // No opened nothing: the first call the launcher sees is the one of this Yes.
    wxTEST_DIALOG(Answer("10.0"), ExpectMessage(&seen, wxID_YES));
    EXPECT_EQ(seen.message,
              "A new version of Pelorin Skiffway(10.0) is available. Click Yes to open "
              "download page.");
    EXPECT_EQ(opener.NextCall(), Args{kDownload});

    // The download page is read when Yes is pressed, not when the program started.
    WriteDownloadPage("http://mirror.pelorin.example/get?os=linux&v=3");
    wxTEST_DIALOG(Answer("3"), ExpectMessage(&seen, wxID_YES));
    EXPECT_EQ(opener.NextCall(), Args{"http://mirror.pelorin.example/get?os=linux&v=3"});
}

TEST_F(UpdateAnswerTest, DownloadPageThatIsNoWebAddressOpensNothing) {
    FakeOpener opener;
    MessageSeen seen;
    for (const std::string download : {"", "file:///etc/passwd", "/usr/bin/xterm"}) {
        SCOPED_TRACE(download);
        WriteDownloadPage(download);
        wxTEST_DIALOG(Answer("2.2"), ExpectMessage(&seen, wxID_YES));
    }
    WriteDownloadPage(kDownload);
    wxTEST_DIALOG(Answer("2.2"), ExpectMessage(&seen, wxID_YES));
    EXPECT_EQ(opener.NextCall(), Args{kDownload});
}

TEST_F(UpdateAnswerTest, PublishedTextIsShownAsItIs) {
    // The site's text may hold what a label would take for a mnemonic, markup or a format.
    const std::string published = "2.2 & <b>beta</b> %s _x";
    MessageSeen seen;
    wxTEST_DIALOG(Answer(published), ExpectMessage(&seen, wxID_NO));
    EXPECT_EQ(seen.message, "A new version of Pelorin Skiffway(" + published +
                                ") is available. Click Yes to open download page.");
}
