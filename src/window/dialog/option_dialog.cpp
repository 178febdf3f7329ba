// The options dialog: two check boxes, the copy rule and one folder row per category, laid
// out by sizers. Folders are shown and stored as they are: "\" is an ordinary character of a
// file name here, so no separator is turned into another.
#include "window/dialog/option_dialog.h"

#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/trovel_app.h"
#include "app/trovel_frame.h"
#include "data/catalog_category.h"
#include "data/ids.h"
#include "data/option_config.h"
#include "data/option_data.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OptionDialog, wxDialog)
    EVT_INIT_DIALOG(OptionDialog::OnInitDialog)
    EVT_BUTTON(ids::kOptionOK,     OptionDialog::OnOKClicked)
    EVT_BUTTON(ids::kOptionCancel, OptionDialog::OnCancelClicked)
    EVT_COMMAND_RANGE(ids::kOptionChangeFolderFirst, ids::kOptionChangeFolderLast, wxEVT_BUTTON,
                      OptionDialog::OnChangeFolderClicked)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

static_assert(ids::kOptionChangeFolderLast - ids::kOptionChangeFolderFirst + 1 ==
                  kCatalogCategoryCount,
              "one change-folder button per category");

constexpr int kRowHeight = 23;
constexpr int kFolderFieldWidth = 220;
constexpr int kChangeButtonWidth = 30;

std::function<wxString(const wxString&)> g_choose_folder;

/// Asks for a folder, starting at `start`; empty when the user cancels.
wxString ChooseFolder(const wxString& start) {
    wxDirDialog chooser(wxGetApp().main_frame_, "Select export folder", start, 0);
    chooser.Centre(wxBOTH);
    return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

}  // namespace

OptionDialog::OptionDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                           const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxDEFAULT_DIALOG_STYLE, wxASCII_STR(wxDialogNameStr)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    select_folder_check_box_ =
        new wxCheckBox(this, ids::kOptionSelectFolder, "Show select export folder dialog box");
    show_finished_check_box_ =
        new wxCheckBox(this, ids::kOptionShowFinished, "Show export finished message box");
    const wxString rules[] = {"Ask me", "Rename", "Replace", "Skip"};
    copy_rule_radio_box_ =
        new wxRadioBox(this, ids::kOptionCopyRule, "Copy Rule(if exist)", wxDefaultPosition,
                       wxDefaultSize, WXSIZEOF(rules), rules, WXSIZEOF(rules), wxRA_SPECIFY_COLS);

    sizer->AddSpacer(20);
    sizer->Add(select_folder_check_box_, 0, wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(10);
    sizer->Add(show_finished_check_box_, 0, wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(20);
    sizer->Add(copy_rule_radio_box_, 0, wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(20);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Change export folder:"), 0, wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(10);

    auto* rows = new wxFlexGridSizer(3, 0, 0);
    for (const CatalogCategory& category : kCatalogCategories) {
        const int row = CategoryPosition(category);
        // Centred on the row: a GTK label of the row's height draws its text at the top,
        // above the text of the field beside it.
        rows->Add(new wxStaticText(this, wxID_ANY, wxString(category.label) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        // Read-only, yet a long path can still be scrolled and selected in its field.
        FolderField(row) = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                          wxSize(kFolderFieldWidth, kRowHeight), wxTE_READONLY);
        rows->Add(FolderField(row), 0, wxLEFT | wxRIGHT, 5);
        // Without its padding: GTK's default padding leaves no room for "..." in 30 by 23.
        rows->Add(new wxButton(this, ids::kOptionChangeFolderFirst + row, "...",
                               wxDefaultPosition, wxSize(kChangeButtonWidth, kRowHeight),
                               wxBU_EXACTFIT));
    }
    sizer->Add(rows, 0, wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(20);

    auto* buttons = new wxGridSizer(2, 0, 10);
    buttons->Add(new wxButton(this, ids::kOptionCancel, "Cancel"));
    buttons->Add(new wxButton(this, ids::kOptionOK, "OK"));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 20);
    sizer->AddSpacer(20);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

OptionDialog::~OptionDialog() = default;

void OptionDialog::SetFolderChooserForTesting(std::function<wxString(const wxString&)> chooser) {
    g_choose_folder = std::move(chooser);
}

wxTextCtrl*& OptionDialog::FolderField(int row) {
    // In category order, as the rows are.
    static constexpr wxTextCtrl* OptionDialog::*kFields[] = {
        &OptionDialog::music_path_text_ctrl_,      &OptionDialog::movie_path_text_ctrl_,
        &OptionDialog::tv_show_path_text_ctrl_,    &OptionDialog::podcast_path_text_ctrl_,
        &OptionDialog::audiobook_path_text_ctrl_,  &OptionDialog::book_path_text_ctrl_,
        &OptionDialog::ringtone_path_text_ctrl_,   &OptionDialog::playlist_path_text_ctrl_,
        &OptionDialog::voice_memo_path_text_ctrl_, &OptionDialog::camera_roll_path_text_ctrl_,
        &OptionDialog::photo_path_text_ctrl_,
    };
    static_assert(WXSIZEOF(kFields) == kCatalogCategoryCount, "one field per category");
    return this->*kFields[row];
}

void OptionDialog::OnInitDialog(wxInitDialogEvent&) {
    const OptionConfig& options = OptionData::data_;
    select_folder_check_box_->SetValue(options.select_folder);
    show_finished_check_box_->SetValue(options.show_finished);
    // A rule from a hand-edited file may lie outside the choices; it means "Ask me".
    copy_rule_radio_box_->SetSelection(EffectiveCopyRule(options.copy_rule));
    for (const CatalogCategory& category : kCatalogCategories)
        FolderField(CategoryPosition(category))->ChangeValue(options.*category.export_folder);
}

void OptionDialog::OnOKClicked(wxCommandEvent&) {
    OptionConfig& options = OptionData::data_;
    options.select_folder = select_folder_check_box_->GetValue();
    options.show_finished = show_finished_check_box_->GetValue();
    options.copy_rule = copy_rule_radio_box_->GetSelection();
    for (const CatalogCategory& category : kCatalogCategories)
        options.*category.export_folder = FolderField(CategoryPosition(category))->GetValue();
    if (!OptionData::SaveOptionConfigToFile()) {
        // The new options hold for this run all the same; the user should know they will
        // not be there at the next start.
        wxMessageBox(
            "The options could not be saved.\nThey apply until the program is closed; the next "
            "start uses the options as they were before.",
            wxEmptyString, wxOK | wxICON_ERROR, this);
    }
    Close(false);
}

void OptionDialog::OnCancelClicked(wxCommandEvent&) {
    Close(false);
}

void OptionDialog::OnChangeFolderClicked(wxCommandEvent& event) {
    const int row = event.GetId() - ids::kOptionChangeFolderFirst;
    wxCHECK_RET(row >= 0 && row < kCatalogCategoryCount,
                "OptionDialog::OnChangeFolderClicked(): not a change-folder id");
    wxTextCtrl* field = FolderField(row);
    const wxString start = field->GetValue();
    const wxString chosen = g_choose_folder ? g_choose_folder(start) : ChooseFolder(start);
    // Only OK puts a folder into the record.
    if (!chosen.empty()) field->ChangeValue(chosen);
}
