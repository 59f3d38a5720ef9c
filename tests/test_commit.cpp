// OK, Apply and Cancel on the real window, with the service library stood in for by a
// library that records every call.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "plans/PlanConfig.h"
#include "platform/DebugOutput.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriver.h"

#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>

using platform::Dialogs;
using platform::ProfileDocument;
using testing_support::ReadFileBytes;
using testing_support::TestEnvironment;
using testing_support::WindowDriver;
using testing_support::WriteFileBytes;

namespace {

// The log lines the recording library writes for one hand-off when the service counts as installed
// and the send succeeds: a check, a start, then a send, compared in order against calls().
const QStringList kCallsInstalled = {"IsInstalled", "RunService", "SendDataToSer xxxxx"};

// Plan sections are sparse (Plan00, Plan02, Plan05), a foreign section sits between them, and
// TotalCount says 7 for three plans. Together these show which sections a commit renumbers, keeps
// or leaves alone. Every line ends in CR LF, so byte comparisons see the original line endings.
const char kThreePlans[] = "; hand written\r\n"
                           "[Main]\r\nEnableAuto=1\r\nTotalCount=7\r\n"
                           "[Plan00]\r\nName=First\r\nEndType=2\r\nLength=60\r\n"
                           "[Foreign]\r\nKey=Value\r\n"
                           "[Plan02]\r\nName=Second\r\nEndType=2\r\nLength=120\r\n"
                           "[Plan05]\r\nName=Third\r\nEndType=2\r\nLength=180\r\n";

class CommitTest : public ::testing::Test
{
protected:
    // Each test starts with the full recording library in place and the log path passed through
    // the environment. The two answer switches are cleared so a value set by an earlier test does
    // not carry over. Debug output is collected into debugLines.
    void SetUp() override
    {
        useLibrary(AUTOSETTINGS_SERVICE_STUB);
        qputenv("SERVICECTRL_LOG", callLog().toLocal8Bit());
        qunsetenv("SERVICECTRL_INSTALLED");
        qunsetenv("SERVICECTRL_SEND_RESULT");
        platform::SetDebugLineObserver([this](const QString &line) { debugLines << line; });
    }
    void TearDown() override
    {
        // The observer is removed first, so the lambda holding this fixture's pointer does not
        // stay installed after the fixture is destroyed.
        platform::SetDebugLineObserver({});
        qunsetenv("SERVICECTRL_LOG");
        qunsetenv("SERVICECTRL_INSTALLED");
        qunsetenv("SERVICECTRL_SEND_RESULT");
    }

    // Puts the given library at the name the program loads from its program directory. A null path
    // leaves no library there, which is how the missing-library case is built. The old file is
    // removed first because QFile::copy does not overwrite an existing file.
    void useLibrary(const char *path)
    {
        const QString target = env.programDir() + "libServiceCtrl.so";
        QFile::remove(target);
        if (path) {
            // A failed ASSERT here returns only from this helper, not from the calling test.
            ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(path), target));
        }
    }
    QString callLog() const { return env.tempDir() + "service-calls.log"; }
    QStringList calls() const
    {
        // One entry per logged call; SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromLatin1(ReadFileBytes(callLog())).split('\n', Qt::SkipEmptyParts);
    }
    // The settings are written before opening because the window reads them when it opens. The
    // dialog script is reset afterwards, so anything recorded while loading does not count in a
    // test's message checks.
    void openWith(const QByteArray &settings)
    {
        WriteFileBytes(env.settingsFile(), settings);
        ui.open();
        Dialogs::resetScript();
    }
    // Reloads from disk on each call, so the result reflects the latest write.
    ProfileDocument file() const { return ProfileDocument::load(env.settingsFile()); }
    // Scans slots 0 to kMaxPlans-1 in index order, so the list follows the file's section order. A
    // section without keys counts as no plan.
    QStringList planNamesInFile() const
    {
        const ProfileDocument doc = file();
        QStringList names;
        for (int i = 0; i < plans::kMaxPlans; ++i) {
            if (doc.sectionHasKeys(plans::PlanSectionName(i)))
                names << doc.value(plans::PlanSectionName(i), "Name", "");
        }
        return names;
    }

    TestEnvironment env;
    WindowDriver ui;
    QStringList debugLines;
};

// Row 1 is Second, stored in Plan02. OK renumbers the plans to Plan00..Plan02 in list order, so
// Second's edit lands in Plan01 and Third's length of 180 moves to Plan02. Plan05 is left without
// keys. TotalCount is rewritten to 3, while EnableAuto and the foreign section are kept.
TEST_F(CommitTest, OkRewritesEveryPlanInListOrderThenSignalsAndCloses)
{
    openWith(kThreePlans);
    ui.clickRow(1);
    ui.click("lblEndType_Size"); // an edit of the selected plan reaches the file
    ui.type("edEndSize", "7.5");
    ui.click("btnOK");
    EXPECT_FALSE(ui.window().isVisible());
    EXPECT_EQ(planNamesInFile(), (QStringList{"First", "Second", "Third"}));
    const ProfileDocument doc = file();
    EXPECT_EQ(doc.value("Main", "TotalCount", ""), "3");
    EXPECT_EQ(doc.value("Main", "EnableAuto", ""), "1");
    EXPECT_EQ(doc.value("Foreign", "Key", ""), "Value");
    // Choosing the size end is stored as EndType 3; the Apply test below reads the same value.
    EXPECT_EQ(doc.value("Plan01", "EndType", ""), "3");
    EXPECT_EQ(doc.value("Plan01", "Size", ""), "7.5");
    EXPECT_EQ(doc.value("Plan02", "Length", ""), "180");
    EXPECT_FALSE(doc.sectionHasKeys("Plan05"));
    // OK makes exactly one service hand-off and logs no debug line.
    EXPECT_EQ(calls(), kCallsInstalled);
    EXPECT_TRUE(debugLines.isEmpty());
}

TEST_F(CommitTest, OkWithAnEmptyListLeavesNoPlanAndStillSignals)
{
    openWith(kThreePlans);
    ui.click("btnDeletePlan"); // all plans are marked after loading
    ASSERT_EQ(ui.list()->count(), 0);
    ui.click("btnOK");
    EXPECT_FALSE(ui.window().isVisible());
    EXPECT_TRUE(planNamesInFile().isEmpty());
    // The raw bytes are checked as well, because planNamesInFile skips sections that have no keys.
    EXPECT_FALSE(ReadFileBytes(env.settingsFile()).contains("[Plan"));
    EXPECT_EQ(file().value("Main", "TotalCount", ""), "0");
    EXPECT_EQ(calls(), kCallsInstalled);
}

// installed and sendResult are handed to the recording library through the environment. calls is
// the log expected for them, and failedLine tells whether the single failure debug line is
// expected.
struct ServiceCase {
    const char *installed;
    const char *sendResult;
    QStringList calls;
    bool failedLine;
};

TEST_F(CommitTest, ServiceHandOffForEachAnswerOfTheLibrary)
{
    // When the library answers not installed, an InstallService call comes between the check and
    // the start. A failed send only adds a debug line.
    const ServiceCase cases[] = {
        {"1", "1", kCallsInstalled, false},
        {"0", "1", {"IsInstalled", "InstallService 0", "RunService", "SendDataToSer xxxxx"}, false},
        {"1", "0", kCallsInstalled, true},
        {"0", "0", {"IsInstalled", "InstallService 0", "RunService", "SendDataToSer xxxxx"}, true},
    };
    for (const ServiceCase &c : cases) {
        SCOPED_TRACE(std::string("installed ") + c.installed + " send " + c.sendResult);
        // The fixture resets nothing between loop rounds, so the log and the collected lines are
        // cleared here.
        QFile::remove(callLog());
        debugLines.clear();
        qputenv("SERVICECTRL_INSTALLED", c.installed);
        qputenv("SERVICECTRL_SEND_RESULT", c.sendResult);
        // A fresh window in each round, opened on whatever settings file is present.
        WindowDriver w;
        w.open();
        w.click("btnOK");
        EXPECT_FALSE(w.window().isVisible()) << "OK closes whatever the signal's outcome";
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(debugLines, c.failedLine ? QStringList{"SendDataToSer Failed"} : QStringList{});
    }
}

TEST_F(CommitTest, ApplyWritesOnlyTheSelectedPlanInPlace)
{
    openWith(kThreePlans);
    ui.clickRow(2); // Third, stored in Plan05
    ui.click("lblEndType_Size");
    ui.type("edEndSize", "12");
    // The bytes before Apply, used to show that everything up to the edited section is unchanged.
    const QByteArray before = ReadFileBytes(env.settingsFile());
    ui.click("btnApply");
    EXPECT_TRUE(ui.window().isVisible());
    EXPECT_EQ(ui.selectedRow(), 2);
    const QByteArray once = ReadFileBytes(env.settingsFile());
    const ProfileDocument doc = ProfileDocument::fromBytes(once);
    EXPECT_EQ(doc.value("Plan05", "Size", ""), "12");
    EXPECT_EQ(doc.value("Plan05", "Name", ""), "Third");
    EXPECT_EQ(doc.value("Main", "TotalCount", ""), "7") << "never written by Apply";
    // Everything before Plan05 stays byte for byte.
    const int at = before.indexOf("[Plan05]");
    EXPECT_EQ(once.left(at), before.left(at));
    // Keys are overwritten where they stand; the length of a size plan is read back as 0.
    EXPECT_TRUE(once.mid(at).startsWith("[Plan05]\r\nName=Third\r\nEndType=3\r\nLength=0\r\n"))
        << once.mid(at).left(60).toStdString();

    // A second Apply with no edit reproduces the same bytes but still makes another full hand-off.
    ui.click("btnApply");
    EXPECT_EQ(ReadFileBytes(env.settingsFile()), once) << "the same section, written again";
    EXPECT_EQ(calls(), kCallsInstalled + kCallsInstalled);
}

// The new plan gets the first section number the file leaves free, Plan01. Its section is appended
// at the end of the file, whose last key is ExitSystem=0. The next new plan gets Plan03, because
// Plan02 is taken.
TEST_F(CommitTest, ApplyOfANewPlanAppendsItsReservedSection)
{
    openWith(kThreePlans);
    ui.click("btnAddPlan");
    ui.click("btnApply");
    const ProfileDocument doc = file();
    EXPECT_EQ(doc.value("Plan01", "Name", ""), "Plan 4");
    EXPECT_TRUE(ReadFileBytes(env.settingsFile()).endsWith("ExitSystem=0\r\n"));
    // A second new plan never takes the first one's section.
    ui.click("btnAddPlan");
    ui.click("btnApply");
    EXPECT_EQ(file().value("Plan01", "Name", ""), "Plan 4");
    EXPECT_EQ(file().value("Plan03", "Name", ""), "Plan 5");
}

// An empty directory for a new output folder fails the check. For both buttons the window stays
// open on row 0, one error message is shown, the file keeps its bytes, and no log file is created,
// so there is no service call.
TEST_F(CommitTest, AFailedCheckStopsOkAndApplyBeforeAnything)
{
    openWith(kThreePlans);
    const QByteArray before = ReadFileBytes(env.settingsFile());
    ui.click("lblOutputType_New");
    ui.type("edAutoOutputDir", "");
    for (const char *button : {"btnOK", "btnApply"}) {
        SCOPED_TRACE(button);
        // Reset for each button, so each button's click alone must produce exactly one message.
        Dialogs::resetScript();
        ui.click(button);
        EXPECT_TRUE(ui.window().isVisible());
        EXPECT_EQ(ui.selectedRow(), 0);
        ASSERT_EQ(Dialogs::shownMessages().size(), 1);
        EXPECT_EQ(Dialogs::shownMessages()[0].text,
                  GetLangString(g_strLangFile, "msgMain", "strErrorOutput_Dir", "???"));
        EXPECT_EQ(ReadFileBytes(env.settingsFile()), before);
        EXPECT_FALSE(QFile::exists(callLog())) << "no service call";
    }
}

// The pending end-type edit and the added plan are dropped: the file stays byte-identical and no
// service call is logged.
TEST_F(CommitTest, CancelAndCloseWriteNothing)
{
    for (const char *button : {"btnCancel", "btnClose"}) {
        SCOPED_TRACE(button);
        WriteFileBytes(env.settingsFile(), kThreePlans);
        WindowDriver w;
        w.open();
        w.click("lblEndType_Size");
        w.click("btnAddPlan");
        w.click(button);
        EXPECT_FALSE(w.window().isVisible());
        EXPECT_EQ(ReadFileBytes(env.settingsFile()), QByteArray(kThreePlans));
        EXPECT_FALSE(QFile::exists(callLog()));
    }
}

// Apply commits Plan00's EndType of 0. The later edit to Second is cancelled, so Plan02 keeps 2.
TEST_F(CommitTest, ApplyThenCancelKeepsTheAppliedPlan)
{
    openWith(kThreePlans);
    ui.click("lblEndType_NoEnd");
    ui.click("btnApply");
    ui.clickRow(1);
    ui.click("lblEndType_NoEnd");
    ui.click("btnCancel");
    EXPECT_EQ(file().value("Plan00", "EndType", ""), "0");
    EXPECT_EQ(file().value("Plan02", "EndType", ""), "2");
}

TEST_F(CommitTest, AMissingLibraryOrFunctionLeavesOneDebugLineAndGoesOn)
{
    struct Case {
        const char *library;
        const char *mentions;
    } cases[] = {{nullptr, "libServiceCtrl.so not loaded"},
                 {AUTOSETTINGS_SERVICE_STUB_PARTIAL, "lacks SendDataToSer"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mentions);
        useLibrary(c.library);
        QFile::remove(callLog());
        debugLines.clear();
        // Opened without openWith, so the file written by OK ends with the single plan named Plan
        // 1.
        WindowDriver w;
        w.open();
        w.click("btnApply");
        EXPECT_TRUE(w.window().isVisible());
        ASSERT_EQ(debugLines.size(), 1);
        EXPECT_TRUE(debugLines[0].contains(c.mentions)) << debugLines[0].toStdString();
        EXPECT_FALSE(QFile::exists(callLog())) << "no call into a library that is incomplete";
        w.click("btnOK");
        EXPECT_FALSE(w.window().isVisible());
        // Each hand-off attempt, Apply's and OK's, leaves its own debug line, while the settings
        // are still written.
        EXPECT_EQ(debugLines.size(), 2);
        EXPECT_EQ(planNamesInFile(), QStringList{"Plan 1"});
    }
}

TEST_F(CommitTest, ARefusedWriteStopsOkWithTheWindowOpen)
{
    openWith(kThreePlans);
    // Making the file read-only makes the save fail; write permission is restored at the end so
    // the environment can remove the file.
    QFile::setPermissions(env.settingsFile(), QFileDevice::ReadOwner);
    ui.click("btnOK");
    EXPECT_TRUE(ui.window().isVisible());
    ASSERT_EQ(Dialogs::shownMessages().size(), 1);
    EXPECT_EQ(Dialogs::shownMessages()[0].text, "Unable to write to " + env.settingsFile());
    EXPECT_EQ(ReadFileBytes(env.settingsFile()), QByteArray(kThreePlans));
    EXPECT_FALSE(QFile::exists(callLog()));
    QFile::setPermissions(env.settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// About 10 MiB of 206-byte noise lines (4 + 200 + 2) between Plan00 and Plan03, to show that a
// plan placed after that much content is still read.
QByteArray BigFile()
{
    QByteArray text = "[Plan00]\r\nName=Big one\r\n[Noise]\r\n";
    const QByteArray line = "key=" + QByteArray(200, 'v') + "\r\n";
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    return text + "[Plan03]\r\nName=After the noise\r\n";
}

// 64 KiB of random bytes on each side of a readable Plan01. The fixed seed gives the same bytes on
// every run.
QByteArray Garbage()
{
    QByteArray bytes(64 * 1024, '\0');
    QRandomGenerator gen(20261215);
    for (char &b : bytes)
        b = char(gen.bounded(256));
    return bytes + "\r\n[Plan01]\r\nName=Survivor\r\n" + bytes;
}

// UTF-16LE with a BOM. One value holds an unpaired high surrogate, and one name starts with an
// unpaired low surrogate.
QByteArray Utf16WithLoneSurrogates()
{
    QString text = "[Plan00]\r\nName=Caf\u00e9\r\nOutputDir=/music/";
    text += QChar(0xD800); // a high surrogate with nothing after it
    text += "x\r\n[Plan01]\r\nName=";
    text += QChar(0xDC00);
    text += "low\r\n";
    return testing_support::Utf16LeWithBom(text);
}

// Sections Plan00 through Plan20, one beyond Plan19, with zero-padded numbers: i = 5 gives
// [Plan05] with Name=P5.
QByteArray TwentyOnePlans()
{
    QByteArray text;
    for (int i = 0; i <= 20; ++i)
        text += QString("[Plan%1]\r\nName=P%2\r\n").arg(i, 2, 10, QChar('0')).arg(i).toLatin1();
    return text;
}

// For each file, the window must show at least one plan. After OK, the file's plans must be
// exactly the shown captions in the same order.
TEST_F(CommitTest, FilesItCannotFullyUnderstandOpenAndOkKeepsEveryShownPlan)
{
    const std::pair<const char *, QByteArray> files[] = {
        {"binary garbage", Garbage()},
        {"10 MB", BigFile()},
        {"UTF-16 with lone surrogates", Utf16WithLoneSurrogates()},
        {"21 plans and one beyond Plan19", TwentyOnePlans()},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.first);
        WriteFileBytes(env.settingsFile(), f.second);
        WindowDriver w;
        w.open();
        const QStringList shown = w.captions();
        EXPECT_FALSE(shown.isEmpty());
        w.click("btnOK");
        EXPECT_FALSE(w.window().isVisible());
        EXPECT_EQ(planNamesInFile(), shown);
    }
    // Reading the UTF-16 file kept the odd characters it could not pair.
    WriteFileBytes(env.settingsFile(), Utf16WithLoneSurrogates());
    WindowDriver w;
    w.open();
    // The lone low surrogate survives in the second caption. The lone high surrogate sits in
    // OutputDir, not in a name.
    EXPECT_EQ(w.captions(), (QStringList{QString("Caf\u00e9"), QString(QChar(0xDC00)) + "low"}));
}

} // namespace
