// Theme archives made by a test: Themes/default.zip with the given entries under a program
// folder of the test's own, which the program then takes as its folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include "sandbox.h"
#include "util/rk_app_path.h"

namespace trovel::test {

/// The PNG file bytes of `image`, for an archive entry.
inline std::string PngBytes(const wxImage& image) {
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

/// Writes Themes/default.zip with `entries` (name to bytes) under a fresh program folder
/// whose name holds a blank and a non-ASCII character, and points the program folder at
/// it; returns the folder. Reset with RkAppPath::SetExecutionDirForTesting("").
inline std::filesystem::path MakeThemeProgramFolder(
    const std::map<std::string, std::string>& entries) {
    const std::filesystem::path dir = Sandbox::Current().FreshDir("prog") / "my programs \xc3\x9c";
    std::filesystem::create_directories(dir / "Themes");
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const auto& [name, bytes] : entries) {
            zip.PutNextEntry(name);
            zip.Write(bytes.data(), bytes.size());
        }
    }
    std::string archive(memory.GetSize(), '\0');
    memory.CopyTo(archive.data(), archive.size());
    std::ofstream(dir / "Themes" / "default.zip", std::ios::binary) << archive;
    RkAppPath::SetExecutionDirForTesting(wxString::FromUTF8(dir.c_str()));
    return dir;
}

}  // namespace trovel::test
