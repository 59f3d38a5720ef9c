/*
 * Tests the event upload worker against a real HTTPS collector on 127.0.0.1. Points are queued
 * with PostUploadPoint on a worker from CreateUploadThread and stopped through WorkerGuard. The
 * checks cover the form bodies and headers the collector records and the start, result and failure
 * lines the worker writes to standard error, which StderrCapture reads back. The Analytics fixture
 * swaps in settings that point at one port and one test CA shared by the whole run. Other tests
 * cover form encoding, reading the settings file, the window's worker for each company name,
 * child-process endings and loading the HTTP module.
 */
#include "analytics/AnalyticsSettings.h"
#include "analytics/Unit_UploadPoint.h"
#include "app/Global.h"
#include "app/MainFrm.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TlsTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <dlfcn.h>
#include <unistd.h>

using testing_support::ReceivedRequest;
using testing_support::SilentListener;
using testing_support::TestCollector;
using testing_support::TestEnvironment;
using testing_support::TestPki;

namespace
{

// Prefixes of the worker's debug lines: the start of an upload is followed by the body, the result
// by "ok" and a failure by its reason; linesStartingWith strips them.
const QString kStart = QStringLiteral("开始上传埋点：");
const QString kResult = QStringLiteral("上传结果：");
const QString kFailed = QStringLiteral("上传失败：");
// The user agent every request must carry, checked both on the wire and in the built client's
// options.
const char *const kUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";

// The temporary directory before any test points TMPDIR at its own folder.
const QString kRunTempDir = QDir::tempPath();

// Test CA, certificates and one port for the whole run, so that the process-wide event
// worker, made once, always finds the collector of the test that runs.
struct Shared {
    // Made under kRunTempDir rather than the current temporary path, because shared() is first
    // called from a fixture's SetUp, after that test's TestEnvironment may have moved TMPDIR.
    QTemporaryDir dir{kRunTempDir + "/analytics-pki-XXXXXX"};
    TestPki pki;
    int port = 0;
    Shared()
    {
        pki = TestPki::make(dir.path() + "/pki");
        if (pki.error.isEmpty()) {
            // A throwaway collector on port 0 takes a free port, and it frees the port again when
            // the block ends; every later collector binds that number. If making the certificates
            // failed, port stays 0 and every fixture test stops in SetUp.
            TestCollector probe(pki.serverCert, pki.serverKey);
            port = probe.port();
        }
    }
};
Shared &shared()
{
    // Built on the first call only, so the certificates and the port are made once per process.
    static Shared s;
    return s;
}

// Polls done every 10 ms and returns true as soon as it holds. It returns false only once the
// deadline has passed with done still false, so a timeout of 0 checks once.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Sends standard error (the debug output channel) to a file for the test's lifetime.
class StderrCapture
{
public:
    StderrCapture()
    {
        // Flushing first keeps output buffered before the capture out of the file.
        std::fflush(stderr);
        m_file = std::tmpfile();
        // The saved copy of descriptor 2 lets the destructor put the real standard error back.
        // Because dup2 replaces descriptor 2 itself, writes from every thread land in the file.
        m_saved = ::dup(2);
        ::dup2(::fileno(m_file), 2);
    }
    ~StderrCapture()
    {
        // The lines are read while the file still exists; once it is closed it is gone.
        const QStringList captured = lines();
        ::dup2(m_saved, 2);
        ::close(m_saved);
        std::fclose(m_file);
        // The captured lines are replayed to the real standard error only when the test failed,
        // each with a marker prefix.
        if (::testing::Test::HasFailure()) {
            for (const QString &l : captured)
                std::fprintf(stderr, "[debug output] %s\n", l.toUtf8().constData());
        }
    }
    QStringList lines() const
    {
        // Flushes text still held in the stdio buffer into the file before reading it.
        std::fflush(stderr);
        QByteArray bytes;
        char buf[4096];
        for (off_t at = 0;;) {
            // pread reads at its own offset and leaves the shared file offset alone, so later
            // writes through descriptor 2 still go to the end of the file.
            const ssize_t n = ::pread(::fileno(m_file), buf, sizeof buf, at);
            if (n <= 0)
                break;
            bytes.append(buf, n);
            at += n;
        }
        // Empty pieces are skipped, so a trailing newline adds no empty line.
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : lines()) {
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        }
        return out;
    }
    bool waitForLines(const QString &prefix, int count, int timeoutMs) const
    {
        // Re-reads the whole file on every poll; count is a minimum, so extra lines still satisfy
        // it.
        return waitUntil([&] { return linesStartingWith(prefix).size() >= count; }, timeoutMs);
    }

private:
    FILE *m_file = nullptr;
    int m_saved = -1;
};

// Stops a test's worker when the test ends, however it ends.
struct WorkerGuard {
    TThreadUploadPoint *worker;
    explicit WorkerGuard(TThreadUploadPoint *w) : worker(w) {}
    // The worker is stopped even when an ASSERT leaves the test early.
    ~WorkerGuard() { StopUploadThread(worker); }
    TThreadUploadPoint *get() const { return worker; }
};

// The default client id "c-1" is the cid that most expected bodies show.
TUploadPointInfo Event(const QString &category, const QString &action, const QString &cid = "c-1")
{
    TUploadPointInfo p;
    p.szEventName = QStringLiteral("event");
    p.szEventCategory = category;
    p.szEventAction = action;
    p.szClientID = cid;
    return p;
}

std::vector<std::string> Bodies(const std::vector<ReceivedRequest> &requests)
{
    std::vector<std::string> out;
    for (const auto &r : requests)
        out.push_back(r.body);
    return out;
}

// The file system id as coreutils' stat prints it: val[0] in the high word.
QString MachineIdByStat(const QString &dir)
{
    QProcess p;
    // stat prints the file system id in hex. For "00000001ffffffff", id >> 32 is 1, and the
    // function returns "1".
    p.start(QStringLiteral("stat"), {"-f", "-c", "%i", dir});
    // Empty when stat does not finish within 10 s or its output is not hex.
    if (!p.waitForFinished(10000))
        return QString();
    bool ok = false;
    const quint64 id =
        QString::fromLatin1(p.readAllStandardOutput()).trimmed().toULongLong(&ok, 16);
    return ok ? QString::number(quint32(id >> 32)) : QString();
}

// Every test: its own folders, the run's collector endpoint with short time-outs, and the
// debug output captured. The settings the tests' main set are restored afterwards.
class Analytics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, so no test runs without certificates or a
        // port.
        ASSERT_TRUE(shared().pki.error.isEmpty()) << shared().pki.error.toStdString();
        ASSERT_GT(shared().port, 0);
        // The settings in force before the test, put back in TearDown.
        m_saved = analytics::CurrentAnalyticsSettings();
        analytics::SetAnalyticsSettingsOverride(testSettings());
    }
    void TearDown() override { analytics::SetAnalyticsSettingsOverride(m_saved); }

    static analytics::TAnalyticsSettings testSettings()
    {
        analytics::TAnalyticsSettings s;
        s.strHost = QStringLiteral("127.0.0.1");
        s.nPort = shared().port;
        // Trusting the test CA lets the client verify the collector's server certificate.
        s.strExtraCaFile = shared().pki.caCert;
        s.nConnectTimeoutMs = 2000;
        // Short time-outs keep the failure cases quick; a read time-out of 1000 ms gives the
        // reason "no answer within 1000 ms".
        s.nReadTimeoutMs = 1000;
        // No pause before a stop, so tests that stop workers do not wait.
        s.nStopPauseMs = 0;
        return s;
    }
    static std::unique_ptr<TestCollector>
    collector(TestCollector::Answer answer = TestCollector::Answer::Ok, int maxTlsVersion = 0)
    {
        // Every collector binds the shared port, so a test must destroy the previous collector
        // before it makes the next one.
        auto c = std::make_unique<TestCollector>(shared().pki.serverCert, shared().pki.serverKey,
                                                 shared().port, maxTlsVersion);
        c->setAnswer(answer);
        return c;
    }

    TestEnvironment env;
    // Members are built in order and destroyed in reverse, so the capture ends before the
    // environment is torn down.
    StderrCapture debug;

private:
    analytics::TAnalyticsSettings m_saved;
};

struct EncodeCase {
    QString text;
    const char *expected;
};

TEST(AnalyticsEncoding, FormEncodesUtf8BytesKeepingTheUnreservedSet)
{
    // Letters, digits and the characters !$'()*-.@_ stay as they are, a space becomes "+", and
    // every other byte of the UTF-8 form becomes %XX in upper-case hex. For example, "ü" is the
    // bytes C3 BC and becomes "%C3%BC", while "~" is encoded too.
    const EncodeCase cases[] = {
        {"", ""},
        {"a b", "a+b"},
        {"x&y", "x%26y"},
        {"settings/main", "settings%2Fmain"},
        {"AZaz09!$'()*-.@_", "AZaz09!$'()*-.@_"},
        {"~%+=?#\",;:", "%7E%25%2B%3D%3F%23%22%2C%3B%3A"},
        {QString("\t\n") + QChar(0) + QChar(0x7F), "%09%0A%00%7F"},
        {QString::fromUtf8("ü"), "%C3%BC"},
        {QString::fromUtf8("设置"), "%E8%AE%BE%E7%BD%AE"},
        {QString::fromUtf8("🎙 mic"), "%F0%9F%8E%99+mic"},
        {QString(QChar(0xD800)), "%3F"}, // a lone surrogate has no UTF-8 form: Qt sends "?"
    };
    for (const EncodeCase &c : cases)
        EXPECT_EQ(UrlEncodeText(c.text).toStdString(), c.expected) << c.text.toStdString();
}

TEST_F(Analytics, SendsEachHitsBodyInOrderAndNoOtherHitType)
{
    // Needed for the point with an empty client id, whose cid is this machine id.
    const QString machineId = GetVolumeSerialText();
    ASSERT_FALSE(machineId.isEmpty());
    auto server = collector();

    TUploadPointInfo pageview;
    pageview.szEventName = "pageview";
    pageview.strPageviewDP = "settings/main";
    pageview.strPageviewTitle = "Main settings";
    pageview.szClientID = "c-1";
    TUploadPointInfo bareView = pageview;
    // Only the case of the hit type differs from "pageview". With an empty path and title the body
    // still has "dp=/&dt=": the path always gets its leading slash, and a slash inside it is
    // percent-encoded.
    bareView.szEventName = "PageView";
    bareView.strPageviewDP.clear();
    bareView.strPageviewTitle.clear();
    TUploadPointInfo click = Event("Plans", "Add");
    click.szEventName = "click";
    TUploadPointInfo unnamed = Event("Plans", "Add");
    unnamed.szEventName.clear();
    TUploadPointInfo others = Event("Plans", "Add");
    // A product or user id set on the point does not reach the body: tid comes from the worker,
    // and no uid is sent.
    others.szProductID = "UA-CALLER-2";
    others.szUserID = "user-7";

    // A null body means the point sends nothing (hit types "click" and empty), except where the
    // client id is empty; that body is built below. "EVENT" and "PageView" are still sent, so hit
    // types are matched without regard to case.
    const std::pair<TUploadPointInfo, const char *> cases[] = {
        {Event("a b", "x&y"), "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=a+b&ea=x%26y"},
        {[] {
             auto p = Event("Plans", "Add");
             p.szEventName = "EVENT";
             return p;
         }(),
         "v=1&t=EVENT&tid=UA-TEST-1&cid=c-1&ec=Plans&ea=Add"},
        {pageview, "v=1&t=pageview&tid=UA-TEST-1&cid=c-1&dp=/settings%2Fmain&dt=Main+settings"},
        {bareView, "v=1&t=PageView&tid=UA-TEST-1&cid=c-1&dp=/&dt="},
        {click, nullptr},
        {unnamed, nullptr},
        {Event(QString::fromUtf8("Einstellungen ü"), QString::fromUtf8("保存 🎙")),
         "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Einstellungen+%C3%BC&ea=%E4%BF%9D%E5%AD%98+%F0%9F%"
         "8E%99"},
        {Event("Plans", "Add", "Own-Client"),
         "v=1&t=event&tid=UA-TEST-1&cid=Own-Client&ec=Plans&ea=Add"},
        {Event("Plans", "Add", ""), nullptr /* filled below */},
        {others, "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Plans&ea=Add"},
    };
    const std::string withMachineId =
        "v=1&t=event&tid=UA-TEST-1&cid=" + machineId.toStdString() + "&ec=Plans&ea=Add";

    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    ASSERT_NE(worker.get(), nullptr);
    // A new worker starts suspended, and the first post starts it.
    EXPECT_TRUE(worker.get()->Suspended());
    std::vector<std::string> expected;
    for (const auto &c : cases) {
        EXPECT_TRUE(PostUploadPoint(worker.get(), &c.first));
        // Builds the expected list in posting order. A point with a body adds it, and an empty
        // client id adds the machine-id body; any other null adds nothing.
        if (c.second)
            expected.push_back(c.second);
        else if (c.first.szClientID.isEmpty())
            expected.push_back(withMachineId);
    }
    EXPECT_FALSE(worker.get()->Suspended()) << "the first post starts the worker";

    ASSERT_TRUE(server->waitForRequests(expected.size(), 10000));
    // Result lines come after the server has the request, so they are awaited separately before
    // comparing.
    ASSERT_TRUE(debug.waitForLines(kResult, int(expected.size()), 5000));
    EXPECT_EQ(Bodies(server->requests()), expected);
    std::vector<std::string> logged;
    for (const QString &l : debug.linesStartingWith(kStart))
        logged.push_back(l.toStdString());
    // The start lines match the bodies exactly, so dropped points write no start line.
    EXPECT_EQ(logged, expected) << "points of another hit type are not logged either";
    EXPECT_EQ(debug.linesStartingWith(kResult),
              QStringList(qsizetype(expected.size()), QStringLiteral("ok")));
    EXPECT_TRUE(debug.linesStartingWith(kFailed).isEmpty());
}

TEST_F(Analytics, MachineIdIsTheIdOfTheWindowsDirectorysFileSystem)
{
    // The expected id comes from the file system holding the test environment's Windows directory,
    // the folder WINDIR names.
    const QString expected = MachineIdByStat(env.windowsDir());
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(GetVolumeSerialText(), expected);
    // A Windows directory not made yet lies on the file system of its nearest parent.
    qputenv("WINDIR", (env.windowsDir() + "not/yet/made").toLocal8Bit());
    EXPECT_EQ(GetVolumeSerialText(), expected);
}

TEST_F(Analytics, PostAnalyticsEventSendsAnEventWithEventForAnEmptyCategory)
{
    auto server = collector();
    // The event worker is process-wide. If an earlier test already made it, it keeps its own
    // property id, so tid is read from the worker below rather than assumed.
    const QString savedId = g_strGoogleProductID;
    // The event worker takes the property id when it is first made.
    if (!g_EventUploadThread)
        g_strGoogleProductID = "UA-EVENTS-1";
    // An empty category is sent as ec=Event.
    PostAnalyticsEvent("", "Open");
    PostAnalyticsEvent("Plans", "Add plan");
    ASSERT_NE(g_EventUploadThread, nullptr);
    const std::string tid = g_EventUploadThread->ProductID().toStdString();
    // Restored once the worker exists, since the worker has already taken its id.
    g_strGoogleProductID = savedId;
    const std::string cid = GetVolumeSerialText().toStdString();

    ASSERT_TRUE(server->waitForRequests(2, 10000));
    EXPECT_EQ(Bodies(server->requests()),
              (std::vector<std::string>{
                  "v=1&t=event&tid=" + tid + "&cid=" + cid + "&ec=Event&ea=Open",
                  "v=1&t=event&tid=" + tid + "&cid=" + cid + "&ec=Plans&ea=Add+plan"}));
}

TEST_F(Analytics, RequestCarriesTheCollectionHeadersAndKeepsCookies)
{
    auto server = collector();
    server->setCookie("sid=42; Path=/");
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    // A client id outside ASCII makes the body's length in bytes differ from its length
    // in characters.
    const QString cid = QString::fromUtf8("客户-1");
    TUploadPointInfo first = Event("Plans", "Add", cid);
    TUploadPointInfo second = Event("Plans", "Delete", cid);
    PostUploadPoint(worker.get(), &first);
    PostUploadPoint(worker.get(), &second);
    ASSERT_TRUE(server->waitForRequests(2, 10000));

    const auto requests = server->requests();
    const std::string body =
        "v=1&t=event&tid=UA-TEST-1&cid=" + cid.toStdString() + "&ec=Plans&ea=Add";
    const ReceivedRequest &r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/collect");
    EXPECT_EQ(r.version, "HTTP/1.1");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.count("Content-Length"), 1u);
    // Content-Length counts bytes of the UTF-8 body, not characters.
    EXPECT_EQ(r.value("Content-Length"), std::to_string(body.size()));
    EXPECT_NE(body.size(), size_t(QString::fromStdString(body).size()));
    EXPECT_EQ(r.value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.value("Accept-Language"), "zh-cn");
    EXPECT_EQ(r.value("User-Agent"), kUserAgent);
    EXPECT_EQ(r.count("Host"), 1u);
    EXPECT_EQ(r.value("Host"), "127.0.0.1:" + std::to_string(shared().port));
    // The request carries a header literally named POST whose value repeats the path and version.
    EXPECT_EQ(r.value("POST"), "/collect HTTP/1.1");
    // The first request carries no cookie; the second returns the one the first answer set,
    // without its Path attribute.
    EXPECT_EQ(r.count("Cookie"), 0u);
    EXPECT_EQ(requests[1].value("Cookie"), "sid=42");
}

TEST_F(Analytics, NegotiatesTheHighestTlsVersionTheServerSpeaks)
{
    // Each pair is the server's highest TLS version (0 for OpenSSL's highest) and the version the
    // request must arrive with.
    const std::pair<int, int> cases[] = {{0, TLS1_3_VERSION}, {TLS1_2_VERSION, TLS1_2_VERSION}};
    for (const auto &c : cases) {
        // The previous iteration's worker and collector are gone by now (worker first, in reverse
        // order of declaration), so the port is free again.
        auto server = collector(TestCollector::Answer::Ok, c.first);
        WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
        const TUploadPointInfo p = Event("Plans", "Add");
        PostUploadPoint(worker.get(), &p);
        ASSERT_TRUE(server->waitForRequests(1, 10000));
        EXPECT_EQ(server->requests()[0].tlsVersion, c.second) << "server capped at " << c.first;
    }
}

TEST_F(Analytics, FollowsARedirectOverHttpsWithTheSamePost)
{
    auto server = collector(TestCollector::Answer::Redirect);
    // A relative target, so the repeated POST goes to this same collector.
    server->setRedirectTarget("/collect/next");
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo p = Event("Plans", "Add");
    PostUploadPoint(worker.get(), &p);
    ASSERT_TRUE(server->waitForRequests(1, 10000));
    // The first request got a 307; the repeated one is answered 200.
    server->setAnswer(TestCollector::Answer::Ok);
    ASSERT_TRUE(server->waitForRequests(2, 10000));
    const auto requests = server->requests();
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/collect/next");
    EXPECT_EQ(requests[1].body, requests[0].body);
    ASSERT_TRUE(debug.waitForLines(kResult, 1, 5000));
    // The whole redirected upload writes one result line, "ok".
    EXPECT_EQ(debug.linesStartingWith(kResult), QStringList{"ok"});
}

TEST_F(Analytics, PointsPostedDuringAnUploadGoOutAfterItInOrder)
{
    auto server = collector(TestCollector::Answer::Hold);
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo first = Event("Order", "1");
    PostUploadPoint(worker.get(), &first);
    // The first upload is now held open inside the server, so the worker is busy.
    ASSERT_TRUE(server->waitForHeld(1, 10000));
    // The worker is inside an upload that does not end: posting must not wait for it.
    for (const char *action : {"2", "3", "4"}) {
        const TUploadPointInfo p = Event("Order", action);
        EXPECT_TRUE(PostUploadPoint(worker.get(), &p));
    }
    // Points 2 to 4 only queued; none reached the server while the first was held.
    EXPECT_EQ(server->requests().size(), 1u);
    // Set before the release, so the queued points are answered 200 too.
    server->setAnswer(TestCollector::Answer::Ok);
    server->releaseHeld();
    ASSERT_TRUE(server->waitForRequests(4, 10000));
    std::vector<std::string> expected;
    for (const char *action : {"1", "2", "3", "4"})
        expected.push_back(std::string("v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Order&ea=") + action);
    EXPECT_EQ(Bodies(server->requests()), expected);
}

// Each value sets up one way the upload at the shared port fails.
enum class Fault {
    ServerDown,
    NeverAnswers,
    SilentPeer,
    UntrustedCertificate,
    WrongHostName,
    ServerError,
    RedirectToPlainHttp,
};

struct FailureCase {
    Fault fault;
    const char *name;
    // Matched as a substring of the first failure line.
    const char *reason; // part of the failure line, compared without regard to case
};

// gtest prints a parameter through this, so failures show the case name.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class AnalyticsFailure : public Analytics, public ::testing::WithParamInterface<FailureCase>
{
};

// A failed request drops its point with a debug line; the worker goes on and sends the
// next point once the server is back.
TEST_P(AnalyticsFailure, DropsThePointAndSendsTheNextOnceTheServerIsBack)
{
    const FailureCase c = GetParam();
    const testing_support::TestPki &pki = shared().pki;
    const int port = shared().port;
    std::unique_ptr<TestCollector> server;
    std::unique_ptr<SilentListener> silent;
    // ServerDown leaves the port unbound; SilentPeer binds it without accepting; the two
    // certificate cases serve certificates that fail verification; the rest use a collector that
    // answers badly.
    switch (c.fault) {
    case Fault::ServerDown:
        break;
    case Fault::NeverAnswers:
        server = collector(TestCollector::Answer::Hold);
        break;
    case Fault::SilentPeer:
        silent = std::make_unique<SilentListener>(port);
        // The listener must hold the shared port, because that is where the client connects.
        ASSERT_EQ(silent->port(), port);
        break;
    case Fault::UntrustedCertificate:
        server = std::make_unique<TestCollector>(pki.strangerCert, pki.strangerKey, port);
        break;
    case Fault::WrongHostName:
        server = std::make_unique<TestCollector>(pki.wrongNameCert, pki.wrongNameKey, port);
        break;
    case Fault::ServerError:
        server = collector(TestCollector::Answer::ServerError);
        break;
    case Fault::RedirectToPlainHttp:
        server = collector(TestCollector::Answer::Redirect);
        server->setRedirectTarget("http://127.0.0.1:" + std::to_string(port) + "/collect");
        break;
    }
    if (server) {
        ASSERT_TRUE(server->listening());
    }

    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo a = Event("Fault", "A");
    ASSERT_TRUE(PostUploadPoint(worker.get(), &a));
    // 10 s leaves room for the 2 s connect and 1 s read time-outs.
    ASSERT_TRUE(debug.waitForLines(kFailed, 1, 10000)) << c.name;
    const QStringList failures = debug.linesStartingWith(kFailed);
    EXPECT_TRUE(failures.first().contains(QLatin1String(c.reason), Qt::CaseInsensitive))
        << c.name << ": " << failures.first().toStdString();
    // A failed point writes no result line.
    EXPECT_TRUE(debug.linesStartingWith(kResult).isEmpty());

    // The server comes back (or mends its ways); the same worker sends the next point.
    const bool sameServer = c.fault == Fault::NeverAnswers || c.fault == Fault::ServerError ||
                            c.fault == Fault::RedirectToPlainHttp;
    // Point A's request already recorded by a collector that stays, so the wait below asks for one
    // more.
    const size_t before = server && sameServer ? server->requests().size() : 0;
    if (sameServer) {
        server->setAnswer(TestCollector::Answer::Ok);
    } else {
        server.reset();
        silent.reset();
        server = collector();
        ASSERT_TRUE(server->listening());
    }
    const TUploadPointInfo b = Event("Fault", "B");
    ASSERT_TRUE(PostUploadPoint(worker.get(), &b)) << c.name;
    ASSERT_TRUE(server->waitForRequests(before + 1, 10000)) << c.name;
    ASSERT_TRUE(debug.waitForLines(kResult, 1, 5000)) << c.name;

    // Point A was not sent again; B went out once, after it.
    auto bodies = Bodies(server->requests());
    const std::string bodyA = "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Fault&ea=A";
    const std::string bodyB = "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Fault&ea=B";
    std::vector<std::string> expected;
    // On the same server, A appears once and B after it. A second A would mean the failed point
    // was sent again.
    if (sameServer)
        expected.push_back(bodyA);
    expected.push_back(bodyB);
    EXPECT_EQ(bodies, expected) << c.name;
    // Still only A's failure line: B went through.
    EXPECT_EQ(debug.linesStartingWith(kFailed).size(), 1) << c.name;
    const auto running = RunningUploadThreads();
    // A failure does not end the worker: it is still among the running ones.
    EXPECT_NE(std::find(running.begin(), running.end(), worker.get()), running.end()) << c.name;
}

// The last argument names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Faults, AnalyticsFailure,
    ::testing::Values(FailureCase{Fault::ServerDown, "ServerDown", "Couldn't connect"},
                      FailureCase{Fault::NeverAnswers, "NeverAnswers", "no answer within 1000 ms"},
                      FailureCase{Fault::SilentPeer, "SilentPeer", "SSL connection timeout"},
                      FailureCase{Fault::UntrustedCertificate, "UntrustedCertificate",
                                  "certificate problem"},
                      FailureCase{Fault::WrongHostName, "WrongHostName", "subject name"},
                      FailureCase{Fault::ServerError, "ServerError", "HTTP 500"},
                      FailureCase{Fault::RedirectToPlainHttp, "RedirectToPlainHttp",
                                  "Protocol \"http\" not supported"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// A scheme other than https in the settings never sends the hit in the clear.
TEST_F(Analytics, RefusesAnEndpointThatIsNotHttps)
{
    auto server = collector();
    analytics::TAnalyticsSettings s = testSettings();
    s.strScheme = QStringLiteral("http");
    // Overrides the fixture's settings with the scheme changed to http.
    analytics::SetAnalyticsSettingsOverride(s);
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo p = Event("Plain", "text");
    PostUploadPoint(worker.get(), &p);
    ASSERT_TRUE(debug.waitForLines(kFailed, 1, 10000));
    EXPECT_TRUE(debug.linesStartingWith(kFailed).first().contains("not supported"));
    // The hit is refused before any connection, so the collector records nothing.
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(Analytics, StopEndsTheWorkerOnceItsQueueIsEmpty)
{
    auto server = collector();
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    // Starting a worker that was just created succeeds.
    ASSERT_TRUE(StartUploadThread(worker.get()));
    const TUploadPointInfo p = Event("Stop", "1");
    PostUploadPoint(worker.get(), &p);
    ASSERT_TRUE(server->waitForRequests(1, 10000));
    ASSERT_TRUE(debug.waitForLines(kResult, 1, 5000));

    StopUploadThread(worker.get());
    // A stop with an empty queue lets the worker finish within 3 s.
    EXPECT_TRUE(worker.get()->WaitFinished(3000)) << "a stop must not hang";
    // The handle stays valid: later posts are refused, a second stop is harmless.
    EXPECT_FALSE(PostUploadPoint(worker.get(), &p));
    StopUploadThread(worker.get());
    const auto running = RunningUploadThreads();
    EXPECT_EQ(std::find(running.begin(), running.end(), worker.get()), running.end());

    // Null arguments are refused with false, and a stop on null is called as well.
    EXPECT_FALSE(StartUploadThread(nullptr));
    EXPECT_FALSE(PostUploadPoint(nullptr, &p));
    EXPECT_FALSE(PostUploadPoint(worker.get(), nullptr));
    StopUploadThread(nullptr);
}

TEST_F(Analytics, StopDuringAnUploadStillEmptiesTheQueueFirst)
{
    auto server = collector(TestCollector::Answer::Hold);
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo first = Event("Drain", "1");
    const TUploadPointInfo second = Event("Drain", "2");
    PostUploadPoint(worker.get(), &first);
    ASSERT_TRUE(server->waitForHeld(1, 10000));
    PostUploadPoint(worker.get(), &second);
    // The stop comes while upload 1 is held and point 2 is queued; the worker still sends point 2
    // before it finishes.
    StopUploadThread(worker.get());
    server->setAnswer(TestCollector::Answer::Ok);
    server->releaseHeld();
    EXPECT_TRUE(worker.get()->WaitFinished(5000));
    EXPECT_EQ(Bodies(server->requests()),
              (std::vector<std::string>{"v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Drain&ea=1",
                                        "v=1&t=event&tid=UA-TEST-1&cid=c-1&ec=Drain&ea=2"}));
}

TEST(AnalyticsSettings, DefaultsAreTheClientsConfiguration)
{
    TestEnvironment env; // a program folder without a settings file
    const analytics::TAnalyticsSettings saved = analytics::CurrentAnalyticsSettings();
    // With no override and no settings file beside the program, the settings are the built-in
    // ones. The override is put back at once, so later tests keep what the tests' main set.
    analytics::ClearAnalyticsSettingsOverride();
    const analytics::TAnalyticsSettings s = analytics::CurrentAnalyticsSettings();
    analytics::SetAnalyticsSettingsOverride(saved);

    EXPECT_EQ(analytics::AnalyticsSettingsFile(), env.programDir() + "Analytics.ini");
    EXPECT_EQ(analytics::CollectUrl(s), "https://www.google-analytics.com/collect");
    EXPECT_EQ(analytics::HostHeader(s), "www.google-analytics.com");
    EXPECT_EQ(s.strNorvikPropertyId, "UA-10000001-1");
    EXPECT_EQ(s.strTalmeraPropertyId, "UA-10000002-1");
    EXPECT_TRUE(s.strExtraCaFile.isEmpty());
    EXPECT_EQ(s.nStopPauseMs, 800);

    // The client built from the defaults: its options show the time-outs, redirect and cookie
    // handling and headers.
    const std::unique_ptr<THttpClient> client = CreateHttpClient(s);
    ASSERT_NE(client, nullptr);
    const THttpClientOptions &o = client->options();
    EXPECT_EQ(o.nConnectTimeoutMs, 5000);
    EXPECT_EQ(o.nReadTimeoutMs, 10000);
    EXPECT_TRUE(o.bAllowCookies);
    EXPECT_TRUE(o.bHandleRedirects);
    EXPECT_EQ(o.nMaxRedirects, 15);
    EXPECT_EQ(o.strContentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(o.strAcceptLanguage, "zh-cn");
    EXPECT_EQ(o.strUserAgent, kUserAgent);
    EXPECT_TRUE(o.strExtraCaFile.isEmpty());
}

struct FileCase {
    const char *what;
    QByteArray text;
    // Gets the settings loaded from the file and the test's program folder, for paths relative to
    // it.
    std::function<void(const analytics::TAnalyticsSettings &, const QString &programDir)> check;
};

TEST(AnalyticsSettings, FileBesideTheProgramReplacesTheBuiltInValues)
{
    const analytics::TAnalyticsSettings defaults;
    const FileCase cases[] = {
        {"every key",
         "[Analytics]\r\nScheme=https\r\nHost=collect.example.org\r\nPort=8443\r\nPath=/hit\r\n"
         "NorvikPropertyId=UA-1-1\r\nTalmeraPropertyId=UA-2-2\r\nExtraCAFile=/etc/test-ca.pem\r\n"
         "ConnectTimeoutMs=1500\r\nReadTimeoutMs=2500\r\n",
         [](const analytics::TAnalyticsSettings &s, const QString &) {
             EXPECT_EQ(analytics::CollectUrl(s), "https://collect.example.org:8443/hit");
             EXPECT_EQ(analytics::HostHeader(s), "collect.example.org:8443");
             EXPECT_EQ(s.strNorvikPropertyId, "UA-1-1");
             EXPECT_EQ(s.strTalmeraPropertyId, "UA-2-2");
             EXPECT_EQ(s.strExtraCaFile, "/etc/test-ca.pem");
             EXPECT_EQ(s.nConnectTimeoutMs, 1500);
             EXPECT_EQ(s.nReadTimeoutMs, 2500);
             EXPECT_EQ(s.nStopPauseMs, 800) << "not a key of the file";
         }},
        {"empty, malformed and out-of-range values keep the built-in ones",
         "[Analytics]\r\nHost=\r\nPort=70000\r\nConnectTimeoutMs=soon\r\nReadTimeoutMs=-5\r\n"
         "NorvikPropertyId=\r\nStopPauseMs=0\r\n",
         [defaults](const analytics::TAnalyticsSettings &s, const QString &) {
             EXPECT_EQ(analytics::CollectUrl(s), analytics::CollectUrl(defaults));
             EXPECT_EQ(s.strNorvikPropertyId, defaults.strNorvikPropertyId);
             EXPECT_EQ(s.nConnectTimeoutMs, 5000);
             EXPECT_EQ(s.nReadTimeoutMs, 10000);
             EXPECT_EQ(s.nStopPauseMs, 800);
         }},
        {"a path gets its slash, a relative CA file is the program's, the port 443 is implied",
         "[analytics]\r\nPath=hit\r\nExtraCAFile=certs\\ca.pem\r\nPort=443\r\n",
         [](const analytics::TAnalyticsSettings &s, const QString &programDir) {
             EXPECT_EQ(analytics::CollectUrl(s), "https://www.google-analytics.com:443/hit");
             EXPECT_EQ(analytics::HostHeader(s), "www.google-analytics.com");
             EXPECT_EQ(s.strExtraCaFile, programDir + "certs/ca.pem");
         }},
        {"an IPv6 host is bracketed", "[Analytics]\r\nHost=::1\r\nPort=8443\r\n",
         [](const analytics::TAnalyticsSettings &s, const QString &) {
             EXPECT_EQ(analytics::CollectUrl(s), "https://[::1]:8443/collect");
             EXPECT_EQ(analytics::HostHeader(s), "[::1]:8443");
         }},
        {"other sections are not read", "[Other]\r\nHost=elsewhere.example.org\r\n",
         [defaults](const analytics::TAnalyticsSettings &s, const QString &) {
             EXPECT_EQ(analytics::CollectUrl(s), analytics::CollectUrl(defaults));
         }},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment for each case, so one case's file never reaches the next.
        TestEnvironment env;
        env.writeProgramFile("Analytics.ini", c.text);
        // Loads the file directly, so the fixture-free override plays no part.
        c.check(analytics::LoadAnalyticsSettings(analytics::AnalyticsSettingsFile()),
                env.programDir());
    }
}

struct BrandCase {
    const char *company;
    const char *expectedId;
};

TEST_F(Analytics, WindowStartsAWorkerForTheBrandAndStopsItAtTearDown)
{
    auto server = collector();
    analytics::TAnalyticsSettings s = testSettings();
    s.strNorvikPropertyId = "UA-NOR-5";
    s.strTalmeraPropertyId = "UA-TAL-7";
    analytics::SetAnalyticsSettingsOverride(s);
    // The company name is matched without regard to case, and a name that matches neither company
    // gets the first property id.
    const BrandCase cases[] = {
        {"Norvik", "UA-NOR-5"},
        {"TALMERA", "UA-TAL-7"},
        {"Voxtera", "UA-NOR-5"},
    };
    size_t sent = 0;
    for (const BrandCase &c : cases) {
        SCOPED_TRACE(c.company);
        env.writeProgramFile("Lang/AutoSettings_English.dat",
                             QByteArray("[Main]\r\nTitle=T\r\n[Product]\r\nCompany Name=") +
                                 c.company + "\r\n");
        // The workers already running, so the window's new worker is found by difference.
        const auto before = RunningUploadThreads();
        auto window = std::make_unique<TfrmMain>();
        EXPECT_EQ(g_strGoogleProductID.toStdString(), c.expectedId);
        TThreadUploadPoint *worker = nullptr;
        for (TThreadUploadPoint *w : RunningUploadThreads()) {
            if (std::find(before.begin(), before.end(), w) == before.end()) {
                EXPECT_EQ(worker, nullptr) << "one worker per window";
                worker = w;
            }
        }
        ASSERT_NE(worker, nullptr) << "created and started";
        EXPECT_EQ(worker->ProductID().toStdString(), c.expectedId);
        const TUploadPointInfo p = Event("Window", "Open");
        ASSERT_TRUE(PostUploadPoint(worker, &p));
        // One collector serves all the cases, so the count of requests grows by one per window.
        ASSERT_TRUE(server->waitForRequests(++sent, 10000));
        EXPECT_EQ(server->requests().back().body,
                  std::string("v=1&t=event&tid=") + c.expectedId + "&cid=c-1&ec=Window&ea=Open");

        // Waits for the upload's result before destroying the window, so the upload has ended.
        ASSERT_TRUE(debug.waitForLines(kResult, int(sent), 5000));
        const QString tracePrefix = QStringLiteral("---Voxtera:");
        // Only trace lines written after this count, since earlier windows wrote their own.
        const qsizetype traceBefore = debug.linesStartingWith(tracePrefix).size();
        // Destroying the window stops its worker and writes the two trace lines compared below.
        window.reset();
        QStringList trace;
        for (const QString &l : debug.linesStartingWith(tracePrefix).mid(traceBefore))
            trace << tracePrefix + l;
        EXPECT_EQ(trace, (QStringList{"---Voxtera:Start UploadPoint_Free",
                                      "---Voxtera:Exit UploadPoint_Free"}));
        // The worker handle is still usable after the window is gone, to wait for its end.
        EXPECT_TRUE(worker->WaitFinished(3000));
    }
    // Puts back the default property id that the window changed.
    g_strGoogleProductID = analytics::kDefaultNorvikPropertyId;
}

// The settings file alone sends the window's worker to the collector, trusting its CA.
TEST_F(Analytics, SettingsFileDirectsTheWindowsUploads)
{
    auto server = collector();
    // Copied beside the program so that the file's relative name test-ca.pem resolves to it.
    QFile::copy(shared().pki.caCert, env.programDir() + "test-ca.pem");
    env.writeProgramFile("Analytics.ini",
                         QString("[Analytics]\r\nHost=127.0.0.1\r\nPort=%1\r\n"
                                 "ExtraCAFile=test-ca.pem\r\nTalmeraPropertyId=UA-FILE-3\r\n")
                             .arg(shared().port)
                             .toUtf8());
    env.writeProgramFile("Lang/AutoSettings_English.dat",
                         "[Main]\r\nTitle=T\r\n[Product]\r\nCompany Name=talmera\r\n");
    // Without the override, the window reads Analytics.ini.
    analytics::ClearAnalyticsSettingsOverride();

    const auto before = RunningUploadThreads();
    auto window = std::make_unique<TfrmMain>();
    EXPECT_EQ(g_strGoogleProductID, "UA-FILE-3");
    TThreadUploadPoint *worker = nullptr;
    for (TThreadUploadPoint *w : RunningUploadThreads()) {
        if (std::find(before.begin(), before.end(), w) == before.end())
            worker = w;
    }
    ASSERT_NE(worker, nullptr);
    const TUploadPointInfo p = Event("Window", "Open");
    PostUploadPoint(worker, &p);
    ASSERT_TRUE(server->waitForRequests(1, 10000));
    EXPECT_EQ(server->requests()[0].body, "v=1&t=event&tid=UA-FILE-3&cid=c-1&ec=Window&ea=Open");
    window.reset(); // with the file's settings: the real pause before the stop
    EXPECT_TRUE(debug.lines().contains("---Voxtera:Exit UploadPoint_Free"));
    EXPECT_TRUE(worker->WaitFinished(3000));
    g_strGoogleProductID = analytics::kDefaultNorvikPropertyId;
}

// The process ends while its workers are inside uploads the server never answers: it
// exits normally and soon, and the point still queued is never sent.
class AnalyticsExit : public Analytics, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(AnalyticsExit, ProcessEndsCleanlyWhileAnUploadIsInFlight)
{
    auto server = collector(TestCollector::Answer::Hold);
    QProcess probe;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    // The probe's Windows directory is the test environment's, as in the fixture.
    pe.insert("WINDIR", env.windowsDir());
    probe.setProcessEnvironment(pe);
    // The probe gets the port, the CA file and the way it should end.
    probe.start(QStringLiteral(ANALYTICS_EXIT_PROBE),
                {QString::number(shared().port), shared().pki.caCert, GetParam()});
    ASSERT_TRUE(probe.waitForStarted(10000));
    // Both of the probe's uploads are held open inside the server.
    ASSERT_TRUE(server->waitForHeld(2, 10000)) << "the worker's point and the event";
    // The line that tells the probe to end.
    probe.write("go\n");
    probe.closeWriteChannel();
    // 8 s: ending must not wait for the held uploads.
    ASSERT_TRUE(probe.waitForFinished(8000)) << "ending waited for the upload in flight";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_TRUE(err.contains(kStart + "v=1&t=event&tid=UA-EXIT-1&cid=probe&ec=Exit&ea=in+flight"))
        << err.toStdString();
    // No line about the queued point, so it was never started.
    EXPECT_FALSE(err.contains("queued")) << err.toStdString();

    const auto bodies = Bodies(server->requests());
    ASSERT_EQ(bodies.size(), 2u);
    const std::string own = "v=1&t=event&tid=UA-EXIT-1&cid=probe&ec=Exit&ea=in+flight";
    // The two uploads arrive in either order, so the event worker's body is the one that is not
    // the probe's own.
    const std::string other = bodies[0] == own ? bodies[1] : bodies[0];
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), own), bodies.end());
    EXPECT_TRUE(QString::fromStdString(other).endsWith("&ec=Exit&ea=event+worker")) << other;
}

// Each value is passed as the probe's third argument.
INSTANTIATE_TEST_SUITE_P(Endings, AnalyticsExit, ::testing::Values("return", "exit", "stop"));

// The HTTP client is a module loaded at the first upload from beside the program, and
// libcurl with it.
TEST_F(Analytics, FirstUploadLoadsTheHttpModuleFromBesideTheProgram)
{
    auto server = collector();
    WorkerGuard worker(CreateUploadThread("UA-TEST-1"));
    const TUploadPointInfo point = Event("Plans", "Add");
    ASSERT_TRUE(PostUploadPoint(worker.get(), &point));
    ASSERT_TRUE(server->waitForRequests(1, 10000));

    const QByteArray module =
        QFile::encodeName(QCoreApplication::applicationDirPath() + "/libAutoSettingsHttp.so");
    for (const QByteArray &library : {module, QByteArray("libcurl.so.4")}) {
        // RTLD_NOLOAD returns a handle only for a library already loaded, and never loads it;
        // dlclose gives back the reference that this call added.
        void *loaded = ::dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_NE(loaded, nullptr) << library.constData();
        if (loaded)
            ::dlclose(loaded);
    }
}

// A program folder without the module (and none on the loader's path): one line says why,
// every point is dropped as an upload that could not be made, nothing reaches the server
// and the process still ends cleanly.
TEST_F(Analytics, WithoutTheHttpModulePointsAreDroppedAndSaidOnce)
{
    auto server = collector();
    // An empty folder: the probe copied there has no HTTP module beside it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString probeCopy = folder.filePath("analytics_exit_probe");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ANALYTICS_EXIT_PROBE), probeCopy));
    // Copies the permissions too, so the copy stays executable.
    ASSERT_TRUE(QFile::setPermissions(probeCopy, QFile::permissions(ANALYTICS_EXIT_PROBE)));

    QProcess probe;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("WINDIR", env.windowsDir());
    // Without LD_LIBRARY_PATH the loader has no other folder to find the module in.
    pe.remove("LD_LIBRARY_PATH");
    probe.setProcessEnvironment(pe);
    probe.start(probeCopy, {QString::number(shared().port), shared().pki.caCert, "return"});
    ASSERT_TRUE(probe.waitForStarted(10000));

    // Two points of the probe's own worker and one event: three failures.
    QString err;
    const QDeadlineTimer deadline(10000);
    // Reads standard error until three failure lines appear or 10 s pass; the probe waits for "go"
    // before ending.
    while (err.count(kFailed) < 3 && !deadline.hasExpired()) {
        probe.waitForReadyRead(100);
        err += QString::fromUtf8(probe.readAllStandardError());
    }
    probe.write("go\n");
    probe.closeWriteChannel();
    ASSERT_TRUE(probe.waitForFinished(8000));
    // Collects what the probe wrote after the loop stopped reading.
    err += QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);

    // The module's absence is reported once, while each of the three points fails with its own
    // line.
    EXPECT_EQ(err.count("HTTP: libAutoSettingsHttp.so not loaded ("), 1) << err.toStdString();
    EXPECT_EQ(err.count("; no point is uploaded"), 1) << err.toStdString();
    EXPECT_EQ(err.count(kFailed + "the HTTP client could not be set up"), 3) << err.toStdString();
    EXPECT_TRUE(server->requests().empty());
}

} // namespace
