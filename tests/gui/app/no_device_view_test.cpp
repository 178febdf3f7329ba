// The getting-started page: title 40 pixels from the top, the cable picture in the
// bottom-right corner whatever the height, and texts even without theme pictures.
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "shell_fixture.h"
#include "util/rk_app_path.h"
#include "window/client/no_device_view.h"

using namespace trovel::test;

namespace {

// Collects the direct children of `parent` that are a T, in the order GetChildren() lists them,
// which is creation order. The tests index into the result, so they depend on the title being
// created before the help text.
template <typename T>
std::vector<T*> ChildrenOf(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

}  // namespace

using NoDeviceViewTest = GuiTest;

TEST_F(NoDeviceViewTest, TitleAtTheTopCableInTheBottomRightCorner) {
    auto* view = new NoDeviceView(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    const auto texts = ChildrenOf<wxStaticText>(view);
    const auto pictures = ChildrenOf<wxStaticBitmap>(view);
    // ASSERT rather than EXPECT, because the indexing below needs both entries.
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(texts[0]->GetLabel(), "Getting Started");
    EXPECT_TRUE(texts[1]->GetLabel().StartsWith(
        "No device detected! Please try to fix it as below:\n\n 1. Please install iTunes!\n"));
    EXPECT_TRUE(pictures[0]->GetBitmap().IsOk());
    EXPECT_TRUE(pictures[1]->GetBitmap().IsOk());

    // The second size changes width and height together, so a position computed only once would
    // fail.
    for (const wxSize size : {wxSize(700, 600), wxSize(900, 900)}) {
        view->SetSize(size);
        view->Layout();
        EXPECT_EQ(texts[0]->GetPosition(), wxPoint(40, 40));
        const wxRect cable = pictures[1]->GetRect();
        // GetRight() is the last column inside the rectangle, hence the + 1: at width 700 it must
        // be 674, as 675 = 700 - 25.
        EXPECT_EQ(cable.GetRight() + 1, size.x - 25) << size.y;
        EXPECT_EQ(cable.GetBottom() + 1, size.y) << size.y;
    }
}

TEST_F(NoDeviceViewTest, MissingPicturesLeaveTheTexts) {
    RkAppPath::SetExecutionDirForTesting(
        wxString::FromUTF8(Sandbox::Current().FreshDir("no-theme").string()));
    auto* view = new NoDeviceView(nullptr, Parent(), wxID_ANY, wxDefaultPosition, wxSize(600, 500));
    view->Layout();
    // Done before the ASSERT below, since a failing ASSERT leaves the test at once and would skip
    // it.
    RkAppPath::SetExecutionDirForTesting(wxEmptyString);
    const auto texts = ChildrenOf<wxStaticText>(view);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetLabel(), "Getting Started");
    // Holds with no picture controls as well as with ones whose bitmap is invalid.
    for (wxStaticBitmap* picture : ChildrenOf<wxStaticBitmap>(view))
        EXPECT_FALSE(picture->GetBitmap().IsOk());
}
