/*
 * Holds the process-wide values and helpers the window relies on. The window sets the globals
 * while it is created, and the application title lives in a function-local static. The helpers
 * cover four jobs: reading language texts from a profile file, filling a template's single
 * placeholder, making and recursively removing the per-run temporary folder, and converting
 * between seconds and "HH:mm:ss" text. The output-folder helpers check a path and create the
 * folder with its parents when it is missing.
 */
#include "app/Global.h"

#include "analytics/AnalyticsSettings.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

double g_fScale = 1.0;
QString g_strTempPath;
QString g_strLangFile;
QString g_strImagePath;
// Starts as the built-in default property id. FormCreate replaces it once the brand is known.
QString g_strGoogleProductID = QString::fromLatin1(analytics::kDefaultNorvikPropertyId);

namespace {
QString &applicationTitle()
{
    // A function-local static is constructed on first use, so the title can be read or set at any
    // time without depending on the order in which globals are initialised.
    static QString title;
    return title;
}
} // namespace

QString ApplicationTitle() { return applicationTitle(); }
void SetApplicationTitle(const QString &title) { applicationTitle() = title; }

QString GetLangString(const QString &FileName, const QString &Section, const QString &Key,
                      const QString &Default)
{
    const QString fallback = Default.isEmpty() ? QStringLiteral("???") : Default;

    QString file = FileName;
    // When the path as given is not an existing file, it is looked up relative to the program's
    // folder. If that also fails, the fallback is returned without reading anything.
    file.replace('\\', '/');
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        file = platform::ProgramRelativePath(FileName);
        if (!QFileInfo(file).isFile())
            return fallback;
    }
    const QString value = platform::ProfileDocument::load(file).value(Section, Key, fallback);
    // A key that exists but holds an empty value also gives the fallback.
    return value.isEmpty() ? fallback : value;
}

// Example: "Saved %d files, 100%%" with "%d" and "3" gives "Saved 3 files, 100%". "%%" collapses
// only when the placeholder was found, so "100%%" alone comes back unchanged.
QString FormatLangTemplate(const QString &pattern, const QString &placeholder, const QString &arg,
                           bool *substituted)
{
    QString out;
    out.reserve(pattern.size() + arg.size());
    bool filled = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == '%' && i + 1 < pattern.size()) {
            if (pattern.at(i + 1) == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Only the first occurrence is replaced. Any later occurrences are copied literally.
            if (!filled && QStringView(pattern).mid(i).startsWith(placeholder)) {
                out += arg;
                // The index stops one short of the placeholder's end because the loop's own
                // increment takes the last step.
                i += placeholder.size() - 1;
                filled = true;
                continue;
            }
        }
        out += pattern.at(i);
    }
    if (substituted)
        *substituted = filled;
    return filled ? out : pattern;
}

QString CreateTempFolder()
{
    const QString tempDir = platform::TempDirectory();
    // The result of mkpath is ignored here. A failure shows up as an empty folder name from
    // CreateUniqueFolder.
    QDir().mkpath(tempDir);
    const QString folder = platform::CreateUniqueFolder(tempDir, QStringLiteral("zk_"));
    // The trailing separator lets callers append file names directly.
    return folder.isEmpty() ? QString() : folder + '/';
}

void DeleteFolderTree(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo self(path);
    // A link is removed as a link; its target is never entered.
    if (self.isSymLink()) {
        QFile::remove(self.absoluteFilePath());
        return;
    }
    // A path naming an ordinary file is left in place. Only folders and links are removed.
    if (!self.isDir())
        return;
    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolderTree(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    // rmdir only removes an empty folder, so any entry that could not be deleted leaves this
    // folder in place, silently.
    QDir().rmdir(dir.absolutePath());
}

QString TrimControl(const QString &text)
{
    qsizetype from = 0, to = text.size();
    // Code 32 and below covers space, tab, line breaks and NUL.
    while (from < to && text.at(from).unicode() <= 32)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

int TimeTextToSeconds(const QString &text)
{
    const QString t = TrimControl(text);
    // Example: " 01:30:05 " trims to 8 characters and gives 1*3600 + 30*60 + 5 = 5405. The
    // separators at positions 2 and 5 are never checked, and fields are not capped at 59, so
    // "99:99:99" gives 362439.
    if (t == QLatin1String("0") || t.size() != 8)
        return 0;
    const auto field = [&t](int at, bool *ok) {
        const QStringView digits = QStringView(t).mid(at, 2);
        *ok = digits[0].isDigit() && digits[1].isDigit() && digits[0].unicode() < 128 &&
              digits[1].unicode() < 128;
        return *ok ? digits.toInt() : 0;
    };
    bool okH = false, okM = false, okS = false;
    const int h = field(0, &okH), m = field(3, &okM), s = field(6, &okS);
    if (!okH || !okM || !okS)
        return 0;
    return h * 3600 + m * 60 + s;
}

QString SecondsToTimeText(int seconds)
{
    if (seconds <= 0)
        return QStringLiteral("00:00:00");
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Hours are not wrapped: 90061 gives "25:01:01", and more than 99 hours gives three hour
    // digits.
    return two(seconds / 3600) + ':' + two((seconds / 60) % 60) + ':' + two(seconds % 60);
}

bool EnsureValidDir(const QString &path)
{
    // Only paths that begin with '/' pass this check.
    if (!QDir::isAbsolutePath(path) || !path.startsWith('/'))
        return false;
    // The last character is not looked at, so a trailing separator is fine.
    const QStringView body = QStringView(path).left(path.size() - 1);
    if (body.contains(u'*') || body.contains(u'?') || body.contains(u"//"))
        return false;
    if (QFileInfo(path).isDir())
        return true;
    // mkpath also reports success when the folder already exists, so the isDir check confirms the
    // folder is really there.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString GetDefaultOutputDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Music");
    if (!dir.endsWith('/'))
        dir += '/';
    // The result is ignored. The path is returned even when the folder could not be made.
    EnsureValidDir(dir);
    return dir;
}
