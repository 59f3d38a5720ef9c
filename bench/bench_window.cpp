// The window with 20 plans under the offscreen platform: switching between two plans (the one
// left is read back, the one chosen is shown) and OK (read back, full rewrite, service hand-off,
// close). Switching is set beside one frame at 60 Hz (figures in microseconds); OK beside the least an atomic rewrite
// of the file costs (read it, write it whole to a temporary file, rename).
#include "app/MainFrm.h"
#include "bench/BenchSupport.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The file that WriteTwentyPlans fills and the baseline copies.
QString SettingsFile() { return platform::WindowsDirectory() + plans::kConfigFileName; }

void WriteTwentyPlans()
{
    QVector<std::pair<QString, TAutoStartParam>> list;
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        // The plans differ by i in the start time (60 * i) and the length (600 + i).
        TAutoStartParam p = plans::DefaultAutoStartParam();
        p.StartType.nType = 1;
        p.StartType.StartTime = {1, QString(), 28800 + 60 * i, 0};
        p.EndType.nType = 2;
        p.EndType.nEndLength = 600 + i;
        p.strOutputDir = QDir::homePath() + QStringLiteral("/Music/");
        // arg fills only %1, so %Y, %M and %D stay in the pattern.
        p.strFormatName = QStringLiteral("Record %1 %Y-%M-%D").arg(i + 1);
        list.push_back({QStringLiteral("Plan %1").arg(i + 1), p});
    }
    // NamedPlan holds pointers into list, which lives until the rewrite is done.
    QVector<plans::NamedPlan> named;
    for (const auto &p : list)
        named.push_back({p.first, &p.second});
    platform::ProfileDocument doc;
    plans::RewriteAllPlans(doc, named);
    doc.save(SettingsFile());
}

std::unique_ptr<TfrmMain> OpenWindow()
{
    auto w = std::make_unique<TfrmMain>();
    w->show();
    // Processing events after show lets the window's queued start-up work finish before anything
    // is timed.
    QCoreApplication::processEvents();
    return w;
}

void ClickRow(QListWidget *list, int row)
{
    const QRect r = list->visualItemRect(list->item(row));
    // Clicks at x 80 in viewport coordinates, at the middle height of the row's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(80, r.center().y()));
}

void BM_SwitchPlan(benchmark::State &state)
{
    // One window serves every iteration; only the clicks are timed.
    const auto w = OpenWindow();
    auto *list = w->findChild<QListWidget *>(QStringLiteral("lvPlan"));
    if (!list || list->count() != plans::kMaxPlans) {
        state.SkipWithError("the plans did not load");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        // Rows 0 and 1 alternate, so each click changes the selection rather than clicking the
        // selected row again.
        row = 1 - row;
        ClickRow(list, row);
    }
    // After the last iteration, row holds the row clicked last, which must now be current.
    if (list->currentRow() != row)
        state.SkipWithError("the switch did not happen");
}
BENCHMARK(BM_SwitchPlan)->Unit(benchmark::kMicrosecond);

void BM_OK(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh window per iteration is opened with timing paused, so the timed part is the
        // click and whatever it does before returning.
        state.PauseTiming();
        auto w = OpenWindow();
        QWidget *ok = w->findChild<QWidget *>(QStringLiteral("btnOK"));
        state.ResumeTiming();
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
        state.PauseTiming();
        // Visibility is read before the window is destroyed; destruction is untimed too.
        const bool closed = !w->isVisible();
        w.reset();
        state.ResumeTiming();
        if (!closed) {
            state.SkipWithError("OK did not close the window");
            break;
        }
    }
}
// A fixed 30 iterations; the suffix becomes part of the run name that main looks up as
// BM_OK/iterations:30.
BENCHMARK(BM_OK)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_Baseline_ReadAndReplace(benchmark::State &state)
{
    bench_support::ReadAndReplace(state, SettingsFile(),
                                  platform::WindowsDirectory() + QStringLiteral("copy.dat"));
}
BENCHMARK(BM_Baseline_ReadAndReplace)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // As in app/main.cpp, Qt must not scale; the offscreen platform needs no display.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Everything the window writes stays in a folder of the run's own.
    QTemporaryDir root;
    for (const char *d : {"windows", "tmp", "home/Music", "runtime"})
        QDir(root.path()).mkpath(QString::fromLatin1(d));
    // Owner-only permissions, which Qt expects of a runtime directory.
    QFile::setPermissions(root.path() + "/runtime", QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (root.path() + "/runtime").toLocal8Bit());
    // All of these are set before QApplication is built, so no lookup made after that sees the
    // real folders.
    qputenv("WINDIR", (root.path() + "/windows").toLocal8Bit());
    qputenv("TMPDIR", (root.path() + "/tmp").toLocal8Bit());
    qputenv("HOME", (root.path() + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root.path() + "/home/.config").toLocal8Bit());

    // A non-empty first argument, as app/main.cpp requires; the benchmark's own flags go only to
    // Initialize.
    int qtArgc = 2;
    char arg0[] = "bench_window", arg1[] = "1";
    char *qtArgv[] = {arg0, arg1, nullptr};
    QApplication app(qtArgc, qtArgv);
    platform::RegisterLayoutFonts();
    // Dialogs run scripted; the messages they show are collected and their count is reported at
    // the end.
    platform::Dialogs::setScripted(true);
    // Written before any benchmark, so every window opens with a full plan list.
    WriteTwentyPlans();

    // Saving waits for the disk: medians of repetitions, as in bench_settings.
    bench_support::Initialize(argc, argv, 9);
    bench_support::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &t = reporter.ns;
    // Each ratio divides only by an entry that exists and is positive.
    const auto has = [&t](const char *n) { return t.count(n) && t.at(n) > 0; };
    if (has("BM_SwitchPlan"))
        std::cout << "switch / one 60 Hz frame = " << t.at("BM_SwitchPlan") / 16667.0 << "\n";
    if (has("BM_OK/iterations:30") && has("BM_Baseline_ReadAndReplace"))
        std::cout << "OK / baseline = "
                  << t.at("BM_OK/iterations:30") / t.at("BM_Baseline_ReadAndReplace") << "\n";
    // A non-zero count is printed as a warning.
    if (platform::Dialogs::shownMessages().size() != 0)
        std::cout << "warning: the window showed " << platform::Dialogs::shownMessages().size()
                  << " messages\n";
    benchmark::Shutdown();
    return 0;
}
