#include "platform/DebugOutput.h"

#include <cstdio>

namespace platform {

void OutputDebugLine(const QString &text)
{
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
