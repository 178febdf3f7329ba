// The export's naming rules.
#include "thread/export_naming.h"

#include "util/rk_string_helper.h"

namespace {

// What an unnamed group folder is called when the device's name leaves nothing usable.
constexpr const char* kGroupFallback = "Untitled";

wxString SafeComponent(const wxString& device_text, const wxString& extension = wxString()) {
    return RkStringHelper::GuardFileName(RkStringHelper::MakeFileName(device_text),
                                         RkStringHelper::MakeFileName(extension));
}

}  // namespace

bool ExportNaming::IsBook(const wxString& device_path) {
    return device_path.Lower().EndsWith(".epub");
}

wxString ExportNaming::DeviceName(const wxString& device_path) {
    // A path that ends in a separator gives an empty name.
    const size_t slash = device_path.find_last_of("/\\");
    return slash == wxString::npos ? device_path : device_path.Mid(slash + 1);
}

wxString ExportNaming::ItemFolder(const wxString& run_folder, const wxString& group_name) {
    wxString group = group_name;
    group.Trim(true);
    // Tested before the cleaning: a blank name means no sub-folder at all, while kGroupFallback
    // goes to the guard only for a name that had some text.
    if (group.empty()) return run_folder;
    return run_folder + "/" +
           RkStringHelper::GuardFileName(RkStringHelper::MakeFileName(group), wxString(),
                                         kGroupFallback);
}

wxString ExportNaming::FileName(const wxString& title, const wxString& device_path) {
    // The extension is fixed here, so a device path ending in ".EPUB" still yields ".epub".
    if (IsBook(device_path)) return SafeComponent(title, ".epub");
    const wxString name = DeviceName(device_path);
    // Searched in the last component only, so the dot in "/a.b/song" gives no extension, while
    // "/a.b/song.mp3" gives ".mp3", dot included.
    const size_t dot = name.rfind('.');
    return SafeComponent(title, dot == wxString::npos ? wxString() : name.Mid(dot));
}

wxString ExportNaming::RenamedCopy(const wxString& target, int n) {
    const size_t slash = target.rfind('/');
    const size_t dot = target.rfind('.');
    // A dot before the last slash belongs to a folder: with n = 2, "/v1.2/song" becomes
    // "/v1.2/song (2)", while "/v1.2/song.mp3" falls through and becomes "/v1.2/song (2).mp3".
    if (dot == wxString::npos || (slash != wxString::npos && dot < slash))
        return target + wxString::Format(" (%d)", n);
    return target.Left(dot) + wxString::Format(" (%d).", n) + target.Mid(dot + 1);
}

wxString ExportNaming::ItemText(int index, int count, const wxString& title) {
    const wxString format = count >= 2 ? "Exporting %d of %d files: " : "Exporting %d of %d file: ";
    const wxScopedCharBuffer utf8 = title.utf8_str();
    const unsigned long shown = RkStringHelper::IsAscii(utf8.data()) ? 45
                                : RkStringHelper::IsCJK(utf8.data()) ? 25
                                                                     : 35;
    // The title is appended after the formatting, so a "%" in it is not read as a conversion.
    return wxString::Format(format, index, count) +
           RkStringHelper::MakeEllipsizedText(title, shown);
}
