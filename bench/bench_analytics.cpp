// Posting a point on the caller's thread while the worker is stuck in an upload that the
// server never answers, beside copying one point record, measured in the same run.
#include "analytics/AnalyticsSettings.h"
#include "analytics/Unit_UploadPoint.h"
#include "bench/BenchSupport.h"
#include "tests/support/TlsTestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Posts per repetition: the queue only grows while the server holds the upload. Kept below
// the allocator's largest mmap threshold, so that every repetition's memory comes from the
// heap kept by the one before (see main).
constexpr int kPosts = 100000;

struct Fixture {
    QTemporaryDir dir;
    testing_support::TestPki pki;
    std::unique_ptr<testing_support::TestCollector> server;

    Fixture()
    {
        pki = testing_support::TestPki::make(dir.path() + "/pki");
        if (!pki.error.isEmpty()) {
            std::cerr << pki.error.toStdString() << '\n';
            return;
        }
        server = std::make_unique<testing_support::TestCollector>(pki.serverCert, pki.serverKey);
        server->setAnswer(testing_support::TestCollector::Answer::Hold);
        analytics::TAnalyticsSettings s;
        s.strHost = QStringLiteral("127.0.0.1");
        s.nPort = server->port();
        s.strExtraCaFile = pki.caCert;
        s.nReadTimeoutMs = 600000; // the held upload lasts the whole run
        analytics::SetAnalyticsSettingsOverride(s);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// What PostAnalyticsEvent posts: an event without a client id of its own.
TUploadPointInfo SamplePoint()
{
    TUploadPointInfo p;
    p.szProductID = QStringLiteral("UA-10000001-1");
    p.szEventName = QStringLiteral("event");
    p.szEventCategory = QStringLiteral("Plans");
    p.szEventAction = QStringLiteral("Apply");
    return p;
}

void BM_Baseline_CopyRecord(benchmark::State &state)
{
    const TUploadPointInfo point = SamplePoint();
    std::vector<TUploadPointInfo> copies;
    copies.reserve(kPosts);
    for (auto _ : state)
        copies.push_back(point);
    benchmark::DoNotOptimize(copies.data());
}
BENCHMARK(BM_Baseline_CopyRecord)->Iterations(kPosts);

// For reading the figures: a record copy plus an uncontended lock and unlock, the least a
// locked push can cost.
void BM_Reference_CopyAndLock(benchmark::State &state)
{
    const TUploadPointInfo point = SamplePoint();
    std::vector<TUploadPointInfo> copies;
    copies.reserve(kPosts);
    std::mutex mutex;
    for (auto _ : state) {
        std::lock_guard<std::mutex> lock(mutex);
        copies.push_back(point);
    }
    benchmark::DoNotOptimize(copies.data());
}
BENCHMARK(BM_Reference_CopyAndLock)->Iterations(kPosts);

void BM_PostUploadPoint(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.server || !f.server->listening()) {
        state.SkipWithError("no test server");
        return;
    }
    TThreadUploadPoint *worker = CreateUploadThread(QStringLiteral("UA-BENCH-1"));
    const TUploadPointInfo point = SamplePoint();
    // The first point goes out and is held: from here on the worker waits on the network.
    PostUploadPoint(worker, &point);
    if (!f.server->waitForHeld(1, 10000)) {
        state.SkipWithError("the upload was not held");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PostUploadPoint(worker, &point));
    // Drop the queue and the held upload before the next repetition.
    worker->Abort();
    worker->WaitFinished(10000);
    f.server->releaseHeld();
    while (f.server->heldNow() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
BENCHMARK(BM_PostUploadPoint)->Iterations(kPosts);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the test CA is made with the openssl command
    // Both figures grow memory by the same kind of amount; keep freed memory in the heap so
    // that after the first repetition neither pays the kernel's first touch of new pages.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    fixture();
    bench_support::Initialize(argc, argv, 15);
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.startingWith("BM_Baseline_CopyRecord");
    const double lock = reporter.startingWith("BM_Reference_CopyAndLock");
    const double post = reporter.startingWith("BM_PostUploadPoint");
    if (base > 0 && post > 0)
        std::cout << "BM_PostUploadPoint / copy of one record = " << post / base << "  (aim: <= 3)\n";
    if (lock > 0 && post > 0)
        std::cout << "BM_PostUploadPoint / copy and lock = " << post / lock << '\n';
    benchmark::Shutdown();
    return 0;
}
