#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <chrono>

#include <curl/curl.h>

// An HTTPS client over libcurl (OpenSSL) for one request at a time. The server's
// certificate chain and host name are always verified against the system's trust store
// (plus an optional extra CA file); only https is spoken, also after a redirect.
struct THttpClientOptions {
    bool bAllowCookies = true;    // kept in memory for the client's life
    int nConnectTimeoutMs = 5000; // TCP and TLS handshake
    int nReadTimeoutMs = 10000;   // longest silence of the server once the request is out
    QString strContentType;
    QString strAcceptLanguage;
    QString strUserAgent;
    bool bHandleRedirects = true;
    int nMaxRedirects = 15;
    QString strExtraCaFile;
};

struct THttpResult {
    bool bOk = false; // a final answer with a status below 400 arrived
    long nStatus = 0; // 0 when no answer arrived
    QByteArray body;  // the answer's first kMaxBodyBytes bytes
    QString strError; // why the request failed, empty when bOk
};

class THttpClient
{
public:
    static constexpr int kMaxBodyBytes = 64 * 1024;

    explicit THttpClient(const THttpClientOptions &options);
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    const THttpClientOptions &options() const { return m_options; }
    bool isValid() const { return m_easy != nullptr && m_multi != nullptr; }

    // POSTs body to url with the given headers added in order; blocks until the answer,
    // a failure, a time-out or Abort(). Content-Length is set by the client from the body.
    THttpResult Post(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers,
                     const QByteArray &body);

    // From any thread: ends a Post in progress at once, and refuses every later one.
    void Abort();

private:
    using Clock = std::chrono::steady_clock;
    static size_t onWrite(char *data, size_t size, size_t count, void *self);
    static int onConnected(void *self, char *, char *, int, int);
    static CURLcode onSslContext(CURL *curl, void *sslCtx, void *self);

    THttpClientOptions m_options;
    CURLM *m_multi = nullptr; // owns the connection kept open between requests
    CURL *m_easy = nullptr;   // owns the cookies
    QByteArray m_caFile;      // kept alive for the TLS set-up callback
    std::atomic<bool> m_aborted{false};

    // State of the request in progress (worker thread only).
    QByteArray m_response;
    bool m_connected = false;
    Clock::time_point m_lastActivity;
};
