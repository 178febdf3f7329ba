// What the device-information view shows, read from a device-information dictionary:
// plain texts and bar ratios, so that the reading can be tested without windows.
#pragma once

#include <array>

#include <plist/plist.h>
#include <wx/string.h>

/// The texts and bar ratios of one device-information dictionary.
struct DeviceInfoSummary {
    /// The bar's parts in their order: audio, video, photos, others, available.
    static constexpr int kPartCount = 5;
    /// The dictionary key of each part's byte count.
    static const std::array<const char*, kPartCount> kPartKeys;

    wxString name;
    wxString type;
    /// The capacity as a size text; the same text stands right of the bar.
    wxString capacity;
    wxString version;
    wxString serial_number;
    /// Each part's byte count as a size text.
    std::array<wxString, kPartCount> part_texts;
    /// Each part's bytes over the capacity, as the device reports them (not normalised);
    /// all 0 when the capacity reads 0.
    std::array<double, kPartCount> ratios{};

    /// 0 iPad, 1 iPhone, 2 iPod, 3 any other device: the first of the words "iPad", "iPhone"
    /// and "iPod" found in the "Type" text of `info`, in this order, letter case counting.
    static int DeviceType(plist_t info);

    /// Reads `info`; a missing or wrongly typed text reads as empty and a number as 0.
    /// A null `info` gives empty texts, "0KB" sizes and ratios of 0.
    static DeviceInfoSummary FromInfo(plist_t info);
};
