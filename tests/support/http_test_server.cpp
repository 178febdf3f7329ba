// The test server: plain sockets, OpenSSL for https, one connection at a time.
#include "http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace trovel::test {

namespace {

using namespace std::chrono_literals;

// How long one read or write of a connection may wait.
constexpr auto kIoTimeout = 5s;
// A request head larger than this is not read further.
constexpr size_t kMaxRequestBytes = 16 * 1024;

// The free function is part of the type, so the deleter has no state and each alias below names
// its own matching function. unique_ptr does not call it for null.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using SslPtr = std::unique_ptr<SSL, Deleter<SSL_free>>;

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A self-signed certificate for 127.0.0.1 with a fresh key, put into `ctx`; its PEM text
// goes to `pem`. Everything but the trust is right, so a client refuses it only for that.
bool UseSelfSignedCertificate(SSL_CTX* ctx, std::string* pem) {
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert(X509_new());
    if (!key || !cert) return false;
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Both times are offsets in seconds from now. Starting an hour back keeps a small clock
    // difference from making the certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients that connect to an IP address look for it in the subject alternative name, so the
    // common name alone would not do.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1");
    if (!san) return false;
    X509_add_ext(cert.get(), san, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
    // The signature covers all the fields above, so any new field must be set before this line.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return false;
    if (SSL_CTX_use_certificate(ctx, cert.get()) != 1) return false;
    if (SSL_CTX_use_PrivateKey(ctx, key.get()) != 1) return false;

    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509(bio.get(), cert.get())) return false;
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so the text is copied out before `bio` is released.
    const long size = BIO_get_mem_data(bio.get(), &data);
    pem->assign(data, static_cast<size_t>(size));
    return true;
}

// WaitReadable guards only the wait for first bytes. The handshake, the rest of a partly received
// TLS record and all writes block on the socket itself, and these limits keep them from hanging
// the thread.
void SetIoTimeouts(int fd) {
    timeval tv{};
    tv.tv_sec = std::chrono::seconds(kIoTimeout).count();
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

// Defined here so that the header needs no OpenSSL. Code that destroys a Tls, such as the server's
// destructor, must therefore stay in this file.
struct HttpTestServer::Tls {
    std::unique_ptr<SSL_CTX, Deleter<SSL_CTX_free>> ctx;
};

// The thread starts last, once everything it reads is set. An early return leaves port_ at 0 and
// the thread unstarted, and the destructor copes with both.
HttpTestServer::HttpTestServer(Options options) : options_(options) {
    deadline_ = std::chrono::steady_clock::now() + options_.lifetime;
    // A client that hangs up mid-answer must not end the test process: writes to a closed
    // connection then fail with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Requests to this server must not go through a proxy of the environment.
    setenv("no_proxy", "127.0.0.1", 1);
    // Clients differ in which spelling they read, so both are set.
    setenv("NO_PROXY", "127.0.0.1", 1);
    others_ = Response(404, "<html><body>Not Found</body></html>", "", "text/html");

    if (options_.tls) {
        tls_ = std::make_unique<Tls>();
        tls_->ctx.reset(SSL_CTX_new(TLS_server_method()));
        if (!tls_->ctx || !UseSelfSignedCertificate(tls_->ctx.get(), &certificate_pem_)) {
            ADD_FAILURE() << "cannot make the test server's certificate";
            return;
        }
    }

    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wake_fd_ = eventfd(0, EFD_CLOEXEC);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // the system chooses a free port
    socklen_t len = sizeof addr;
    // getsockname must follow bind, since it reports the port the system chose. Listening before
    // the constructor returns lets a client connect at once and wait in the backlog until the
    // thread accepts.
    if (listen_fd_ < 0 || wake_fd_ < 0 ||
        bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_fd_, 8) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
        return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    if (wake_fd_ >= 0) {
        const uint64_t one = 1;
        // Nothing reads the eventfd, so it stays readable and every later WaitReadable call fails
        // too, which unwinds both a connection's wait and the accept loop.
        [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof one);
    }
    // Join before closing: the thread still polls both descriptors.
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) close(listen_fd_);
    if (wake_fd_ >= 0) close(wake_fd_);
}

// Can be called while the server runs; a second call for the same target replaces the first
// response.
void HttpTestServer::Answer(const std::string& target, std::string response) {
    std::lock_guard lock(mutex_);
    answers_[target] = std::move(response);
}

void HttpTestServer::AnswerOthers(std::string response) {
    std::lock_guard lock(mutex_);
    others_ = std::move(response);
}

std::string HttpTestServer::Response(int status, const std::string& body,
                                     const std::string& headers, const std::string& content_type) {
    // The length counts bytes of `body`, and the lone "\r\n" after `headers` is the blank line
    // that ends the head. An extra header without its own line end would swallow that blank line.
    return "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) +
           "\r\nContent-Type: " + content_type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           headers + "\r\n" + body;
}

std::string HttpTestServer::Url(const std::string& target) const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           target;
}

std::vector<std::string> HttpTestServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return request_lines_;
}

bool HttpTestServer::WaitReadable(int fd, std::chrono::milliseconds timeout) const {
    // A fixed end point, so a poll restarted after a signal does not wait the full time again, and
    // no wait outlasts the server's lifetime.
    const auto until = std::min(std::chrono::steady_clock::now() + timeout, deadline_);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[] = {{fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        const int n = poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        // The stop signal is checked first, so it wins even when `fd` has data as well.
        if (n <= 0 || fds[1].revents) return false;
        // Hang-ups and errors count as readable too; the read or accept that follows then reports
        // them.
        return fds[0].revents != 0;
    }
}

void HttpTestServer::Serve() {
    // Now plus the lifetime is never earlier than deadline_, so this wait runs until the deadline
    // or a stop.
    while (WaitReadable(listen_fd_, options_.lifetime)) {
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        SetIoTimeouts(fd);
        ServeConnection(fd);
        close(fd);
    }
}

void HttpTestServer::ServeConnection(int fd) {
    SslPtr ssl;
    if (tls_) {
        ssl.reset(SSL_new(tls_->ctx.get()));
        if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) {
            // OpenSSL's error queue belongs to the thread, which goes on to serve other
            // connections, so leftovers are dropped here.
            ERR_clear_error();
            ++failed_handshakes_;
            return;
        }
    }
    const auto receive = [&](char* buf, size_t size) -> long {
        // Bytes that OpenSSL has already decrypted no longer make the socket readable, so polling
        // for them could time out with data at hand.
        if (!ssl || SSL_pending(ssl.get()) == 0) {
            if (!WaitReadable(fd, kIoTimeout)) return -1;
        }
        return ssl ? SSL_read(ssl.get(), buf, static_cast<int>(size)) : recv(fd, buf, size, 0);
    };

    std::string head;
    char buf[4096];
    // The whole head is searched each time, so a blank line split between two reads is still
    // found. The size is tested before each read, so the head can pass the limit by up to one
    // buffer.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestBytes) {
        const long n = receive(buf, sizeof buf);
        if (n <= 0) return;
        head.append(buf, static_cast<size_t>(n));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    {
        std::lock_guard lock(mutex_);
        // Recorded before any answer goes out, so a client that has its response can rely on its
        // line being in RequestLines. Silent servers record it too.
        request_lines_.push_back(line);
    }
    if (options_.silent) {
        // Hold the connection until the client gives up or the server stops.
        while (receive(buf, sizeof buf) > 0) {}
        return;
    }

    // A copy made under the lock, so a slow client does not block Answer while it is being served.
    const std::string response = ResponseFor(line);
    for (size_t sent = 0; sent < response.size();) {
        // Sends may be partial, so `sent` advances by what was taken. A 100000-byte response is
        // offered as 65536 bytes and, if those all go, 34464.
        const size_t chunk = std::min<size_t>(response.size() - sent, 1 << 16);
        const long n = ssl ? SSL_write(ssl.get(), response.data() + sent, static_cast<int>(chunk))
                           : send(fd, response.data() + sent, chunk, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    // Sends the TLS close notice, so it must come before the socket's write side is shut.
    if (ssl) SSL_shutdown(ssl.get());
    ERR_clear_error();
    shutdown(fd, SHUT_WR);
}

std::string HttpTestServer::ResponseFor(const std::string& request_line) const {
    // "GET /target HTTP/1.1": the target is the second word.
    const size_t start = request_line.find(' ');
    // For "GET /a?b=1 HTTP/1.1", start is 3 and end is 10, giving the 6 characters "/a?b=1".
    // Without a second space the count is huge and substr stops at the end of the line.
    const size_t end = request_line.find(' ', start + 1);
    const std::string target = start == std::string::npos
                                   ? std::string()
                                   : request_line.substr(start + 1, end - start - 1);
    std::lock_guard lock(mutex_);
    const auto it = answers_.find(target);
    return it != answers_.end() ? it->second : others_;
}

}  // namespace trovel::test
