// The options dialog in a real window: its controls and layout, what it shows of the options
// record, OK (record and file, read back with plistutil), Cancel and the close box, the folder
// chooser, a failed save, and the Options menu command that opens it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/shell_fixture.h"
#include "data/ids.h"
#include "data/option_data.h"
#include "gui_test.h"
#include "sandbox.h"
#include "util/rk_app_path.h"
#include "window/dialog/option_dialog.h"

namespace {

namespace fs = std::filesystem;
using trovel::test::GuiTest;
using trovel::test::Pump;
using trovel::test::Sandbox;
using trovel::test::WaitFor;

using Entries = std::vector<std::pair<std::string, std::string>>;

const char* const kRowLabels[] = {
    "Music:",     "Movies:",    "TV Shows:",    "Podcasts:",    "Audiobooks:", "Books:",
    "Ringtones:", "Playlists:", "Voice Memos:", "Camera Roll:", "Photos:"};
const char* const kFolderKeys[] = {"music-path",       "movie-path",     "tv-show-path",
                                   "podcast-path",     "audiobook-path", "book-path",
                                   "ringtone-path",    "playlist-path",  "voice-memo-path",
                                   "camera-roll-path", "photo-path"};
constexpr int kRows = 11;

std::vector<wxString*> Folders(OptionConfig& c) {
    return {&c.music_path,      &c.movie_path,       &c.tv_show_path,  &c.podcast_path,
            &c.audiobook_path,  &c.book_path,        &c.ringtone_path, &c.playlist_path,
            &c.voice_memo_path, &c.camera_roll_path, &c.photo_path};
}

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

// Every field of the record as text, so that a difference shows which field it is.
std::vector<std::string> Record(OptionConfig c) {
    std::vector<std::string> out = {
        std::string("select_folder=") + (c.select_folder ? "true" : "false"),
        std::string("show_finished=") + (c.show_finished ? "true" : "false"),
        "copy_rule=" + std::to_string(c.copy_rule),
        "apply_all_rule=" + std::to_string(c.apply_all_rule)};
    auto folders = Folders(c);
    for (int i = 0; i < kRows; ++i) out.push_back(kFolderKeys[i] + ("=" + Utf8(*folders[i])));
    return out;
}

// The fourteen entries the options file should hold for `c`, in file order.
Entries ExpectedEntries(OptionConfig c) {
    Entries out = {{"select-folder", c.select_folder ? "true" : "false"},
                   {"show-finished", c.show_finished ? "true" : "false"},
                   {"copy-rule", std::to_string(c.copy_rule)}};
    auto folders = Folders(c);
    for (int i = 0; i < kRows; ++i) out.emplace_back(kFolderKeys[i], Utf8(*folders[i]));
    return out;
}

fs::path OptionsFile() {
    return fs::path(Utf8(RkAppPath::GetOptionsFilePath()));
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of the options file as plistutil reads them: converted to a binary property
// list and back to XML by the command-line tool, so the file is checked by a reader other
// than our own. Empty when plistutil does not accept the file.
Entries PlistutilEntries() {
    const fs::path dir = Sandbox::Current().FreshDir("plistutil");
    const std::string cmd = "plistutil -i '" + OptionsFile().string() + "' -f bin -o '" +
                            (dir / "o.bin").string() + "' && plistutil -i '" +
                            (dir / "o.bin").string() + "' -f xml -o '" + (dir / "o.xml").string() +
                            "'";
    if (std::system(cmd.c_str()) != 0) return {};
    const std::string xml = ReadFile(dir / "o.xml");
    const std::regex entry(
        "<key>([^<]*)</key>\\s*(?:<(true|false)/>|<integer>(-?[0-9]+)</integer>|"
        "<string>([^<]*)</string>|<string/>)");
    Entries out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.emplace_back(m[1], m[2].matched ? m[2].str() : m[3].matched ? m[3].str() : m[4].str());
    }
    return out;
}

// A record unlike the defaults in every field: folders with "\" in their names, which is an
// ordinary file-name character here, a Windows-looking one, non-ASCII and an empty one.
OptionConfig Given() {
    OptionConfig c;
    c.select_folder = false;
    c.show_finished = true;
    c.copy_rule = Replace;
    c.apply_all_rule = Skip;
    auto folders = Folders(c);
    for (int i = 0; i < kRows; ++i) *folders[i] = wxString("/exports/") + kFolderKeys[i];
    c.movie_path = "/exports/back\\slash\\Movies";
    c.tv_show_path = "C:\\Users\\me\\TV Shows";
    c.podcast_path = wxString::FromUTF8("/exports/\xc3\xa9t\xc3\xa9 \xe9\x9f\xb3\xe6\xa5\xbd");
    c.audiobook_path = "";
    return c;
}

// Records the message boxes (answered OK) and lets every other dialog run.
class MessageBoxes : public wxModalDialogHook {
public:
    MessageBoxes() { Register(); }
    ~MessageBoxes() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class OptionDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        saved_ = OptionData::data_;
        // A test may have put a file in the options folder's place.
        const fs::path folder = OptionsFile().parent_path();
        if (!fs::is_directory(folder)) fs::remove(folder);
        fs::remove_all(OptionsFile());
        OptionData::data_ = Given();
        OptionDialog::SetFolderChooserForTesting([this](const wxString& start) {
            chooser_starts_.push_back(Utf8(start));
            wxString answer;
            if (!choices_.empty()) {
                answer = choices_.front();
                choices_.erase(choices_.begin());
            }
            return answer;
        });
        dialog_ = new OptionDialog(Parent(), wxID_ANY, "Option", wxDefaultPosition, wxDefaultSize);
        dialog_->Centre(wxBOTH);
    }
    void TearDown() override {
        OptionDialog::SetFolderChooserForTesting(nullptr);
        dialog_->Destroy();
        const fs::path folder = OptionsFile().parent_path();
        if (!fs::is_directory(folder)) fs::remove(folder);
        OptionData::data_ = saved_;
        GuiTest::TearDown();
    }

    template <typename T>
    T* Child(int id) const {
        return dynamic_cast<T*>(dialog_->FindWindow(id));
    }
    wxCheckBox* SelectFolder() const { return Child<wxCheckBox>(ids::kOptionSelectFolder); }
    wxCheckBox* ShowFinished() const { return Child<wxCheckBox>(ids::kOptionShowFinished); }
    wxRadioBox* CopyRule() const { return Child<wxRadioBox>(ids::kOptionCopyRule); }
    wxButton* Button(int id) const { return Child<wxButton>(id); }
    wxButton* ChangeButton(int row) const { return Button(ids::kOptionChangeFolderFirst + row); }

    // The dialog's children of one kind, in creation order.
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (wxWindow* child : dialog_->GetChildren())
            if (auto* typed = dynamic_cast<T*>(child)) out.push_back(typed);
        return out;
    }
    std::vector<wxTextCtrl*> Fields() const { return All<wxTextCtrl>(); }
    std::vector<std::string> FieldTexts() const {
        std::vector<std::string> out;
        for (wxTextCtrl* field : Fields()) out.push_back(Utf8(field->GetValue()));
        return out;
    }

    // Shows the dialog modally and runs `act` once its loop runs. Returns whether the dialog
    // ended by itself; one still open after 10 s is ended so that a fault fails, not hangs.
    bool RunModal(const std::function<void()>& act) {
        dialog_->CallAfter([act] { act(); });
        bool ended_by_guard = false;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (dialog_->IsModal()) {
                ended_by_guard = true;
                dialog_->EndModal(-1);
            }
        });
        guard.StartOnce(10000);
        dialog_->ShowModal();
        return !ended_by_guard;
    }

    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(Button(id));
        Button(id)->ProcessWindowEvent(click);
    }

    OptionConfig saved_;
    OptionDialog* dialog_ = nullptr;
    std::vector<wxString> choices_;  // the chooser's answers in turn; empty: Cancel
    std::vector<std::string> chooser_starts_;
};

}  // namespace

TEST_F(OptionDialogTest, ControlsHaveTheirIdsTextsAndSizes) {
    EXPECT_EQ(dialog_->GetTitle(), "Option");
    EXPECT_EQ(dialog_->GetName(), "dialog");
    EXPECT_EQ(dialog_->GetWindowStyleFlag() & (wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                               wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX),
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    ASSERT_NE(SelectFolder(), nullptr);
    EXPECT_EQ(SelectFolder()->GetLabel(), "Show select export folder dialog box");
    ASSERT_NE(ShowFinished(), nullptr);
    EXPECT_EQ(ShowFinished()->GetLabel(), "Show export finished message box");
    ASSERT_NE(CopyRule(), nullptr);
    EXPECT_EQ(CopyRule()->GetLabel(), "Copy Rule(if exist)");
    ASSERT_EQ(CopyRule()->GetCount(), 4u);
    const char* const rules[] = {"Ask me", "Rename", "Replace", "Skip"};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(CopyRule()->GetString(i), rules[i]);
    EXPECT_EQ(CopyRule()->GetColumnCount(), 4u);
    EXPECT_EQ(CopyRule()->GetSelection(), 0);

    const std::vector<wxTextCtrl*> fields = Fields();
    ASSERT_EQ(fields.size(), size_t(kRows));
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(kRowLabels[row]);
        EXPECT_EQ(fields[row]->GetSize(), wxSize(220, 23));
        EXPECT_TRUE(fields[row]->HasFlag(wxTE_READONLY));
        EXPECT_FALSE(fields[row]->IsEditable());
        // Enabled: a long path can be scrolled and selected although it cannot be typed over.
        EXPECT_TRUE(fields[row]->IsEnabled());
        EXPECT_TRUE(fields[row]->GetValue().empty()) << "filled only when the dialog starts";
        ASSERT_NE(ChangeButton(row), nullptr);
        EXPECT_EQ(ChangeButton(row)->GetLabel(), "...");
        EXPECT_EQ(ChangeButton(row)->GetSize(), wxSize(30, 23));
    }

    std::vector<std::string> texts;
    for (wxStaticText* text : All<wxStaticText>()) texts.push_back(Utf8(text->GetLabel()));
    std::vector<std::string> expected_texts = {"Change export folder:"};
    expected_texts.insert(expected_texts.end(), std::begin(kRowLabels), std::end(kRowLabels));
    EXPECT_EQ(texts, expected_texts);

    ASSERT_NE(Button(ids::kOptionCancel), nullptr);
    EXPECT_EQ(Button(ids::kOptionCancel)->GetLabel(), "Cancel");
    ASSERT_NE(Button(ids::kOptionOK), nullptr);
    EXPECT_EQ(Button(ids::kOptionOK)->GetLabel(), "OK");
    // Not the toolkit's own OK and Cancel, and no default button.
    EXPECT_EQ(dialog_->FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(dialog_->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(dialog_->GetDefaultItem(), nullptr);
    EXPECT_EQ(All<wxButton>().size(), size_t(kRows + 2));
}

TEST_F(OptionDialogTest, LayoutStacksTheControlsWithTheirGapsAndFitsTheDialog) {
    const wxRect select = SelectFolder()->GetRect();
    const wxRect finished = ShowFinished()->GetRect();
    const wxRect rule = CopyRule()->GetRect();
    const wxRect heading = All<wxStaticText>().front()->GetRect();
    EXPECT_EQ(select.GetTopLeft(), wxPoint(20, 20));
    EXPECT_EQ(finished.GetTopLeft(), wxPoint(20, select.GetBottom() + 1 + 10));
    EXPECT_EQ(rule.GetTopLeft(), wxPoint(20, finished.GetBottom() + 1 + 20));
    EXPECT_EQ(heading.GetTopLeft(), wxPoint(20, rule.GetBottom() + 1 + 20));

    // The folder rows: labels in one column, fields 5 px either side, then the buttons;
    // each label centred on its row, so its text stands level with the field's.
    const std::vector<wxTextCtrl*> fields = Fields();
    const std::vector<wxStaticText*> labels = All<wxStaticText>();
    int label_column = 0;
    for (int row = 0; row < kRows; ++row)
        label_column = std::max(label_column, labels[row + 1]->GetSize().x);
    const int rows_top = heading.GetBottom() + 1 + 10;
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(kRowLabels[row]);
        const wxRect label = labels[row + 1]->GetRect();
        const wxRect field = fields[row]->GetRect();
        const wxRect button = ChangeButton(row)->GetRect();
        EXPECT_EQ(field.GetTopLeft(), wxPoint(20 + label_column + 5, rows_top + 23 * row));
        EXPECT_EQ(button.GetTopLeft(), wxPoint(field.GetRight() + 1 + 5, field.y));
        EXPECT_EQ(label.x, 20);
        // A GTK label taller than its text draws the text at its top.
        EXPECT_EQ(label.height, labels[row + 1]->GetBestSize().y);
        EXPECT_LE(std::abs((label.y + label.height / 2) - (field.y + field.height / 2)), 1);
    }

    // Cancel then OK in equal cells 10 px apart, flush with the right margin, 20 px below.
    const wxRect cancel = Button(ids::kOptionCancel)->GetRect();
    const wxRect ok = Button(ids::kOptionOK)->GetRect();
    const wxSize client = dialog_->GetClientSize();
    const int cell = std::max(cancel.width, ok.width);
    const int buttons_top = rows_top + 23 * kRows + 20;
    EXPECT_EQ(cancel.y, buttons_top);
    EXPECT_EQ(ok.y, buttons_top);
    EXPECT_EQ(ok.x - cancel.x, cell + 10);
    EXPECT_EQ(ok.x + cell, client.x - 20);
    EXPECT_EQ(client.y, buttons_top + std::max(cancel.height, ok.height) + 20);

    // Fitted to its content and no smaller: nothing is clipped.
    EXPECT_EQ(dialog_->GetMinSize(), dialog_->GetSize());
    for (wxWindow* child : dialog_->GetChildren()) {
        SCOPED_TRACE(Utf8(child->GetLabel()));
        EXPECT_TRUE(wxRect(client).Contains(child->GetRect()));
    }
}

TEST_F(OptionDialogTest, ShowsTheRecordAsItIs) {
    std::vector<std::string> shown;
    bool select = true, finished = false;
    int rule = -1;
    ASSERT_TRUE(RunModal([&] {
        select = SelectFolder()->GetValue();
        finished = ShowFinished()->GetValue();
        rule = CopyRule()->GetSelection();
        shown = FieldTexts();
        Click(ids::kOptionCancel);
    }));
    EXPECT_FALSE(select);
    EXPECT_TRUE(finished);
    EXPECT_EQ(rule, Replace);
    // No separator is turned into another: "\" is part of a name here.
    std::vector<std::string> expected;
    OptionConfig given = Given();
    for (wxString* folder : Folders(given)) expected.push_back(Utf8(*folder));
    EXPECT_EQ(shown, expected);
}

// Each stored rule, a hand-edited one outside the choices included: what the radio box shows
// and what OK then stores and writes.
TEST_F(OptionDialogTest, CopyRuleShownAndStored) {
    struct Case {
        int32_t stored;
        int shown;
    };
    for (const Case& c : {Case{AskMe, 0}, Case{Rename, 1}, Case{Replace, 2}, Case{Skip, 3},
                          Case{7, 0}, Case{-1, 0}, Case{4, 0}}) {
        SCOPED_TRACE(c.stored);
        OptionData::data_.copy_rule = c.stored;
        int shown = -1;
        ASSERT_TRUE(RunModal([&] {
            shown = CopyRule()->GetSelection();
            Click(ids::kOptionOK);
        }));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(OptionData::data_.copy_rule, c.shown);
        const Entries entries = PlistutilEntries();
        ASSERT_GE(entries.size(), 3u);
        EXPECT_EQ(entries[2],
                  (std::pair<std::string, std::string>("copy-rule", std::to_string(c.shown))));
    }
}

// Confirmed without a change, with no options file yet: all fourteen entries written, the
// folders with "\" and non-ASCII names byte for byte as they were.
TEST_F(OptionDialogTest, OkWithoutChangesWritesTheRecordAsItIs) {
    ASSERT_FALSE(fs::exists(OptionsFile()));
    ASSERT_TRUE(RunModal([&] { Click(ids::kOptionOK); }));
    EXPECT_FALSE(dialog_->IsModal());
    EXPECT_EQ(Record(OptionData::data_), Record(Given()));
    EXPECT_EQ(PlistutilEntries(), ExpectedEntries(Given()));
    EXPECT_EQ(ReadFile(OptionsFile()).find("apply"), std::string::npos);

    // And read back at the next start, unchanged.
    OptionData::data_ = OptionConfig();
    OptionData::FillOptionConfigFromFile();
    OptionConfig expected = Given();
    expected.apply_all_rule = AskMe;  // never saved
    EXPECT_EQ(Record(OptionData::data_), Record(expected));
}

TEST_F(OptionDialogTest, OkStoresEveryControl) {
    choices_ = {"/chosen/for books", "/chosen/back\\slash"};
    ASSERT_TRUE(RunModal([&] {
        SelectFolder()->SetValue(true);
        ShowFinished()->SetValue(false);
        CopyRule()->SetSelection(Skip);
        Click(ids::kOptionChangeFolderFirst + 5);   // Books
        Click(ids::kOptionChangeFolderFirst + 10);  // Photos
        Click(ids::kOptionOK);
    }));
    OptionConfig expected = Given();
    expected.select_folder = true;
    expected.show_finished = false;
    expected.copy_rule = Skip;
    expected.book_path = "/chosen/for books";
    expected.photo_path = "/chosen/back\\slash";
    EXPECT_EQ(Record(OptionData::data_), Record(expected)) << "apply_all_rule is left alone";
    EXPECT_EQ(PlistutilEntries(), ExpectedEntries(expected));
}

// Cancel and the close box, after every control and two folders were changed: the record and
// the file (present or not) stay as they were.
TEST_F(OptionDialogTest, CancelAndCloseBoxChangeNeitherRecordNorFile) {
    struct Case {
        const char* name;
        bool file_before;
        std::function<void(OptionDialog*)> end;
    };
    const std::vector<Case> cases = {
        {"Cancel", true, [this](OptionDialog*) { Click(ids::kOptionCancel); }},
        {"Cancel, no file", false, [this](OptionDialog*) { Click(ids::kOptionCancel); }},
        {"close box", true, [](OptionDialog* dialog) { dialog->Close(); }},
        {"close box, no file", false, [](OptionDialog* dialog) { dialog->Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionData::data_ = Given();
        fs::remove_all(OptionsFile());
        if (c.file_before) {
            ASSERT_TRUE(OptionData::SaveOptionConfigToFile());
        }
        const std::string file_before = ReadFile(OptionsFile());
        choices_ = {"/chosen/one", "/chosen/two"};
        std::vector<std::string> shown_before_end;
        ASSERT_TRUE(RunModal([&] {
            SelectFolder()->SetValue(true);
            ShowFinished()->SetValue(false);
            CopyRule()->SetSelection(Rename);
            Click(ids::kOptionChangeFolderFirst + 0);
            Click(ids::kOptionChangeFolderFirst + 3);
            shown_before_end = FieldTexts();
            c.end(dialog_);
        }));
        EXPECT_EQ(shown_before_end[0], "/chosen/one") << "the choices were made";
        EXPECT_EQ(shown_before_end[3], "/chosen/two");
        EXPECT_EQ(Record(OptionData::data_), Record(Given()));
        EXPECT_EQ(fs::exists(OptionsFile()), c.file_before);
        EXPECT_EQ(ReadFile(OptionsFile()), file_before);
    }
}

// Each row's "..." starts the chooser at that row's folder and puts the chosen folder into that
// row only; a cancelled chooser leaves the row as it was. The record waits for OK.
TEST_F(OptionDialogTest, ChosenFolderLandsInItsRowOnly) {
    ASSERT_TRUE(RunModal([&] {
        std::vector<std::string> rows = FieldTexts();
        for (int row = 0; row < kRows; ++row) {
            SCOPED_TRACE(kRowLabels[row]);
            const std::string chosen = "/chosen/" + std::to_string(row) + "/\xc3\xa9 \\";
            choices_ = {wxString::FromUTF8(chosen)};
            chooser_starts_.clear();
            Click(ids::kOptionChangeFolderFirst + row);
            EXPECT_EQ(chooser_starts_, std::vector<std::string>{rows[row]});
            rows[row] = chosen;
            EXPECT_EQ(FieldTexts(), rows);

            choices_.clear();  // the chooser cancelled
            chooser_starts_.clear();
            Click(ids::kOptionChangeFolderFirst + row);
            EXPECT_EQ(chooser_starts_, std::vector<std::string>{chosen});
            EXPECT_EQ(FieldTexts(), rows);
        }
        EXPECT_EQ(Record(OptionData::data_), Record(Given()));
        Click(ids::kOptionCancel);
    }));
}

// The options folder has a file in its place: OK keeps the new options for this run, says that
// they could not be saved, and closes.
TEST_F(OptionDialogTest, FailedSaveTellsTheUser) {
    const fs::path folder = OptionsFile().parent_path();
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    MessageBoxes boxes;
    ASSERT_TRUE(RunModal([&] {
        SelectFolder()->SetValue(true);
        Click(ids::kOptionOK);
    }));
    EXPECT_EQ(boxes.messages,
              std::vector<std::string>{"The options could not be saved.\nThey apply until the "
                                       "program is closed; the next start uses the options as "
                                       "they were before."});
    EXPECT_FALSE(dialog_->IsModal());
    OptionConfig expected = Given();
    expected.select_folder = true;
    EXPECT_EQ(Record(OptionData::data_), Record(expected));
    EXPECT_EQ(ReadFile(folder), "not a folder") << "what is in the way is left alone";

    // A save that works says nothing.
    fs::remove(folder);
    ASSERT_TRUE(RunModal([&] { Click(ids::kOptionOK); }));
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(PlistutilEntries(), ExpectedEntries(expected));
}

// A folder far longer than its field: kept whole, selectable, and the dialog keeps its size.
TEST_F(OptionDialogTest, LongFolderStaysWholeInItsField) {
    const wxSize size = dialog_->GetSize();
    const wxString long_path = "/exports/" + wxString('x', 300) + "/the end";
    OptionData::data_.music_path = long_path;
    ASSERT_TRUE(RunModal([&] {
        wxTextCtrl* field = Fields()[0];
        EXPECT_EQ(field->GetValue(), long_path);
        field->SelectAll();
        EXPECT_EQ(field->GetStringSelection(), long_path);
        EXPECT_EQ(dialog_->GetSize(), size);
        Click(ids::kOptionCancel);
    }));
}

namespace {

// Pixels of `image` darker than a button's face and frame: painted text.
int DarkPixels(const wxImage& image) {
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 450) ++dark;
    return dark;
}

}  // namespace

// On screen: "..." shows on every button (GTK's padding would leave it no room), and a field
// scrolls to show the end of a long folder.
TEST_F(OptionDialogTest, OnScreenChangeButtonsShowTheirLabelAndFieldsScroll) {
    OptionData::data_.music_path = "/exports/" + wxString('x', 200) + "/WWWWWWWW";
    ASSERT_TRUE(RunModal([&] {
        wxTextCtrl* field = Fields()[0];
        Pump(std::chrono::milliseconds(300));
        for (int row = 0; row < kRows; ++row) {
            const wxImage button = trovel::test::CaptureWindow(ChangeButton(row));
            // The inside only: the frame of the button is dark too.
            const wxImage inside = button.GetSubImage(wxRect(4, 4, 22, 15));
            EXPECT_GT(DarkPixels(inside), 3) << kRowLabels[row];
        }
        const wxImage start = trovel::test::CaptureWindow(field);
        field->SetInsertionPointEnd();
        Pump(std::chrono::milliseconds(300));
        const wxImage end = trovel::test::CaptureWindow(field);
        ASSERT_TRUE(start.IsOk());
        ASSERT_TRUE(end.IsOk());
        ASSERT_EQ(start.GetSize(), end.GetSize());
        EXPECT_NE(std::string(reinterpret_cast<const char*>(start.GetData()),
                              start.GetWidth() * start.GetHeight() * 3),
                  std::string(reinterpret_cast<const char*>(end.GetData()),
                              end.GetWidth() * end.GetHeight() * 3))
            << "the text moved to show its end";
        Click(ids::kOptionCancel);
    }));
}

// Real pointer input: tick the first check box and press OK.
TEST_F(OptionDialogTest, RealInputCheckAndOk) {
    wxUIActionSimulator mouse;
    auto centre = [](wxWindow* w) { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; };
    ASSERT_TRUE(RunModal([&] {
        Pump(std::chrono::milliseconds(300));
        mouse.MouseMove(SelectFolder()->GetScreenPosition() + wxPoint(10, 10));
        Pump(std::chrono::milliseconds(200));
        mouse.MouseClick();
        WaitFor([&] { return SelectFolder()->IsChecked(); }, std::chrono::seconds(3));
        mouse.MouseMove(centre(Button(ids::kOptionOK)));
        Pump(std::chrono::milliseconds(200));
        mouse.MouseClick();
        WaitFor([&] { return !dialog_->IsModal(); }, std::chrono::seconds(3));
    }));
    OptionConfig expected = Given();
    expected.select_folder = true;
    EXPECT_EQ(Record(OptionData::data_), Record(expected));
    EXPECT_EQ(PlistutilEntries(), ExpectedEntries(expected));
}

namespace {

using OptionMenuTest = trovel::test::ShellTest;

}  // namespace

// Advanced > Options in the main frame: the dialog titled "Option" over the main frame, centred
// on it, running modally until it is confirmed, and gone when the command returns.
TEST_F(OptionMenuTest, OptionsCommandOpensTheDialog) {
    TrovelFrame* frame = CreateFrame();
    frame->SetSize(100, 80, 900, 600);
    OptionData::data_ = Given();
    const fs::path file = OptionsFile();
    fs::remove_all(file);

    struct Opener : wxModalDialogHook {
        Opener() { Register(); }
        ~Opener() override { Unregister(); }
        int Enter(wxDialog* dialog) override {
            auto* options = dynamic_cast<OptionDialog*>(dialog);
            if (options == nullptr) {
                ADD_FAILURE() << "unexpected dialog " << Utf8(dialog->GetTitle());
                return wxID_CANCEL;
            }
            ++shown;
            title = Utf8(dialog->GetTitle());
            parent = dialog->GetParent();
            const wxRect r = dialog->GetRect();
            centre = r.GetPosition() + r.GetSize() / 2;
            // Pressed once the dialog runs, so its own handler ends it.
            options->CallAfter([options] {
                wxCommandEvent press(wxEVT_BUTTON, ids::kOptionOK);
                press.SetEventObject(options->FindWindow(ids::kOptionOK));
                options->ProcessWindowEvent(press);
            });
            return wxID_NONE;
        }
        void Exit(wxDialog*) override {}
        int shown = 0;
        std::string title;
        wxWindow* parent = nullptr;
        wxPoint centre;
    } opener;

    wxCommandEvent command(wxEVT_MENU, ids::kOptions);
    command.SetEventObject(frame);
    ASSERT_TRUE(frame->ProcessWindowEvent(command));
    EXPECT_EQ(opener.shown, 1);
    EXPECT_EQ(opener.title, "Option");
    EXPECT_EQ(opener.parent, frame);
    const wxRect r = frame->GetRect();
    const wxPoint frame_centre = r.GetPosition() + r.GetSize() / 2;
    EXPECT_LE(std::abs(opener.centre.x - frame_centre.x), 1);
    EXPECT_LE(std::abs(opener.centre.y - frame_centre.y), 1);
    // It ran and was confirmed: the options file now holds the record.
    EXPECT_EQ(PlistutilEntries(), ExpectedEntries(Given()));
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<OptionDialog*>(window), nullptr) << "destroyed on return";
}
