/*
 * Gives a 32-bit file-system id for a path, walking up to the nearest existing ancestor when the
 * path is absent.
 */
#include "platform/VolumeSerial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>

namespace platform
{

std::optional<quint32> FileSystemId(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QString probe = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        struct statvfs st {
        };
        if (::statvfs(QFile::encodeName(probe).constData(), &st) == 0) {
            // Only the low 32 bits of f_fsid are kept, and a zero id counts as none.
            const auto id = static_cast<quint32>(st.f_fsid);
            return id != 0 ? std::optional<quint32>(id) : std::nullopt;
        }
        const QString parent = QFileInfo(probe).path();
        // Any error other than a missing entry gives no id, and so does reaching the root, whose
        // path() is itself.
        if (errno != ENOENT || parent == probe)
            return std::nullopt;
        probe = parent;
    }
}

} // namespace platform
