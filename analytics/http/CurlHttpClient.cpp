// The HTTP module: THttpClient over libcurl (OpenSSL), built as libAutoSettingsHttp.so and
// loaded by the program at its first upload. Its one exported function hands out the API.

#include "analytics/HttpClient.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>

namespace
{
constexpr int kIdlePollMs = 1000;

class TCurlHttpClient final : public THttpClient
{
public:
    explicit TCurlHttpClient(const THttpClientOptions &options);
    ~TCurlHttpClient() override;

    const THttpClientOptions &options() const override { return m_options; }
    bool isValid() const override { return m_easy != nullptr && m_multi != nullptr; }
    THttpResult Post(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers,
                     const QByteArray &body) override;
    void Abort() override;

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

TCurlHttpClient::TCurlHttpClient(const THttpClientOptions &options) : m_options(options)
{
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!isValid())
        return;
    CURL *e = m_easy;
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L); // we run on a worker thread
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Verify chain and name; take the highest version both sides speak, TLS 1.2 at least.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION,
                     long(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_DEFAULT));
    if (!options.strExtraCaFile.isEmpty()) {
        m_caFile = QFile::encodeName(options.strExtraCaFile);
        // A cached store would be shared between connections; the extra CA is added per
        // connection to the store that already holds the system's certificates.
        curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &TCurlHttpClient::onSslContext);
        curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(options.nConnectTimeoutMs));
    if (options.bAllowCookies)
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""); // in-memory cookie engine
    if (options.bHandleRedirects) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(options.nMaxRedirects));
        curl_easy_setopt(e, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }
    if (!options.strUserAgent.isEmpty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, options.strUserAgent.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TCurlHttpClient::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &TCurlHttpClient::onConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, this);
}

TCurlHttpClient::~TCurlHttpClient()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

void TCurlHttpClient::Abort()
{
    m_aborted = true;
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

size_t TCurlHttpClient::onWrite(char *data, size_t size, size_t count, void *self)
{
    auto *client = static_cast<TCurlHttpClient *>(self);
    const size_t bytes = size * count;
    const qsizetype room = kMaxBodyBytes - client->m_response.size();
    if (room > 0)
        client->m_response.append(data, std::min<qsizetype>(room, qsizetype(bytes)));
    client->m_lastActivity = Clock::now();
    return bytes;
}

// Called once a connection (with its TLS handshake) stands, right before the request
// goes out: from here on the read time-out counts.
int TCurlHttpClient::onConnected(void *self, char *, char *, int, int)
{
    auto *client = static_cast<TCurlHttpClient *>(self);
    client->m_connected = true;
    client->m_lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

CURLcode TCurlHttpClient::onSslContext(CURL *, void *sslCtx, void *self)
{
    auto *client = static_cast<TCurlHttpClient *>(self);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslCtx));
    if (!store || X509_STORE_load_file(store, client->m_caFile.constData()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

THttpResult TCurlHttpClient::Post(const QString &url,
                                  const QList<QPair<QByteArray, QByteArray>> &headers,
                                  const QByteArray &body)
{
    THttpResult result;
    if (!isValid()) {
        result.strError = QStringLiteral("the HTTP client could not be set up");
        return result;
    }
    if (m_aborted) {
        result.strError = QStringLiteral("aborted");
        return result;
    }

    curl_slist *list = nullptr;
    auto addHeader = [&list](const QByteArray &line) {
        if (curl_slist *next = curl_slist_append(list, line.constData()))
            list = next;
    };
    for (const auto &h : headers)
        addHeader(h.first + ": " + h.second);
    if (!m_options.strContentType.isEmpty())
        addHeader("Content-Type: " + m_options.strContentType.toUtf8());
    if (!m_options.strAcceptLanguage.isEmpty())
        addHeader("Accept-Language: " + m_options.strAcceptLanguage.toUtf8());
    addHeader("Expect:"); // no 100-continue round trip

    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    CURL *e = m_easy;
    curl_easy_setopt(e, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    m_response.clear();
    m_connected = false;

    bool done = false;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(m_multi, e) != CURLM_OK) {
        result.strError = QStringLiteral("the request could not be started");
    } else {
        for (;;) {
            int running = 0;
            if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
                result.strError = QStringLiteral("transfer failed");
                break;
            }
            if (running == 0) {
                int left = 0;
                while (CURLMsg *msg = curl_multi_info_read(m_multi, &left)) {
                    if (msg->msg == CURLMSG_DONE && msg->easy_handle == e) {
                        code = msg->data.result;
                        done = true;
                    }
                }
                if (!done)
                    result.strError = QStringLiteral("transfer ended without a result");
                break;
            }
            if (m_aborted) {
                result.strError = QStringLiteral("aborted");
                break;
            }
            int waitMs = kIdlePollMs;
            if (m_connected) {
                const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      Clock::now() - m_lastActivity)
                                      .count();
                if (idle >= m_options.nReadTimeoutMs) {
                    result.strError = QStringLiteral("no answer within %1 ms (read time-out)")
                                          .arg(m_options.nReadTimeoutMs);
                    break;
                }
                waitMs = int(std::min<qint64>(waitMs, m_options.nReadTimeoutMs - idle));
            }
            if (curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) {
                result.strError = QStringLiteral("waiting for the network failed");
                break;
            }
        }
        // Taking the handle out also ends a transfer cut short above.
        curl_multi_remove_handle(m_multi, e);
    }

    if (done) {
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        result.nStatus = status;
        result.body = m_response;
        if (code != CURLE_OK)
            result.strError =
                QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        else if (status >= 400)
            result.strError = QStringLiteral("HTTP %1").arg(status);
        else
            result.bOk = true;
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(list);
    m_response.clear();
    return result;
}

// The module is set up at the first upload, on a worker thread, after the program's worker
// registry exists. Left to itself OpenSSL would register its exit-time teardown after the
// registry's and so run it first, tearing itself down under workers not yet ended (their
// per-thread state then stays allocated). The registry ends its workers and then calls
// globalCleanup; OpenSSL itself is left to the end of the process.
bool globalInit()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

void globalCleanup() { curl_global_cleanup(); }

THttpClient *createClient(const THttpClientOptions &options)
{
    return new (std::nothrow) TCurlHttpClient(options);
}

const THttpModuleApi kApi = {kHttpModuleVersion, &globalInit, &globalCleanup, &createClient};

} // namespace

extern "C" __attribute__((visibility("default"))) const THttpModuleApi *AutoSettingsHttpModuleApi()
{
    return &kApi;
}
