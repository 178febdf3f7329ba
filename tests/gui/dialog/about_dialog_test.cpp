// The about box in real windows: its size from the theme's picture (or a plain size without
// one), the centred name and link, the support address read afresh from option.cfg, and a
// click that opens only web addresses. The About command's own test is in
// tool/about_command_test.cpp.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "gui_test.h"
#include "sandbox.h"
#include "tool/fake_opener.h"
#include "util/app_util.h"
#include "util/image_util.h"
#include "util/product_info.h"
#include "util/rk_app_path.h"
#include "util/theme_archive.h"
#include "window/dialog/about_dialog.h"

namespace {

namespace fs = std::filesystem;
using trovel::test::FakeOpener;
using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::WaitFor;

const char kEntry[] = "image/dialog/about/about_bg.png";
const wxString kLinkLabel = "Product Support Page";

// Not the theme's size, so that a fixed size in the box would show; the left half red and
// the right half blue, so that a picture drawn other than from the top-left corner shows.
wxImage TestBackground() {
    wxImage image(300, 220);
    image.SetRGB(wxRect(0, 0, 150, 220), 200, 30, 30);
    image.SetRGB(wxRect(150, 0, 150, 220), 30, 30, 200);
    return image;
}

wxFont BoldGuiFont() {
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
}

int TextWidth(const wxWindow* window, const wxString& text, const wxFont* font = nullptr) {
    int width = 0, height = 0;
    window->GetTextExtent(text, &width, &height, nullptr, nullptr, font);
    return width;
}

class AboutDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        program_ = trovel::test::MakeThemeProgramFolder(
            {{kEntry, trovel::test::PngBytes(TestBackground())}});
    }
    void TearDown() override {
        RkAppPath::SetExecutionDirForTesting("");
        GuiTest::TearDown();
    }

    static wxBitmap Background() { return ImageUtil::GetBitmapResource(kEntry, wxBITMAP_TYPE_PNG); }

    // option.cfg in the program folder with six entries, `support` the third.
    void WriteWebEntries(const std::string& support) const {
        std::ofstream(program_ / "option.cfg")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<config><site><a>https://help.example/</a><b>two</b><c>" << support
            << "</c><d>four</d><e>https://update.example/skiffway</e>"
            << "<f>https://download.example/</f></site></config>\n";
    }

    static wxStaticText* Text(wxDialog& dialog) {
        return wxDynamicCast(dialog.FindWindow("staticText"), wxStaticText);
    }
    static wxGenericHyperlinkCtrl* Link(wxDialog& dialog) {
        return wxDynamicCast(dialog.FindWindow("hyperlink"), wxGenericHyperlinkCtrl);
    }

    // A click on the link's label as the mouse gives it: the control sends its hyperlink
    // event and, when nobody handles it, calls the browser itself.
    static void ClickLink(wxGenericHyperlinkCtrl* link) {
        const wxPoint inside(link->GetClientSize().x / 2, link->GetClientSize().y / 2);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(inside);
            mouse.SetEventObject(link);
            link->GetEventHandler()->ProcessEvent(mouse);
        }
    }

    fs::path program_;
};

TEST_F(AboutDialogTest, ClientAreaIsTheBackgroundAndThePanelFillsIt) {
    struct Case {
        const char* name;
        bool real_theme;
    };
    for (const Case& c : {Case{"test archive", false}, Case{"the program's theme", true}}) {
        SCOPED_TRACE(c.name);
        if (c.real_theme) RkAppPath::SetExecutionDirForTesting("");
        const wxBitmap background = Background();
        ASSERT_TRUE(background.IsOk());
        AboutDialog dialog(background, Parent(), wxID_ANY, "About");
        EXPECT_EQ(dialog.GetClientSize(), background.GetSize());
        EXPECT_EQ(dialog.GetName(), "dialog");
        EXPECT_EQ(dialog.GetTitle(), "About");
        EXPECT_EQ(dialog.GetWindowStyleFlag() & wxRESIZE_BORDER, 0);
        ASSERT_EQ(dialog.GetChildren().size(), 1u);
        wxWindow* panel = dialog.GetChildren().front();
        EXPECT_EQ(panel->GetName(), "panel");
        EXPECT_EQ(panel->GetRect(), wxRect(wxPoint(0, 0), background.GetSize()));
    }
}

TEST_F(AboutDialogTest, MissingBackgroundGivesAPlainBoxThatHoldsTextAndLink) {
    // No picture at all, and an archive without the entry, as the About command would load it.
    trovel::test::MakeThemeProgramFolder({{"image/other.png", "not this"}});
    const wxBitmap missing = Background();
    EXPECT_FALSE(missing.IsOk());
    for (const wxBitmap& background : {wxNullBitmap, missing}) {
        AboutDialog dialog(background, Parent(), wxID_ANY, "About");
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        EXPECT_GE(client.width, 300);
        EXPECT_GE(client.height, 240);
        ASSERT_NE(Text(dialog), nullptr);
        ASSERT_NE(Link(dialog), nullptr);
        EXPECT_TRUE(client.Contains(Text(dialog)->GetRect()));
        const wxFont bold = BoldGuiFont();
        const wxRect label(
            Link(dialog)->GetPosition(),
            wxSize(TextWidth(&dialog, kLinkLabel, &bold), Link(dialog)->GetSize().y));
        EXPECT_TRUE(client.Contains(label)) << label.x << "," << label.width;
        EXPECT_EQ(dialog.GetChildren().front()->GetSize(), client.GetSize());
    }
}

TEST_F(AboutDialogTest, NameAndVersionInBoldAt140CentredOnTheWindow) {
    AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
    wxStaticText* text = Text(dialog);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), ProductInfo::GetProductAlias() + " " + ProductInfo::GetVersion());
    EXPECT_EQ(text->GetLabel(), "Pelorin Skiffway 2.1.14");
    EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(text->GetFont().GetPointSize(), BoldGuiFont().GetPointSize());
    EXPECT_EQ(text->GetParent()->GetName(), "panel");
    // Sized for its bold label, and centred by that width in the whole window's.
    const wxFont bold = BoldGuiFont();
    EXPECT_GE(text->GetSize().x, TextWidth(&dialog, text->GetLabel(), &bold));
    EXPECT_EQ(text->GetPosition(), wxPoint((dialog.GetSize().x - text->GetSize().x) / 2, 140));
}

TEST_F(AboutDialogTest, LinkInBoldAt200CentredByTheDialogsFont) {
    WriteWebEntries("https://support.example/skiffway");
    AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
    wxGenericHyperlinkCtrl* link = Link(dialog);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLabel(), kLinkLabel);
    EXPECT_EQ(link->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(link->GetParent()->GetName(), "panel");
    EXPECT_EQ(link->GetPosition(),
              wxPoint((dialog.GetSize().x - TextWidth(&dialog, kLinkLabel)) / 2, 200));
    // The bold label is not cut off at its end.
    const wxFont bold = BoldGuiFont();
    EXPECT_GE(link->GetSize().x, TextWidth(&dialog, kLinkLabel, &bold));
}

TEST_F(AboutDialogTest, SupportAddressIsReadAfreshAtEachOpening) {
    WriteWebEntries("https://support.example/first");
    {
        AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
        EXPECT_EQ(Link(dialog)->GetURL(), "https://support.example/first");
    }
    WriteWebEntries("https://support.example/second");
    {
        AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
        EXPECT_EQ(Link(dialog)->GetURL(), "https://support.example/second");
    }
    // Without option.cfg the link is still there; the toolkit puts its label in place of the
    // empty address, which is no web address (a click opens nothing, see below).
    fs::remove(program_ / "option.cfg");
    AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
    ASSERT_NE(Link(dialog), nullptr);
    EXPECT_FALSE(AppUtil::IsWebAddress(Link(dialog)->GetURL())) << Link(dialog)->GetURL();
    EXPECT_EQ(Link(dialog)->GetLabel(), kLinkLabel);
}

TEST_F(AboutDialogTest, ClickOpensOnlyWebAddresses) {
    struct Case {
        std::string address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://support.example/skiffway?topic=about&amp;lang=en", true},
        {"HTTP://support.example/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"-x https://support.example/", false},
        {"ftp://support.example/", false},
        // Last, so that a late start for any address above would show here.
        {"https://support.example/last", true},
    };
    FakeOpener opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        WriteWebEntries(c.address);
        AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
        ClickLink(Link(dialog));
        if (c.opens) {
            std::string expected = c.address;
            if (size_t amp = expected.find("&amp;"); amp != std::string::npos)
                expected.replace(amp, 5, "&");
            EXPECT_EQ(opener.NextCall(), std::vector<std::string>{expected});
        } else {
            EXPECT_TRUE(opener.NoCallFor(std::chrono::milliseconds(500)));
        }
    }
}

TEST_F(AboutDialogTest, RealInputClickOnTheLinkOpensTheSupportPage) {
    WriteWebEntries("https://support.example/skiffway");
    FakeOpener opener;
    AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
    dialog.Centre(wxBOTH);
    std::vector<std::string> call;
    dialog.CallAfter([&] {
        wxUIActionSimulator mouse;
        Pump(std::chrono::milliseconds(300));
        wxGenericHyperlinkCtrl* link = Link(dialog);
        mouse.MouseMove(link->GetScreenRect().GetPosition() + link->GetSize() / 2);
        Pump(std::chrono::milliseconds(200));
        mouse.MouseClick();
        call = opener.NextCall();
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(call, std::vector<std::string>{"https://support.example/skiffway"});
}

// As a user sees it: the picture from the top-left corner, the name as far from the left
// edge as from the right one. Without a window manager the window's width is its client
// width, so centring on the window is centring on the picture.
TEST_F(AboutDialogTest, PictureAndCentredNameOnScreen) {
    AboutDialog dialog(Background(), Parent(), wxID_ANY, "About");
    dialog.Move(100, 100);
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
    Pump(std::chrono::milliseconds(300));
    const wxImage shot = trovel::test::CaptureWindow(&dialog);
    ASSERT_TRUE(shot.IsOk());
    ASSERT_EQ(shot.GetSize(), wxSize(300, 220));
    for (const wxPoint& at : {wxPoint(5, 5), wxPoint(145, 60), wxPoint(5, 215)})
        EXPECT_EQ(
            wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y)),
            wxColour(200, 30, 30));
    for (const wxPoint& at : {wxPoint(155, 5), wxPoint(294, 60), wxPoint(294, 215)})
        EXPECT_EQ(
            wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y)),
            wxColour(30, 30, 200));

    const wxRect client = dialog.GetClientRect();
    const wxRect text = Text(dialog)->GetRect();
    EXPECT_LE(std::abs(text.GetLeft() - (client.GetRight() - text.GetRight())), 1)
        << "window " << dialog.GetSize().x << ", client " << client.width;
    dialog.Hide();
}

}  // namespace
