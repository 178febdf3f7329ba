// Program folder and the file-manager launcher.
#include "util/app_util.h"

#include <glib.h>

#include "util/rk_app_path.h"

wxString AppUtil::getAppRunDirectory() {
    return RkAppPath::GetExecutionDir();
}

wxString AppUtil::getInstallDirectory() {
    return getAppRunDirectory();
}

void AppUtil::OpenFolder(const wxString& folder) {
    const wxScopedCharBuffer path = folder.utf8_str();
    gchar* program = g_find_program_in_path("xdg-open");
    const bool use_gio = program == nullptr;
    if (use_gio) program = g_find_program_in_path("gio");
    if (!program) return;

    // The path is one argv element and no shell is involved, so blanks, quotes and
    // "$(...)" in a folder name are only ever part of the name.
    gchar* argv_xdg[] = {program, const_cast<gchar*>(path.data()), nullptr};
    gchar* argv_gio[] = {program, const_cast<gchar*>("open"), const_cast<gchar*>(path.data()),
                         nullptr};
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib detaches the child through an
    // intermediate process that it reaps itself, so no zombie is left behind.
    g_spawn_async(nullptr, use_gio ? argv_gio : argv_xdg, nullptr, G_SPAWN_DEFAULT, nullptr,
                  nullptr, nullptr, nullptr);
    g_free(program);
}
