#include "app/Global.h"

#include "analytics/AnalyticsSettings.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

double g_fScale = 1.0;
QString g_strTempPath;
QString g_strLangFile;
QString g_strImagePath;
QString g_strGoogleProductID = QString::fromLatin1(analytics::kDefaultNorvikPropertyId);

namespace {
QString &applicationTitle()
{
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
    file.replace('\\', '/');
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        file = platform::ProgramRelativePath(FileName);
        if (!QFileInfo(file).isFile())
            return fallback;
    }
    const QString value = platform::ProfileDocument::load(file).value(Section, Key, fallback);
    return value.isEmpty() ? fallback : value;
}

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
            if (!filled && QStringView(pattern).mid(i).startsWith(placeholder)) {
                out += arg;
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
    QDir().mkpath(tempDir);
    const QString folder = platform::CreateUniqueFolder(tempDir, QStringLiteral("zk_"));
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
    QDir().rmdir(dir.absolutePath());
}
