// The file-exists question in a real window: each answer and what "Apply to all" keeps, the
// close box, and long non-ASCII paths with "&" that are shown as they are, inside the dialog.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "data/ids.h"
#include "data/option_data.h"
#include "gui_test.h"
#include "util/rk_string_helper.h"
#include "window/dialog/file_exist_dialog.h"

namespace {

using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::WaitFor;

// The three bytes are one character, so the search result plus one is the first position after it.
const wxString kEllipsis = wxString::FromUTF8("\xe2\x80\xa6");

// The question as the export run control builds it.
wxString Question(const wxString& path) {
    // The breaks put in here are "\r", which is why the long-path test strips "\r" from the
    // question but "\n" from the label.
    return RkStringHelper::MakeMultiLinesText(
        "This file or directory \"" + path + "\" already exists.", 70);
}

// Takes its text by value, so the caller's string keeps its breaks; every occurrence of `what`
// goes.
wxString Without(wxString text, const wxString& what) {
    text.Replace(what, "");
    return text;
}

class FileExistDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The record is static and outlives a test, so a rule kept by one test would reach the
        // next unless it is reset here and in TearDown.
        OptionData::data_.apply_all_rule = AskMe;
        // As the export run control makes it.
        dialog_ = new FileExistDialog(Parent(), ids::kFileExistDialog, "File exist",
                                      wxDefaultPosition, wxSize(500, 170));
        dialog_->Centre(wxBOTH);
    }
    void TearDown() override {
        dialog_->Destroy();
        OptionData::data_.apply_all_rule = AskMe;
        GuiTest::TearDown();
    }

    wxCheckBox* ApplyAll() const {
        return wxDynamicCast(dialog_->FindWindow(ids::kFileExistApplyAll), wxCheckBox);
    }
    wxButton* Button(int id) const { return wxDynamicCast(dialog_->FindWindow(id), wxButton); }
    // Found by its type, as the first static text among the dialog's children; another static text
    // created before it would be returned instead.
    wxStaticText* Message() const {
        for (wxWindow* child : dialog_->GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText)) return text;
        return nullptr;
    }

    // Shows the dialog modally and runs `act` once its loop runs; a dialog still open after
    // 10 s ends with -1 so that a broken answer fails instead of hanging.
    int RunModal(const std::function<void()>& act) {
        // Queued before ShowModal, which blocks: the call is handled only when the modal loop
        // takes events. Blocking also keeps alive whatever the tests' lambdas capture by
        // reference.
        dialog_->CallAfter([act] { act(); });
        wxTimer guard;
        // The timer is local, so it stops when RunModal returns and cannot end a later run. The
        // IsModal check matters because EndModal is valid only while the dialog is modal.
        guard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (dialog_->IsModal()) dialog_->EndModal(-1);
        });
        guard.StartOnce(10000);
        return dialog_->ShowModal();
    }

    // Sends the button's event directly and handles it before returning, with no pointer or focus
    // involved. As a command event it travels from the button up to the dialog if the button
    // itself does not handle it.
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(Button(id));
        Button(id)->ProcessWindowEvent(click);
    }

    // On the heap because it is released with Destroy. EndModal only hides it, so one test can run
    // it modally several times.
    FileExistDialog* dialog_ = nullptr;
};

}  // namespace

TEST_F(FileExistDialogTest, ControlsHaveTheirIdsLabelsAndPlaces) {
    EXPECT_EQ(dialog_->GetId(), ids::kFileExistDialog);
    EXPECT_EQ(dialog_->GetTitle(), "File exist");
    // The mask names six flags and two are expected, so a system menu, a resize border or a
    // minimize or maximize box would fail here too.
    EXPECT_EQ(dialog_->GetWindowStyleFlag() & (wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU |
                                               wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX),
              wxCAPTION | wxCLOSE_BOX);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetPosition(), wxPoint(20, 20));
    EXPECT_TRUE(Message()->GetLabel().empty());
    ASSERT_NE(ApplyAll(), nullptr);
    EXPECT_EQ(ApplyAll()->GetLabel(), "Apply to all");
    EXPECT_EQ(ApplyAll()->GetPosition(), wxPoint(20, 100));
    EXPECT_FALSE(ApplyAll()->IsChecked());
    EXPECT_FALSE(ApplyAll()->Is3State());

    struct Expected {
        int id;
        const char* label;
        int x;
    };
    for (const Expected& b : {Expected{ids::kFileExistSkip, "Skip", 240},
                              Expected{ids::kFileExistReplace, "Replace", 320},
                              Expected{ids::kFileExistRename, "Rename", 400}}) {
        SCOPED_TRACE(b.label);
        ASSERT_NE(Button(b.id), nullptr);
        EXPECT_EQ(Button(b.id)->GetLabel(), b.label);
        // Buttons start 80 px apart and are 75 wide, which leaves 5 px between them: Skip covers x
        // 240 to 314 and Replace starts at 320.
        EXPECT_EQ(Button(b.id)->GetRect(), wxRect(b.x, 100, 75, 25));
    }
}

TEST_F(FileExistDialogTest, EachButtonEndsWithItsRuleAndApplyToAllKeepsIt) {
    struct Case {
        int id;
        int rule;
    };
    for (const Case& c : {Case{ids::kFileExistSkip, Skip}, Case{ids::kFileExistReplace, Replace},
                          Case{ids::kFileExistRename, Rename}}) {
        for (bool apply_all : {false, true}) {
            SCOPED_TRACE(testing::Message() << "button " << c.id << ", apply to all " << apply_all);
            // All six runs share one dialog and one record, so both the rule and the tick are set
            // anew; otherwise a rule kept by the ticked run would still be there in the next
            // unticked one.
            OptionData::data_.apply_all_rule = AskMe;
            ApplyAll()->SetValue(apply_all);
            EXPECT_EQ(RunModal([&] { Click(c.id); }), c.rule);
            EXPECT_EQ(OptionData::data_.apply_all_rule, apply_all ? c.rule : AskMe);
        }
    }
}

TEST_F(FileExistDialogTest, CloseBoxIsCancelAndLeavesApplyToAllAlone) {
    for (int stored : {int(AskMe), int(Replace)}) {
        SCOPED_TRACE(stored);
        OptionData::data_.apply_all_rule = stored;
        // Ticked on purpose: even then closing must not store anything, whether the record held
        // AskMe or a real rule.
        ApplyAll()->SetValue(true);
        EXPECT_EQ(RunModal([&] { dialog_->Close(); }), wxID_CANCEL);
        // Pins the number itself, since ShowModal returns it through the same int as the rules.
        EXPECT_EQ(wxID_CANCEL, 5101);
        EXPECT_EQ(OptionData::data_.apply_all_rule, stored);
    }
}

TEST_F(FileExistDialogTest, GivenBreaksStayWhenTheLinesFit) {
    wxString text = "Short & sweet\rsecond line";
    dialog_->RkSetMessage(text);
    // GetLabelText removes the mnemonic marking and gives what the user reads; GetLabel gives the
    // raw label, where a literal "&" has to be doubled. The given "\r" arrives as "\n" in both.
    EXPECT_EQ(Message()->GetLabelText(), "Short & sweet\nsecond line");
    EXPECT_EQ(Message()->GetLabel(), "Short && sweet\nsecond line") << "no mnemonic is made";
}

// Long paths, CJK and mixed, with "&" and "_" (both mnemonic markers to the toolkit): the whole
// question when it fits, else its start and its end around "…", and always inside the dialog
// above the check box.
TEST_F(FileExistDialogTest, LongNonAsciiPathsWithAmpersandStayReadableInsideTheDialog) {
    const wxString file = wxString::FromUTF8("最後の_ファイル & 付録.epub");
    const std::vector<wxString> paths = {
        wxString::FromUTF8("/home/ユーザー/書籍 & 雑誌/") + file,
        wxString::FromUTF8("/home/user/Export & Backup/Books/Le Petit Voyageur & Co/"
                           "Chapitre premier/") +
            file,
        wxString::FromUTF8("/home/ユーザー/エクスポート/とても長いフォルダの名前 & その他/"
                           "もう一つの長いフォルダの名前/三つ目の長いフォルダの名前/"
                           "四つ目の長いフォルダの名前/五つ目/") +
            file,
    };
    dialog_->Show();
    bool some_ellipsized = false;
    for (const wxString& path : paths) {
        SCOPED_TRACE(path.utf8_str().data());
        wxString question = Question(path);
        dialog_->RkSetMessage(question);
        Pump(std::chrono::milliseconds(50));

        // With the breaks removed from both sides, the comparison does not depend on where the
        // lines were broken.
        const wxString full = Without(question, "\r");
        const wxString shown = Without(Message()->GetLabelText(), "\n");
        const int cut = shown.Find(kEllipsis);
        if (cut == wxNOT_FOUND) {
            EXPECT_EQ(shown, full);
        } else {
            some_ellipsized = true;
            // For "abc…xyz" the cut is 3, the head "abc" and the tail "xyz".
            const wxString head = shown.Left(cut), tail = shown.Mid(cut + 1);
            EXPECT_TRUE(full.StartsWith(head)) << "the start is kept";
            EXPECT_TRUE(full.EndsWith(tail)) << "the end is kept";
            EXPECT_TRUE(tail.EndsWith(file + "\" already exists.")) << "the file name is kept";
            EXPECT_TRUE(head.StartsWith("This file or directory \"/home/"));
        }
        const wxRect text = Message()->GetRect();
        EXPECT_GE(text.GetLeft(), 20);
        // GetRight is the last column inside the rectangle: with a client width of 500 it may be
        // 490 at most.
        EXPECT_LE(text.GetRight(), dialog_->GetClientSize().x - 10) << "inside on the right";
        // With the check box at y 100, the last row of text is 99 or higher up.
        EXPECT_LT(text.GetBottom(), ApplyAll()->GetPosition().y) << "above the check box";
        EXPECT_GT(text.GetHeight(), 0);
    }
    // Without this, the test would also pass if no path were ever shortened and the branch for cut
    // text never ran.
    EXPECT_TRUE(some_ellipsized) << "the longest path is cut in the middle";
    dialog_->Hide();
}

// Real pointer input: tick "Apply to all" and press Rename.
TEST_F(FileExistDialogTest, RealInputCheckAndRename) {
    wxUIActionSimulator mouse;
    // The simulator moves the pointer in screen coordinates, so the centre is taken from the
    // screen rectangle, not from the position inside the dialog.
    auto centre = [](wxWindow* w) { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; };
    const int result = RunModal([&] {
        Pump(std::chrono::milliseconds(300));
        mouse.MouseMove(centre(ApplyAll()));
        Pump(std::chrono::milliseconds(200));
        mouse.MouseClick();
        // The tick has to arrive before Rename is pressed, or the rule would not be kept. The
        // result is not checked here: a missed tick shows in the last expectation, where the rule
        // would still be AskMe.
        WaitFor([&] { return ApplyAll()->IsChecked(); }, std::chrono::seconds(3));
        mouse.MouseMove(centre(Button(ids::kFileExistRename)));
        Pump(std::chrono::milliseconds(200));
        // Nothing waits after this click; the modal loop handles it once the lambda has returned.
        // If it misses, the guard ends the dialog with -1.
        mouse.MouseClick();
    });
    EXPECT_EQ(result, Rename);
    EXPECT_EQ(OptionData::data_.apply_all_rule, Rename);
}
