// Reading all plans and the full rewrite of 20 plans, each beside a baseline measured in the
// same run: read the file's text and write it whole to a temporary file with a rename.
#include "bench/BenchSupport.h"
#include "plans/PlanConfig.h"
#include "platform/ProfileDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>
#include <map>

namespace {

// One settings file in a temporary folder, written once with kMaxPlans plans and kept for the
// whole process, so every benchmark reads and rewrites the same file.
struct Fixture {
    QTemporaryDir dir;
    QString file;
    QVector<std::pair<QString, TAutoStartParam>> plans;

    Fixture()
    {
        file = dir.path() + "/zkAutoSettings.dat";
        for (int i = 0; i < plans::kMaxPlans; ++i) {
            TAutoStartParam p = plans::DefaultAutoStartParam();
            p.StartType.nType = 1;
            // Only the third start-time value changes with i, so no two plans are identical.
            p.StartType.StartTime = {2, "2026-12-15", 28800 + i, 34};
            p.StartType.strOpenApp = "/usr/bin/player";
            p.StartType.strOpenUrl = "https://example.org/stream";
            p.EndType.nType = 2;
            p.EndType.nEndLength = 3600;
            p.EndType.fEndSize = 1.5f;
            p.strOutputDir = "/home/user/Music/Recordings";
            p.strFormatName = "Record%Y-%M-%D-%T";
            // The names run from Plan 1 upward; BM_ReadAllPlans skips a section whose Name is
            // blank, so each plan needs one to be counted.
            plans.push_back({QString("Plan %1").arg(i + 1), p});
        }
        platform::ProfileDocument doc;
        // Written from an empty document; if the save fails, BM_ReadAllPlans finds no plans and
        // reports plans missing.
        plans::RewriteAllPlans(doc, named());
        doc.save(file);
    }

    // Each NamedPlan points into plans, so the result is valid only while the fixture lives, which
    // the static in fixture makes the whole run.
    QVector<plans::NamedPlan> named() const
    {
        QVector<plans::NamedPlan> out;
        for (const auto &p : plans)
            out.push_back({p.first, &p.second});
        return out;
    }
};

Fixture &fixture()
{
    // Built by whichever benchmark calls first, and only once.
    static Fixture f;
    return f;
}

void BM_Baseline_ReadAndReplace(benchmark::State &state)
{
    // The copy goes to the same folder, so the rename stays on one file system as the real save's
    // does.
    bench_support::ReadAndReplace(state, fixture().file, fixture().dir.path() + "/copy.dat");
}
BENCHMARK(BM_Baseline_ReadAndReplace);

void BM_ReadAllPlans(benchmark::State &state)
{
    const QString file = fixture().file;
    for (auto _ : state) {
        // Loading inside the loop makes reading and parsing the file part of every iteration.
        const platform::ProfileDocument doc = platform::ProfileDocument::load(file);
        int count = 0;
        for (int i = 0; i < plans::kMaxPlans; ++i) {
            const QString section = plans::PlanSectionName(i);
            // A section without keys or with a blank name counts as no plan.
            if (!doc.sectionHasKeys(section) || doc.value(section, "Name", "").trimmed().isEmpty())
                continue;
            TAutoStartParam p;
            plans::ReadPlan(doc, section, p);
            benchmark::DoNotOptimize(p);
            ++count;
        }
        // Any shortfall marks the run as an error instead of letting a cheaper read pass as a
        // figure.
        if (count != plans::kMaxPlans)
            state.SkipWithError("plans missing");
    }
}
BENCHMARK(BM_ReadAllPlans);

void BM_RewriteAllPlans(benchmark::State &state)
{
    const QString file = fixture().file;
    const QVector<plans::NamedPlan> named = fixture().named();
    for (auto _ : state) {
        // Each iteration loads and overwrites the fixture's own file, so every rewrite starts from
        // the previous one's result, with the same content each time.
        platform::ProfileDocument doc = platform::ProfileDocument::load(file);
        plans::RewriteAllPlans(doc, named);
        if (!doc.save(file))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_RewriteAllPlans);

} // namespace

int main(int argc, char **argv)
{
    // The file system's timing is noisy: medians of several repetitions.
    bench_support::Initialize(argc, argv, 9);
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Looked up by exact run name; a benchmark that ended in error has no entry, and its ratio is
    // not printed.
    const auto &t = reporter.ns;
    const auto base = t.find("BM_Baseline_ReadAndReplace");
    // A positive baseline keeps the division meaningful.
    if (base != t.end() && base->second > 0) {
        for (const char *name : {"BM_ReadAllPlans", "BM_RewriteAllPlans"}) {
            const auto it = t.find(name);
            if (it != t.end())
                std::cout << name << " / baseline = " << it->second / base->second << "  (aim: <= 2)\n";
        }
    }
    benchmark::Shutdown();
    return 0;
}
