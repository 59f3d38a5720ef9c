/*
 * Sets up an isolated run for a test. TestEnvironment builds a folder tree inside a temporary
 * directory and points WINDIR, TMPDIR, HOME, XDG_CONFIG_HOME and the program-directory and
 * command-line overrides at it; its destructor undoes these changes. ModalHandler polls the event
 * loop for a modal widget and acts on the first one. The file helpers read and write raw bytes and
 * build UTF-16LE text with a byte-order mark.
 */
#include "tests/support/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SystemPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimerEvent>
#include <QWidget>

namespace testing_support {

namespace {
// Creates each target folder before filling it and recurses into subfolders. Hidden entries are
// skipped because QDir::Hidden is not in the filter.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), to + '/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + '/' + fi.fileName());
    }
}
} // namespace

TestEnvironment::TestEnvironment()
{
    // Both presence and value are saved, so the destructor can tell an unset variable from an
    // empty one and restore whichever held.
    m_hadWindir = qEnvironmentVariableIsSet("WINDIR");
    m_oldWindir = qgetenv("WINDIR");
    m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    m_oldTmp = qgetenv("TMPDIR");
    for (const char *name : {"HOME", "XDG_CONFIG_HOME"})
        m_savedVars.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});

    QDir root(m_root.path());
    root.mkpath("windows");
    root.mkpath("program/Images");
    root.mkpath("tmp");
    root.mkpath("home/.config");
    copyTree(QStringLiteral(AUTOSETTINGS_SOURCE_DIR) + "/assets/Lang", root.filePath("program/Lang"));
    // The rendered skin, linked: a copy per test costs more than the test itself.
    QFile::link(QStringLiteral(AUTOSETTINGS_SKIN_DIR), root.filePath("program/Images/Tempova"));

    // windowsDir ends with '/', so code that appends a file name to WINDIR lands inside the test's
    // folder.
    qputenv("WINDIR", windowsDir().toLocal8Bit());
    qputenv("TMPDIR", tempDir().toLocal8Bit());
    // The user's folders (music among them) live in the test's own home.
    qputenv("HOME", homeDir().toLocal8Bit());
    // homeDir already ends with '/', so this yields home/.config, the folder created above.
    qputenv("XDG_CONFIG_HOME", (homeDir() + ".config").toLocal8Bit());
    platform::SetProgramDirectoryOverride(programDir());
    platform::SetCommandLineOverride({QStringLiteral("1")});
    platform::Dialogs::setScripted(true);
    // Clears messages and answers that an earlier test left in the scripted dialogs.
    platform::Dialogs::resetScript();
}

TestEnvironment::~TestEnvironment()
{
    platform::Dialogs::resetScript();
    platform::SetProgramDirectoryOverride(QString());
    platform::ClearCommandLineOverride();
    if (m_hadWindir)
        qputenv("WINDIR", m_oldWindir);
    else
        qunsetenv("WINDIR");
    if (m_hadTmp)
        qputenv("TMPDIR", m_oldTmp);
    else
        qunsetenv("TMPDIR");
    for (const SavedVar &v : m_savedVars) {
        if (v.was)
            qputenv(v.name, v.value);
        else
            qunsetenv(v.name);
    }
    // The constructor sets no clock override; a test that sets one has it cleared here.
    platform::SetClockOverride(QDateTime());
}

QString TestEnvironment::windowsDir() const { return m_root.path() + "/windows/"; }
QString TestEnvironment::programDir() const { return m_root.path() + "/program/"; }
QString TestEnvironment::tempDir() const { return m_root.path() + "/tmp/"; }
QString TestEnvironment::homeDir() const { return m_root.path() + "/home/"; }
QString TestEnvironment::settingsFile() const { return windowsDir() + "zkAutoSettings.dat"; }

QString TestEnvironment::ownSkin() const
{
    const QString skin = programDir() + "Images/Tempova";
    // QFile::remove deletes only the link, not the shared skin. A second call finds a real folder
    // and returns the same path without copying again.
    if (QFileInfo(skin).isSymLink()) {
        QFile::remove(skin);
        copyTree(QStringLiteral(AUTOSETTINGS_SKIN_DIR), skin);
    }
    return skin + '/';
}

void TestEnvironment::writeProgramFile(const QString &relativeName, const QByteArray &bytes) const
{
    const QString path = programDir() + relativeName;
    // Creates any missing parent folders of a nested relative name.
    QDir().mkpath(QFileInfo(path).path());
    WriteFileBytes(path, bytes);
}

ModalHandler::ModalHandler(std::function<void(QWidget *)> action) : m_action(std::move(action))
{
    // Fires only while events are processed, for example inside a modal dialog's own loop.
    m_timer = startTimer(5);
}

void ModalHandler::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // m_came stops a second run even if a timer event is already queued.
    if (!modal || m_came)
        return;
    m_came = true;
    killTimer(m_timer);
    // A QPointer becomes null if the action deletes the window, so close is not called on a
    // destroyed widget.
    const QPointer<QWidget> window(modal);
    m_action(modal);
    if (window && window->isVisible())
        window->close();
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure, ASSERT_TRUE returns only from this helper and skips the write; the calling test
    // goes on with a fatal failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray Utf16LeWithBom(const QString &text)
{
    // The bytes FF FE mark little-endian order, and each UTF-16 unit follows with its low byte
    // first: 'A' becomes 41 00. A character beyond the BMP arrives as two units, written in order.
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out.append(char(u & 0xFF));
        out.append(char(u >> 8));
    }
    return out;
}

} // namespace testing_support
