// Folder and file builders of the program.
#include "util/rk_app_path.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/stdpaths.h>

#include <mutex>

#include "util/product_literals.h"

namespace {

std::mutex g_override_mutex;
wxString g_execution_dir_override;

// Everything before the last "/"; empty when there is none or it is the first character.
wxString BeforeLastSlash(const wxString& path) {
    return path.BeforeLast('/');
}

// The running executable's real path; the kernel resolves symlinks for /proc/self/exe,
// so a start by bare name through PATH or through a symlink still finds the real folder.
wxString ExecutablePath() {
    gchar* target = g_file_read_link("/proc/self/exe", nullptr);
    if (!target) return wxString();
    wxString path = wxString::FromUTF8(target);
    g_free(target);
    return path;
}

// The toolkit's documents folder. Through the valid traits rather than
// wxStandardPaths::Get(), which asserts when no application object exists yet
// (headless tools and tests); both read the same user-dirs settings.
wxString DocumentsDir() {
    return wxAppConsole::GetValidTraits().GetStandardPaths().GetDocumentsDir();
}

// Documents folder + "/" + first + "/" + alias, creating the two levels below the
// documents folder one at a time; a missing documents folder is not made, so
// neither is anything under it.
wxString BuildUnderDocuments(const wxString& first) {
    wxString path = DocumentsDir();
    path << "/" << first;
    RkAppPath::MakeFolderIfMissing(path);
    path << "/" << RkAppPath::GetProductAlias();
    RkAppPath::MakeFolderIfMissing(path);
    return path;
}

}  // namespace

wxString RkAppPath::GetProductAlias() {
    wxString alias = product_literals::kProductAliasLiteral;
    alias.Replace("/", " ");
    alias.Replace("+", " ");
    return alias;
}

wxString RkAppPath::GetWholeProductAlias() {
    return GetProductAlias();
}

wxString RkAppPath::GetCorporation() {
    return product_literals::kCorporation;
}

wxString RkAppPath::GetDataDir() {
    return BuildUnderDocuments(product_literals::kCorporation);
}

wxString RkAppPath::GetTemporaryDir() {
    return BuildUnderDocuments(wxString(product_literals::kCorporation) +
                               product_literals::kWorkFolderSuffix);
}

wxString RkAppPath::GetOptionsFilePath() {
    wxString path = GetTemporaryDir() + "/options";
    MakeFolderIfMissing(path);
    return path + "/options.xml";
}

wxString RkAppPath::GetExecutionDir() {
    {
        std::lock_guard<std::mutex> lock(g_override_mutex);
        if (!g_execution_dir_override.empty()) return g_execution_dir_override.Clone();
    }
    return BeforeLastSlash(ExecutablePath());
}

wxString RkAppPath::MacGetThemesDir() {
    return GetExecutionDir() + "/Themes";
}

wxString RkAppPath::GetThemesDir() {
    return MacGetThemesDir();
}

wxString RkAppPath::MacGetUrlFilePath() {
    return GetExecutionDir() + "/option.cfg";
}

wxString RkAppPath::GetUrlFilePath() {
    return MacGetUrlFilePath();
}

wxString RkAppPath::GetAppDir() {
    return BeforeLastSlash(GetExecutionDir());
}

wxString RkAppPath::WinGetThemesDir() {
    return GetAppDir() + "/Themes";
}

wxString RkAppPath::WinGetUrlFilePath() {
    return GetAppDir() + "/option.cfg";
}

wxString RkAppPath::GetApplicationId() {
    return wxString("com.") + wxString(product_literals::kCorporation).Lower() + "." +
           wxString(product_literals::kProductName).Lower();
}

wxString RkAppPath::GetUserAppDataDir() {
    return wxString::FromUTF8(g_get_user_data_dir()) + "/" + GetApplicationId();
}

void RkAppPath::MakeFolderIfMissing(const wxString& path) {
    const wxScopedCharBuffer bytes = path.utf8_str();
    if (!g_file_test(bytes.data(), G_FILE_TEST_IS_DIR)) g_mkdir(bytes.data(), 0777);
}

void RkAppPath::SetExecutionDirForTesting(const wxString& dir) {
    std::lock_guard<std::mutex> lock(g_override_mutex);
    g_execution_dir_override = dir.Clone();
}
