// Where the program's folders and files are: the data folder (default root of the
// export folders), the work folder (options, per-device work folders), the program
// folder with its theme archive and web entries, and the per-user data folder.
// Nothing is cached: every call builds its path afresh and creates what is missing.
#pragma once

#include <wx/string.h>

class RkAppPath {
public:
    /// The product alias: the stored literal with blanks in place of "/" and "+".
    static wxString GetProductAlias();
    /// The same text as GetProductAlias (used by the update check).
    static wxString GetWholeProductAlias();
    /// The maker's name.
    static wxString GetCorporation();

    /// Documents folder + "/Pelorin/" + alias; both levels created when missing.
    static wxString GetDataDir();
    /// Documents folder + "/Pelorin files/" + alias; both levels created when missing.
    static wxString GetTemporaryDir();
    /// Work folder + "/options/options.xml"; the options folder is created, the file is not.
    static wxString GetOptionsFilePath();

    /// The folder of the running executable (its real path, symlinks resolved).
    static wxString GetExecutionDir();
    /// Program folder + "/Themes".
    static wxString MacGetThemesDir();
    /// Program folder + "/Themes".
    static wxString GetThemesDir();
    /// Program folder + "/option.cfg".
    static wxString MacGetUrlFilePath();
    /// Program folder + "/option.cfg".
    static wxString GetUrlFilePath();
    /// The parent of the program folder.
    static wxString GetAppDir();
    /// Parent of the program folder + "/Themes".
    static wxString WinGetThemesDir();
    /// Parent of the program folder + "/option.cfg".
    static wxString WinGetUrlFilePath();

    /// The application's identifier, "com.pelorin.skiffway".
    static wxString GetApplicationId();
    /// The per-user application-data folder: GLib's user data folder + "/" + the
    /// application's identifier. Not created here.
    static wxString GetUserAppDataDir();

    /// Creates `path` as one folder (mode 0777) when no folder is there. Failures are
    /// ignored on purpose: the caller goes on with the path and its user reports.
    static void MakeFolderIfMissing(const wxString& path);

    /// Tests only: makes GetExecutionDir (and everything built on it) return `dir`
    /// instead of the executable's folder; an empty text restores the real folder.
    static void SetExecutionDirForTesting(const wxString& dir);
};
