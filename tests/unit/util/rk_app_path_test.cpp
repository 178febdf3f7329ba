// Folder builders under the sandboxed documents folder, the program folder and the
// per-user data folder.
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "sandbox.h"
#include "util/rk_app_path.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

// The entries are full paths without file contents, and the root itself is not among them. The set
// sorts them, so two snapshots compare equal whatever order the iterator gives.
std::set<std::string> TreeOf(const fs::path& root) {
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) entries.insert(e.path().string());
    return entries;
}

// Points the documents folder of the toolkit at `dir` for the life of the object.
class DocumentsAt {
public:
    // Nested objects must end in the reverse order of their making, as scopes do: an inner one
    // saves what the outer one wrote and puts that back.
    explicit DocumentsAt(const std::string& dir) {
        const auto& sandbox = trovel::test::Sandbox::Current();
        file_ = sandbox.Root() / "config" / "user-dirs.dirs";
        std::ifstream in(file_);
        // The old text has to be read in full before the next statement truncates the same file.
        // If the file cannot be opened, saved_ stays empty.
        saved_.assign(std::istreambuf_iterator<char>(in), {});
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file, so the new folder is on disk before a test asks for a path.
        std::ofstream(file_, std::ios::trunc) << "XDG_DOCUMENTS_DIR=\"" << dir << "\"\n";
    }
    ~DocumentsAt() { std::ofstream(file_, std::ios::trunc) << saved_; }

private:
    fs::path file_;
    std::string saved_;
};

}  // namespace

TEST(RkAppPath, DataAndWorkFoldersUnderDocuments) {
    const fs::path docs = trovel::test::Sandbox::Current().FreshDir("docs");
    DocumentsAt at(docs.string());
    const std::string data = Utf8(RkAppPath::GetDataDir());
    EXPECT_EQ(data, (docs / "Pelorin" / "Pelorin Skiffway").string());
    EXPECT_TRUE(fs::is_directory(data));

    const std::string work = Utf8(RkAppPath::GetTemporaryDir());
    EXPECT_EQ(work, (docs / "Pelorin files" / "Pelorin Skiffway").string());
    EXPECT_TRUE(fs::is_directory(work));

    const std::string options = Utf8(RkAppPath::GetOptionsFilePath());
    EXPECT_EQ(options, work + "/options/options.xml");
    EXPECT_TRUE(fs::is_directory(work + "/options"));
    EXPECT_FALSE(fs::exists(options));  // the file itself is never made here
}

TEST(RkAppPath, WorkFolderDoesNotMakeTheMakerFolder) {
    const fs::path docs = trovel::test::Sandbox::Current().FreshDir("docs");
    DocumentsAt at(docs.string());
    // The result is dropped, since the call matters here for the folders it makes. "Pelorin files"
    // stands beside "Pelorin", not below it.
    RkAppPath::GetTemporaryDir();
    EXPECT_TRUE(fs::is_directory(docs / "Pelorin files"));
    EXPECT_FALSE(fs::exists(docs / "Pelorin"));
}

TEST(RkAppPath, SecondCallCreatesNothingNew) {
    const fs::path docs = trovel::test::Sandbox::Current().FreshDir("docs");
    DocumentsAt at(docs.string());
    const wxString data = RkAppPath::GetDataDir();
    const wxString work = RkAppPath::GetTemporaryDir();
    const wxString options = RkAppPath::GetOptionsFilePath();
    // Taken after all three getters have run, so it holds the folders they make, the options
    // folder included.
    const auto before = TreeOf(docs);
    EXPECT_EQ(RkAppPath::GetDataDir(), data);
    EXPECT_EQ(RkAppPath::GetTemporaryDir(), work);
    EXPECT_EQ(RkAppPath::GetOptionsFilePath(), options);
    EXPECT_EQ(TreeOf(docs), before);
}

TEST(RkAppPath, DeletedFolderIsMadeAgain) {
    // There is no DocumentsAt here, so the folder lies where the sandbox's own settings put it.
    // This call makes sure there is something to delete; the one after the deletion shows that the
    // getter does not rely on having made the folder once.
    const std::string data = Utf8(RkAppPath::GetDataDir());
    fs::remove_all(data);
    EXPECT_EQ(Utf8(RkAppPath::GetDataDir()), data);
    EXPECT_TRUE(fs::is_directory(data));
}

TEST(RkAppPath, FolderThatCannotBeMadeStillGivesItsPath) {
    // The maker folder's place is taken by a file: nothing below it can be made, the
    // path is returned all the same and the file is left alone.
    const fs::path docs = trovel::test::Sandbox::Current().FreshDir("docs");
    std::ofstream(docs / "Pelorin") << "not a folder";
    DocumentsAt at(docs.string());
    EXPECT_EQ(Utf8(RkAppPath::GetDataDir()), (docs / "Pelorin" / "Pelorin Skiffway").string());
    EXPECT_TRUE(fs::is_regular_file(docs / "Pelorin"));
}

TEST(RkAppPath, BackslashAndNonAsciiInDocumentsAreKept) {
    // On Linux "\" is an ordinary file-name character: the path is used as it is.
    const fs::path docs =
        trovel::test::Sandbox::Current().FreshDir("docs") / "Dokumente\\Ünïcode 文档";
    // The literal holds one backslash, so this makes a single folder whose name contains it, not
    // two levels.
    fs::create_directories(docs);
    DocumentsAt at(docs.string());
    const std::string data = Utf8(RkAppPath::GetDataDir());
    EXPECT_EQ(data, (docs / "Pelorin" / "Pelorin Skiffway").string());
    EXPECT_TRUE(fs::is_directory(data));
}

TEST(RkAppPath, ProgramFolderIsTheExecutablesFolder) {
    // The entry in /proc is a link to the running binary, and canonical follows it.
    // TROVEL_PROGRAM_DIR goes through canonical too, as a link inside that path would make equal
    // folders differ as text.
    const fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(Utf8(RkAppPath::GetExecutionDir()), exe.parent_path().string());
    EXPECT_EQ(exe.parent_path(), fs::canonical(TROVEL_PROGRAM_DIR));
}

TEST(RkAppPath, FilesBuiltOnTheProgramFolder) {
    RkAppPath::SetExecutionDirForTesting("/opt/some where/bin");
    EXPECT_EQ(RkAppPath::GetExecutionDir(), "/opt/some where/bin");
    EXPECT_EQ(RkAppPath::GetThemesDir(), "/opt/some where/bin/Themes");
    EXPECT_EQ(RkAppPath::MacGetThemesDir(), "/opt/some where/bin/Themes");
    EXPECT_EQ(RkAppPath::GetUrlFilePath(), "/opt/some where/bin/option.cfg");
    EXPECT_EQ(RkAppPath::MacGetUrlFilePath(), "/opt/some where/bin/option.cfg");
    // The Win forms lie one folder above.
    EXPECT_EQ(RkAppPath::GetAppDir(), "/opt/some where");
    EXPECT_EQ(RkAppPath::WinGetThemesDir(), "/opt/some where/Themes");
    EXPECT_EQ(RkAppPath::WinGetUrlFilePath(), "/opt/some where/option.cfg");
    // Takes the override back, as the next check shows; left in place, it would reach later tests
    // of the same process. The checks above are EXPECT, not ASSERT, so a mismatch there cannot
    // skip this line.
    RkAppPath::SetExecutionDirForTesting("");
    EXPECT_EQ(Utf8(RkAppPath::GetExecutionDir()),
              fs::canonical("/proc/self/exe").parent_path().string());
}

TEST(RkAppPath, StartedByBareNameThroughPath) {
    // A helper program beside the others, started through a link of another name in PATH.
    const auto& sandbox = trovel::test::Sandbox::Current();
    const fs::path bin = sandbox.FreshDir("path-bin");
    // Both the folder and the name of the link differ from the program's own, so a child that
    // stopped at the PATH hit would print path-bin. It has to follow the link to print the real
    // folder.
    fs::create_symlink(fs::canonical(TROVEL_PRINT_PROGRAM_FOLDER), bin / "trovel-alias");

    const std::string path_env = bin.string() + ":" + std::getenv("PATH");
    gchar* argv[] = {const_cast<gchar*>("trovel-alias"), nullptr};
    // This is a copy of the environment, so the test's own PATH is not changed. Setting a variable
    // may move the list, which is why the result is assigned back.
    gchar** envp = g_get_environ();
    envp = g_environ_setenv(envp, "PATH", path_env.c_str(), TRUE);
    gchar* printed = nullptr;
    gint status = -1;
    GError* error = nullptr;
    // The child looks the bare name up in its own PATH, as a shell would.
    const gboolean ok = g_spawn_sync(nullptr, argv, envp, G_SPAWN_SEARCH_PATH_FROM_ENVP, nullptr,
                                     nullptr, &printed, nullptr, &status, &error);
    // Freed before the ASSERT below, which would leave the function early on failure.
    g_strfreev(envp);
    ASSERT_TRUE(ok) << (error ? error->message : "");
    const std::string folder = printed ? printed : "";
    g_free(printed);
    // The status is in the raw form of wait(), so it goes through GLib's check, which fails on a
    // non-zero exit code as well as on a signal.
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr));
    EXPECT_EQ(folder, fs::canonical(TROVEL_PROGRAM_DIR).string());
}

TEST(RkAppPath, UserAppDataFolder) {
    EXPECT_EQ(RkAppPath::GetApplicationId(), "com.pelorin.skiffway");
    const fs::path expected =
        trovel::test::Sandbox::Current().Root() / "data" / "com.pelorin.skiffway";
    EXPECT_EQ(Utf8(RkAppPath::GetUserAppDataDir()), expected.string());
}
