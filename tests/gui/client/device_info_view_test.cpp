// The device-information view on screen: texts as the device gives them, pictures and
// bar of the last update only, a layout that keeps the capacity text beside the bar,
// the theme's colours in the bar, broken theme images, and how the left pane reaches it.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "app/shell_fixture.h"
#include "sim_device_builder.h"
#include "util/image_util.h"
#include "util/rk_app_path.h"
#include "util/theme_archive.h"
#include "window/base/rk_histogram_ctrl.h"
#include "window/client/device_info_view.h"
#include "window/client/right_pane.h"

using namespace trovel::test;
using simdev::DeviceInfo;

namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr const char* kPictureDir = "image/client/device-info/";

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

std::string Text(const wxStaticText* text) {
    return Utf8(text->GetLabelText());
}

// The theme's image of `entry` under the device-info folder, as pixels.
wxImage ThemeImage(const std::string& entry) {
    return ImageUtil::GetBitmapResource(kPictureDir + entry, wxBITMAP_TYPE_PNG).ConvertToImage();
}

bool SamePixels(const wxBitmap& bitmap, const wxImage& expected) {
    if (!bitmap.IsOk() || !expected.IsOk()) return false;
    const wxImage image = bitmap.ConvertToImage();
    if (image.GetSize() != expected.GetSize()) return false;
    const size_t bytes = size_t(image.GetWidth()) * image.GetHeight() * 3;
    return std::equal(image.GetData(), image.GetData() + bytes, expected.GetData());
}

bool Near(const wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b,
          int tolerance = 8) {
    return std::abs(image.GetRed(x, y) - r) <= tolerance &&
           std::abs(image.GetGreen(x, y) - g) <= tolerance &&
           std::abs(image.GetBlue(x, y) - b) <= tolerance;
}

// The colour of a theme pattern at one row, as the bar tiles it.
bool ShowsPattern(const wxImage& bar, int x, const wxImage& pattern) {
    const int y = bar.GetHeight() / 2;
    return Near(bar, x, y, pattern.GetRed(0, y), pattern.GetGreen(0, y), pattern.GetBlue(0, y));
}

DeviceInfo Typical(const std::string& name, const std::string& type) {
    return {.device_name = name,
            .type = type,
            .version = "7.1.2",
            .serial_number = "F2LM8Q3WFF9R",
            .capacity = 16 * kGiB,
            .audio = 4 * kGiB,
            .video = 2 * kGiB,
            .photos = 4 * kGiB,
            .others = 2 * kGiB,
            .available = 4 * kGiB};
}

class DeviceInfoViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Parent()->SetClientSize(1000, 700);
        Parent()->Show();
        // The frame's only child fills it.
        view_ = new DeviceInfoView(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
        Parent()->SendSizeEvent();
        Settle();
    }

    void TearDown() override {
        RkAppPath::SetExecutionDirForTesting("");
        GuiTest::TearDown();
    }

    // Updates the view from `info` (kept alive as long as the test).
    void Update(const DeviceInfo& info) {
        infos_.push_back(simdev::BuildInfo(info));
        view_->UpdateDeviceInfo(infos_.back().get());
        Settle();
    }

    static void Settle() { Pump(std::chrono::milliseconds(80)); }

    std::vector<double> Ratios() const {
        std::vector<double> ratios;
        for (const RkHistogramPart* part : view_->histogram_ctrl_->parts)
            ratios.push_back(part->ratio);
        return ratios;
    }

    std::vector<std::string> PartTexts() const {
        return {Text(view_->audio_text_), Text(view_->video_text_), Text(view_->photo_text_),
                Text(view_->others_text_), Text(view_->available_text_)};
    }

    DeviceInfoView* view_ = nullptr;
    std::vector<simdev::PlistPtr> infos_;
};

// Tests that read the painted bar back from the screen.
class DeviceInfoViewOnScreenTest : public DeviceInfoViewTest {};

TEST_F(DeviceInfoViewTest, StartsEmptyAndShowsDeviceTextsAsTheyAre) {
    EXPECT_EQ(Text(view_->name_text_), "");
    EXPECT_EQ(Text(view_->capacity_bar_text_), "");
    EXPECT_EQ(Ratios(), std::vector<double>(5, 0.0));
    EXPECT_TRUE(SamePixels(view_->device_picture_->GetBitmap(), ThemeImage("unknow.png")));

    DeviceInfo info = Typical("A & B", "iPad & Co");
    info.serial_number = "Zoë-&&-ü";
    info.others = 0;
    Update(info);
    EXPECT_EQ(Text(view_->name_text_), "A & B");
    EXPECT_EQ(Text(view_->type_text_), "iPad & Co");
    EXPECT_EQ(Text(view_->capacity_text_), "16.00GB");
    EXPECT_EQ(Text(view_->capacity_bar_text_), "16.00GB");
    EXPECT_EQ(Text(view_->version_text_), "7.1.2");
    EXPECT_EQ(Text(view_->serial_number_text_), "Zoë-&&-ü");
    EXPECT_EQ(PartTexts(),
              (std::vector<std::string>{"4.00GB", "2.00GB", "4.00GB", "0KB", "4.00GB"}));
    EXPECT_EQ(Ratios(), (std::vector<double>{0.25, 0.125, 0.25, 0, 0.25}));
    EXPECT_TRUE(SamePixels(view_->device_picture_->GetBitmap(), ThemeImage("ipad.png")));

    // No dictionary: nothing changes.
    view_->UpdateDeviceInfo(nullptr);
    Settle();
    EXPECT_EQ(Text(view_->name_text_), "A & B");
    EXPECT_EQ(Ratios(), (std::vector<double>{0.25, 0.125, 0.25, 0, 0.25}));
}

TEST_F(DeviceInfoViewOnScreenTest, ASecondUpdateLeavesOnlyTheSecondDevice) {
    Update(Typical("First iPhone", "iPhone 5s"));
    Update(
        {.device_name = "Second", .type = "iPod touch", .capacity = 8 * kGiB, .video = 2 * kGiB});
    EXPECT_EQ(Text(view_->name_text_), "Second");
    EXPECT_EQ(Text(view_->type_text_), "iPod touch");
    EXPECT_EQ(Text(view_->capacity_text_), "8.00GB");
    EXPECT_EQ(Text(view_->capacity_bar_text_), "8.00GB");
    // Missing keys read as empty texts and 0 bytes.
    EXPECT_EQ(Text(view_->version_text_), "");
    EXPECT_EQ(Text(view_->serial_number_text_), "");
    EXPECT_EQ(PartTexts(), (std::vector<std::string>{"0KB", "2.00GB", "0KB", "0KB", "0KB"}));
    EXPECT_EQ(Ratios(), (std::vector<double>{0, 0.25, 0, 0, 0}));
    EXPECT_TRUE(SamePixels(view_->device_picture_->GetBitmap(), ThemeImage("ipod.png")));

    // And the bar on screen: video from the left end, then free space.
    const wxImage bar = CaptureWindow(view_->histogram_ctrl_);
    const int width = bar.GetWidth();
    ASSERT_GT(width, 100);
    EXPECT_TRUE(ShowsPattern(bar, 2, ThemeImage("percentage_video.png")));
    EXPECT_TRUE(ShowsPattern(bar, width / 4 - 2, ThemeImage("percentage_video.png")));
    EXPECT_TRUE(ShowsPattern(bar, width / 4 + 2, ThemeImage("percentage_available.png")));
}

TEST_F(DeviceInfoViewTest, CapacityTextStaysRightOfTheBarAndLongTextsStayInTheView) {
    DeviceInfo long_name = Typical(std::string(200, 'W'), "iPhone " + std::string(100, 'X'));
    DeviceInfo zero = Typical("Zero", "iPad");
    zero.capacity = 0;
    DeviceInfo big = Typical("Big", "iPad");
    big.capacity = 2048 * kGiB;
    const std::vector<std::pair<std::string, DeviceInfo>> infos = {
        {"typical", Typical("Zoë's iPhone", "iPhone 5s")},
        {"long name", long_name},
        {"capacity 0", zero},
        {"short after long", Typical("Z", "iPod")},
        {"big capacity", big},
    };
    // The narrowest the main window lets the view be, and a roomy one.
    for (const wxSize& client : {wxSize(653, 495), wxSize(1000, 700)}) {
        Parent()->SetClientSize(client);
        Settle();
        ASSERT_EQ(view_->GetClientSize(), client);
        for (const auto& [name, info] : infos) {
            SCOPED_TRACE(name + " at width " + std::to_string(client.x));
            Update(info);
            const wxRect bar = view_->histogram_ctrl_->GetRect();
            const wxRect text = view_->capacity_bar_text_->GetRect();
            EXPECT_GT(bar.width, 100);
            EXPECT_GE(text.x, bar.GetRight() + 1);
            EXPECT_GE(text.width, view_->capacity_bar_text_->GetBestSize().x);
            EXPECT_LE(text.GetRight(), client.x - 1);
            // Side by side, in the same row.
            EXPECT_LT(text.y, bar.GetBottom());
            EXPECT_GT(text.GetBottom(), bar.y);
            // The name and the type are cut short on screen, never beyond the view.
            for (const wxStaticText* parameter : {view_->name_text_, view_->type_text_})
                EXPECT_LE(parameter->GetRect().GetRight(), client.x - 1);
            EXPECT_LE(view_->name_text_->GetRect().GetBottom(), bar.y);
            EXPECT_EQ(Text(view_->name_text_), *info.device_name);
        }
    }
}

TEST_F(DeviceInfoViewOnScreenTest, TheBarShowsEachShareInItsThemePattern) {
    Update(Typical("Shares", "iPad"));  // 1/4, 1/8, 1/4, 1/8 and the rest
    const wxImage bar = CaptureWindow(view_->histogram_ctrl_);
    const int w = bar.GetWidth();
    ASSERT_GT(w, 200);
    const char* patterns[] = {"percentage_audio.png", "percentage_video.png",
                              "percentage_photo.png", "percentage_others.png",
                              "percentage_available.png"};
    const double middles[] = {0.125, 0.3125, 0.5, 0.6875, 0.875};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(patterns[k]);
        EXPECT_TRUE(ShowsPattern(bar, int(middles[k] * w), ThemeImage(patterns[k])));
    }

    // A capacity of 0 gives no shares: free space from end to end.
    DeviceInfo zero = Typical("Zero", "iPad");
    zero.capacity = 0;
    Update(zero);
    const wxImage empty = CaptureWindow(view_->histogram_ctrl_);
    for (int x : {3, w / 4, w / 2, w - 4})
        EXPECT_TRUE(ShowsPattern(empty, x, ThemeImage("percentage_available.png"))) << x;
}

TEST_F(DeviceInfoViewOnScreenTest, MissingOrOddThemeImagesNeitherFailNorAssert) {
    wxImage dot(1, 1);
    dot.SetRGB(0, 0, 10, 200, 30);
    const std::string dot_png = PngBytes(dot);
    // No audio pattern, a video pattern that is no PNG, a photo pattern of one pixel,
    // a device picture that is no PNG and an unknown-device picture of one pixel.
    MakeThemeProgramFolder({{std::string(kPictureDir) + "percentage_video.png", "not a picture"},
                            {std::string(kPictureDir) + "percentage_photo.png", dot_png},
                            {std::string(kPictureDir) + "ipad.png", "not a picture"},
                            {std::string(kPictureDir) + "unknow.png", dot_png}});
    view_->Destroy();
    view_ = new DeviceInfoView(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    Parent()->SendSizeEvent();
    Settle();
    EXPECT_EQ(view_->device_picture_->GetBitmap().GetSize(), wxSize(1, 1));

    DeviceInfo info = Typical("Broken theme", "iPad");
    info.others = 0;
    Update(info);
    EXPECT_EQ(Text(view_->name_text_), "Broken theme");
    EXPECT_FALSE(view_->device_picture_->GetBitmap().IsOk());

    // Unloadable patterns show a neutral grey, the one-pixel pattern its colour.
    const wxImage bar = CaptureWindow(view_->histogram_ctrl_);
    const int w = bar.GetWidth();
    const int y = bar.GetHeight() / 2;
    EXPECT_TRUE(Near(bar, w / 8, y, 160, 160, 160));
    EXPECT_TRUE(Near(bar, w * 5 / 16, y, 160, 160, 160));
    EXPECT_TRUE(Near(bar, w / 2, y, 10, 200, 30));
    EXPECT_TRUE(Near(bar, w * 7 / 8, y, 160, 160, 160));
}

// Reaching the view from the device chooser and the navigation tree.
class DeviceInfoNavigationTest : public ShellTest {
protected:
    static wxTreeCtrl* Tree() { return wxGetApp().navigation_tree_ctrl_; }
    static DeviceInfoView* View() { return wxGetApp().device_info_view_; }

    static void ChooseDevice(int entry) {
        wxComboBox* chooser = wxGetApp().selection_combo_box_;
        chooser->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, ids::kDeviceChooser);
        event.SetEventObject(chooser);
        event.SetInt(entry);
        wxGetApp().left_pane_->ProcessWindowEvent(event);
    }
};

TEST_F(DeviceInfoNavigationTest, ChoosingADeviceOrItsRootShowsItsInformation) {
    Devices().AddDevice("zed", simdev::TypicalInfo("Zed", "iPod touch"));
    simdev::Device alpha =
        Devices().AddDevice("alpha", simdev::TypicalInfo("Alpha & Co", "iPhone"));
    simdev::Item song;
    song.title = "Song";
    alpha.WriteList(simdev::ListKind::Music, std::vector<simdev::Item>{song});
    CreateFrame();
    ASSERT_TRUE(DetectAndWait());
    ASSERT_EQ(ChooserEntries(), (std::vector<std::string>{"Alpha & Co", "Zed"}));
    RightPane* pane = wxGetApp().right_pane_;

    // Detection chose the first entry.
    EXPECT_TRUE(pane->RkIsShown(RightPaneDeviceInfoView));
    EXPECT_EQ(Text(View()->name_text_), "Alpha & Co");
    EXPECT_EQ(Tree()->GetItemImage(Tree()->GetRootItem()), 1);

    ChooseDevice(1);
    EXPECT_TRUE(pane->RkIsShown(RightPaneDeviceInfoView));
    EXPECT_EQ(Text(View()->name_text_), "Zed");
    EXPECT_EQ(Tree()->GetItemImage(Tree()->GetRootItem()), 2);

    // Away to a category and back to the root: the root's own device again.
    ChooseDevice(0);
    wxTreeItemIdValue cookie;
    const wxTreeItemId music = Tree()->GetFirstChild(Tree()->GetRootItem(), cookie);
    ASSERT_TRUE(music.IsOk());
    Tree()->SelectItem(music);
    EXPECT_FALSE(pane->RkIsShown(RightPaneDeviceInfoView));
    const simdev::PlistPtr other = simdev::BuildInfo(simdev::TypicalInfo("Other", "iPad"));
    View()->UpdateDeviceInfo(other.get());
    Tree()->SelectItem(Tree()->GetRootItem());
    EXPECT_TRUE(pane->RkIsShown(RightPaneDeviceInfoView));
    EXPECT_EQ(Text(View()->name_text_), "Alpha & Co");
}

}  // namespace
