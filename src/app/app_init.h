// The pieces of start-up that the GUI tests run too, so that they test the real ones.
#pragma once

#include <wx/string.h>

/// The per-user platform step of start-up: writes the start-up lines to the system log and
/// creates the per-user application-data folder; every failure is ignored.
void InitMacAppConfig();
/// Log messages go to standard error instead of modal dialogs.
void RkInstallDiagnostics();
/// Writes a failed assertion to standard error ("file:line: func():cond failed"); the
/// operation then goes on.
void RkLogAssertFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg);
/// Registers the zip-archive file-system handler and the PNG and JPEG image handlers
/// (once per process).
void RkRegisterHandlers();
/// The options with their defaults, then the shared state; false ends start-up.
bool RkInitSharedState();
