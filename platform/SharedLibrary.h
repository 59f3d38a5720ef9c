#pragma once

#include <QString>

namespace platform {

// Opens a shared library (RTLD_NOW, RTLD_LOCAL) from folder (ending with '/') when the file
// is there, else by its bare name from the loader's search path. Returns the handle, or
// nullptr with the loader's first complaint in error.
void *OpenSharedLibrary(const QString &folder, const char *fileName, QString *error);

} // namespace platform
