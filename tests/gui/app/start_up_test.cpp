// Start-up: the frame stays hidden behind the splash and is shown once, after 3000 ms,
// with the first detection started meanwhile; the per-user data folder is made.
#include <memory>

#include <glib.h>
#include <wx/button.h>
#include <wx/splash.h>
#include <wx/stattext.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "shell_fixture.h"
#include "util/image_util.h"
#include "util/rk_app_path.h"
#include "window/client/status_bar.h"

using namespace trovel::test;
namespace fs = std::filesystem;

namespace {

// A program folder whose theme archive holds every entry but the splash picture.
fs::path ProgramFolderWithoutSplash() {
    const fs::path folder = Sandbox::Current().FreshDir("no-splash");
    fs::create_directories(folder / "Themes");
    wxFFileInputStream in(TROVEL_PROGRAM_DIR "/Themes/default.zip");
    wxFFileOutputStream out((folder / "Themes" / "default.zip").string());
    wxZipInputStream zip_in(in);
    wxZipOutputStream zip_out(out);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip_in.GetNextEntry()), entry) {
        if (entry->GetName(wxPATH_UNIX) == "image/dialog/loading/loading_bg.png") continue;
        zip_out.CopyEntry(entry.release(), zip_in);
    }
    return folder;
}

wxSplashScreen* FindSplash() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(window)) return splash;
    return nullptr;
}

class StartUpTest : public ShellTest {
protected:
    void TearDown() override {
        RkAppPath::SetExecutionDirForTesting(wxEmptyString);
        ShellTest::TearDown();
    }

    // OnInit as the toolkit runs it; the test's own assertion handler stays in place.
    bool RunOnInit() { return wxGetApp().OnInit(); }
};

}  // namespace

TEST_F(StartUpTest, FrameIsShownOnceAfterTheSplashWithTheChooserFilled) {
    AddDevice("pad", "Demo Pad");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunOnInit());
    TrovelApp& app = wxGetApp();
    ASSERT_NE(app.main_frame_, nullptr);
    EXPECT_FALSE(app.main_frame_->IsShown());
    EXPECT_EQ(app.main_frame_->GetTitle(), "Pelorin Skiffway");
    // The update check answers the top window: the frame, not whichever window came first.
    EXPECT_EQ(app.GetTopWindow(), app.main_frame_);
    EXPECT_NE(FindSplash(), nullptr);
    EXPECT_TRUE(app.timer_.IsRunning());
    EXPECT_TRUE(app.timer_.IsOneShot());
    EXPECT_EQ(app.timer_.GetInterval(), 3000);
    EXPECT_EQ(app.timer_.GetId(), 0);
    // The detection started before OnInit returned (its end is not handled yet).
    EXPECT_EQ(app.status_bar_->status_text_->GetLabel(), "Detecting ...");
    EXPECT_FALSE(app.refresh_button_->IsEnabled());

    const fs::path user_dir =
        fs::path(g_get_user_data_dir()) / std::string(RkAppPath::GetApplicationId().utf8_str());
    EXPECT_TRUE(fs::is_directory(user_dir));

    // Detection runs beside the splash and fills the chooser, however long it takes.
    ASSERT_TRUE(WaitForDetection());
    EXPECT_EQ(ChooserEntries(), std::vector<std::string>{"Demo Pad"});
    ASSERT_TRUE(WaitFor([&] { return app.main_frame_->IsShown(); }, std::chrono::seconds(10)));
    // Nothing shows the frame before the splash's time is up.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(TrovelApp::kSplashMilliseconds));
    EXPECT_TRUE(WaitFor([] { return FindSplash() == nullptr; }, std::chrono::seconds(5)));
    EXPECT_FALSE(app.timer_.IsRunning());
}

TEST_F(StartUpTest, MissingSplashImageStillShowsTheFrame) {
    // No splash picture: no splash, and no assertion about one.
    RkAppPath::SetExecutionDirForTesting(wxString::FromUTF8(ProgramFolderWithoutSplash().string()));
    ASSERT_FALSE(
        ImageUtil::GetBitmapResource("image/dialog/loading/loading_bg.png", wxBITMAP_TYPE_PNG)
            .IsOk());
    ASSERT_TRUE(RunOnInit());
    EXPECT_EQ(FindSplash(), nullptr);
    TrovelApp& app = wxGetApp();
    EXPECT_FALSE(app.main_frame_->IsShown());
    EXPECT_TRUE(WaitFor([&] { return app.main_frame_->IsShown(); }, std::chrono::seconds(6)));
}

TEST_F(StartUpTest, FrameClosedBeforeTheTimerIsNeverShown) {
    ASSERT_TRUE(RunOnInit());
    ASSERT_TRUE(WaitForDetection());
    ASSERT_TRUE(CloseAndWait());
    // The timer fires into an empty registry entry.
    Pump(std::chrono::milliseconds(3300));
    EXPECT_EQ(wxGetApp().main_frame_, nullptr);
}
