// A small HTTP or HTTPS server on 127.0.0.1 for one test: it answers each request with the
// canned response set for its path and records the request lines. It serves one connection
// at a time on a thread of its own and ends when destroyed or, at the latest, when its
// lifetime is over, so a test that forgets it or a client that hangs cannot keep it running.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trovel::test {

class HttpTestServer {
public:
    struct Options {
        /// Serve https with a self-signed certificate for 127.0.0.1, made at start.
        bool tls = false;
        /// Accept and read each request, but never answer (the connection stays open).
        bool silent = false;
        /// The server ends by itself after this long.
        std::chrono::seconds lifetime{60};
    };

    /// Listens on a free port of 127.0.0.1; fails the test (and serves nothing) when it cannot.
    explicit HttpTestServer(Options options);
    HttpTestServer() : HttpTestServer(Options{}) {}
    /// Stops serving, closes any open connection and joins the thread.
    ~HttpTestServer();

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    /// The raw bytes sent to requests whose target is `target` (path and query).
    void Answer(const std::string& target, std::string response);
    /// The raw bytes sent to requests for targets without their own answer (default: a 404).
    void AnswerOthers(std::string response);
    /// A whole response: status line, Content-Type, Content-Length, "Connection: close",
    /// the given extra header lines (each ending in "\r\n"), then the body.
    static std::string Response(int status, const std::string& body,
                                const std::string& headers = "",
                                const std::string& content_type = "text/xml; charset=utf-8");

    int Port() const { return port_; }
    /// "http://127.0.0.1:PORT" (https with tls) followed by `target`.
    std::string Url(const std::string& target) const;
    /// The request lines received so far, in order, without their line end.
    std::vector<std::string> RequestLines() const;
    /// TLS handshakes that did not complete (a client refusing the certificate).
    int FailedHandshakes() const { return failed_handshakes_; }
    /// The self-signed certificate in PEM (tls only), for a client that chooses to trust it.
    const std::string& CertificatePem() const { return certificate_pem_; }

private:
    struct Tls;
    void Serve();
    void ServeConnection(int fd);
    /// Waits until `fd` is readable; false on stop, end of lifetime or the time-out.
    bool WaitReadable(int fd, std::chrono::milliseconds timeout) const;
    std::string ResponseFor(const std::string& request_line) const;

    Options options_;
    std::unique_ptr<Tls> tls_;
    std::string certificate_pem_;
    int listen_fd_ = -1;
    int wake_fd_ = -1;  // an eventfd written to stop the server
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<int> failed_handshakes_{0};

    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::string others_;
    std::vector<std::string> request_lines_;

    std::thread thread_;
};

}  // namespace trovel::test
