// The question an export run asks when a target exists: skip it, replace it or keep both,
// optionally for every later clash of the same run.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;

/// Modal; ends with a CopyRule (3 Skip, 2 Replace, 1 Rename), or wxID_CANCEL when closed.
/// With "Apply to all" checked, a button also stores its rule in OptionData::data_.apply_all_rule.
class FileExistDialog : public wxDialog {
public:
    /// Creates the dialog and its controls at their fixed places; shows nothing.
    FileExistDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                    const wxSize& size);
    ~FileExistDialog() override;

    /// Shows `text` as it is ("&" included) above the buttons. Its carriage returns are kept
    /// where every line fits the dialog's width; otherwise the text is broken to the width,
    /// and the middle gives way to "…" when it still does not fit.
    void RkSetMessage(wxString& text);

private:
    /// Stores `rule` for the rest of the run when "Apply to all" is checked, then ends with it.
    void RkAnswer(int rule);

    void OnClose(wxCloseEvent& event);
    void OnSkipButtonClicked(wxCommandEvent& event);
    void OnReplaceButtonClicked(wxCommandEvent& event);
    void OnRenameButtonClicked(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();

    wxStaticText* message_text_ = nullptr;
    wxCheckBox* apply_all_check_box_ = nullptr;
};
