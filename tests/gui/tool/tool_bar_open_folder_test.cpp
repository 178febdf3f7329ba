// The open-folder commands: each id shows its category's export folder, read from the
// options at each command, handed to the system's open command as one argument.
#include <filesystem>
#include <string>
#include <vector>

#include "data/ids.h"
#include "data/option_data.h"
#include "gui_test.h"
#include "sandbox.h"
#include "tool/fake_opener.h"
#include "window/tool/tool_bar.h"

namespace {

namespace fs = std::filesystem;
using trovel::test::FakeOpener;
using trovel::test::GuiTest;

// Runs the folder commands from menu event to launch: an event sent to the frame must end as one
// recorded call whose argument list holds the folder text and nothing else. The fixture puts a
// real tool bar on the frame; a test writes paths into OptionData::data_, sends an id through
// Choose and reads the outcome from a FakeOpener. That options object is static and shared between
// tests, so it is saved before each one and put back afterwards.
class ToolBarOpenFolderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        saved_ = OptionData::data_;
        // The pointer is not kept: the parent window owns the tool bar, and the tests reach it
        // only through events on the frame.
        new ToolBar(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(-1, 42));
    }
    void TearDown() override {
        OptionData::data_ = saved_;
        GuiTest::TearDown();
    }

    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Parent());
        // A failed ASSERT leaves only Choose, not the calling test, which still goes on to read
        // the next call.
        ASSERT_TRUE(Parent()->ProcessWindowEvent(event));
    }

    OptionConfig saved_;
};

struct FolderRow {
    int id;
    wxString OptionConfig::*field;
    const char* name;
};

TEST_F(ToolBarOpenFolderTest, EachCommandOpensItsCategoryFolderAsOneArgument) {
    const std::vector<FolderRow> table = {
        {116, &OptionConfig::music_path, "Music"},
        {117, &OptionConfig::movie_path, "Movies"},
        {118, &OptionConfig::tv_show_path, "TV Shows"},
        {119, &OptionConfig::podcast_path, "Podcasts"},
        {120, &OptionConfig::audiobook_path, "Audiobooks"},
        {121, &OptionConfig::book_path, "Books"},
        {122, &OptionConfig::ringtone_path, "Ringtones"},
        {123, &OptionConfig::playlist_path, "Playlists"},
        {124, &OptionConfig::voice_memo_path, "Voice Memos"},
        {125, &OptionConfig::camera_roll_path, "Camera Roll"},
        {126, &OptionConfig::photo_path, "Photos"},
    };
    // Every folder distinct, so a wrong field shows as a wrong path.
    for (const FolderRow& row : table) {
        // Row 118, for example, stores "/exports/TV Shows" in tv_show_path; its blank also shows
        // up any splitting into two arguments.
        OptionData::data_.*row.field = wxString::FromUTF8("/exports/") + row.name;
    }
    FakeOpener opener;
    for (const FolderRow& row : table) {
        SCOPED_TRACE(row.name);
        Choose(row.id);
        EXPECT_EQ(opener.NextCall(), std::vector<std::string>{std::string("/exports/") + row.name});
    }
}

TEST_F(ToolBarOpenFolderTest, AwkwardFolderNamesArriveWhole) {
    const std::vector<std::string> folders = {
        "/home/user/My Music",   "/tmp/it's \"quoted\" $(touch pwned) `x` ; & |",
        "-not-an-option/folder", "/tmp/\xc3\xa9t\xc3\xa9 \xe9\x9f\xb3\xe6\xa5\xbd",
        "/tmp/back\\slash",
    };
    FakeOpener opener;
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        OptionData::data_.music_path = wxString::FromUTF8(folder);
        Choose(ids::kOpenFolderFirst);
        EXPECT_EQ(opener.NextCall(), std::vector<std::string>{folder});
    }
    // The name is relative, so this looks in the working directory, where a shell expanding
    // $(touch pwned) there would have left the file.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ToolBarOpenFolderTest, FolderIsReadAtEachCommand) {
    FakeOpener opener;
    // Set after the tool bar was built, so a copy taken in its constructor would fail here, and
    // one taken at the first command would fail on "/second".
    OptionData::data_.photo_path = "/first";
    Choose(ids::kOpenFolderLast);
    EXPECT_EQ(opener.NextCall(), std::vector<std::string>{"/first"});
    OptionData::data_.photo_path = "/second";
    Choose(ids::kOpenFolderLast);
    EXPECT_EQ(opener.NextCall(), std::vector<std::string>{"/second"});
}

}  // namespace
