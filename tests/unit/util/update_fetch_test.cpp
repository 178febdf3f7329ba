// The update check's fetch against a real server on 127.0.0.1: what it accepts, what it
// refuses, and that it always ends within its bounds with the empty answer when anything
// is wrong.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/stream.h>

#include "http_test_server.h"
#include "log_recorder.h"
#include "sandbox.h"
#include "util/domain_option.h"

namespace fs = std::filesystem;
using trovel::test::HttpTestServer;
using trovel::test::LogRecorder;

namespace {

std::string Utf8(const wxString& s) {
    return std::string(s.utf8_str());
}

// An update document with this product's versions, in document order.
std::string UpdateDocument(const std::vector<std::string>& versions, size_t padding = 0) {
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>";
    for (const std::string& v : versions) doc += "<p name=\"Pelorin Skiffway\" v=\"" + v + "\"/>";
    // The comment is written even with no padding, so each padding byte makes the document exactly
    // one byte longer. The size cases below count on that.
    doc += "<!--" + std::string(padding, 'x') + "-->";
    return doc + "</versions>";
}

// A port of 127.0.0.1 that refuses connections: bound, so nobody else takes it, but not
// listening.
class RefusedPort {
public:
    RefusedPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // The zeroed address leaves the port at 0, which lets the kernel pick a free one. It is
        // known only after bind, so getsockname reads it back, in network byte order.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusedPort() { close(fd_); }
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

class UpdateFetchTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a toolkit
    // that did not start.
    void SetUp() override { ASSERT_TRUE(init_.IsOk()); }

    // The update address built from an option.cfg whose fifth entry is `base`.
    static wxString UpdateUrl(const std::string& base) {
        const fs::path path = trovel::test::Sandbox::Current().FreshDir("cfg") / "option.cfg";
        // The base goes into the XML unescaped, so it must not contain "<" or "&". The stream
        // closes at the end of the statement, before DomainOption reads the file.
        std::ofstream(path) << "<r><s><a>h</a><a/><a>s</a><a/><a>" << base
                            << "</a><a>d</a></s></r>";
        return DomainOption(wxString::FromUTF8(path.string())).update_url_;
    }

    // What the check hands on for `url`: the version, or empty.
    static std::string Check(const wxString& url) {
        // Fetching and parsing run one after the other, and a refusal in either comes out as the
        // same empty text. Tests that must tell how far the check got therefore look at the
        // server's request lines too.
        std::unique_ptr<wxInputStream> stream = ReadHttpURL(url);
        return Utf8(CreateXmlFromInputStream(stream.get()));
    }

    wxInitializer init_;
};

}  // namespace

TEST_F(UpdateFetchTest, VersionOfTheLastMatchingElement) {
    HttpTestServer server;
    // Two versions match the product, and the later one in the document, 2.1.16, must win. The
    // target carries the "-update.xml" that DomainOption adds to the base "/skiffway".
    server.Answer("/skiffway-update.xml",
                  HttpTestServer::Response(200, UpdateDocument({"2.1.15", "2.1.16"})));
    LogRecorder log;
    const wxString url = UpdateUrl(server.Url("/skiffway"));
    EXPECT_EQ(Utf8(url), server.Url("/skiffway-update.xml"));
    EXPECT_EQ(Check(url), "2.1.16");
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /skiffway-update.xml HTTP/1.1"});
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(UpdateFetchTest, AnswersOfTheServer) {
    const std::string doc = UpdateDocument({"2.2.0"});
    // Without a Content-Length the body ends where the connection closes, so its size shows only
    // while it is being received.
    const std::string close_delimited = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    const auto redirect = [](const std::string& to) {
        return HttpTestServer::Response(302, "", "Location: " + to + "\r\n");
    };
    // The redirect to a file leads to a valid document, so an empty version there means the
    // redirect was refused, not that nothing was found.
    const fs::path local = trovel::test::Sandbox::Current().FreshDir("local") / "doc.xml";
    std::ofstream(local) << doc;

    struct Case {
        const char* name;
        // Answers by target; "/u-update.xml" is the first request.
        std::vector<std::pair<std::string, std::string>> answers;
        std::string version;
        // Requests that reach this server, the first one included. Three redirects make 4; with
        // four redirects it is still 4, because the last hop to "/4" is never asked for.
        size_t requests;
    };
    const size_t limit = 64 * 1024;
    // The size of the same document without padding, 105 bytes. A padding of limit - frame = 65536
    // - 105 = 65431 gives a body of exactly the limit, which passes, and one byte more is refused.
    const size_t frame = UpdateDocument({"2.2.0"}).size();
    const Case cases[] = {
        {"a document", {{"/u-update.xml", HttpTestServer::Response(200, doc)}}, "2.2.0", 1},
        {"an error with a document",
         {{"/u-update.xml", HttpTestServer::Response(404, doc)}},
         "",
         1},
        {"a server error", {{"/u-update.xml", HttpTestServer::Response(500, doc)}}, "", 1},
        {"an HTML page",
         {{"/u-update.xml", HttpTestServer::Response(200, "<html><body><p>Moved<br></body></html>",
                                                     "", "text/html")}},
         "",
         1},
        {"an empty body", {{"/u-update.xml", HttpTestServer::Response(200, "")}}, "", 1},
        {"a redirect, followed",
         {{"/u-update.xml", redirect("/elsewhere/doc.xml")},
          {"/elsewhere/doc.xml", HttpTestServer::Response(200, doc)}},
         "2.2.0",
         2},
        {"three redirects",
         {{"/u-update.xml", redirect("/1")},
          {"/1", redirect("/2")},
          {"/2", redirect("/3")},
          {"/3", HttpTestServer::Response(200, doc)}},
         "2.2.0",
         4},
        {"four redirects",
         {{"/u-update.xml", redirect("/1")},
          {"/1", redirect("/2")},
          {"/2", redirect("/3")},
          {"/3", redirect("/4")},
          {"/4", HttpTestServer::Response(200, doc)}},
         "",
         4},
        {"a redirect to a file", {{"/u-update.xml", redirect("file://" + local.string())}}, "", 1},
        {"a redirect to ftp", {{"/u-update.xml", redirect("ftp://127.0.0.1/doc.xml")}}, "", 1},
        {"a body of the largest size",
         {{"/u-update.xml",
           HttpTestServer::Response(200, UpdateDocument({"2.2.0"}, limit - frame))}},
         "2.2.0",
         1},
        {"a body of 1 MiB",
         {{"/u-update.xml",
           HttpTestServer::Response(200, UpdateDocument({"2.2.0"}, (1 << 20) - frame))}},
         "",
         1},
        {"a body one byte too large, its length not told",
         {{"/u-update.xml", close_delimited + UpdateDocument({"2.2.0"}, limit - frame + 1)}},
         "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps the request count and the answers of one case out of
        // the next.
        HttpTestServer server;
        for (const auto& [target, response] : c.answers) server.Answer(target, response);
        LogRecorder log;
        EXPECT_EQ(Check(UpdateUrl(server.Url("/u"))), c.version);
        EXPECT_EQ(server.RequestLines().size(), c.requests);
        // Refused answers must be as quiet as good ones: the check reports them by its empty
        // result and logs nothing.
        EXPECT_EQ(log.Count(), 0);
    }
}

TEST_F(UpdateFetchTest, OnlyHttpAndHttpsAddresses) {
    // The name ends in "-update.xml" because that is added to the base "doc" below. The file
    // address thus points at a real, valid document, and only a refusal of the scheme explains an
    // empty answer.
    const fs::path local = trovel::test::Sandbox::Current().FreshDir("local") / "doc-update.xml";
    std::ofstream(local) << UpdateDocument({"2.2.0"});
    HttpTestServer server;
    // Whatever target is asked for gets a good document, so an HTTP request that slipped through
    // would show up both as version 2.2.0 and in the request lines.
    server.AnswerOthers(HttpTestServer::Response(200, UpdateDocument({"2.2.0"})));
    const std::string port = std::to_string(server.Port());
    // The ftp, gopher and scheme-less addresses name the port of the live server, so they do not
    // fail merely for want of a listener.
    for (const std::string& base : std::vector<std::string>{
             "file://" + (local.parent_path() / "doc").string(), "ftp://127.0.0.1:" + port + "/u",
             "gopher://127.0.0.1:" + port + "/u", "127.0.0.1:" + port + "/u", "not an address"}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(Check(UpdateUrl(base)), "");
    }
    EXPECT_EQ(Check(""), "");
    EXPECT_TRUE(server.RequestLines().empty());
}

TEST_F(UpdateFetchTest, RefusedConnection) {
    RefusedPort port;
    // The port object has to outlive the check: it keeps the port bound, so no other program can
    // start listening there meanwhile.
    EXPECT_EQ(Check(UpdateUrl("http://127.0.0.1:" + std::to_string(port.Port()) + "/u")), "");
}

TEST_F(UpdateFetchTest, ServerThatNeverAnswersEndsWithinTheTimeOut) {
    // The server would hold the connection for a minute; the check gives up long before.
    HttpTestServer server({.silent = true, .lifetime = std::chrono::seconds(60)});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Check(UpdateUrl(server.Url("/u"))), "");
    // Half of the server's 60 seconds, so an end within this bound cannot come from the server
    // dropping the connection.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The request did arrive, so the time ran out while waiting for the answer, not while
    // connecting.
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /u-update.xml HTTP/1.1"});
}

TEST_F(UpdateFetchTest, SelfSignedCertificateIsRefused) {
    HttpTestServer server({.tls = true});
    server.AnswerOthers(HttpTestServer::Response(200, UpdateDocument({"2.2.0"})));
    const wxString url = UpdateUrl(server.Url("/u"));
    // rfind with position 0 matches only at the start, so this is a prefix test. It is an ASSERT
    // because a plain http address would make the refusal below prove nothing about certificates.
    ASSERT_EQ(Utf8(url).rfind("https://127.0.0.1:", 0), 0u);
    EXPECT_EQ(Check(url), "");

    // The same server, trusted, serves the document: only the certificate's issuer was
    // wrong. The server takes connections in turn, so once this answer is in, the refused
    // handshake has been counted.
    CURL* curl = curl_easy_init();
    ASSERT_TRUE(curl);
    std::string pem = server.CertificatePem();
    // With CURL_BLOB_COPY curl keeps its own copy of the certificate text.
    curl_blob ca{pem.data(), pem.size(), CURL_BLOB_COPY};
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, Utf8(url).c_str());
    // A self-signed certificate is its own issuer, so giving it as the CA lets verification
    // succeed while it stays switched on.
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // curl_easy_setopt is variadic and needs a plain function pointer; the unary plus turns the
    // lambda into one. Returning fewer bytes than were offered would make curl abort the transfer.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
            static_cast<std::string*>(u)->append(p, s * n);
            return s * n;
        });
    // An EXPECT, so that the handle is cleaned up after a failed transfer too.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);
    EXPECT_EQ(body, UpdateDocument({"2.2.0"}));
    // Exactly one, from the check's own attempt: it broke off during the handshake and did not try
    // again.
    EXPECT_EQ(server.FailedHandshakes(), 1);
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /u-update.xml HTTP/1.1"})
        << "only the trusting client got as far as a request";
}
