// Theme images from small archives made by each test, under a program folder of
// its own (blanks and non-ASCII characters included).
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "gui_test.h"
#include "sandbox.h"
#include "util/image_util.h"
#include "util/rk_app_path.h"
#include "util/theme_archive.h"

namespace fs = std::filesystem;

namespace {

using trovel::test::MakeThemeProgramFolder;

// A width x height PNG whose pixel (x, y) has the colour (10x, 10y, 77) and, when
// alphas are given, alpha alphas[x].
std::string Png(int width, int height, const std::vector<unsigned char>& alphas = {}) {
    wxImage image(width, height);
    // SetAlpha needs the alpha channel to exist already.
    if (!alphas.empty()) image.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Channels are single bytes, so coordinates must stay at 25 or below: 10 * 25 is 250,
            // but 10 * 26 would wrap to 4. The alpha list needs one value for each column, as
            // every row reuses it.
            image.SetRGB(x, y, 10 * x, 10 * y, 77);
            if (!alphas.empty()) image.SetAlpha(x, y, alphas[x]);
        }
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // CopyTo fills a buffer that already exists, so the string gets its full length first.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class ImageUtilTest : public trovel::test::GuiTest {
protected:
    void TearDown() override {
        // The folder is set through a static call and would otherwise carry over into the next
        // test.
        RkAppPath::SetExecutionDirForTesting("");
        GuiTest::TearDown();
    }
};

}  // namespace

TEST_F(ImageUtilTest, LoadsAnEntryUnderAFolderWithBlanks) {
    const fs::path dir = MakeThemeProgramFolder({{"image/tool/export_normal.png", Png(6, 4)}});
    EXPECT_EQ(ImageUtil::GetThemeArchivePath(),
              wxString::FromUTF8((dir / "Themes" / "default.zip").c_str()));

    const wxBitmap bitmap =
        ImageUtil::GetBitmapResource("image/tool/export_normal.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(6, 4));
    const wxImage back = bitmap.ConvertToImage();
    // The far corner (5, 3) gives 10 * 5 = 50 and 10 * 3 = 30; the unequal values would show
    // swapped axes or channels.
    EXPECT_EQ(back.GetRed(5, 3), 50);
    EXPECT_EQ(back.GetGreen(5, 3), 30);
    EXPECT_EQ(back.GetBlue(5, 3), 77);

    // This variant returns a heap bitmap that the caller has to delete.
    std::unique_ptr<wxBitmap> heap(
        ImageUtil::GetBitmapResourceP("image/tool/export_normal.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(heap);
    EXPECT_TRUE(heap->IsOk());
    EXPECT_EQ(heap->GetSize(), wxSize(6, 4));
}

TEST_F(ImageUtilTest, EntriesThatCannotBeLoadedGiveNull) {
    // The cut file keeps 40 bytes: the 8 byte signature and the 25 byte header chunk are whole,
    // but the picture data is missing. A loader that looks only at the start would take it for
    // good.
    MakeThemeProgramFolder({{"image/tool/tool_bg.png", Png(2, 2)},
                            {"image/not_a_png.png", "this is text, not a picture"},
                            {"image/empty.png", ""},
                            {"image/cut.png", Png(8, 8).substr(0, 40)}});
    // Besides the damaged entries, the list holds a name the archive lacks, a mere folder prefix
    // and an empty name.
    for (const char* name : {"image/tool/export_normal.png", "image/not_a_png.png",
                             "image/empty.png", "image/cut.png", "image/tool", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ImageUtil::GetBitmapResource(name, wxBITMAP_TYPE_PNG).IsOk());
        EXPECT_EQ(ImageUtil::GetBitmapResourceP(name, wxBITMAP_TYPE_PNG), nullptr);
        EXPECT_EQ(ImageUtil::GetWholeMaskImage(name, 128, wxBITMAP_TYPE_PNG), nullptr);
    }
    // The good entry of the same archive still loads.
    EXPECT_TRUE(ImageUtil::GetBitmapResource("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG).IsOk());
}

TEST_F(ImageUtilTest, NoArchiveGivesNull) {
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("no-theme");
    RkAppPath::SetExecutionDirForTesting(wxString::FromUTF8(dir.c_str()));
    EXPECT_FALSE(ImageUtil::GetBitmapResource("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_EQ(ImageUtil::GetBitmapResourceP("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG), nullptr);
}

TEST_F(ImageUtilTest, ArchiveThatIsTextNotAZipGivesNullSilently) {
    // Counts what reaches the log; a broken theme must not pop up log dialogs.
    class CountingLog : public wxLog {
    public:
        int messages = 0;

    protected:
        // Replaces the default handling of a record, so messages are counted and shown nowhere.
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {
            ++messages;
        }
    };
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("text-theme");
    fs::create_directories(dir / "Themes");
    std::ofstream(dir / "Themes" / "default.zip") << "this is text, not a zip archive\n";
    RkAppPath::SetExecutionDirForTesting(wxString::FromUTF8(dir.c_str()));

    auto* counting = new CountingLog;
    // SetActiveTarget hands back the old target without deleting it, so it can be restored below,
    // and the counter is deleted only once it is no longer active.
    wxLog* previous = wxLog::SetActiveTarget(counting);
    // Results are only collected while the counter is active; the checks wait until the old target
    // is back.
    const bool loaded =
        ImageUtil::GetBitmapResource("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG).IsOk();
    wxBitmap* heap = ImageUtil::GetBitmapResourceP("image/tool/tool_bg.png", wxBITMAP_TYPE_PNG);
    wxBitmap* masked =
        ImageUtil::GetWholeMaskImage("image/tool/tool_bg.png", 128, wxBITMAP_TYPE_PNG);
    // Brings out anything the log still holds back before the count is read.
    wxLog::FlushActive();
    const int messages = counting->messages;
    wxLog::SetActiveTarget(previous);
    delete counting;

    EXPECT_FALSE(loaded);
    EXPECT_EQ(heap, nullptr);
    EXPECT_EQ(masked, nullptr);
    EXPECT_EQ(messages, 0);
}

TEST_F(ImageUtilTest, TwoLoadsGiveIndependentBitmaps) {
    MakeThemeProgramFolder({{"image/tool/export_hover.png", Png(3, 3)}});
    wxBitmap* first =
        ImageUtil::GetBitmapResourceP("image/tool/export_hover.png", wxBITMAP_TYPE_PNG);
    std::unique_ptr<wxBitmap> second(
        ImageUtil::GetBitmapResourceP("image/tool/export_hover.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second.get());
    // Deleting one bitmap must leave the other usable; pixel (2, 0) still has red 10 * 2 = 20.
    delete first;
    ASSERT_TRUE(second->IsOk());
    EXPECT_EQ(second->ConvertToImage().GetRed(2, 0), 20);
}

TEST_F(ImageUtilTest, WholeMaskClearsPartlyTransparentPixels) {
    MakeThemeProgramFolder({{"image/mask.png", Png(5, 1, {0, 50, 127, 128, 255})}});
    std::unique_ptr<wxBitmap> masked(
        ImageUtil::GetWholeMaskImage("image/mask.png", 128, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(masked && masked->IsOk());
    const wxImage image = masked->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // Alpha below the threshold of 128 becomes 0, so 50 and 127 are cleared, while 128 itself and
    // 255 keep their value instead of being raised to opaque.
    const int expected[] = {0, 0, 0, 128, 255};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.GetAlpha(x, 0), expected[x]) << x;
}

TEST_F(ImageUtilTest, CutsARectangle) {
    wxImage source(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.SetRGB(x, y, 40 * x, 60 * y, 9);
    wxBitmap bitmap(source);
    // The arguments are x, y, width and height: columns 2 to 4 and rows 1 to 2. Pixel (0, 0) of
    // the cut is therefore source pixel (2, 1), with red 80 and green 60.
    const wxBitmap cut = ImageUtil::GetBackgroundImageFromPosition(bitmap, 2, 1, 3, 2);
    ASSERT_TRUE(cut.IsOk());
    EXPECT_EQ(cut.GetSize(), wxSize(3, 2));
    const wxImage image = cut.ConvertToImage();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.GetRed(x, y), 40 * (x + 2)) << x << "," << y;
            EXPECT_EQ(image.GetGreen(x, y), 60 * (y + 1)) << x << "," << y;
        }
    // The whole bitmap is the largest cut that fits: the rectangle ends exactly on the right and
    // bottom edges.
    std::unique_ptr<wxBitmap> heap(ImageUtil::GetBackgroundImageFromPositionP(bitmap, 0, 0, 6, 4));
    ASSERT_TRUE(heap);
    EXPECT_EQ(heap->GetSize(), wxSize(6, 4));
}
