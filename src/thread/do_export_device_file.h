// The export worker: copies the items of one run off the selected device into their
// folders, one after another, settling clashes by the copy rule, packing books, and
// reporting to the tool bar through the hand-offs 146 to 152.
#pragma once

#include <cstdint>

#include <wx/string.h>
#include <wx/thread.h>

#include "data/export_result.h"

class Device;
class ExportCatalogInfo;
class ExportItemInfo;
class wxEvtHandler;

/// Progress callback of the device library's copies (runs on the worker thread): relays
/// the progress of the current file to the GUI as 148, throttled; -1 once a stop is
/// requested, else 0. The user pointer is not used.
int DoExportFileCallback(uint64_t total, uint64_t done, uint8_t flag, void* user);

/// One run. Detached by default: the toolkit deletes it, and with it the run record, when
/// Entry has returned.
class DoExportDeviceFile : public wxThread {
public:
    /// Takes ownership of `info`; reports to `gui` (null: nothing is reported and nothing
    /// waits).
    DoExportDeviceFile(ExportCatalogInfo* info, wxEvtHandler* gui,
                       wxThreadKind kind = wxTHREAD_DETACHED);
    ~DoExportDeviceFile() override;

    /// The thread body: RkExport.
    ExitCode Entry() override;

    /// The whole run on the calling thread: every item, then 149 with the counts and the
    /// last item's folder, or 152 at the first stop noticed.
    void RkExport();

    /// Moves the finished file `temp` to the first free renamed copy of `target`
    /// (" (1)", " (2)", ...), never replacing anything; sets `placed` to where it went.
    /// False when `temp` or `target` is empty, `temp` is no file, or the rename failed.
    static bool AutoRename(const wxString& temp, const wxString& target,
                           wxString* placed = nullptr);

    /// The counts so far (all of them once RkExport has returned).
    const ExportResult& RkGetResult() const { return result_; }

    /// Tests only: the least time between two progress events of one file (50 ms).
    static void SetProgressIntervalForTesting(long ms);

    /// The run record; owned.
    ExportCatalogInfo* catalog_info = nullptr;

private:
    enum class ItemEnd { kExported, kSkipped, kFailed, kStopped };

    ItemEnd ExportItem(Device* device, ExportItemInfo& item, int index, int count,
                       wxString* item_folder);
    ItemEnd CopyFile(Device* device, const wxString& device_path, const wxString& folder,
                     wxString* temp, wxString* reason);
    ItemEnd CopyBook(Device* device, const wxString& device_path, const wxString& folder,
                     wxString* temp, wxString* reason);
    int AskFileExists(const wxString& target);
    void Fail(const ExportItemInfo& item, const wxString& reason);
    void Stop();

    wxEvtHandler* gui_;
    ExportResult result_;
};
