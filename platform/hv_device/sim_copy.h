// Copies off a simulated device: one file placed by rename, or a folder's tree.
#pragma once

#include <cstdint>
#include <string>

#include "hv_device.h"

namespace hv_sim {

constexpr uint64_t kDefaultChunkBytes = 1024 * 1024;

/// The pace and failure controls of one export call, shared by every file of a folder copy.
struct CopyBudget {
    uint64_t chunk_bytes = kDefaultChunkBytes;
    int64_t chunk_delay_ms = 0;
    bool fail_after = false;  // simulated unplug once fail_after_bytes have been copied
    uint64_t fail_after_bytes = 0;
    uint64_t copied = 0;        // bytes copied so far by this call
    std::string device_folder;  // its disappearance mid-copy means the device is gone
    bool unnamed_temporary =
        true;  // false: always a named temporary file (as where O_TMPFILE is refused)
    bool kernel_copy = true;  // false: read/write only (as where copy_file_range is refused)
};

/// Copies the open source (taken and closed) into a temporary file beside dst and renames it onto
/// dst.
int CopyOpenFile(int source_fd, const std::string& dst, HvExportFileCallback cb,
                 CopyBudget* budget);

/// Copies source into a temporary file beside dst and renames it onto dst: 0, -1 stopped, 3 gone, 1
/// failure.
int CopyFileAtomically(const std::string& source, const std::string& dst, HvExportFileCallback cb,
                       CopyBudget* budget);

/// Copies the regular files and folders under source into dst (made when missing): 0, 3 or 1;
/// on failure removes what it made.
int CopyTree(const std::string& source, const std::string& dst, CopyBudget* budget);

}  // namespace hv_sim
