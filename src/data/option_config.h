// The export options: one process-wide record (OptionData::data_) that the options
// dialog, the export commands and the export worker read and write directly.
#pragma once

#include <cstdint>

#include <wx/string.h>

/// What to do when an export target already exists; the values are the positions of
/// the choices in the options dialog and are stored in the options file.
enum CopyRule : int32_t {
    AskMe = 0,
    Rename = 1,
    Replace = 2,
    Skip = 3,
};

/// The rule to act on for a stored value: anything outside 0 to 3 (an options file
/// edited by hand) is treated as AskMe.
inline int32_t EffectiveCopyRule(int32_t value) {
    return value >= AskMe && value <= Skip ? value : AskMe;
}

struct OptionConfig {
    /// Ask for the target folder before each export run.
    bool select_folder = true;
    /// When a run has finished, offer to open the export folder.
    bool show_finished = false;
    /// A CopyRule value; kept as read from the file (see EffectiveCopyRule).
    int32_t copy_rule = AskMe;
    /// The "Apply to all" answer of the running export (1 to 3), 0 when none; not saved.
    int32_t apply_all_rule = AskMe;
    wxString music_path;
    wxString movie_path;
    wxString tv_show_path;
    wxString podcast_path;
    wxString audiobook_path;
    wxString book_path;
    wxString ringtone_path;
    wxString playlist_path;
    wxString voice_memo_path;
    wxString camera_roll_path;
    wxString photo_path;
};
