/*
 * Runs the analytics upload workers. Each TThreadUploadPoint owns a block queue of points and a
 * thread that pops them one at a time, builds a form-encoded hit body and POSTs it through an HTTP
 * client made at its first upload. Posting copies a point into the queue under FcsPush. The worker
 * does not wait for posts: it looks at the queue once per idle pause, while Terminate and Abort
 * set flags and notify FWake. A file-local Registry keeps every worker until static destruction
 * and loads the HTTP module once, at first need. At exit the Registry aborts and joins all workers
 * before it calls the module's global cleanup.
 */
#include "analytics/Unit_UploadPoint.h"

#include "analytics/HttpModule.h"

#include "app/Global.h"
#include "platform/DebugOutput.h"
#include "platform/SystemPaths.h"
#include "platform/VolumeSerial.h"

#include <chrono>
#include <exception>
#include <system_error>

// Set by PostAnalyticsEvent under its own mutex, and cleared by the registry at exit before the
// workers are released.
TThreadUploadPoint *g_EventUploadThread = nullptr;

namespace
{

// How long an idle worker sleeps between looks at its queue, so a new point may wait up to this
// long before it goes out.
constexpr auto kIdlePause = std::chrono::milliseconds(1000);
// Prefixes of the debug lines written before an upload, after a successful answer and on any
// failure.
const QString kStartLine = QStringLiteral("开始上传埋点：");
const QString kResultLine = QStringLiteral("上传结果：");
const QString kFailedLine = QStringLiteral("上传失败：");

// Every worker of the process. Workers are released only here, when the process ends, so
// a handle never dangles. The HTTP module (libcurl, OpenSSL) is loaded at the first upload;
// at exit the threads are ended and joined before the module's libraries tear down.
class Registry
{
public:
    ~Registry()
    {
        // The workers are moved out and m_closing is set under the lock, so add refuses new
        // workers while the old ones are ended without the lock held.
        std::vector<std::unique_ptr<TThreadUploadPoint>> workers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            workers.swap(m_workers);
        }
        g_EventUploadThread = nullptr;
        for (const auto &w : workers)
            w->Abort(); // all at once, so the joins below do not add up
        // Destroying each worker joins its thread. This happens before GlobalCleanup, so no client
        // is still working when libcurl is torn down.
        workers.clear();
        std::lock_guard<std::mutex> lock(m_httpMutex);
        if (m_http)
            m_http->GlobalCleanup();
    }

    // The module set up, or nullptr when it cannot be (said once in a debug line).
    const THttpModuleApi *http()
    {
        std::lock_guard<std::mutex> lock(m_httpMutex);
        // The module is tried once only: a failed load or set-up is not retried, and every later
        // call returns nullptr.
        if (!m_httpTried) {
            m_httpTried = true;
            QString problem;
            m_http = analytics::OpenHttpModule(&problem);
            // A module that loads but fails GlobalInit is treated as absent.
            if (m_http && !m_http->GlobalInit()) {
                m_http = nullptr;
                problem = QStringLiteral("libcurl could not be set up");
            }
            if (!m_http)
                platform::OutputDebugLine(QStringLiteral("HTTP: ") + problem +
                                          QStringLiteral("; no point is uploaded"));
        }
        return m_http;
    }

    TThreadUploadPoint *add(const QString &productId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing)
            return nullptr;
        // Ended threads are joined here so they do not stay unjoined, while the worker objects
        // themselves stay in m_workers.
        for (const auto &w : m_workers) {
            if (w->Finished())
                w->WaitFinished(0); // joins the ended thread
        }
        m_workers.push_back(std::make_unique<TThreadUploadPoint>(productId));
        return m_workers.back().get();
    }

    std::vector<TThreadUploadPoint *> running()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<TThreadUploadPoint *> out;
        for (const auto &w : m_workers) {
            if (!w->Suspended() && !w->Finished())
                out.push_back(w.get());
        }
        return out;
    }

private:
    std::mutex m_httpMutex;
    bool m_httpTried = false;
    const THttpModuleApi *m_http = nullptr; // set up; nullptr when it could not be
    std::mutex m_mutex;
    bool m_closing = false;
    std::vector<std::unique_ptr<TThreadUploadPoint>> m_workers;
};

Registry &registry()
{
    static Registry r;
    return r;
}

bool isUnreserved(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

// The settings are read once here, so a later change to the file or the override does not reach
// this worker.
TThreadUploadPoint::TThreadUploadPoint(const QString &strGoogleProductID)
    : FstrGoogleProductID(strGoogleProductID), FSettings(analytics::CurrentAnalyticsSettings())
{
}

TThreadUploadPoint::~TThreadUploadPoint()
{
    // Abort runs first so an upload in flight ends. FcsStart keeps this join from overlapping with
    // Resume, or with WaitFinished joining the same thread.
    Abort();
    std::lock_guard<std::mutex> lock(FcsStart);
    if (FThread.joinable())
        FThread.join();
}

QString TThreadUploadPoint::ClientIdForPost()
{
    // The acquire load pairs with the release store below, so a published FstrSerialNumber is seen
    // whole without taking the lock.
    if (FSerialReady.load(std::memory_order_acquire))
        return FstrSerialNumber;
    std::lock_guard<std::mutex> lock(FcsSerial);
    if (!FSerialReady.load(std::memory_order_relaxed)) {
        const QString serial = GetVolumeSerialText().toLower();
        if (serial.isEmpty())
            return serial; // asked again at the next point
        FstrSerialNumber = serial;
        FSerialReady.store(true, std::memory_order_release);
    }
    return FstrSerialNumber;
}

bool TThreadUploadPoint::AddUploadPoint(const TUploadPointInfo &pointInfo)
{
    if (FTerminated.load())
        return false;
    // The id is fetched before FcsPush is taken, so a slow system query does not hold up the
    // worker's pops.
    const bool fillClientId = pointInfo.szClientID.isEmpty();
    QString clientId = fillClientId ? ClientIdForPost() : QString();
    std::lock_guard<std::mutex> lock(FcsPush);
    // The flag is checked again under FcsPush, where Terminate sets it, so no point is queued once
    // the stop has been recorded.
    if (FTerminated.load())
        return false;
    // The copy is made in its queue slot: a post is one record copy and one push.
    TUploadPointInfo &queued = FPointList.emplace(pointInfo);
    if (fillClientId)
        queued.szClientID = std::move(clientId);
    return true;
}

bool TThreadUploadPoint::Resume()
{
    if (FStarted.load(std::memory_order_acquire))
        return true;
    std::lock_guard<std::mutex> lock(FcsStart);
    if (FStarted.load())
        return true;
    try {
        // std::thread reports a failed start as std::system_error. FStarted then stays false, so a
        // later Resume tries again.
        FThread = std::thread(&TThreadUploadPoint::Execute, this);
    } catch (const std::system_error &) {
        return false;
    }
    FStarted.store(true, std::memory_order_release);
    return true;
}

void TThreadUploadPoint::Terminate()
{
    {
        std::lock_guard<std::mutex> lock(FcsPush);
        // The flag is set under FcsPush, so a worker between its predicate check and its wait
        // cannot miss the notify.
        FTerminated = true;
    }
    FWake.notify_all();
}

void TThreadUploadPoint::Abort()
{
    {
        std::lock_guard<std::mutex> lock(FcsPush);
        // FAborted stops the drain at once, and FTerminated also refuses new posts and ends the
        // outer loop.
        FAborted = true;
        FTerminated = true;
    }
    FWake.notify_all();
    // Under FcsHttp, the client is either not made yet, in which case UploadPoint sees FAborted
    // when it makes one, or already present, in which case it is aborted here.
    std::lock_guard<std::mutex> lock(FcsHttp);
    if (FidHttp)
        FidHttp->Abort();
}

bool TThreadUploadPoint::WaitFinished(int timeoutMs)
{
    // A thread that was never started would never set FFinished, so there is nothing to wait for.
    if (Suspended())
        return false;
    {
        std::unique_lock<std::mutex> lock(FcsPush);
        if (!FWake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return FFinished.load(); }))
            return false;
    }
    std::lock_guard<std::mutex> lock(FcsStart);
    // A thread cannot join itself, so the join is skipped when this is called from the worker.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
    return true;
}

bool TThreadUploadPoint::PopPoint(TUploadPointInfo &pointInfo)
{
    std::lock_guard<std::mutex> lock(FcsPush);
    return FPointList.pop(pointInfo);
}

void TThreadUploadPoint::Execute()
{
    while (!FTerminated.load()) {
        // The queue is emptied before the stop request is looked at again.
        TUploadPointInfo point;
        // FAborted is checked before each pop, so Abort leaves the rest of the queue unsent, while
        // Terminate alone lets the queue drain.
        while (!FAborted.load() && PopPoint(point)) {
            try {
                UploadPoint(point);
            } catch (const std::exception &e) {
                platform::OutputDebugLine(kFailedLine + QString::fromLocal8Bit(e.what()));
            } catch (...) {
                platform::OutputDebugLine(kFailedLine + QStringLiteral("unexpected error"));
            }
        }
        // Posts do not wake the worker (a post is only a copy and a push); a stop does.
        std::unique_lock<std::mutex> lock(FcsPush);
        FWake.wait_for(lock, kIdlePause, [this] { return FTerminated.load(); });
    }
    // The loop is over: release the client and whatever is still queued.
    {
        std::lock_guard<std::mutex> lock(FcsHttp);
        // The client is released under FcsHttp, so Abort never calls into a deleted client.
        FidHttp.reset();
    }
    {
        std::lock_guard<std::mutex> lock(FcsPush);
        FPointList.clear();
        // FFinished is set under FcsPush, so WaitFinished's predicate and the notify below cannot
        // miss each other.
        FFinished = true;
    }
    FWake.notify_all();
}

void TThreadUploadPoint::UploadPoint(const TUploadPointInfo &pointInfo)
{
    // tid is the worker's own id. For example, category "Main Menu" with action "Open" gives
    // "v=1&t=event&tid=…&cid=…&ec=Main+Menu&ea=Open", with t sent in the caller's own case.
    const QString tidCid = QLatin1String("&tid=") + FstrGoogleProductID + QLatin1String("&cid=") +
                           pointInfo.szClientID;
    QString body;
    if (pointInfo.szEventName.compare(QLatin1String("event"), Qt::CaseInsensitive) == 0) {
        body = QLatin1String("v=1&t=") + pointInfo.szEventName + tidCid + QLatin1String("&ec=") +
               UrlEncodeText(pointInfo.szEventCategory) + QLatin1String("&ea=") +
               UrlEncodeText(pointInfo.szEventAction);
    } else if (pointInfo.szEventName.compare(QLatin1String("pageview"), Qt::CaseInsensitive) == 0) {
        // The leading slash of dp is added here, which is why strPageviewDP carries none.
        body = QLatin1String("v=1&t=") + pointInfo.szEventName + tidCid + QLatin1String("&dp=/") +
               UrlEncodeText(pointInfo.strPageviewDP) + QLatin1String("&dt=") +
               UrlEncodeText(pointInfo.strPageviewTitle);
    } else {
        // Any other hit type is dropped without a debug line.
        return;
    }
    platform::OutputDebugLine(kStartLine + body);

    THttpClient *client = nullptr;
    {
        std::lock_guard<std::mutex> lock(FcsHttp);
        // A failed attempt leaves FidHttp empty, so creation is tried again at the next sendable
        // point.
        if (!FidHttp)
            FidHttp = CreateHttpClient(FSettings);
        // An Abort that came before the client existed found nothing to abort, and this applies it
        // so Post returns at once.
        if (FidHttp && FAborted.load())
            FidHttp->Abort();
        client = FidHttp.get();
    }
    if (!client) {
        platform::OutputDebugLine(kFailedLine +
                                  QStringLiteral("the HTTP client could not be set up"));
        return;
    }

    // Content-Length comes from the client, as the UTF-8 body's length in bytes.
    const QList<QPair<QByteArray, QByteArray>> headers = {
        {"POST", FSettings.strPath.toUtf8() + " HTTP/1.1"},
        {"Host", analytics::HostHeader(FSettings).toUtf8()},
    };
    // This blocks the worker until an answer, a failure, a time-out or Abort. A failed point is
    // only logged and is never retried.
    const THttpResult result =
        client->Post(analytics::CollectUrl(FSettings), headers, body.toUtf8());
    if (result.bOk)
        platform::OutputDebugLine(kResultLine + QString::fromUtf8(result.body));
    else
        platform::OutputDebugLine(kFailedLine + result.strError);
}

TThreadUploadPoint *CreateUploadThread(const QString &strGoogleProductID)
{
    return registry().add(strGoogleProductID);
}

bool StartUploadThread(TThreadUploadPoint *pThread)
{
    if (!pThread)
        return false;
    return pThread->Resume();
}

bool PostUploadPoint(TThreadUploadPoint *pThread, const TUploadPointInfo *pPointInfo)
{
    if (!pThread || !pPointInfo)
        return false;
    if (!pThread->AddUploadPoint(*pPointInfo))
        return false;
    // Every post also starts a worker that is still suspended.
    return pThread->Resume();
}

void StopUploadThread(TThreadUploadPoint *pThread)
{
    if (pThread)
        pThread->Terminate();
}

void PostAnalyticsEvent(const QString &strCategory, const QString &strAction)
{
    // This mutex guards the lazy creation, so two threads posting for the first time do not each
    // make a worker.
    static std::mutex creation;
    TThreadUploadPoint *worker = nullptr;
    {
        std::lock_guard<std::mutex> lock(creation);
        if (!g_EventUploadThread)
            g_EventUploadThread = CreateUploadThread(g_strGoogleProductID);
        worker = g_EventUploadThread;
    }
    if (!worker)
        return;
    TUploadPointInfo info;
    info.szProductID = g_strGoogleProductID;
    info.szEventName = QStringLiteral("event");
    info.szEventCategory = strCategory.isEmpty() ? QStringLiteral("Event") : strCategory;
    info.szEventAction = strAction;
    PostUploadPoint(worker, &info);
}

QString GetVolumeSerialText()
{
    // Without an id the result is empty, and ClientIdForPost then asks again at the next post.
    const std::optional<quint32> id = platform::FileSystemId(platform::WindowsDirectory());
    return id ? QString::number(*id) : QString();
}

QString UrlEncodeText(const QString &strText)
{
    // For example, byte 0xC3 becomes "%C3": 0xC3 >> 4 is 12, which gives 'C', and 0xC3 & 0xF is 3,
    // which gives '3'.
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = strText.toUtf8();
    QString out;
    // Three characters per byte is the most an escape takes, so the string never grows past this
    // reserve.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += QLatin1Char(ch);
        } else if (c == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0xF]);
        }
    }
    return out;
}

std::unique_ptr<THttpClient> CreateHttpClient(const analytics::TAnalyticsSettings &settings)
{
    // The first call from any worker loads and sets up the module, and this returns nullptr for
    // good once that has failed.
    const THttpModuleApi *http = registry().http();
    if (!http)
        return nullptr;
    THttpClientOptions o;
    o.bAllowCookies = true;
    o.nConnectTimeoutMs = settings.nConnectTimeoutMs;
    o.nReadTimeoutMs = settings.nReadTimeoutMs;
    o.strContentType = QStringLiteral("application/x-www-form-urlencoded");
    o.strAcceptLanguage = QStringLiteral("zh-cn");
    o.strUserAgent =
        QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");
    o.bHandleRedirects = true;
    o.nMaxRedirects = 15;
    o.strExtraCaFile = settings.strExtraCaFile;
    std::unique_ptr<THttpClient> client(http->CreateClient(o));
    // An invalid client is deleted by the unique_ptr when it leaves this scope.
    if (!client || !client->isValid())
        return nullptr;
    return client;
}

std::vector<TThreadUploadPoint *> RunningUploadThreads()
{
    return registry().running();
}
