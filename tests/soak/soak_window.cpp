// Soak run of the real window: rounds of switch, delete, add, edit, Apply, switch back, OK and
// reopen on a settings file of 20 plans. The window is closed and created again in this one
// process, so memory that survives a close shows in the resident size; a new process per
// round would hide it. The settings file is checked after every Apply and every OK.
//   soak_window 1 'Lang\AutoSettings_English.dat'   (SOAK_ROUNDS, default 200)
#include "analytics/AnalyticsSettings.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"
#include "resources/PlanListDraw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmapCache>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

int failures = 0;

#define SOAK_CHECK(cond, ...)                                                                  \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "round %d: %s failed: ", round, #cond);                       \
            std::fprintf(stderr, __VA_ARGS__);                                                 \
            std::fprintf(stderr, "\n");                                                        \
            ++failures;                                                                        \
            return false;                                                                      \
        }                                                                                      \
    } while (0)

long ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Bytes the program holds in malloc'd blocks: apart from the allocator's own free lists, so a
// growth of the resident size can be told from a growth of live data.
long HeapInUseKiB() { return long(mallinfo2().uordblks / 1024); }

struct Model {
    QStringList names;     // list order, as the file must hold them
    QStringList fileNames; // the output name template of each
};

class Soak
{
public:
    explicit Soak(Model model) : m_model(std::move(model)) {}

    bool runRound(int round);

private:
    template <class T = QWidget> T *find(const char *name)
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    QListWidget *list() { return find<QListWidget>("lvPlan"); }
    void click(const char *name)
    {
        QWidget *w = find(name);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    void clickRow(int row, int x)
    {
        const QRect r = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, r.center().y()));
    }
    void type(const char *name, const QString &text)
    {
        auto *edit = find<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    bool checkFile(int round, bool afterOk);

    Model m_model;
    std::unique_ptr<TfrmMain> m_window;
};

bool Soak::checkFile(int round, bool afterOk)
{
    const QString file = platform::WindowsDirectory() + QLatin1String(plans::kConfigFileName);
    const platform::ProfileDocument doc = platform::ProfileDocument::load(file);
    SOAK_CHECK(doc.value("Main", "EnableAuto", "") == "1", "EnableAuto missing");
    // After Apply the file holds the plans of the last OK plus the applied one.
    if (afterOk)
        SOAK_CHECK(doc.value("Main", "TotalCount", "") == "20", "TotalCount %s",
                   qPrintable(doc.value("Main", "TotalCount", "")));
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        const QString section = plans::PlanSectionName(i);
        SOAK_CHECK(doc.sectionHasKeys(section), "%s lost", qPrintable(section));
        if (!afterOk)
            continue;
        SOAK_CHECK(doc.value(section, "Name", "") == m_model.names[i], "%s is named %s, not %s",
                   qPrintable(section), qPrintable(doc.value(section, "Name", "")),
                   qPrintable(m_model.names[i]));
        SOAK_CHECK(doc.value(section, "FileName", "") == m_model.fileNames[i],
                   "%s has file name %s, not %s", qPrintable(section),
                   qPrintable(doc.value(section, "FileName", "")),
                   qPrintable(m_model.fileNames[i]));
    }
    return true;
}

bool Soak::runRound(int round)
{
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    SOAK_CHECK(QTest::qWaitForWindowExposed(m_window.get()), "window not shown");
    QStringList shown;
    for (int i = 0; i < list()->count(); ++i)
        shown << list()->item(i)->text();
    SOAK_CHECK(shown == m_model.names, "list reads %s", qPrintable(shown.join(", ")));

    const int n = plans::kMaxPlans;
    const int bandX = (PlanMarkBandLeft() + PlanMarkBandRight()) / 2;
    // Switch to some plan; then keep only one mark and delete that plan.
    clickRow((round * 7) % n, 80);
    const int gone = round % n;
    for (int i = 0; i < n; ++i) {
        if (i != gone)
            clickRow(i, bandX);
    }
    click("btnDeletePlan");
    SOAK_CHECK(list()->count() == n - 1, "%d plans after delete", list()->count());
    m_model.names.removeAt(gone);
    m_model.fileNames.removeAt(gone);

    click("btnAddPlan");
    SOAK_CHECK(list()->count() == n, "%d plans after add", list()->count());
    const QString added = list()->item(n - 1)->text();
    m_model.names << added;

    const QString fileName = QStringLiteral("Round %1 %Y-%M-%D").arg(round);
    click("lblOutputType_New");
    type("edAutoOutputDir", QDir::homePath() + QStringLiteral("/Music/"));
    type("edAutoOutputName", fileName);
    m_model.fileNames << fileName;
    click("btnApply");
    if (!checkFile(round, false))
        return false;

    // Away and back: the edit must have been read into the plan and show again.
    clickRow(0, 80);
    clickRow(n - 1, 80);
    SOAK_CHECK(find<QLineEdit>("edAutoOutputName")->text() == fileName, "shows %s",
               qPrintable(find<QLineEdit>("edAutoOutputName")->text()));

    click("btnOK");
    SOAK_CHECK(!m_window->isVisible(), "OK did not close the window (%lld messages)",
               qlonglong(platform::Dialogs::shownMessages().size()));
    SOAK_CHECK(platform::Dialogs::shownMessages().size() == 1, "%lld messages shown",
               qlonglong(platform::Dialogs::shownMessages().size()));
    platform::Dialogs::resetScript();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return checkFile(round, true);
}

// The starting file: 20 plans as OK writes them.
Model WriteStartFile()
{
    Model model;
    QVector<std::pair<QString, TAutoStartParam>> plans;
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        TAutoStartParam p = plans::DefaultAutoStartParam();
        p.strFormatName = QStringLiteral("Start %1").arg(i + 1);
        p.strOutputDir = QDir::homePath() + QStringLiteral("/Music/");
        plans.push_back({QStringLiteral("Soak %1").arg(i + 1), p});
        model.names << plans.back().first;
        model.fileNames << p.strFormatName;
    }
    QVector<plans::NamedPlan> named;
    for (const auto &p : plans)
        named.push_back({p.first, &p.second});
    platform::ProfileDocument doc;
    plans::RewriteAllPlans(doc, named);
    QDir().mkpath(platform::WindowsDirectory());
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Music"));
    if (!doc.save(platform::WindowsDirectory() + QLatin1String(plans::kConfigFileName)))
        std::fprintf(stderr, "cannot write the settings file\n");
    return model;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    platform::RegisterLayoutFonts();
    // The program reopens as a new process, so no window meets another's style pixmaps. In one
    // process Qt's pixmap cache keeps a key text for every pixmap of every window, keyed on
    // that window's palettes, and drops none of them (not on eviction, not on clear()): the
    // soak keeps it off unless SOAK_KEEP_PIXMAP_CACHE=1.
    if (qEnvironmentVariableIntValue("SOAK_KEEP_PIXMAP_CACHE") != 1)
        QPixmapCache::setCacheLimit(0);
    // Closing pauses for hits posted just before it; the soak posts none, and 200 pauses of
    // 800 ms would be most of its time.
    analytics::TAnalyticsSettings analyticsSettings = analytics::CurrentAnalyticsSettings();
    analyticsSettings.nStopPauseMs = 0;
    analytics::SetAnalyticsSettingsOverride(analyticsSettings);
    // Delete asks for confirmation; the scripted seam answers OK and records each message.
    platform::Dialogs::setScripted(true);

    const int rounds = qEnvironmentVariableIsSet("SOAK_ROUNDS")
                           ? qEnvironmentVariableIntValue("SOAK_ROUNDS")
                           : 200;
    Soak soak(WriteStartFile());
    long rss10 = -1, rssEnd = -1, heap10 = -1;
    int round = 1;
    for (; round <= rounds; ++round) {
        if (!soak.runRound(round))
            break;
        const long rss = ResidentKiB();
        if (round == 10)
            rss10 = rss;
        rssEnd = rss;
        if (round == 10)
            heap10 = HeapInUseKiB();
        if (round % 10 == 0)
            std::printf("round %d: resident %ld KiB, heap in use %ld KiB\n", round, rss,
                        HeapInUseKiB());
        std::fflush(stdout);
    }
    const int completed = round - 1;
    std::printf("rounds completed: %d of %d\n", completed, rounds);
    if (failures == 0 && rss10 > 0) {
        const double ratio = double(rssEnd) / double(rss10);
        std::printf("resident at round 10: %ld KiB, at the end: %ld KiB, ratio %.3f\n", rss10,
                    rssEnd, ratio);
        std::printf("heap in use at round 10: %ld KiB, at the end: %ld KiB\n", heap10,
                    HeapInUseKiB());
        if (ratio > 1.10) {
            std::printf("resident memory grew more than 10%% after round 10\n");
            return 1;
        }
    }
    return failures == 0 && completed == rounds ? 0 : 1;
}
