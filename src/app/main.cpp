// Entry point: hands control to the toolkit, which creates the TrovelApp.
#include <wx/app.h>

int main(int argc, char** argv) {
    return wxEntry(argc, argv);
}
