/*
 * Binds the four entry points of the service-control library when an object is made and closes the
 * library when it is destroyed. The constructor opens the library, then looks each name up and
 * gathers every unfound name into m_problem. Each wrapper calls its bound function, or returns 0
 * or does nothing when that pointer is null. A partly bound library stays open, so the functions
 * that were found still work.
 */
#include "platform/ServiceCtrl.h"

#include "platform/SharedLibrary.h"
#include "platform/SystemPaths.h"

#include <dlfcn.h>

namespace platform {

namespace {
// A null handle or a failed dlsym adds name to missing and yields a null pointer, so every name is
// still checked.
template <class F> F symbol(void *handle, const char *name, QStringList &missing)
{
    void *address = handle ? ::dlsym(handle, name) : nullptr;
    if (!address)
        missing << QLatin1String(name);
    return reinterpret_cast<F>(address);
}
} // namespace

ServiceCtrl::ServiceCtrl()
{
    QString error;
    m_handle = OpenSharedLibrary(ProgramDirectory(), LibraryName, &error);
    // No lookups happen here, so all four pointers stay null.
    if (!m_handle) {
        m_problem = QStringLiteral("ServiceCtrl: %1 not loaded (%2); the service was not signalled")
                        .arg(QLatin1String(LibraryName), error);
        return;
    }
    QStringList missing;
    m_isInstalled = symbol<int (*)()>(m_handle, "IsInstalled", missing);
    m_installService = symbol<int (*)(int)>(m_handle, "InstallService", missing);
    m_runService = symbol<void (*)()>(m_handle, "RunService", missing);
    m_sendDataToSer = symbol<int (*)(const char16_t *)>(m_handle, "SendDataToSer", missing);
    if (!missing.isEmpty())
        m_problem = QStringLiteral("ServiceCtrl: %1 lacks %2; the service was not signalled")
                        .arg(QLatin1String(LibraryName), missing.join(QStringLiteral(", ")));
}

ServiceCtrl::~ServiceCtrl()
{
    if (m_handle)
        ::dlclose(m_handle);
}

int ServiceCtrl::IsInstalled() { return m_isInstalled ? m_isInstalled() : 0; }
int ServiceCtrl::InstallService(int kind) { return m_installService ? m_installService(kind) : 0; }
void ServiceCtrl::RunService()
{
    if (m_runService)
        m_runService();
}
int ServiceCtrl::SendDataToSer(const char16_t *text)
{
    return m_sendDataToSer ? m_sendDataToSer(text) : 0;
}

} // namespace platform
