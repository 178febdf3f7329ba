// Shell helpers: the program folder, through which the theme is found, and the one
// launcher that shows a folder in the file manager or a web page in the browser.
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
    /// Whether `address` is an http or https address (scheme in any case, a host after it).
    static bool IsWebAddress(const wxString& address);
    /// Opens `address` in the default browser through the same launcher as OpenFolder, only
    /// when it is a web address; anything else (empty, file:, a command line) opens nothing.
    /// Returns whether the launcher was started.
    static bool OpenWebPage(const wxString& address);
};
