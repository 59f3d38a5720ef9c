#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// An HTTPS client for one request at a time. The server's certificate chain and host name
// are always verified against the system's trust store (plus an optional extra CA file);
// only https is spoken, also after a redirect.
//
// The client lives in a module of its own (libAutoSettingsHttp.so, over libcurl and
// OpenSSL), loaded at the first upload: linked into the program, those libraries and the
// two dozen behind them cost every start about 15 ms and 8 MB, for a window that may
// never upload. Everything here is inline, so the module needs nothing from the program.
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

    THttpClient() = default;
    virtual ~THttpClient() = default;
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    virtual const THttpClientOptions &options() const = 0;
    virtual bool isValid() const = 0;

    // POSTs body to url with the given headers added in order; blocks until the answer,
    // a failure, a time-out or Abort(). Content-Length is set by the client from the body.
    virtual THttpResult Post(const QString &url,
                             const QList<QPair<QByteArray, QByteArray>> &headers,
                             const QByteArray &body) = 0;

    // From any thread: ends a Post in progress at once, and refuses every later one.
    virtual void Abort() = 0;
};

// What the module hands out through its one exported function, kHttpModuleEntry.
struct THttpModuleApi {
    int nVersion; // kHttpModuleVersion of the module's build
    // Sets up libcurl and OpenSSL once per process; false when that failed.
    bool (*GlobalInit)();
    // Tears them down again; only after every client is gone.
    void (*GlobalCleanup)();
    // A new client (nullptr when out of memory); the caller deletes it.
    THttpClient *(*CreateClient)(const THttpClientOptions &options);
};

constexpr int kHttpModuleVersion = 1;
constexpr const char *kHttpModuleName = "libAutoSettingsHttp.so";
constexpr const char *kHttpModuleEntry = "AutoSettingsHttpModuleApi";
