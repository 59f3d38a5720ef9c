#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib
{
class SSLServer;
}

namespace testing_support
{

// A test CA and server certificates, made with the openssl command in a folder.
struct TestPki {
    QString caCert;                      // the CA the client is told to trust
    QString serverCert, serverKey;       // IP 127.0.0.1, signed by that CA
    QString strangerCert, strangerKey;   // IP 127.0.0.1, signed by a CA nobody trusts
    QString wrongNameCert, wrongNameKey; // DNS "localhost" only, signed by the trusted CA
    QString error;                       // why making them failed, empty on success

    static TestPki make(const QString &dir);
};

struct ReceivedRequest {
    std::string method, path, version, body;
    std::vector<std::pair<std::string, std::string>> headers;
    int tlsVersion = 0; // TLS1_2_VERSION, TLS1_3_VERSION, ...

    size_t count(const std::string &name) const;
    std::string value(const std::string &name) const; // first of that name, or empty
};

// An HTTPS server on 127.0.0.1 that records every request and answers as told.
class TestCollector
{
public:
    enum class Answer {
        Ok,          // 200 "ok"
        ServerError, // 500
        Hold,        // no answer until releaseHeld() or the server goes
        Redirect,    // 307 to the redirect target
    };

    // port 0 picks a free one; maxTlsVersion 0 leaves OpenSSL's highest.
    TestCollector(const QString &cert, const QString &key, int port = 0, int maxTlsVersion = 0);
    ~TestCollector(); // lets held requests go, then stops
    TestCollector(const TestCollector &) = delete;
    TestCollector &operator=(const TestCollector &) = delete;

    bool listening() const { return m_port > 0; }
    int port() const { return m_port; }

    void setAnswer(Answer answer);
    void setRedirectTarget(const std::string &location);
    void setCookie(const std::string &setCookie); // sent with every answer
    // Held requests are answered (200 "ok"); later ones are answered as setAnswer says.
    void releaseHeld();

    std::vector<ReceivedRequest> requests() const;
    bool waitForRequests(size_t count, int timeoutMs) const;
    bool waitForHeld(size_t count, int timeoutMs) const;
    size_t heldNow() const;

private:
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ReceivedRequest> m_requests;
    Answer m_answer = Answer::Ok;
    std::string m_redirectTarget = "/collect/next";
    std::string m_cookie;
    size_t m_held = 0;
    unsigned m_releaseGeneration = 0;
    bool m_stopping = false;
};

// A TCP listener that never accepts: the kernel completes the TCP handshake, but no TLS
// answer ever comes.
class SilentListener
{
public:
    explicit SilentListener(int port = 0);
    ~SilentListener();
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace testing_support
