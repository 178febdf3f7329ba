// Theme images of another size than the lists that show them: each still gives exactly one
// image of its list's size, so no later index shifts and no image is refused.
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/mstream.h>
#include <wx/treectrl.h>

#include "app/trovel_app.h"
#include "data/list_columns.h"
#include "gui_test.h"
#include "sim_device_builder.h"
#include "util/rk_app_path.h"
#include "util/theme_archive.h"
#include "window/base/rk_data_view_list_ctrl.h"
#include "window/base/rk_icon_image_list.h"
#include "window/base/rk_icon_view.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"

namespace {

// Encodes one flat colour as PNG bytes in memory. PNG is lossless, so a colour read back later can
// be compared exactly.
std::string SolidPng(wxSize size, const wxColour& colour) {
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // The string gets its full length first, because CopyTo writes into storage that is already
    // there and does not grow it.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The colour at the centre, as "#RRGGBB" so that a failure shows it.
std::string CentreOf(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    // The centre lies inside the picture whether it was stretched or set in the middle of padding:
    // an 8x8 image centred in 16x16 covers pixels 4 to 11, and the pixel read is (8, 8).
    const int x = image.GetWidth() / 2;
    const int y = image.GetHeight() / 2;
    const wxColour colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    return std::string(colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
}

// These must equal the stock wx colours handed to SolidPng, in the upper-case form that CentreOf
// returns.
const std::string kRed = "#FF0000";
const std::string kGreen = "#00FF00";
const std::string kBlue = "#0000FF";
const std::string kYellow = "#FFFF00";

class ThemeImageSizeTest : public trovel::test::GuiTest {
protected:
    // The execution dir is set through a static call, so it is not tied to the fixture's lifetime;
    // it is set again after each test, before the base class tears down.
    void TearDown() override {
        RkAppPath::SetExecutionDirForTesting("");
        GuiTest::TearDown();
    }
};

TEST_F(ThemeImageSizeTest, NavigationImagesOfAnotherSizeKeepTheirPlaces) {
    // The theme folder has to be in place before the pane is constructed, since the image list is
    // checked straight after construction.
    trovel::test::MakeThemeProgramFolder({
        // Twice as wide: the list would split it in two and shift every later index.
        {"image/client/navigation/music.png", SolidPng({32, 16}, *wxRED)},
        // Narrower: the list would refuse it.
        {"image/client/navigation/movie.png", SolidPng({8, 8}, *wxGREEN)},
        {"image/client/navigation/tv_show.png", SolidPng({16, 16}, *wxBLUE)},
        {"image/client/navigation/photo.png", SolidPng({48, 40}, *wxYELLOW)},
    });
    new LeftPane(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    wxImageList* images = wxGetApp().navigation_tree_ctrl_->GetImageList();
    ASSERT_NE(images, nullptr);
    // The count alone proves little: one image split in two and another one refused would still
    // add up to 15. The sizes and the colours by index below catch that.
    ASSERT_EQ(images->GetImageCount(), 15);
    for (int i = 0; i < images->GetImageCount(); ++i)
        EXPECT_EQ(images->GetBitmap(i).GetSize(), wxSize(16, 16)) << i;
    // Music, movie, TV show and photo sit at 4, 5, 6 and 14. Index 14 is the last of the 15, so a
    // shift caused by an earlier image shows there too.
    const std::pair<int, std::string> colours[] = {
        {4, kRed}, {5, kGreen}, {6, kBlue}, {14, kYellow}};
    for (const auto& [index, colour] : colours)
        EXPECT_EQ(CentreOf(images->GetBitmap(index)), colour) << index;
}

TEST_F(ThemeImageSizeTest, RowIconsAndPicturePlaceholdersTakeTheirListsSize) {
    trovel::test::MakeThemeProgramFolder({
        {"image/client/navigation/music.png", SolidPng({32, 32}, *wxRED)},
        {"image/client/navigation/camera_roll.png", SolidPng({10, 12}, *wxBLUE)},
        {"image/client/picture-view/unload_picture.png", SolidPng({50, 30}, *wxGREEN)},
    });
    new DeviceContentView(nullptr, Parent());
    auto* pane = new LeftPane(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    TrovelApp& app = wxGetApp();

    simdev::Item track;
    track.title = "Song";
    track.path = "/Music/song.m4a";
    const simdev::PlistPtr music = simdev::BuildCategory({track});
    // The pane gets a bare pointer; the PlistPtr keeps ownership and stays alive past the call.
    pane->FillWithMusicList(app.public_list_view_, music.get());
    ASSERT_EQ(app.public_list_view_->GetItemCount(), 1);
    const wxBitmap song_icon = app.public_list_view_->GetBitmapValue(0, kContentIcon);
    EXPECT_EQ(song_icon.GetSize(), wxSize(16, 16));
    EXPECT_EQ(CentreOf(song_icon), kRed);

    simdev::Item picture;
    picture.path = "DCIM/IMG_0001.JPG";
    // The same picture is listed twice to get two items, and with them two placeholders to check
    // below.
    const simdev::PlistPtr pictures = simdev::BuildCategory({picture, picture});
    pane->FillWithCameraRollList(app.camera_roll_list_view_, pictures.get());
    // Here the theme image is smaller than the list's size and not square: 10x12 must come out as
    // 16x16.
    const wxBitmap picture_icon = app.camera_roll_list_view_->GetBitmapValue(0, kPictureIcon);
    EXPECT_EQ(picture_icon.GetSize(), wxSize(16, 16));
    EXPECT_EQ(CentreOf(picture_icon), kBlue);

    pane->FillWithPictureList(app.camera_roll_icon_view_, pictures.get());
    auto* placeholders = app.camera_roll_icon_view_->GetImageList(wxIMAGE_LIST_NORMAL);
    // One placeholder for each item: the 50x30 image must neither be refused nor add extra entries
    // when brought to 100x100.
    ASSERT_EQ(placeholders->GetImageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(placeholders->GetBitmap(i).GetSize(), wxSize(100, 100));
        EXPECT_EQ(CentreOf(placeholders->GetBitmap(i)), kGreen);
    }
}

}  // namespace
