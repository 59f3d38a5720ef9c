/*
 * Writes each debug line to standard error, flushed at once, then passes the same text to the one
 * process-wide observer when one is set.
 */
#include "platform/DebugOutput.h"

#include <cstdio>

namespace platform {

namespace {
std::function<void(const QString &)> &observer()
{
    static std::function<void(const QString &)> f;
    return f;
}
} // namespace

void OutputDebugLine(const QString &text)
{
    // Standard error gets the local 8-bit encoding, while the observer gets the text unconverted.
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (observer())
        observer()(text);
}

void SetDebugLineObserver(std::function<void(const QString &)> f)
{
    observer() = std::move(f);
}

} // namespace platform
