/*
 * Supplies the folders and command-line arguments the program reads, with each folder ending in
 * '/'. Two function-local statics hold test overrides: a program folder that ProgramDirectory
 * returns instead of the executable's, and an argument list that CommandLineArgument reads instead
 * of QCoreApplication::arguments().
 */
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
QString &programDirOverride()
{
    static QString dir;
    return dir;
}

struct ArgsOverride {
    bool active = false;
    QStringList arguments;
};
ArgsOverride &argsOverride()
{
    static ArgsOverride o;
    return o;
}

QString withSeparator(QString path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}
} // namespace

QString WindowsDirectory()
{
    const QString windir = qEnvironmentVariable("WINDIR");
    // An empty WINDIR counts as unset.
    return withSeparator(windir.isEmpty() ? QString::fromLatin1(DefaultWindowsDirectory) : windir);
}

QString ProgramDirectory()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramDirectoryOverride(const QString &dir)
{
    // The override is stored with its separator already added; an empty dir clears it.
    programDirOverride() = dir.isEmpty() ? QString() : withSeparator(dir);
}

QString ProgramRelativePath(const QString &relativeName)
{
    QString name = relativeName;
    // For example, "data\\a.ini" becomes ProgramDirectory() + "data/a.ini".
    name.replace('\\', '/');
    return ProgramDirectory() + name;
}

QString TempDirectory()
{
    return withSeparator(QDir::tempPath());
}

QString CreateUniqueFolder(const QString &dir, const QString &prefix)
{
    // mkdtemp replaces the six X's in place, so templ then holds the created path.
    QByteArray templ = QFile::encodeName(withSeparator(dir) + prefix) + "XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr)
        return QString();
    return QFile::decodeName(templ);
}

QString CommandLineArgument(int position)
{
    if (position < 1)
        return QString();
    if (argsOverride().active)
        return argsOverride().arguments.value(position - 1);
    // Index 0 of the real list is the program, so position is used as the index unchanged.
    return QCoreApplication::arguments().value(position);
}

void SetCommandLineOverride(const QStringList &arguments)
{
    argsOverride() = {true, arguments};
}

void ClearCommandLineOverride()
{
    // A default ArgsOverride switches the override off and drops its list.
    argsOverride() = {};
}

} // namespace platform
