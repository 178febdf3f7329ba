// Start-up of the application.
#include "app/trovel_app.h"

wxIMPLEMENT_APP_NO_MAIN(TrovelApp);

wxBEGIN_EVENT_TABLE(TrovelApp, wxApp)
    EVT_TIMER(0, TrovelApp::OnShowFrame)
wxEND_EVENT_TABLE()

TrovelApp::TrovelApp() : timer_(this, 0) {}

TrovelApp::~TrovelApp() = default;

bool TrovelApp::OnInit() {
    return wxApp::OnInit();
}

void TrovelApp::OnShowFrame(wxTimerEvent&) {}
