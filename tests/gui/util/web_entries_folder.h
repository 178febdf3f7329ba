// A program folder of the test's own, holding the build's theme and an option.cfg that the
// test writes, so that commands which read their web entries read the test's file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sandbox.h"
#include "util/rk_app_path.h"

namespace trovel::test {

/// Points the program folder at a fresh folder while it lives; the theme archive is the
/// build's, linked in, so windows still find their images.
class WebEntriesFolder {
public:
    WebEntriesFolder() : dir_(Sandbox::Current().FreshDir("program")) {
        std::filesystem::create_directory_symlink(TROVEL_PROGRAM_DIR "/Themes", dir_ / "Themes");
        RkAppPath::SetExecutionDirForTesting(wxString::FromUTF8(dir_.string()));
    }
    ~WebEntriesFolder() { RkAppPath::SetExecutionDirForTesting(wxEmptyString); }

    WebEntriesFolder(const WebEntriesFolder&) = delete;
    WebEntriesFolder& operator=(const WebEntriesFolder&) = delete;

    /// Writes option.cfg with `entries`, in order, as the children of the root's first
    /// element (help, unused, support, unused, update base, download).
    void Write(const std::vector<std::string>& entries) const {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<option>\n  <domain>\n";
        int n = 0;
        for (const std::string& entry : entries) {
            ++n;
            text += "    <entry" + std::to_string(n) + ">" + Escape(entry) + "</entry" +
                    std::to_string(n) + ">\n";
        }
        text += "  </domain>\n</option>\n";
        WriteText(text);
    }

    /// Writes option.cfg as the given text.
    void WriteText(const std::string& text) const {
        // Renamed into place, so a reader never sees half a file.
        const std::filesystem::path part = dir_ / "option.cfg.part";
        std::ofstream(part, std::ios::binary) << text;
        std::filesystem::rename(part, dir_ / "option.cfg");
    }

    const std::filesystem::path& Dir() const { return dir_; }

private:
    static std::string Escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
            }
        }
        return out;
    }

    std::filesystem::path dir_;
};

}  // namespace trovel::test
