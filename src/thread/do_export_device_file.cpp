// The export worker. Every file lands through a temporary file of its own in the item's
// folder and is placed by a rename only once it is complete: over the target for
// Replace, never over anything otherwise. A stopped or failed item leaves nothing behind.
// The stop flag is atomic and looked at between every step and in every chunk of a copy.
#include "thread/do_export_device_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>

#include <wx/log.h>

#include "data/app_data.h"
#include "data/export_catalog_info.h"
#include "data/export_item_info.h"
#include "data/file_exist_data.h"
#include "data/ids.h"
#include "data/option_data.h"
#include "device/device.h"
#include "ra_dizi.h"
#include "thread/export_naming.h"
#include "thread/hand_off.h"
#include "util/file_placement.h"
#include "zu_vavir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Device library results.
constexpr int kDone = 0;
constexpr int kStopped = -1;
constexpr int kDeviceGone = 3;

std::atomic<long> g_progress_interval_ms{50};

// What the progress callback knows about the file being copied on this thread; the
// library passes no user pointer.
struct FileProgress {
    DoExportDeviceFile* worker = nullptr;
    uint64_t sent_done = 0;
    bool total_known = false;
    uint64_t total = 0;
};
thread_local FileProgress* t_progress = nullptr;

Clock::duration ShowInterval() {
    return std::chrono::milliseconds(g_progress_interval_ms.load());
}

bool StopRequested() {
    return AppData::stop_export_device_file_.load();
}

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

wxString ErrorText(int error) {
    return wxSysErrorMsgStr(static_cast<unsigned long>(error));
}

// The library tells a device gone from any other failure, which may be on either side
// (a full disk among them).
wxString CopyFailure(int result, const wxString& folder) {
    if (result == kDeviceGone) return "The device was disconnected.";
    return wxString::Format("The copy from the device into \"%s\" failed.", folder);
}

// The progress value of a call: 10000 when finished, else the share done of 10000.
int ProgressValue(uint64_t total, uint64_t done, uint8_t flag) {
    if (flag == 1) return 10000;
    if (flag != 0 || total == 0) return 0;
    return static_cast<int>(done * 10000 / total);
}

// Moves `temp` to the first renamed copy of `target` that nothing holds. Whatever holds a
// name (a file, a folder, a link) keeps it: the rename refuses to replace, and the next
// number is tried. 0 or an errno.
int RenameToFreeCopy(const wxString& temp, const wxString& target, wxString* placed) {
    // The names leave room for nine digits.
    for (int n = 1; n <= 999999999; ++n) {
        const wxString candidate = ExportNaming::RenamedCopy(target, n);
        const int error = FilePlacement::RenameNoReplace(temp, candidate);
        if (error == 0 && placed) *placed = candidate;
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

// Installs the callback's state for one copy on this thread.
class ProgressScope {
public:
    explicit ProgressScope(FileProgress* progress) { t_progress = progress; }
    ~ProgressScope() { t_progress = nullptr; }
};

}  // namespace

int DoExportFileCallback(uint64_t total, uint64_t done, uint8_t flag, void*) {
    if (StopRequested()) return -1;
    FileProgress* progress = t_progress;
    if (progress == nullptr) return 0;
    progress->total_known = true;
    progress->total = total;
    DoExportDeviceFile* worker = progress->worker;
    // A long copy gets its item shown, even when the item began too soon after the last one.
    if (flag == 0) worker->RkShowItem(false);
    // The last value always goes for an item that is shown, so its gauge ends full; others
    // at most one per hundredth of the file and per interval.
    const bool due =
        worker->item_shown_ &&
        (flag == 1 || (done >= progress->sent_done && done - progress->sent_done >= total / 100 &&
                       Clock::now() - worker->last_shown_ >= ShowInterval()));
    if (due) {
        progress->sent_done = done;
        worker->RkShowProgress(ProgressValue(total, done, flag));
    }
    return StopRequested() ? -1 : 0;
}

DoExportDeviceFile::DoExportDeviceFile(ExportCatalogInfo* info, wxEvtHandler* gui,
                                       wxThreadKind kind)
    : wxThread(kind), catalog_info(info), gui_(gui) {}

DoExportDeviceFile::~DoExportDeviceFile() {
    delete catalog_info;
}

wxThread::ExitCode DoExportDeviceFile::Entry() {
    RkExport();
    return 0;
}

void DoExportDeviceFile::SetProgressIntervalForTesting(long ms) {
    g_progress_interval_ms.store(ms);
}

void DoExportDeviceFile::RkExport() {
    result_ = ExportResult();
    if (StopRequested() || catalog_info == nullptr) return Stop();

    // No detection runs during an export, so the selected slot stays as it is.
    const CurrentDeviceList& list = AppData::current_device_list_;
    Device* device = nullptr;
    if (list.selected >= 0 && list.selected < list.count)
        device = list.devices[list.selected].device;

    const int count = static_cast<int>(catalog_info->items.GetCount());
    wxString item_folder = catalog_info->folder;
    for (int i = 0; i < count; ++i) {
        switch (ExportItem(device, *catalog_info->items[i], i, count, &item_folder)) {
        case ItemEnd::kExported: ++result_.exported; break;
        case ItemEnd::kSkipped: ++result_.skipped; break;
        case ItemEnd::kFailed: ++result_.failed; break;
        case ItemEnd::kStopped: return Stop();
        }
    }
    if (StopRequested()) return Stop();

    wxThreadEvent event(wxEVT_THREAD, ids::kExportFinished);
    event.SetString(item_folder);
    HandOff::Run(AppData::export_complete_lock_, AppData::export_complete_cond_, gui_, event,
                 &result_);
}

DoExportDeviceFile::ItemEnd DoExportDeviceFile::ExportItem(Device* device, ExportItemInfo& item,
                                                           int index, int count,
                                                           wxString* item_folder) {
    if (StopRequested()) return ItemEnd::kStopped;
    item_index_ = index;
    item_count_ = count;
    item_title_ = &item.title;
    item_shown_ = false;
    RkShowItem(index == 0);
    if (StopRequested()) return ItemEnd::kStopped;

    item.group_name.Trim(true);
    const wxString folder = ExportNaming::ItemFolder(catalog_info->folder, item.group_name);
    *item_folder = folder;
    if (!item.group_name.empty()) {
        if (const int error = FilePlacement::MakeFolder(folder)) {
            Fail(item, wxString::Format("The folder \"%s\" could not be made: %s", folder,
                                        ErrorText(error)));
            return ItemEnd::kFailed;
        }
    }
    if (device == nullptr) {
        Fail(item, "The device is not connected.");
        return ItemEnd::kFailed;
    }

    const wxString target = folder + "/" + ExportNaming::FileName(item.title, item.path);
    int rule = AskMe;
    if (FilePlacement::Exists(target)) {
        rule = EffectiveCopyRule(OptionData::data_.copy_rule);
        if (rule == AskMe) rule = EffectiveCopyRule(OptionData::data_.apply_all_rule);
        if (rule == AskMe) {
            rule = AskFileExists(target);
            if (StopRequested()) return ItemEnd::kStopped;
        }
        if (rule == Skip) return ItemEnd::kSkipped;
    }

    wxString temp, reason;
    const ItemEnd copied = ExportNaming::IsBook(item.path)
                               ? CopyBook(device, item.path, folder, &temp, &reason)
                               : CopyFile(device, item.path, folder, &temp, &reason);
    if (copied == ItemEnd::kFailed) Fail(item, reason);
    if (copied != ItemEnd::kExported) return copied;
    if (StopRequested()) {
        FilePlacement::RemoveFile(temp);
        return ItemEnd::kStopped;
    }

    // The complete copy takes the target's place only now.
    int error = 0;
    if (rule == Replace) {
        error = FilePlacement::RenameOver(temp, target);
    } else if (rule == Rename) {
        error = RenameToFreeCopy(temp, target, nullptr);
    } else {
        error = FilePlacement::RenameNoReplace(temp, target);
        // Something took the name since it was looked at: keep both.
        if (error == EEXIST) error = RenameToFreeCopy(temp, target, nullptr);
    }
    if (error != 0) {
        FilePlacement::RemoveFile(temp);
        Fail(item, wxString::Format("The copy could not be placed as \"%s\": %s", target,
                                    ErrorText(error)));
        return ItemEnd::kFailed;
    }
    return ItemEnd::kExported;
}

DoExportDeviceFile::ItemEnd DoExportDeviceFile::CopyFile(Device* device,
                                                         const wxString& device_path,
                                                         const wxString& folder, wxString* temp,
                                                         wxString* reason) {
    if (const int error = FilePlacement::FreeTemporaryName(folder, temp)) {
        *reason =
            wxString::Format("Nothing could be written into \"%s\": %s", folder, ErrorText(error));
        return ItemEnd::kFailed;
    }
    const std::string source = Utf8(device_path), destination = Utf8(*temp);
    // A failed copy is tried once more; a stopped one is not.
    for (int attempt = 0; attempt < 2; ++attempt) {
        FileProgress progress;
        progress.worker = this;
        int result;
        {
            ProgressScope scope(&progress);
            result = device->ExportFile(source.c_str(), destination.c_str(), DoExportFileCallback);
        }
        // The library leaves nothing behind unless it reports success; what it placed then
        // is ours to remove.
        if (result == kStopped || StopRequested()) {
            if (result == kDone) FilePlacement::RemoveFile(*temp);
            return ItemEnd::kStopped;
        }
        unsigned long long size = 0;
        if (result == kDone && progress.total_known && FilePlacement::GetFileSize(*temp, &size) &&
            size == progress.total)
            return ItemEnd::kExported;
        if (result == kDone) FilePlacement::RemoveFile(*temp);
        *reason =
            result == kDone ? wxString("The copy is incomplete.") : CopyFailure(result, folder);
    }
    return ItemEnd::kFailed;
}

DoExportDeviceFile::ItemEnd DoExportDeviceFile::CopyBook(Device* device,
                                                         const wxString& device_path,
                                                         const wxString& folder, wxString* temp,
                                                         wxString* reason) {
    // The device keeps a book as a folder: copied into a fresh staging folder of ours,
    // packed into a temporary file, and only that staging folder is removed.
    wxString staging;
    if (const int error = FilePlacement::CreateStagingFolder(folder, &staging)) {
        *reason =
            wxString::Format("Nothing could be written into \"%s\": %s", folder, ErrorText(error));
        return ItemEnd::kFailed;
    }
    const int copied = device->ExportDirectory(Utf8(device_path).c_str(), Utf8(staging).c_str());
    if (StopRequested() || copied != kDone) {
        HvDeleteDir(Utf8(staging).c_str());
        if (StopRequested()) return ItemEnd::kStopped;
        *reason = CopyFailure(copied, folder);
        return ItemEnd::kFailed;
    }
    if (const int error = FilePlacement::FreeTemporaryName(folder, temp)) {
        HvDeleteDir(Utf8(staging).c_str());
        *reason =
            wxString::Format("Nothing could be written into \"%s\": %s", folder, ErrorText(error));
        return ItemEnd::kFailed;
    }
    const int packed = Hv_CreateEpubFromDir(Utf8(staging + "/").c_str(), Utf8(*temp).c_str());
    HvDeleteDir(Utf8(staging).c_str());
    unsigned long long size = 0;
    if (StopRequested() || packed != HV_EPUB_OK || !FilePlacement::GetFileSize(*temp, &size) ||
        size == 0) {
        // A failed packing leaves nothing; a package made before a stop is removed.
        if (packed == HV_EPUB_OK) FilePlacement::RemoveFile(*temp);
        if (StopRequested()) return ItemEnd::kStopped;
        *reason = "The book could not be packed.";
        return ItemEnd::kFailed;
    }
    return ItemEnd::kExported;
}

bool DoExportDeviceFile::AutoRename(const wxString& temp, const wxString& target,
                                    wxString* placed) {
    unsigned long long size = 0;
    if (temp.empty() || target.empty() || !FilePlacement::GetFileSize(temp, &size)) return false;
    return RenameToFreeCopy(temp, target, placed) == 0;
}

int DoExportDeviceFile::AskFileExists(const wxString& target) {
    FileExistData data(target);
    HandOff::Run(AppData::show_file_exist_dialog_lock_, AppData::show_file_exist_dialog_cond_, gui_,
                 ids::kFileExists, &data);
    // No answer (no GUI, shutting down) or an unknown one skips: nothing is overwritten.
    return data.answer >= Rename && data.answer <= Skip ? data.answer : Skip;
}

void DoExportDeviceFile::Fail(const ExportItemInfo& item, const wxString& reason) {
    if (result_.first_failure.empty()) result_.first_failure = "\"" + item.title + "\": " + reason;
}

void DoExportDeviceFile::RkShowItem(bool now) {
    if (item_shown_ || gui_ == nullptr) return;
    if (!now && Clock::now() - last_shown_ < ShowInterval()) return;
    wxThreadEvent text(wxEVT_THREAD, ids::kCurrentExportFile);
    text.SetString(ExportNaming::ItemText(item_index_ + 1, item_count_, *item_title_));
    HandOff::Run(AppData::update_current_export_file_lock_,
                 AppData::update_current_export_file_cond_, gui_, text);
    item_shown_ = true;
    last_shown_ = Clock::now();
}

void DoExportDeviceFile::RkShowProgress(int value) {
    if (gui_ == nullptr) return;
    wxThreadEvent step(wxEVT_THREAD, ids::kProgressStep);
    step.SetInt(value);
    HandOff::Run(AppData::update_current_progress_step_lock_,
                 AppData::update_current_progress_step_cond_, gui_, step);
    last_shown_ = Clock::now();
}

void DoExportDeviceFile::Stop() {
    HandOff::Run(AppData::export_stop_lock_, AppData::export_stop_cond_, gui_, ids::kExportStopped);
}
