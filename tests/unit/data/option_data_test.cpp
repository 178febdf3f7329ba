// The options store: defaults, reading every kind of options file, and saving.
#include <glib.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/option_data.h"
#include "sandbox.h"
#include "util/rk_app_path.h"

namespace fs = std::filesystem;

namespace {

// Runs the options store against a real file in the sandbox, through the static record
// OptionData::data_. Tests put raw bytes or a built property list at the options path, load it
// with FillOptionConfigFromFile and compare the record, or save the record and inspect the file.
// The fixture deletes the file and resets the record before each test, because both outlive a
// single test. The folder keys, the default subfolders and the list from Folders share one order,
// so an index means the same category in all three.
const char* const kFolderKeys[] = {"music-path",       "movie-path",     "tv-show-path",
                                   "podcast-path",     "audiobook-path", "book-path",
                                   "ringtone-path",    "playlist-path",  "voice-memo-path",
                                   "camera-roll-path", "photo-path"};
// Parallel to kFolderKeys: index 2 is "tv-show-path" there and "/TV Shows" here. A category added
// or moved in one list must change in the other and in Folders.
const char* const kDefaultSubfolders[] = {
    "/Music",     "/Movies",    "/TV Shows",    "/Podcasts",    "/Audiobooks", "/Books",
    "/Ringtones", "/Playlists", "/Voice Memos", "/Camera Roll", "/Photos"};

// The pointers lead into the given record, so tests can write folders through them as well as read
// them. They stay valid while that record lives, and assigning a new value to the record changes
// what they show.
std::vector<wxString*> Folders(OptionConfig& c) {
    return {&c.music_path,      &c.movie_path,       &c.tv_show_path,  &c.podcast_path,
            &c.audiobook_path,  &c.book_path,        &c.ringtone_path, &c.playlist_path,
            &c.voice_memo_path, &c.camera_roll_path, &c.photo_path};
}

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

fs::path OptionsFile() {
    return fs::path(Utf8(RkAppPath::GetOptionsFilePath()));
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it. Binary mode and the std::string length let NUL and invalid UTF-8 bytes
// through unchanged.
void WriteOptionsFile(const std::string& bytes) {
    std::ofstream(OptionsFile(), std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened gives an empty string, so callers that need the file must check for
// content.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The body is inserted without escaping. Callers write entities such as &amp; themselves, and can
// also pass broken bytes on purpose.
std::string Plist(const std::string& dict_body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           dict_body + "</dict>\n</plist>\n";
}

std::string StringEntry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

// Every folder key with the value "/f/<key>".
std::string AllFolders() {
    std::string body;
    for (const char* key : kFolderKeys) body += StringEntry(key, std::string("/f/") + key);
    return body;
}

// Gives each test no options file and a record holding the defaults, with a copy of them in
// defaults_ for comparing and for resetting between table rows.
class OptionDataTest : public testing::Test {
protected:
    void SetUp() override {
        // remove_all also clears a folder at this path, which FailedSaveLeavesNoPartialFile
        // creates; a plain remove would fail on one that is not empty.
        fs::remove_all(OptionsFile());
        // The whole record is replaced first because SetOptionConfigDefault leaves apply_all_rule
        // as it was, and an earlier test's answer would carry over.
        OptionData::data_ = OptionConfig();
        OptionData::SetOptionConfigDefault();
        defaults_ = OptionData::data_;
    }
    // The locale belongs to the whole process, so it is put back to the one a C program starts
    // with.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // Compares folders with the snapshot from SetUp, so it holds wherever the sandbox places the
    // data folder. It does not look at apply_all_rule.
    void ExpectDefaults() {
        const OptionConfig& d = OptionData::data_;
        EXPECT_TRUE(d.select_folder);
        EXPECT_TRUE(d.show_finished);
        EXPECT_EQ(d.copy_rule, AskMe);
        auto now = Folders(OptionData::data_);
        auto before = Folders(defaults_);
        for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(*now[i], *before[i]) << kFolderKeys[i];
    }

    OptionConfig defaults_;
};

}  // namespace

TEST_F(OptionDataTest, FirstStartGivesDefaultsAndMakesTheFolders) {
    // SetUp has already filled in the defaults; a blank record makes sure that the values checked
    // below come from Init.
    OptionData::data_ = OptionConfig();
    ASSERT_TRUE(OptionData::Init());
    const wxString data_dir = RkAppPath::GetDataDir();
    auto folders = Folders(OptionData::data_);
    for (size_t i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(*folders[i], data_dir + kDefaultSubfolders[i]);
        EXPECT_TRUE(fs::is_directory(Utf8(*folders[i]))) << Utf8(*folders[i]);
    }
    EXPECT_TRUE(OptionData::data_.select_folder);
    EXPECT_TRUE(OptionData::data_.show_finished);  // not the record's own initial false
    EXPECT_EQ(OptionData::data_.copy_rule, AskMe);
    EXPECT_FALSE(fs::exists(OptionsFile()));  // nothing is written until the dialog saves
}

TEST_F(OptionDataTest, DefaultsLeaveTheApplyToAllAnswerAlone) {
    // This field is neither reset by the defaults nor written to the options file, unlike
    // copy_rule.
    OptionData::data_.apply_all_rule = Replace;
    OptionData::SetOptionConfigDefault();
    EXPECT_EQ(OptionData::data_.apply_all_rule, Replace);
}

TEST_F(OptionDataTest, FilesThatGiveExactlyTheDefaults) {
    // The last case passes its length, 3 bytes of byte order mark plus 3 more, because the NUL
    // among them would otherwise end the string after the mark.
    const std::string cases[] = {
        "",
        "not a property list",
        // Cut off in the middle: the library gives no tree.
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>select-folder</key><false/>",
        "<plist><dict><key>copy-rule</key><integer>2</int",
        std::string("\xef\xbb\xbf\x00\x01\x02", 6),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        OptionData::data_ = defaults_;
        WriteOptionsFile(text);
        OptionData::FillOptionConfigFromFile();
        ExpectDefaults();
    }
}

// The root parses but is no dictionary, so no key can be found in it. That differs from an
// unreadable file: there the folders keep their defaults, here they end up empty just as for a
// missing folder key.
TEST_F(OptionDataTest, ArrayRootKeepsTheDefaultChoicesAndEmptiesTheFolders) {
    WriteOptionsFile(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><false/><integer>2</integer>"
        "<string>/x</string></array></plist>");
    OptionData::FillOptionConfigFromFile();
    EXPECT_TRUE(OptionData::data_.select_folder);
    EXPECT_TRUE(OptionData::data_.show_finished);
    EXPECT_EQ(OptionData::data_.copy_rule, AskMe);
    for (wxString* folder : Folders(OptionData::data_)) EXPECT_TRUE(folder->empty());
}

TEST_F(OptionDataTest, ChoicesByTypeAndValue) {
    struct Case {
        std::string entries;
        bool select_folder;
        bool show_finished;
        // A plain integer rather than the enum, so that rows can expect stored values outside the
        // named rules, such as 7 and -1.
        int32_t copy_rule;
    };
    // A value counts only when its node has the right type: a string "false" or an integer 0 does
    // not switch a flag off. In the large number, 4294967298 is 2^32 + 2, so cutting it to 32 bits
    // leaves 2.
    const Case cases[] = {
        {"<key>select-folder</key><false/><key>show-finished</key><false/>"
         "<key>copy-rule</key><integer>2</integer>",
         false, false, Replace},
        {"", true, true, AskMe},  // all missing: defaults, not the record's initial values
        {"<key>select-folder</key><string>false</string><key>show-finished</key><integer>0</"
         "integer>",
         true, true, AskMe},
        {"<key>copy-rule</key><string>2</string>", true, true, AskMe},
        {"<key>copy-rule</key><real>2.0</real>", true, true, AskMe},
        {"<key>copy-rule</key><true/>", true, true, AskMe},
        {"<key>copy-rule</key><integer>3</integer>", true, true, Skip},
        // Read as stored; EffectiveCopyRule turns it into AskMe where it is acted on.
        {"<key>copy-rule</key><integer>7</integer>", true, true, 7},
        {"<key>copy-rule</key><integer>-1</integer>", true, true, -1},
        {"<key>copy-rule</key><integer>4294967298</integer>", true, true, 2},  // low 32 bits
        // Keys match exactly.
        {"<key>Select-Folder</key><false/><key>copy-rule </key><integer>1</integer>", true, true,
         AskMe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        OptionData::data_ = defaults_;
        // The folder entries are present in each row, since a missing one would empty its path.
        // The music path checked below shows that odd choices do not stop the folders from
        // loading.
        WriteOptionsFile(Plist(c.entries + AllFolders()));
        OptionData::FillOptionConfigFromFile();
        EXPECT_EQ(OptionData::data_.select_folder, c.select_folder);
        EXPECT_EQ(OptionData::data_.show_finished, c.show_finished);
        EXPECT_EQ(OptionData::data_.copy_rule, c.copy_rule);
        EXPECT_EQ(OptionData::data_.music_path, "/f/music-path");
    }
}

TEST_F(OptionDataTest, FoldersByTypeAndEncoding) {
    struct Case {
        // Holds the key as well as the value, so an empty string leaves the key out of the file
        // altogether.
        std::string music_entry;  // replaces the music-path entry
        std::string music_path;   // expected result (UTF-8)
    };
    // Invalid UTF-8 empties the path instead of keeping its readable part: "/cut " followed by two
    // of the three bytes of a character gives "", not "/cut ".
    const Case cases[] = {
        {"", ""},  // missing: empty, not the default folder
        {"<key>music-path</key><integer>5</integer>", ""},
        {"<key>music-path</key><array><string>/a</string></array>", ""},
        {StringEntry("music-path", "/home/u/Musik \xc3\x9c \xe9\x9f\xb3\xe6\xa5\xbd"),
         "/home/u/Musik \xc3\x9c \xe9\x9f\xb3\xe6\xa5\xbd"},
        {StringEntry("music-path", "/a\\b &amp; &lt;c&gt;"), "/a\\b & <c>"},
        {StringEntry("music-path", "/raw\xff\xfe bytes"), ""},  // invalid UTF-8
        {StringEntry("music-path", "/cut \xe9\x9f"), ""},       // truncated sequence
        {StringEntry("music-path", "/no/such/folder"), "/no/such/folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music_entry);
        OptionData::data_ = defaults_;
        std::string body;
        for (const char* key : kFolderKeys)
            body += std::string(key) == "music-path" ? c.music_entry
                                                     : StringEntry(key, std::string("/f/") + key);
        // The extra key at the end must be ignored without disturbing the known ones.
        WriteOptionsFile(Plist(body + "<key>unknown-key</key><string>x</string>"));
        OptionData::FillOptionConfigFromFile();
        EXPECT_EQ(Utf8(OptionData::data_.music_path), c.music_path);
        // The other categories are unaffected.
        EXPECT_EQ(OptionData::data_.movie_path, "/f/movie-path");
        EXPECT_EQ(OptionData::data_.photo_path, "/f/photo-path");
    }
    EXPECT_FALSE(fs::exists("/no/such/folder"));  // stored folders are not created
}

TEST_F(OptionDataTest, SaveWritesTheFourteenEntriesAndReadsBack) {
    // A reference to the static record, not a copy: after the reset and reload further down, d
    // shows the loaded values.
    OptionConfig& d = OptionData::data_;
    d.select_folder = false;
    d.show_finished = true;
    d.copy_rule = Skip;
    // Set to a value so that the key check below can show it stays out of the file.
    d.apply_all_rule = Rename;
    auto folders = Folders(d);
    // The first folder becomes "/exp/été & <music-path\x", which needs XML escaping and UTF-8; the
    // key in each value makes swapped categories show up.
    for (size_t i = 0; i < folders.size(); ++i)
        *folders[i] = wxString::FromUTF8("/exp/\xc3\xa9t\xc3\xa9 & <") + kFolderKeys[i] + "\\x";
    // An earlier file with a key of its own shows that saving writes a new dictionary and does not
    // merge into the old one.
    WriteOptionsFile(Plist("<key>old-key</key><string>gone</string>"));
    ASSERT_TRUE(OptionData::SaveOptionConfigToFile());
    // Copied by value before data_ is reset, because d would change along with it.
    const OptionConfig saved = d;

    // The text is a property list that the command-line tool reads too.
    const fs::path dir = trovel::test::Sandbox::Current().FreshDir("plistutil");
    // Going to binary and back makes the tool parse the file and write it anew, so o.xml shows
    // what it understood, not our own text. The && ends the command with a failure if the first
    // step fails.
    const std::string cmd = "plistutil -i '" + OptionsFile().string() + "' -f bin -o '" +
                            (dir / "o.bin").string() + "' && plistutil -i '" +
                            (dir / "o.bin").string() + "' -o '" + (dir / "o.xml").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string reparsed = ReadFile(dir / "o.xml");
    ASSERT_FALSE(reparsed.empty());

    // Exactly the fourteen keys, in file order; the apply-to-all answer and old keys are absent.
    std::vector<std::string> keys;
    // Folder values that contain "<" cannot pass for keys, because the tool writes that character
    // as &lt;.
    const std::regex key_re("<key>([^<]*)</key>");
    for (auto it = std::sregex_iterator(reparsed.begin(), reparsed.end(), key_re);
         it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[1]);
    // Three choices followed by the eleven folders make the fourteen entries. Comparing vectors
    // checks the order too.
    std::vector<std::string> expected = {"select-folder", "show-finished", "copy-rule"};
    expected.insert(expected.end(), std::begin(kFolderKeys), std::end(kFolderKeys));
    EXPECT_EQ(keys, expected);
    EXPECT_NE(reparsed.find("\xc3\xa9t\xc3\xa9 &amp; &lt;music-path\\x"), std::string::npos);

    // Clears what was just saved, so a match afterwards can only come from the file.
    OptionData::data_ = OptionConfig();
    OptionData::FillOptionConfigFromFile();
    EXPECT_EQ(d.select_folder, saved.select_folder);
    EXPECT_EQ(d.show_finished, saved.show_finished);
    EXPECT_EQ(d.copy_rule, saved.copy_rule);
    auto now = Folders(d);
    // Folders takes a non-const reference; the pointers made from saved are only read here.
    auto want = Folders(const_cast<OptionConfig&>(saved));
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(*now[i], *want[i]) << kFolderKeys[i];
}

TEST_F(OptionDataTest, NegativeRuleRoundTrips) {
    OptionData::data_.copy_rule = -5;
    ASSERT_TRUE(OptionData::SaveOptionConfigToFile());
    // The text must carry the sign: -5 written as an unsigned 64-bit number would read
    // 18446744073709551611.
    EXPECT_NE(ReadFile(OptionsFile()).find("<integer>-5</integer>"), std::string::npos);
    OptionData::data_.copy_rule = AskMe;
    OptionData::FillOptionConfigFromFile();
    EXPECT_EQ(OptionData::data_.copy_rule, -5);
}

TEST_F(OptionDataTest, FailedSaveLeavesNoPartialFile) {
    // The options file's place is taken by a folder: the save fails, nothing is half-written.
    fs::create_directories(OptionsFile() / "inside");
    EXPECT_FALSE(OptionData::SaveOptionConfigToFile());
    EXPECT_TRUE(fs::is_directory(OptionsFile() / "inside"));
    // Lists the parent folder to catch a temporary file that a failed save left there. The options
    // path must therefore be its only entry in the sandbox.
    for (const auto& e : fs::directory_iterator(OptionsFile().parent_path()))
        EXPECT_EQ(e.path(), OptionsFile()) << "left behind: " << e.path();
}

TEST_F(OptionDataTest, SaveReplacesTheWholeFile) {
    // Far longer than the saved text, so writing over the start without cutting the rest off would
    // leave a run of x behind.
    WriteOptionsFile(std::string(100000, 'x'));
    ASSERT_TRUE(OptionData::SaveOptionConfigToFile());
    const std::string text = ReadFile(OptionsFile());
    EXPECT_EQ(text.find("xxx"), std::string::npos);
    for (const auto& e : fs::directory_iterator(OptionsFile().parent_path()))
        EXPECT_EQ(e.path(), OptionsFile());
}

TEST_F(OptionDataTest, NonAsciiFoldersUnderTheCLocale) {
    // Nothing on the way may depend on the process locale.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    // Mixes characters of two, three and four UTF-8 bytes, the last being outside the 16-bit
    // range.
    const wxString folder = wxString::FromUTF8(
        "/home/u/\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0 "
        "\xe9\x9f\xb3\xe6\xa5\xbd \xf0\x9f\x8e\xb5");
    for (wxString* f : Folders(OptionData::data_)) *f = folder;
    ASSERT_TRUE(OptionData::SaveOptionConfigToFile());
    // The characters must stand in the file as raw UTF-8, not as numeric references or question
    // marks.
    EXPECT_NE(ReadFile(OptionsFile()).find(Utf8(folder)), std::string::npos);
    for (wxString* f : Folders(OptionData::data_)) f->clear();
    OptionData::FillOptionConfigFromFile();
    for (wxString* f : Folders(OptionData::data_)) EXPECT_EQ(*f, folder);
}

TEST_F(OptionDataTest, DefaultFoldersUnderANonAsciiDocumentsFolderInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const auto& sandbox = trovel::test::Sandbox::Current();
    const fs::path docs =
        sandbox.FreshDir("docs") /
        "\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b";
    fs::create_directories(docs);
    const fs::path dirs_file = sandbox.Root() / "config" / "user-dirs.dirs";
    // The sandbox's user folder settings are replaced for this test only, so their text is kept
    // for putting back.
    const std::string saved = ReadFile(dirs_file);
    std::ofstream(dirs_file, std::ios::trunc) << "XDG_DOCUMENTS_DIR=\"" << docs.string() << "\"\n";

    OptionData::data_ = OptionConfig();
    OptionData::Init();
    // Taken as a copy, and the settings restored right after Init, so that the checks below cannot
    // leave the changed documents folder in place.
    const std::string music = Utf8(OptionData::data_.music_path);
    std::ofstream(dirs_file, std::ios::trunc) << saved;
    EXPECT_EQ(music, (docs / "Pelorin" / "Pelorin Skiffway" / "Music").string());
    EXPECT_TRUE(fs::is_directory(music));
}
