// Stand-in for the recorder's service-control library: records every call, one line each,
// in the file named by SERVICECTRL_LOG, and answers as SERVICECTRL_INSTALLED and
// SERVICECTRL_SEND_RESULT say (1 when unset). Plain C underneath, so that releasing the
// library really unloads it and a test without it finds none.
#include <cstdio>
#include <cstdlib>

namespace {

void record(const char *call, const char *argument)
{
    const char *path = std::getenv("SERVICECTRL_LOG");
    if (!path || !*path)
        return;
    if (FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, argument ? "%s %s\n" : "%s\n", call, argument);
        std::fclose(f);
    }
}

int answer(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value ? std::atoi(value) : 1;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int IsInstalled(void)
{
    record("IsInstalled", nullptr);
    return answer("SERVICECTRL_INSTALLED");
}

__attribute__((visibility("default"))) int InstallService(int kind)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", kind);
    record("InstallService", text);
    return 1;
}

__attribute__((visibility("default"))) void RunService(void)
{
    record("RunService", nullptr);
}

#ifndef STUB_WITHOUT_SEND
__attribute__((visibility("default"))) int SendDataToSer(const char16_t *text)
{
    char ascii[64] = {0};
    for (size_t i = 0; text && text[i] && i + 1 < sizeof ascii; ++i)
        ascii[i] = text[i] < 128 ? char(text[i]) : '?';
    record("SendDataToSer", ascii);
    return answer("SERVICECTRL_SEND_RESULT");
}
#endif

} // extern "C"
