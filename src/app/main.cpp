// Entry point: hands control to the toolkit, which runs the TrovelApp.
#include <wx/app.h>

#include "app/trovel_app.h"

int main(int argc, char** argv) {
    // Made here rather than through the library's app initialiser, which the linker would
    // leave out of the executable: nothing else refers to that object file.
    wxApp::SetInstance(new TrovelApp);
    return wxEntry(argc, argv);
}
