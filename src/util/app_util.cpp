// Program folder and the launcher of the file manager and the browser.
#include "util/app_util.h"

#include <glib.h>

#include "util/rk_app_path.h"

wxString AppUtil::getAppRunDirectory() {
    return RkAppPath::GetExecutionDir();
}

wxString AppUtil::getInstallDirectory() {
    return getAppRunDirectory();
}

namespace {

// Starts xdg-open (or "gio open" when xdg-open is not installed) with `target` as its only
// argument, without a shell, and does not wait.
bool Launch(const wxString& target) {
    const wxScopedCharBuffer path = target.utf8_str();
    gchar* program = g_find_program_in_path("xdg-open");
    const bool use_gio = program == nullptr;
    if (use_gio) program = g_find_program_in_path("gio");
    if (!program) return false;

    // The target is one argv element and no shell is involved, so blanks, quotes and
    // "$(...)" in it are only ever part of the name.
    gchar* argv_xdg[] = {program, const_cast<gchar*>(path.data()), nullptr};
    gchar* argv_gio[] = {program, const_cast<gchar*>("open"), const_cast<gchar*>(path.data()),
                         nullptr};
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib detaches the child through an
    // intermediate process that it reaps itself, so no zombie is left behind.
    const bool started = g_spawn_async(nullptr, use_gio ? argv_gio : argv_xdg, nullptr,
                                       G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
    g_free(program);
    return started;
}

}  // namespace

void AppUtil::OpenFolder(const wxString& folder) {
    Launch(folder);
}

bool AppUtil::IsWebAddress(const wxString& address) {
    const wxString lower = address.Lower();
    const wxString rest = lower.StartsWith("https://")  ? address.Mid(8)
                          : lower.StartsWith("http://") ? address.Mid(7)
                                                        : wxString();
    // A host must follow; a leading "-" would read as an option to the launcher.
    return !rest.empty() && rest[0] != '/' && rest[0] != '-';
}

bool AppUtil::OpenWebPage(const wxString& address) {
    return IsWebAddress(address) && Launch(address);
}
