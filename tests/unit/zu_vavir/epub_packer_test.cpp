// The EPUB packer: entry order and storage as readers expect them, links left out, failures
// that leave nothing behind, and real books that pass epubcheck.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "sandbox.h"
#include "sim_device_builder.h"
#include "zu_vavir.h"

namespace {

namespace fs = std::filesystem;
using trovel::test::Sandbox;

// The layout checks below count on these being 20 bytes: a 30-byte local header, the 8-byte name
// and this value end at offset 58.
constexpr const char* kMimetype = "application/epub+zip";

// A file that cannot be opened reads as an empty string and raises no error, so comparing the
// result with known text also catches a missing file.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parent folders are made on the way, so a test can name a nested file in one call.
void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    simdev::WriteFileBytes(file, bytes);
}

// Takes the direct children and does not descend. The set sorts the names, so two listings compare
// equal whatever order the directory iterator yields.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct ZipEntry {
    std::string name;
    int method;
    std::string content;
};

// Every entry in archive order, read back through the toolkit's own reader.
std::vector<ZipEntry> ReadZip(const fs::path& file) {
    std::vector<ZipEntry> out;
    wxFileInputStream in(file.string());
    wxZipInputStream zip(in, wxConvUTF8);
    while (wxZipEntry* raw = zip.GetNextEntry()) {
        // GetNextEntry hands the entry over to the caller and returns null after the last one, so
        // the unique_ptr frees it at the end of the round.
        std::unique_ptr<wxZipEntry> entry(raw);
        std::string content;
        char buffer[4096];
        // LastRead gives 0 at the end of the current entry, not of the archive. An empty file such
        // as OEBPS/empty.css skips the body and keeps empty content.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            content.append(buffer, zip.LastRead());
        out.push_back(
            {std::string(entry->GetInternalName().utf8_str()), entry->GetMethod(), content});
    }
    return out;
}

// Reads a little-endian field, so bytes 08 00 give 8. The casts stop bytes from 0x80 up being
// sign-extended. There is no bounds check: the caller must know that at + 1 lies inside the
// string.
uint16_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// A minimal book: the two fixed files and whatever else a test adds.
fs::path MinimalBook(const fs::path& dir) {
    // Returning dir below lets a call be nested in a path, as the non-UTF-8 case does to add one
    // more file.
    Put(dir / "mimetype", kMimetype);
    Put(dir / "META-INF/container.xml", "<container/>");
    return dir;
}

}  // namespace

TEST(HvEpubPacker, MimetypeLeadsStoredThenContainerThenBytewiseOrderWithoutLinks) {
    const fs::path work = Sandbox::Current().FreshDir("pack");
    const fs::path book = MinimalBook(work / "book.epub.dir");
    // Bytewise order differs from a depth-first walk: "a-b" sorts before "a/b" ('-' < '/'),
    // capitals before small letters, UTF-8 lead bytes after ASCII.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"OEBPS/b.xhtml", "b"},
        {"OEBPS/a.xhtml", "a"},
        {"a/b", "ab"},
        {"a-b", "a-b"},
        {"Z", "z"},
        {"META-INF/a.xml", "meta"},
        {"\xc3\xa9t\xc3\xa9.txt", "summer"},
        {"OEBPS/empty.css", ""},
    };
    for (const auto& [name, content] : files) Put(book / name, content);
    // A folder without files has no entry in the expected list.
    fs::create_directories(book / "empty-folder");
    // The links cover a file, a folder and a missing target. Following them would add names such
    // as link.txt or OEBPS/linked-folder/secret.txt to the package, and the dangling one must not
    // make the call fail.
    Put(work / "outside/secret.txt", "secret");
    fs::create_symlink(work / "outside/secret.txt", book / "link.txt");
    fs::create_symlink(work / "outside", book / "OEBPS/linked-folder");
    fs::create_symlink(work / "nowhere", book / "dangling");

    const fs::path target = work / "book.epub";
    // The target exists beforehand, so success also means that its old bytes were replaced by a
    // readable archive.
    Put(target, "an older package");
    // The source is passed with a trailing slash, which must not change the entry names.
    ASSERT_EQ(Hv_CreateEpubFromDir((book.string() + "/").c_str(), target.c_str()), HV_EPUB_OK);

    // META-INF/a.xml would sort before container.xml, so the container's second place comes from a
    // rule of its own. The rest follows byte values: M, O, Z, a, then 0xC3.
    const std::vector<std::string> expected = {
        "mimetype",
        "META-INF/container.xml",
        "META-INF/a.xml",
        "OEBPS/a.xhtml",
        "OEBPS/b.xhtml",
        "OEBPS/empty.css",
        "Z",
        "a-b",
        "a/b",
        "\xc3\xa9t\xc3\xa9.txt",
    };
    const auto entries = ReadZip(target);
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
        // The entry name is used as a path inside the book, so this checks that name and content
        // belong together.
        EXPECT_EQ(entry.content, ReadAll(book / entry.name)) << entry.name;
    }
    // One comparison covers the order as well as missing, extra and linked entries.
    EXPECT_EQ(names, expected);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].method, wxZIP_METHOD_STORE);

    // What readers sniff: the first local header names "mimetype", stored (method 0), sizes in
    // the header rather than a trailing descriptor (flag bit 3), no extra field, and the media
    // type at offset 38.
    const std::string bytes = ReadAll(target);
    // Guards the fixed offsets read below, the last of which is 57.
    ASSERT_GT(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(Le16(bytes, 6) & 0x0008, 0);
    EXPECT_EQ(Le16(bytes, 8), 0);
    EXPECT_EQ(Le16(bytes, 26), 8);
    EXPECT_EQ(Le16(bytes, 28), 0);
    // The name starts at offset 30 and the data follows it directly, because the extra field was
    // just shown to be empty. Compressed data would not match the plain text here.
    EXPECT_EQ(bytes.substr(30, 28), std::string("mimetype") + kMimetype);

    EXPECT_EQ(Listing(work), (std::set<std::string>{"book.epub", "book.epub.dir", "outside"}))
        << "no temporary file stays beside the package";
}

TEST(HvEpubPacker, FailuresLeaveNothingAndKeepAnExistingTarget) {
    const fs::path work = Sandbox::Current().FreshDir("fail");
    MinimalBook(work / "good");
    fs::create_directories(work / "no-mimetype/META-INF");
    simdev::WriteFileBytes(work / "no-mimetype/META-INF/container.xml", "<container/>");
    Put(work / "no-container/mimetype", kMimetype);
    // This book is complete except that its mimetype is a link to a valid one, so the rejection
    // can come only from the link and not from the content.
    MinimalBook(work / "linked-mimetype");
    fs::remove(work / "linked-mimetype/mimetype");
    fs::create_symlink(work / "good/mimetype", work / "linked-mimetype/mimetype");
    // The byte 0xE9 followed by a full stop is not a valid UTF-8 sequence, though Linux accepts it
    // in a file name.
    Put(MinimalBook(work / "not-utf8") / "caf\xe9.xhtml", "x");
    fs::create_directory_symlink(work / "good", work / "link-to-good");
    fs::create_directories(work / "out/a-folder");
    Put(work / "out/old.epub", "old");

    struct Case {
        const char* what;
        fs::path folder;
        fs::path target;
        int result;
    };
    const fs::path old = work / "out/old.epub";
    // Most cases aim at the existing old.epub to show that a failed call leaves it alone. The case
    // whose source is old.epub itself needs another target.
    std::vector<Case> cases = {
        {"missing folder", work / "missing", old, HV_EPUB_NO_FOLDER},
        {"folder given as a link", work / "link-to-good", old, HV_EPUB_NO_FOLDER},
        {"folder is a file", old, work / "out/new.epub", HV_EPUB_NO_FOLDER},
        {"no mimetype", work / "no-mimetype", old, HV_EPUB_NOT_A_BOOK},
        {"no container", work / "no-container", old, HV_EPUB_NOT_A_BOOK},
        {"mimetype is a link", work / "linked-mimetype", old, HV_EPUB_NOT_A_BOOK},
        {"a name that is not UTF-8", work / "not-utf8", old, HV_EPUB_NOT_A_BOOK},
        {"target folder missing", work / "good", work / "out/missing/new.epub", HV_EPUB_IO_FAILED},
        {"target is a folder", work / "good", work / "out/a-folder", HV_EPUB_IO_FAILED},
    };
    // A folder without write permission only stops other users than root.
    if (geteuid() != 0) {
        fs::create_directories(work / "read-only");
        // Read and search permission remain, so the folder can still be listed by the emptiness
        // check after the loop.
        fs::permissions(work / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"target folder read-only", work / "good", work / "read-only/new.epub",
                         HV_EPUB_IO_FAILED});
    }
    // Taken once after the setup. A new.epub or a leftover temporary file in this folder would
    // make a later listing differ.
    const auto before = Listing(work / "out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hv_CreateEpubFromDir(c.folder.c_str(), c.target.c_str()), c.result);
        EXPECT_EQ(Listing(work / "out"), before);
        EXPECT_EQ(ReadAll(old), "old");
        EXPECT_TRUE(fs::is_empty(work / "out/a-folder"));
    }
    // The folder exists only if the read-only case was added, which does not happen under root.
    if (fs::exists(work / "read-only")) {
        EXPECT_TRUE(fs::is_empty(work / "read-only"));
        fs::permissions(work / "read-only", fs::perms::owner_all);
    }
    EXPECT_EQ(Hv_CreateEpubFromDir(nullptr, old.c_str()), HV_EPUB_NO_FOLDER);
    // A null target gives the same code as a null or empty folder, not HV_EPUB_IO_FAILED.
    EXPECT_EQ(Hv_CreateEpubFromDir((work / "good").c_str(), nullptr), HV_EPUB_NO_FOLDER);
    EXPECT_EQ(Hv_CreateEpubFromDir("", old.c_str()), HV_EPUB_NO_FOLDER);
    EXPECT_EQ(ReadAll(old), "old");
}

// Every demo book, and one whose own file names are Japanese and hold "&", packed to targets
// with non-ASCII names, passes Debian's epubcheck.
TEST(HvEpubPacker, PackedBooksPassEpubcheck) {
    const char* jar = "/usr/share/java/epubcheck.jar";
    if (!fs::exists(jar) || std::system("java -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "epubcheck or java missing";
    const fs::path work = Sandbox::Current().FreshDir("books");
    simdev::WriteDemoRoot(work / "demo");
    std::vector<fs::path> folders;
    // Books are found by folder extension at whatever depth the device layout puts them.
    for (const auto& e : fs::recursive_directory_iterator(work / "demo"))
        if (e.is_directory() && e.path().extension() == ".epub") folders.push_back(e.path());
    // Four books come from the iPhone and two from the iPod in WriteDemoRoot; adding a demo book
    // means changing this number.
    ASSERT_EQ(folders.size(), 6u);

    const fs::path named = work / "名前の本.epub";
    simdev::WriteEpubFolder(named, {.title = "名前の本",
                                    .author = "作者",
                                    .language = "ja",
                                    .chapters = {"一つ目の話。", "二つ目の話。"}});
    // Rename the chapters to non-ASCII names and point the package and the contents at them.
    const std::string first = "第一章&序.xhtml", second = "第二章.xhtml";
    fs::rename(named / "OEBPS/chapter1.xhtml", named / "OEBPS" / first);
    fs::rename(named / "OEBPS/chapter2.xhtml", named / "OEBPS" / second);
    for (const char* doc : {"OEBPS/content.opf", "OEBPS/nav.xhtml"}) {
        std::string text = ReadAll(named / doc);
        // The file on disk holds a bare ampersand, but inside XML the same name must be written
        // escaped. The loop below ends because neither replacement contains the text searched for.
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"chapter1.xhtml", "第一章&amp;序.xhtml"},
              {"chapter2.xhtml", second}}) {
            for (size_t at; (at = text.find(from)) != std::string::npos;)
                text.replace(at, from.size(), to);
        }
        simdev::WriteFileBytes(named / doc, text);
    }
    folders.push_back(named);

    std::vector<fs::path> packages;
    for (size_t i = 0; i < folders.size(); ++i) {
        // The index keeps the names distinct even if two devices hold books with the same stem.
        const fs::path package =
            work / ("本 " + std::to_string(i) + " " + folders[i].stem().string() + ".epub");
        ASSERT_EQ(Hv_CreateEpubFromDir((folders[i].string() + "/").c_str(), package.c_str()),
                  HV_EPUB_OK)
            << folders[i];
        packages.push_back(package);
    }
    std::vector<std::future<int>> runs;
    for (const auto& package : packages) {
        // Java decodes file names by the locale; a bare environment has none that is UTF-8.
        const std::string cmd = std::string("LC_ALL=C.UTF-8 java -jar ") + jar + " '" +
                                package.string() + "' >'" + package.string() + ".log' 2>&1";
        // The command is captured by value because the local string is gone before the thread may
        // use it. One thread per package lets the Java runs overlap.
        runs.push_back(std::async(std::launch::async, [cmd] { return std::system(cmd.c_str()); }));
    }
    for (size_t i = 0; i < packages.size(); ++i)
        EXPECT_EQ(runs[i].get(), 0) << packages[i] << "\n"
                                    << ReadAll(packages[i].string() + ".log");
}
