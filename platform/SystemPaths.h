#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Stand-in for the Windows directory: $WINDIR when set, otherwise DefaultWindowsDirectory.
// Always ends with a separator.
QString WindowsDirectory();
inline constexpr const char *DefaultWindowsDirectory = "/var/lib/AutoSettings/";

// Folder of the running executable, ending with a separator. Tests may point it elsewhere.
QString ProgramDirectory();
void SetProgramDirectoryOverride(const QString &dir); // empty restores the real one

// Joins the program's folder and a program-relative name; backslashes in the name are
// folder separators on this platform.
QString ProgramRelativePath(const QString &relativeName);

// The user's temporary directory (QDir::tempPath()), ending with a separator.
QString TempDirectory();

// Creates a new, empty folder with a unique name starting with prefix inside dir
// (race-free, like mkdtemp) and returns its path without a trailing separator, or an
// empty text when none could be made.
QString CreateUniqueFolder(const QString &dir, const QString &prefix);

// Command-line argument at position (1 = first after the program's path), empty when
// absent. Tests may replace the whole argument list.
QString CommandLineArgument(int position);
void SetCommandLineOverride(const QStringList &arguments);
void ClearCommandLineOverride();

} // namespace platform
