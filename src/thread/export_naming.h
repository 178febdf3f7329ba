// Where an exported item goes and how it is announced: the item folder, the file name
// made from the device's title and path, the renamed copies and the progress text.
// Every component that comes from the device is made safe: it stays one name inside
// its folder, whatever the device put into it.
#pragma once

#include <wx/string.h>

class ExportNaming {
public:
    /// Whether the device path names a book (a folder ending in ".epub", any case).
    static bool IsBook(const wxString& device_path);
    /// The last component of a device path ("/" and "\" both separate).
    static wxString DeviceName(const wxString& device_path);
    /// The run folder, or its sub-folder for a book catalog or playlist: `group_name`
    /// without its trailing white space, made safe; the run folder alone when nothing is
    /// left of it.
    static wxString ItemFolder(const wxString& run_folder, const wxString& group_name);
    /// The target's file name: the safe title with ".epub" for a book, else with the
    /// device name's extension (none when it has no ".").
    static wxString FileName(const wxString& title, const wxString& device_path);
    /// The n-th renamed copy of `target`: " (n)" before the extension of its file name,
    /// or at the end when the name has no ".".
    static wxString RenamedCopy(const wxString& target, int n);
    /// "Exporting i of n files: " (or "file: " for a run of one) and the title, shortened
    /// to 45 characters when it is ASCII, 25 when it is all wide characters, else 35.
    static wxString ItemText(int index, int count, const wxString& title);
};
