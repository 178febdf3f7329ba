// Options record and options file (XML property list).
#include "data/option_data.h"

#include <glib.h>
#include <plist/plist.h>

#include <cstdlib>

#include "util/rk_app_path.h"
#include "util/rk_string_helper.h"

OptionConfig OptionData::data_;

namespace {

// The folder fields in file order, with their keys and default sub-folders.
struct FolderEntry {
    wxString OptionConfig::*field;
    const char* key;
    const char* default_folder;
};

constexpr FolderEntry kFolders[] = {
    {&OptionConfig::music_path, "music-path", "/Music"},
    {&OptionConfig::movie_path, "movie-path", "/Movies"},
    {&OptionConfig::tv_show_path, "tv-show-path", "/TV Shows"},
    {&OptionConfig::podcast_path, "podcast-path", "/Podcasts"},
    {&OptionConfig::audiobook_path, "audiobook-path", "/Audiobooks"},
    {&OptionConfig::book_path, "book-path", "/Books"},
    {&OptionConfig::ringtone_path, "ringtone-path", "/Ringtones"},
    {&OptionConfig::playlist_path, "playlist-path", "/Playlists"},
    {&OptionConfig::voice_memo_path, "voice-memo-path", "/Voice Memos"},
    {&OptionConfig::camera_roll_path, "camera-roll-path", "/Camera Roll"},
    {&OptionConfig::photo_path, "photo-path", "/Photos"},
};

constexpr const char* kSelectFolderKey = "select-folder";
constexpr const char* kShowFinishedKey = "show-finished";
constexpr const char* kCopyRuleKey = "copy-rule";

// The value under `key` when the root is a dictionary holding it, else null.
plist_t Lookup(plist_t root, const char* key) {
    if (!root || plist_get_node_type(root) != PLIST_DICT) return nullptr;
    return plist_dict_get_item(root, key);
}

void ReadBool(plist_t root, const char* key, bool* field) {
    plist_t node = Lookup(root, key);
    if (!node || plist_get_node_type(node) != PLIST_BOOLEAN) return;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    *field = value != 0;
}

// A folder that is not a string of valid UTF-8 reads as the empty text: the
// property-list library does not check the encoding itself.
wxString ReadFolder(plist_t root, const char* key) {
    plist_t node = Lookup(root, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return wxString();
    char* value = nullptr;
    plist_get_string_val(node, &value);
    wxString folder;
    if (value && g_utf8_validate(value, -1, nullptr)) folder = wxString::FromUTF8(value);
    std::free(value);
    return folder;
}

}  // namespace

bool OptionData::Init() {
    SetOptionConfigDefault();
    FillOptionConfigFromFile();
    return true;
}

void OptionData::SetOptionConfigDefault() {
    data_.select_folder = true;
    data_.show_finished = true;
    data_.copy_rule = AskMe;
    for (const FolderEntry& entry : kFolders) {
        const wxString folder = RkAppPath::GetDataDir() + entry.default_folder;
        data_.*entry.field = folder;
        // A folder that cannot be made is left to the export that needs it.
        RkAppPath::MakeFolderIfMissing(folder);
    }
}

void OptionData::FillOptionConfigFromFile() {
    char* path = RkStringHelper::GetCopy(RkAppPath::GetOptionsFilePath().utf8_str(), -1);
    if (!path) return;
    gchar* contents = nullptr;
    gsize length = 0;
    plist_t root = nullptr;
    if (g_file_test(path, G_FILE_TEST_EXISTS) &&
        g_file_get_contents(path, &contents, &length, nullptr) && length > 0 &&
        length <= G_MAXUINT32) {
        plist_from_xml(contents, static_cast<uint32_t>(length), &root);
    }
    g_free(contents);
    std::free(path);
    if (!root) return;

    ReadBool(root, kSelectFolderKey, &data_.select_folder);
    ReadBool(root, kShowFinishedKey, &data_.show_finished);
    if (plist_t node = Lookup(root, kCopyRuleKey);
        node && plist_get_node_type(node) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The low 32 bits, as written (a negative rule is stored widened with its sign).
        data_.copy_rule = static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    for (const FolderEntry& entry : kFolders) data_.*entry.field = ReadFolder(root, entry.key);
    plist_free(root);
}

bool OptionData::SaveOptionConfigToFile() {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, kSelectFolderKey, plist_new_bool(data_.select_folder));
    plist_dict_set_item(root, kShowFinishedKey, plist_new_bool(data_.show_finished));
    plist_dict_set_item(
        root, kCopyRuleKey,
        plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(data_.copy_rule))));
    for (const FolderEntry& entry : kFolders)
        plist_dict_set_item(root, entry.key, plist_new_string((data_.*entry.field).utf8_str()));

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    plist_free(root);
    if (!xml) return false;

    char* path = RkStringHelper::GetCopy(RkAppPath::GetOptionsFilePath().utf8_str(), -1);
    // g_file_set_contents writes a temporary file beside the target and renames it
    // over the target, so a failed write never leaves a half-written options file.
    const bool written = path && g_file_set_contents(path, xml, length, nullptr);
    std::free(path);
    plist_to_xml_free(xml);
    return written;
}
