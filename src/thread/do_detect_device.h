// The detection thread: finds the connected devices, opens each with its own work folder
// and fetches its information and content lists into the shared device list.
#pragma once

#include <wx/thread.h>

/// Detached; deletes itself when Entry returns. Started by LeftPane::RkDetectDevice.
class DoDetectDevice : public wxThread {
public:
    DoDetectDevice();

    /// Runs the whole detection, then queues 204 to the left pane (and 700 to the main
    /// frame when it is the last worker of a closing frame).
    ExitCode Entry() override;
};
