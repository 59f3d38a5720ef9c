#pragma once

#include <QString>

#include <optional>

namespace platform
{

// Stand-in for a volume's serial number: the 32-bit id (low word of f_fsid) of the file
// system that holds path. A path that does not exist yet is looked up through its nearest
// existing parent, as a Windows folder's drive always exists. None when the system gives no
// id: the call fails, or the file system reports zero (it has no id of its own).
std::optional<quint32> FileSystemId(const QString &path);

} // namespace platform
