// Unpacked EPUB 3 books, as a device keeps them: a folder whose name ends in ".epub".
#include "sim_device_builder.h"

#include <functional>
#include <stdexcept>
#include <system_error>

namespace simdev {

namespace fs = std::filesystem;

namespace {

// Works byte by byte, which suits UTF-8 because the bytes of a multi-byte character are never
// ASCII. Apostrophes pass unchanged, so attribute values built from the result must stand in
// double quotes. Text that is already escaped would be escaped again.
std::string EscapeXml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A folder that already exists is no error. A real failure becomes an exception naming the folder,
// and files written before it stay on disk.
void Put(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create folder: " + file.parent_path().string());
    WriteFileBytes(file, text);
}

}  // namespace

void WriteEpubFolder(const fs::path& dir, const EpubBook& book) {
    // Escaped once here for use in several documents; the raw title is still needed for the hash
    // and for the fallback chapter, which is escaped when written.
    const std::string title = EscapeXml(book.title), author = EscapeXml(book.author);
    const std::string lang = EscapeXml(book.language);
    // Without an identifier, the id comes from a hash of the title, so books with equal titles
    // share it. The value may differ between standard libraries.
    const std::string id =
        book.identifier.empty()
            ? "urn:simdev:book:" + std::to_string(std::hash<std::string>{}(book.title))
            : EscapeXml(book.identifier);
    std::vector<std::string> chapters = book.chapters;
    // The spine and the contents list must not be empty, so a book without chapters gets one that
    // holds its title.
    if (chapters.empty()) chapters.push_back(book.title);

    // The mimetype holds exactly these bytes, with no line end.
    Put(dir / "mimetype", "application/epub+zip");
    Put(dir / "META-INF" / "container.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
        "  <rootfiles>\n"
        "    <rootfile full-path=\"OEBPS/content.opf\" "
        "media-type=\"application/oebps-package+xml\"/>\n"
        "  </rootfiles>\n"
        "</container>\n");

    std::string manifest, spine, nav_items;
    // One pass writes the chapter files and collects the three fragments that refer to them, which
    // keeps ids and file names in step. Index 0 gives id ch1 and chapter1.xhtml; the hrefs are
    // relative because the package, the contents and the chapters share the OEBPS folder.
    for (size_t i = 0; i < chapters.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        manifest += "    <item id=\"ch" + n + "\" href=\"chapter" + n +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"ch" + n + "\"/>\n";
        nav_items += "        <li><a href=\"chapter" + n + ".xhtml\">Chapter " + n + "</a></li>\n";
        // A chapter's text becomes a single paragraph, so markup in it appears as plain
        // characters.
        Put(dir / "OEBPS" / ("chapter" + n + ".xhtml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE html>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" +
                lang + "\" lang=\"" + lang +
                "\">\n"
                "  <head><title>" +
                title +
                "</title></head>\n"
                "  <body>\n"
                "    <h1>Chapter " +
                n +
                "</h1>\n"
                "    <p>" +
                EscapeXml(chapters[i]) +
                "</p>\n"
                "  </body>\n"
                "</html>\n");
    }

    // Written after the loop because it embeds the collected manifest and spine. The
    // unique-identifier attribute must match the id on dc:identifier. The modified time is a
    // constant, so repeated runs do not differ by the clock.
    Put(dir / "OEBPS" / "content.opf",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
        "unique-identifier=\"book-id\" xml:lang=\"" +
            lang +
            "\">\n"
            "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
            "    <dc:identifier id=\"book-id\">" +
            id +
            "</dc:identifier>\n"
            "    <dc:title>" +
            title +
            "</dc:title>\n"
            "    <dc:creator>" +
            author +
            "</dc:creator>\n"
            "    <dc:language>" +
            lang +
            "</dc:language>\n"
            "    <meta property=\"dcterms:modified\">2013-10-01T09:00:00Z</meta>\n"
            "  </metadata>\n"
            "  <manifest>\n"
            "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
            "properties=\"nav\"/>\n" +
            manifest +
            "  </manifest>\n"
            "  <spine>\n" +
            spine +
            "  </spine>\n"
            "</package>\n");

    // The manifest marks this document with the nav property, and EPUB 3 readers look in it for
    // the nav element of type toc. Its list keeps the order of the spine, since both were built in
    // the same loop.
    Put(dir / "OEBPS" / "nav.xhtml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
        "xml:lang=\"" +
            lang + "\" lang=\"" + lang +
            "\">\n"
            "  <head><title>" +
            title +
            "</title></head>\n"
            "  <body>\n"
            "    <nav epub:type=\"toc\" id=\"toc\">\n"
            "      <h1>Contents</h1>\n"
            "      <ol>\n" +
            nav_items +
            "      </ol>\n"
            "    </nav>\n"
            "  </body>\n"
            "</html>\n");
}

}  // namespace simdev
