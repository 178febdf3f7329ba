// Start-up pieces: system-log lines, the per-user folder, diagnostics and handlers.
#include "app/app_init.h"

#include <syslog.h>

#include <cstdio>

#include <glib.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>

#include "data/app_data.h"
#include "data/option_data.h"
#include "util/rk_app_path.h"

// Each function here is a start-up step that calls none of the others; of them only
// RkInitSharedState returns a result, so a failure in the rest does not reach the caller.
void InitMacAppConfig() {
    openlog(nullptr, LOG_PID, LOG_USER);
    syslog(LOG_NOTICE, "Programming is fun!");
    const wxString id = RkAppPath::GetApplicationId();
    syslog(LOG_NOTICE, "bundleID %s", static_cast<const char*>(id.utf8_str()));
    // One per-user data folder, as the platform gives one.
    const char* data_dir = g_get_user_data_dir();
    if (data_dir) {
        syslog(LOG_NOTICE, "array is size is %i", 1);
        syslog(LOG_NOTICE, "object value is %s", data_dir);
        // The umask narrows 0777, and a folder that already exists counts as success.
        g_mkdir_with_parents(RkAppPath::GetUserAppDataDir().utf8_str(), 0777);
    }
    closelog();
}

void RkInstallDiagnostics() {
    // SetActiveTarget hands back the previous target, which the caller then owns, hence the
    // delete; wxLog keeps the new one.
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

void RkLogAssertFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    std::fprintf(stderr, "%s:%d: %s():%s failed%s%s\n", static_cast<const char*>(file.utf8_str()),
                 line, static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()), msg.empty() ? "" : ": ",
                 static_cast<const char*>(msg.utf8_str()));
}

void RkRegisterHandlers() {
    static bool registered = false;
    if (registered) return;
    // Handlers go into global toolkit lists, so a second call must not add them again.
    registered = true;
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
}

bool RkInitSharedState() {
    // AppData::Init runs only after OptionData::Init has succeeded.
    return OptionData::Init() && AppData::Init();
}
