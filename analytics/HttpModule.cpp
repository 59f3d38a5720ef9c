#include "analytics/HttpModule.h"

#include "platform/SharedLibrary.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace analytics {

namespace
{

// The folder of the running executable itself: the program's folder may be redirected
// for its data files, but the module is part of the executable's build.
QString executableFolder()
{
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return exe.fileName().isEmpty() ? QString() : exe.absolutePath() + '/';
}

} // namespace

const THttpModuleApi *OpenHttpModule(QString *problem)
{
    QString error;
    void *handle = platform::OpenSharedLibrary(executableFolder(), kHttpModuleName, &error);
    if (!handle) {
        if (problem)
            *problem = QStringLiteral("%1 not loaded (%2)").arg(QLatin1String(kHttpModuleName), error);
        return nullptr;
    }
    using Entry = const THttpModuleApi *(*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kHttpModuleEntry));
    const THttpModuleApi *api = entry ? entry() : nullptr;
    if (!api || api->nVersion != kHttpModuleVersion || !api->GlobalInit || !api->GlobalCleanup ||
        !api->CreateClient) {
        if (problem)
            *problem = QStringLiteral("%1 is not this program's HTTP module")
                           .arg(QLatin1String(kHttpModuleName));
        ::dlclose(handle);
        return nullptr;
    }
    return api;
}

} // namespace analytics
