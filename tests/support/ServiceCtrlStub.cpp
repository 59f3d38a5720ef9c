// Stand-in for the recorder's service-control library: records every call, one line each,
// in the file named by SERVICECTRL_LOG, and answers as SERVICECTRL_INSTALLED and
// SERVICECTRL_SEND_RESULT say (1 when unset).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void record(const std::string &line)
{
    const char *path = std::getenv("SERVICECTRL_LOG");
    if (!path || !*path)
        return;
    if (FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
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
    record("IsInstalled");
    return answer("SERVICECTRL_INSTALLED");
}

__attribute__((visibility("default"))) int InstallService(int kind)
{
    record("InstallService " + std::to_string(kind));
    return 1;
}

__attribute__((visibility("default"))) void RunService(void)
{
    record("RunService");
}

#ifndef STUB_WITHOUT_SEND
__attribute__((visibility("default"))) int SendDataToSer(const char16_t *text)
{
    std::string ascii;
    for (const char16_t *p = text; p && *p; ++p)
        ascii += *p < 128 ? char(*p) : '?';
    record("SendDataToSer " + ascii);
    return answer("SERVICECTRL_SEND_RESULT");
}
#endif

} // extern "C"
