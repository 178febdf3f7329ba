// Options record and options file (XML property list).
#include "data/option_data.h"

#include <glib.h>
#include <plist/plist.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "data/catalog_category.h"
#include "util/plist_reader.h"
#include "util/rk_app_path.h"
#include "util/rk_string_helper.h"

OptionConfig OptionData::data_;

namespace {

constexpr const char* kSelectFolderKey = "select-folder";
constexpr const char* kShowFinishedKey = "show-finished";
constexpr const char* kCopyRuleKey = "copy-rule";

void ReadBool(plist_t root, const char* key, bool* field) {
    if (const std::optional<bool> value = PlistReader::GetBool(PlistReader::Item(root, key)))
        *field = *value;
}

// A folder that is not a string of valid UTF-8 reads as the empty text: a path with
// replaced bytes would name another folder.
wxString ReadFolder(plist_t root, const char* key) {
    const std::optional<std::string> bytes = PlistReader::Bytes(PlistReader::Item(root, key));
    if (!bytes || !g_utf8_validate(bytes->c_str(), -1, nullptr)) return wxString();
    return wxString::FromUTF8(bytes->c_str());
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
    for (const CatalogCategory& category : kCatalogCategories) {
        const wxString folder = RkAppPath::GetDataDir() + "/" + category.label;
        data_.*category.export_folder = folder;
        // A folder that cannot be made is left to the export that needs it.
        RkAppPath::MakeFolderIfMissing(folder);
    }
}

void OptionData::FillOptionConfigFromFile() {
    char* path = RkStringHelper::GetCopy(RkAppPath::GetOptionsFilePath().utf8_str(), -1);
    if (!path) return;
    gchar* contents = nullptr;
    gsize length = 0;
    plist_t parsed = nullptr;
    if (g_file_test(path, G_FILE_TEST_EXISTS) &&
        g_file_get_contents(path, &contents, &length, nullptr) && length > 0 &&
        length <= G_MAXUINT32) {
        plist_from_xml(contents, static_cast<uint32_t>(length), &parsed);
    }
    g_free(contents);
    std::free(path);
    const PlistTree root(parsed);
    if (!root) return;

    ReadBool(root.get(), kSelectFolderKey, &data_.select_folder);
    ReadBool(root.get(), kShowFinishedKey, &data_.show_finished);
    if (const std::optional<uint64_t> value =
            PlistReader::GetUint(PlistReader::Item(root.get(), kCopyRuleKey))) {
        // The low 32 bits, as written (a negative rule is stored widened with its sign).
        data_.copy_rule = static_cast<int32_t>(static_cast<uint32_t>(*value));
    }
    for (const CatalogCategory& category : kCatalogCategories)
        data_.*category.export_folder = ReadFolder(root.get(), category.option_key);
}

bool OptionData::SaveOptionConfigToFile() {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, kSelectFolderKey, plist_new_bool(data_.select_folder));
    plist_dict_set_item(root, kShowFinishedKey, plist_new_bool(data_.show_finished));
    plist_dict_set_item(
        root, kCopyRuleKey,
        plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(data_.copy_rule))));
    for (const CatalogCategory& category : kCatalogCategories)
        plist_dict_set_item(root, category.option_key,
                            plist_new_string((data_.*category.export_folder).utf8_str()));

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
