/*
 * Opens a shared library from the program folder or by bare name, reporting the loader's first
 * message on failure.
 */
#include "platform/SharedLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform {

void *OpenSharedLibrary(const QString &folder, const char *fileName, QString *error)
{
    QString problem;
    void *handle = nullptr;
    const QString local = folder + QLatin1String(fileName);
    if (!folder.isEmpty() && QFileInfo::exists(local)) {
        handle = ::dlopen(QFile::encodeName(local).constData(), RTLD_NOW | RTLD_LOCAL);
        // The local failure is kept, so the error names it even when the bare-name attempt fails
        // as well.
        if (!handle)
            problem = QString::fromLocal8Bit(::dlerror());
    }
    // Also reached when folder is empty or holds no such file.
    if (!handle) {
        handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        if (!handle && problem.isEmpty())
            problem = QString::fromLocal8Bit(::dlerror());
    }
    if (!handle && error)
        *error = problem;
    return handle;
}

} // namespace platform
