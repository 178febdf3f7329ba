// Shell helpers: the program folder, through which the theme is found, and the one
// launcher that shows a folder in the file manager.
#pragma once

#include <wx/string.h>

class AppUtil {
public:
    AppUtil() {}
    virtual ~AppUtil() {}

    /// The program folder (the running executable's real folder).
    static wxString getAppRunDirectory();
    /// The folder the theme archive is looked for in: the program folder.
    static wxString getInstallDirectory();
    /// Shows `folder` in the file manager: starts xdg-open (or "gio open" when xdg-open
    /// is not installed) with the path as its only argument, without a shell, and does
    /// not wait. Reports nothing when the command cannot be started.
    static void OpenFolder(const wxString& folder);
};
