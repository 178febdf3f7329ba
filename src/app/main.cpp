// Entry point: hands control to the toolkit, which creates the TrovelApp through the
// creator registered below, after checking that the toolkit was built as we were.
#include <wx/app.h>

#include "app/trovel_app.h"

wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

// Not wxIMPLEMENT_APP's main(): it switches assertions off in builds with NDEBUG, and the
// app logs a failed assertion and goes on in every build.
int main(int argc, char** argv) {
    return wxEntry(argc, argv);
}
