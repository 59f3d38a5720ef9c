#pragma once

#include "analytics/AnalyticsSettings.h"
#include "analytics/HttpClient.h"
#include "analytics/PointQueue.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One usage hit for the analytics collection service (Measurement Protocol v1).
struct TUploadPointInfo {
    QString szProductID;     // as the caller saw it; the worker sends its own
    QString szEventName;     // "event" or "pageview", any case; anything else is not sent
    QString szEventCategory; // event hits
    QString szEventAction;   // event hits
    QString strPageviewDP;   // page path without its leading slash (page views)
    QString strPageviewTitle;
    QString szUserID;   // not sent
    QString szClientID; // empty: the machine id is filled in
};
using PUploadPointInfo = TUploadPointInfo *;

// A worker thread that uploads posted points one at a time, in the order posted. It is
// created suspended and runs from its first start or post on. A failed upload drops that
// point with a debug line and the worker goes on; it ends only when asked to stop, after
// it has emptied its queue. Objects live until the process ends (see CreateUploadThread),
// so a post or a stop through a stale handle is always safe.
class TThreadUploadPoint
{
public:
    explicit TThreadUploadPoint(const QString &strGoogleProductID);
    ~TThreadUploadPoint(); // ends the thread as Abort() does and waits for it
    TThreadUploadPoint(const TThreadUploadPoint &) = delete;
    TThreadUploadPoint &operator=(const TThreadUploadPoint &) = delete;

    // Copies the point into the queue, filling an empty client id; never waits for the
    // network. False once the worker has been asked to stop: the point would never go out.
    bool AddUploadPoint(const TUploadPointInfo &pointInfo);
    // Starts the thread when it is still suspended; false when it could not be started.
    bool Resume();
    // Asks the worker to end once its queue is empty; does not wait.
    void Terminate();
    // For the end of the process: ends the upload in flight at once and drops the queue.
    void Abort();
    // Waits up to timeoutMs for the worker's loop to end (then joins the thread); true when
    // it has ended.
    bool WaitFinished(int timeoutMs);

    bool Suspended() const { return !FStarted.load(std::memory_order_acquire); }
    bool Finished() const { return FFinished.load(); }
    QString ProductID() const { return FstrGoogleProductID; }

private:
    void Execute();
    bool PopPoint(TUploadPointInfo &pointInfo);
    void UploadPoint(const TUploadPointInfo &pointInfo);
    QString ClientIdForPost();

    std::unique_ptr<THttpClient> FidHttp; // made on the first upload, worker thread only
    std::mutex FcsHttp;                   // guards FidHttp being made and released, for Abort
    TBlockQueue<TUploadPointInfo> FPointList;
    const QString FstrGoogleProductID;
    const analytics::TAnalyticsSettings FSettings; // as they were when the worker was made
    std::mutex FcsPush;                            // guards FPointList and the flags' waits
    std::condition_variable FWake;
    // Set once, never changed after; posts read it without a lock once it is published.
    QString FstrSerialNumber;
    std::atomic<bool> FSerialReady{false};
    std::mutex FcsSerial;

    std::thread FThread;
    std::mutex FcsStart;
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FAborted{false};
    std::atomic<bool> FFinished{false};
};

// The worker used by PostAnalyticsEvent; none until that first runs.
extern TThreadUploadPoint *g_EventUploadThread;

// A new suspended worker for that property id, or none when the HTTP layer cannot be set
// up. The worker belongs to the process: it is aborted and released when the process ends.
TThreadUploadPoint *CreateUploadThread(const QString &strGoogleProductID);
// False without a worker; otherwise starts it when suspended and returns true.
bool StartUploadThread(TThreadUploadPoint *pThread);
// False without a worker or point, or when the worker has been stopped; otherwise queues a
// copy of the point, starts the worker when suspended and returns true.
bool PostUploadPoint(TThreadUploadPoint *pThread, const TUploadPointInfo *pPointInfo);
// Asks the worker to stop; does not wait. Nothing happens without a worker.
void StopUploadThread(TThreadUploadPoint *pThread);
// Posts an event hit through g_EventUploadThread (made on first use with
// g_strGoogleProductID); an empty category is sent as "Event".
void PostAnalyticsEvent(const QString &strCategory, const QString &strAction);

// The machine id: the decimal id of the file system that holds the Windows directory, or
// empty when the system gives none.
QString GetVolumeSerialText();
// Form encoding of a value: the UTF-8 bytes, with letters, digits and !$'()*-.@_ kept,
// a space as "+", every other byte as "%" and two upper-case hexadecimal digits.
QString UrlEncodeText(const QString &strText);
// The client of every upload, with the headers, time-outs, cookies and redirects of the
// collection requests; settings give the time-outs and the extra CA file.
std::unique_ptr<THttpClient> CreateHttpClient(const analytics::TAnalyticsSettings &settings);

// Workers whose thread is running (started and not yet ended), oldest first.
std::vector<TThreadUploadPoint *> RunningUploadThreads();
