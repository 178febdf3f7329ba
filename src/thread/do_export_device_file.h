// The export worker: copies the items of one run off the selected device into their
// folders, one after another, settling clashes by the copy rule, packing books, and
// reporting to the tool bar through the hand-offs 146 to 152.
#pragma once

#include <chrono>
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

    /// Tests only: the least time between two updates of the GUI (50 ms).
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
    /// Shows the current item's text (146) unless it is shown, once the interval since the
    /// last update has passed, or at once with `now`.
    void RkShowItem(bool now);
    /// Shows the progress of the current file (148).
    void RkShowProgress(int value);
    void Fail(const ExportItemInfo& item, const wxString& reason);
    void Stop();

    friend int DoExportFileCallback(uint64_t, uint64_t, uint8_t, void*);

    wxEvtHandler* gui_;
    ExportResult result_;
    // The GUI is updated at most once per interval, so that thousands of small files, or a
    // fast disk, never wait for it: an item that begins too soon after the last update is
    // shown only if its copy lasts, and a file's progress only once its item is shown.
    int item_index_ = 0;
    int item_count_ = 0;
    const wxString* item_title_ = nullptr;
    bool item_shown_ = false;
    std::chrono::steady_clock::time_point last_shown_{};
};
