#pragma once

#include <QString>

namespace platform {

// The recorder's service-control library, libServiceCtrl.so, looked for in the program's
// folder first and then on the loader's search path. It is bound for one hand-off and
// released afterwards.
class ServiceCtrl
{
public:
    ServiceCtrl();
    ~ServiceCtrl();
    ServiceCtrl(const ServiceCtrl &) = delete;
    ServiceCtrl &operator=(const ServiceCtrl &) = delete;

    static constexpr const char *LibraryName = "libServiceCtrl.so";

    // True when the library and all four functions were found; otherwise problem() says
    // what is missing, in one line.
    bool isAvailable() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    int IsInstalled();
    int InstallService(int kind);
    void RunService();
    int SendDataToSer(const char16_t *text);

private:
    void *m_handle = nullptr;
    int (*m_isInstalled)() = nullptr;
    int (*m_installService)(int) = nullptr;
    void (*m_runService)() = nullptr;
    int (*m_sendDataToSer)(const char16_t *) = nullptr;
    QString m_problem;
};

} // namespace platform
