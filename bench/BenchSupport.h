#pragma once

// What the benchmarks share: repeated runs, interleaved, and the median of each.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Keeps each benchmark's time per iteration by run name: the median of its repetitions, or
// the single figure when it ran once.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> ns;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration && !ns.count(r.run_name.str()))
                ns[r.run_name.str()] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                ns[r.run_name.str()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The figure of the first run whose name starts with prefix; 0 when there is none.
    double startingWith(const std::string &prefix) const
    {
        const auto it = std::find_if(ns.begin(), ns.end(), [&prefix](const auto &m) {
            return m.first.rfind(prefix, 0) == 0;
        });
        return it == ns.end() ? 0 : it->second;
    }
};

// Initialises Google Benchmark. Timings that wait for the disk or other threads are noisy, so
// unless the command line sets its own repetitions each benchmark runs `repetitions` times,
// interleaved with the others so that a slow phase of the machine hits all alike, and only
// the aggregates are shown.
inline void Initialize(int argc, char **argv, int repetitions)
{
    std::vector<char *> args(argv, argv + argc);
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char *a) {
            return std::string(a).rfind("--benchmark_repetitions", 0) == 0;
        })) {
        args.push_back(repeat.data());
        args.push_back(aggregates.data());
        args.push_back(interleave.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
}

// The least any atomic rewrite of file must do, the yardstick of saving: read it and write it
// whole to copy through a temporary file and a rename.
inline void ReadAndReplace(benchmark::State &state, const QString &file, const QString &copy)
{
    for (auto _ : state) {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        benchmark::DoNotOptimize(out.commit());
    }
}

} // namespace bench_support
