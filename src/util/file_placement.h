// The file-system steps that put a file we produce into place: a fresh temporary file
// or staging folder in the target's own folder, and renames that either replace the
// target as a whole or never replace anything. Paths are UTF-8 on the way down.
#pragma once

#include <wx/string.h>

class FilePlacement {
public:
    /// Sets `path` to a random hidden name in `folder` that nothing holds, for a writer that
    /// creates the file itself (no empty file is made and replaced: on ext4 each freed inode
    /// slows the next allocations). Returns 0 (also for a missing folder, which the writer
    /// then reports), or the errno when `folder` cannot hold files.
    static int FreeTemporaryName(const wxString& folder, wxString* path);
    /// Creates a new private folder with a unique hidden name in `folder` and sets `path`
    /// to it. Returns 0, or the errno of the failure.
    static int CreateStagingFolder(const wxString& folder, wxString* path);

    /// Renames `from` onto `to`, replacing a file there in one step. 0 or an errno.
    static int RenameOver(const wxString& from, const wxString& to);
    /// Renames `from` to `to` only when nothing exists at `to`: EEXIST when something does.
    /// 0 or an errno.
    static int RenameNoReplace(const wxString& from, const wxString& to);

    /// Whether anything (file, folder, link, even a dangling one) exists at `path`.
    static bool Exists(const wxString& path);
    /// Whether `path` is a folder (links followed).
    static bool IsFolder(const wxString& path);
    /// Size of the regular file at `path` (links not followed); false when there is none.
    static bool GetFileSize(const wxString& path, unsigned long long* size);
    /// Removes the file at `path` (never a folder). 0 or an errno.
    static int RemoveFile(const wxString& path);
    /// Makes `path` and every missing level above it (mode 0777). 0 when it is a folder
    /// afterwards, else the errno of the failure.
    static int MakeFolders(const wxString& path);
    /// Makes the one folder `path` when it is missing (mode 0777). 0 when it is a folder
    /// afterwards, else the errno of the failure.
    static int MakeFolder(const wxString& path);
};
