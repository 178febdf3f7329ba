// The options dialog: how an export behaves and the export folder of each category. It
// reads the options record when it starts and writes it back, and saves it, on OK only.
#pragma once

#include <functional>

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;

/// Modal; OK stores the controls into OptionData::data_ and saves the options file, Cancel
/// and the close box leave both as they were.
class OptionDialog : public wxDialog {
public:
    /// Creates the dialog (caption and close box, not resizable), its controls and its
    /// layout; neither centres nor shows itself.
    OptionDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                 const wxSize& size);
    ~OptionDialog() override;

    /// Tests only: `chooser` answers the "..." buttons instead of the toolkit's folder
    /// chooser (given the row's folder; returns the chosen one, empty for Cancel). Null
    /// restores the toolkit's chooser.
    static void SetFolderChooserForTesting(std::function<wxString(const wxString&)> chooser);

private:
    /// The folder field of row `row` (0 to 10, in category order).
    wxTextCtrl*& FolderField(int row);

    void OnInitDialog(wxInitDialogEvent& event);
    void OnOKClicked(wxCommandEvent& event);
    void OnCancelClicked(wxCommandEvent& event);
    void OnChangeFolderClicked(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();

    wxCheckBox* select_folder_check_box_ = nullptr;
    wxCheckBox* show_finished_check_box_ = nullptr;
    wxRadioBox* copy_rule_radio_box_ = nullptr;
    wxTextCtrl* music_path_text_ctrl_ = nullptr;
    wxTextCtrl* movie_path_text_ctrl_ = nullptr;
    wxTextCtrl* tv_show_path_text_ctrl_ = nullptr;
    wxTextCtrl* podcast_path_text_ctrl_ = nullptr;
    wxTextCtrl* audiobook_path_text_ctrl_ = nullptr;
    wxTextCtrl* book_path_text_ctrl_ = nullptr;
    wxTextCtrl* ringtone_path_text_ctrl_ = nullptr;
    wxTextCtrl* playlist_path_text_ctrl_ = nullptr;
    wxTextCtrl* voice_memo_path_text_ctrl_ = nullptr;
    wxTextCtrl* camera_roll_path_text_ctrl_ = nullptr;
    wxTextCtrl* photo_path_text_ctrl_ = nullptr;
};
