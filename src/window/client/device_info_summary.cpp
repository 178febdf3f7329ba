// Reading the device-information dictionary for the view.
#include "window/client/device_info_summary.h"

#include "util/plist_reader.h"
#include "util/rk_string_helper.h"

const std::array<const char*, DeviceInfoSummary::kPartCount> DeviceInfoSummary::kPartKeys = {
    "Audio", "Video", "Photos", "Others", "Available"};

int DeviceInfoSummary::DeviceType(plist_t info) {
    const wxString type = PlistReader::Text(info, "Type");
    if (type.Contains("iPad")) return 0;
    if (type.Contains("iPhone")) return 1;
    if (type.Contains("iPod")) return 2;
    return 3;
}

DeviceInfoSummary DeviceInfoSummary::FromInfo(plist_t info) {
    DeviceInfoSummary summary;
    summary.name = PlistReader::Text(info, "DeviceName");
    summary.type = PlistReader::Text(info, "Type");
    summary.version = PlistReader::Text(info, "Version");
    summary.serial_number = PlistReader::Text(info, "SerialNumber");
    // "Catacity" is the device's own spelling of the key.
    const uint64_t capacity = PlistReader::Uint(info, "Catacity");
    summary.capacity = RkStringHelper::GetCapacityFromBytes(capacity);
    for (int k = 0; k < kPartCount; ++k) {
        const uint64_t bytes = PlistReader::Uint(info, kPartKeys[k]);
        summary.part_texts[k] = RkStringHelper::GetCapacityFromBytes(bytes);
        // Without a capacity there are no shares to show: every ratio stays 0 instead of
        // dividing by zero.
        if (capacity > 0)
            summary.ratios[k] = static_cast<double>(bytes) / static_cast<double>(capacity);
    }
    return summary;
}
