/*
 * Starts the built program as a child process with three argument lists that lack a usable first
 * argument, each run in fresh scratch folders. It checks that the process exits normally with code
 * zero within twenty seconds and leaves both folders empty.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct StartCase {
    QStringList args;
    const char *what;
};

// Without a first argument the program ends at once and touches nothing.
TEST(Program, WithoutFirstArgumentEndsAtOnceCreatingNothing)
{
    const StartCase cases[] = {
        {{}, "no arguments"},
        {{""}, "empty first argument"},
        {{"", "Lang\\AutoSettings_English.dat"}, "empty first, language second"},
    };
    for (const StartCase &c : cases) {
        testing_support::TestEnvironment env;
        QProcess p;
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        // WINDIR and TMPDIR point the program at the scratch folders, so anything it wrote would
        // land where the emptiness checks look.
        pe.insert("WINDIR", env.windowsDir());
        pe.insert("TMPDIR", env.tempDir());
        pe.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(pe);
        p.start(QStringLiteral(AUTOSETTINGS_EXE), c.args);
        ASSERT_TRUE(p.waitForFinished(20000)) << c.what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), 0) << c.what;
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        EXPECT_TRUE(QDir(env.tempDir()).entryList(entries).isEmpty()) << c.what;
        EXPECT_TRUE(QDir(env.windowsDir()).entryList(entries).isEmpty()) << c.what;
    }
}

} // namespace
