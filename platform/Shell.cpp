#include "platform/Shell.h"

#include <QFileInfo>
#include <QProcess>

namespace platform
{

namespace
{
Shell::Launcher &launcher()
{
    static Shell::Launcher l;
    return l;
}

void startDetached(const QString &program, const QStringList &arguments)
{
    if (const Shell::Launcher &l = launcher())
        l(program, arguments);
    else
        QProcess::startDetached(program, arguments);
}
} // namespace

void Shell::openFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    // An absolute path: QProcess would look a bare name up in PATH rather than in the
    // current folder, and xdg-open would take a name starting with '-' for an option.
    const QString absolute = info.absoluteFilePath();
    if (info.isExecutable())
        startDetached(absolute, {});
    else
        startDetached(QLatin1String(DesktopHandler), {absolute});
}

void Shell::openAddress(const QString &text)
{
    startDetached(QLatin1String(DesktopHandler), {text});
}

void Shell::setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

} // namespace platform
