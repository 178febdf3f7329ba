// GUI test binary: a sandboxed home, a real toolkit on the X display, and
// assertions that fail the running test instead of opening a dialog.
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "app/app_init.h"
#include "app/trovel_app.h"
#include "sandbox.h"

namespace {

void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Read by the leak checker of the sanitizer build: fontconfig keeps its font sets until the
// process ends, by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

// The windows find each other through the application object's registry, so the tests run
// under a TrovelApp, made by the toolkit as for the program; only the start-up tests call
// its OnInit.
wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    trovel::test::Sandbox sandbox;
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    wxSetAssertHandler(FailTestOnAssert);
    // No accessibility bridge: Xvfb has no accessibility bus to talk to, and the bridge's
    // set-up memory stays to the end.
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // Log to stderr: the default target would open modal dialogs.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The app's own start-up pieces, so that windows find their theme, options and state.
    RkRegisterHandlers();
    if (!RkInitSharedState()) {
        fprintf(stderr, "cannot initialise the options and the shared state\n");
        return 2;
    }

    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
