// The file-exists question: fixed controls, no sizer. The question comes broken every 70
// characters, which a CJK path or a wide font overruns, so it is laid out to the room above the
// buttons; the path inside it is shown literally, never as mnemonics.
#include "window/dialog/file_exist_dialog.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/stattext.h>

#include "data/ids.h"
#include "data/option_config.h"
#include "data/option_data.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FileExistDialog, wxDialog)
    EVT_CLOSE(FileExistDialog::OnClose)
    EVT_BUTTON(ids::kFileExistSkip,    FileExistDialog::OnSkipButtonClicked)
    EVT_BUTTON(ids::kFileExistReplace, FileExistDialog::OnReplaceButtonClicked)
    EVT_BUTTON(ids::kFileExistRename,  FileExistDialog::OnRenameButtonClicked)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr int kRightMargin = 20;  // as much room on the right as the question has on the left
constexpr int kGapAboveButtons = 6;

wxArrayString SplitLines(const wxString& text) {
    return wxSplit(text, '\n', '\0');
}

// Lines are measured one by one: a line of CJK characters, drawn in a fallback font, is taller
// than the label's own font says.
bool Fits(const wxArrayString& lines, wxDC& dc, int width, int height) {
    int total = 0;
    for (const wxString& line : lines) {
        const wxSize extent = line.empty() ? wxSize(0, dc.GetCharHeight()) : dc.GetTextExtent(line);
        total += extent.y;
        if (extent.x > width || total > height) return false;
    }
    return true;
}

// Breaks a line into pieces no wider than `width`: after the last blank or "/" that leaves the
// piece at least half full, else after the last character that fits (one at least).
void BreakToWidth(wxString line, wxDC& dc, int width, wxArrayString* out) {
    for (;;) {
        wxArrayInt extents;
        if (line.empty() || !dc.GetPartialTextExtents(line, extents) || extents.back() <= width) {
            out->Add(line);
            return;
        }
        size_t fit = 1;
        while (fit < extents.size() && extents[fit] <= width) ++fit;
        size_t cut = fit;
        for (size_t i = fit; i > fit / 2; --i) {
            const wxUniChar c = line[i - 1];
            if (c == ' ' || c == '/') {
                cut = i;
                break;
            }
        }
        out->Add(line.Left(cut));
        line = line.Mid(cut);
    }
}

wxArrayString Flow(const wxString& text, wxDC& dc, int width) {
    wxArrayString out;
    for (const wxString& line : SplitLines(text)) BreakToWidth(line, dc, width, &out);
    return out;
}

// The text without `removed` characters from its middle, "…" in their place.
wxString CutMiddle(const wxString& text, size_t removed) {
    const size_t kept = text.length() - removed;
    const size_t head = (kept + 1) / 2;
    return text.Left(head) + wxString::FromUTF8("\xe2\x80\xa6") + text.Right(kept - head);
}

wxString LayOut(const wxString& given, wxDC& dc, int width, int height) {
    wxString as_given = given;
    as_given.Replace("\r", "\n");
    if (Fits(SplitLines(as_given), dc, width, height)) return as_given;

    // The carriage returns stand after a fixed count of characters; flow the text to the
    // width instead (line feeds stay).
    wxString flowing = given;
    flowing.Replace("\r", "");
    wxArrayString lines = Flow(flowing, dc, width);
    if (Fits(lines, dc, width, height)) return wxJoin(lines, '\n', '\0');

    // Still too long: the fewest characters from the middle give way, so that the start and
    // the file name at the end stay readable.
    size_t low = 1, high = flowing.length();
    while (low < high) {
        const size_t removed = low + (high - low) / 2;
        if (Fits(Flow(CutMiddle(flowing, removed), dc, width), dc, width, height))
            high = removed;
        else
            low = removed + 1;
    }
    return wxJoin(Flow(CutMiddle(flowing, low), dc, width), '\n', '\0');
}

}  // namespace

FileExistDialog::FileExistDialog(wxWindow* parent, int id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxCAPTION | wxCLOSE_BOX) {
    message_text_ =
        new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(20, 20), wxDefaultSize, 0);
    message_text_->Wrap(200);
    apply_all_check_box_ = new wxCheckBox(this, ids::kFileExistApplyAll, "Apply to all",
                                          wxPoint(20, 100), wxDefaultSize, 0);
    new wxButton(this, ids::kFileExistSkip, "Skip", wxPoint(240, 100), wxSize(75, 25), 0);
    new wxButton(this, ids::kFileExistReplace, "Replace", wxPoint(320, 100), wxSize(75, 25), 0);
    new wxButton(this, ids::kFileExistRename, "Rename", wxPoint(400, 100), wxSize(75, 25), 0);
}

FileExistDialog::~FileExistDialog() = default;

void FileExistDialog::RkSetMessage(wxString& text) {
    // The screen measures with the label's font before the dialog is shown.
    wxScreenDC dc;
    dc.SetFont(message_text_->GetFont());
    const wxPoint at = message_text_->GetPosition();
    const int width = GetClientSize().x - at.x - kRightMargin;
    const int height = apply_all_check_box_->GetPosition().y - at.y - kGapAboveButtons;
    message_text_->SetLabelText(LayOut(text, dc, width, height));
}

void FileExistDialog::RkAnswer(int rule) {
    if (apply_all_check_box_->IsChecked()) OptionData::data_.apply_all_rule = rule;
    EndModal(rule);
}

void FileExistDialog::OnClose(wxCloseEvent& event) {
    // The toolkit's own handling ends the modal loop with wxID_CANCEL; "Apply to all" plays
    // no part.
    event.Skip();
}

void FileExistDialog::OnSkipButtonClicked(wxCommandEvent&) {
    RkAnswer(Skip);
}

void FileExistDialog::OnReplaceButtonClicked(wxCommandEvent&) {
    RkAnswer(Replace);
}

void FileExistDialog::OnRenameButtonClicked(wxCommandEvent&) {
    RkAnswer(Rename);
}
