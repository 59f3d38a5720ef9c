#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform
{

// Stand-in for the shell's "open". A user's text always travels as one argument of a
// process started without a shell, so no character in it has a meaning of its own.
// Nothing is reported: a launch that fails passes silently.
class Shell
{
public:
    // An existing file (a link counts as its target): started directly when it is
    // executable, otherwise handed to the desktop's handler. Anything else does nothing.
    static void openFile(const QString &path);
    // The text, unchanged, to the desktop's handler (normally the web browser for an address).
    static void openAddress(const QString &text);

    // Starts program with arguments, detached; tests replace it with a recorder.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    static void setLauncher(Launcher launcher); // an empty one restores the real launcher

    // The desktop's handler for documents and addresses.
    static constexpr const char *DesktopHandler = "xdg-open";
};

} // namespace platform
