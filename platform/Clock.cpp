/*
 * Keeps one process-wide fixed time; while it is valid, every read returns it instead of local
 * time.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
QDateTime &fixedNow()
{
    static QDateTime value;
    return value;
}
} // namespace

QDateTime CurrentDateTime()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

void SetClockOverride(const QDateTime &fixed)
{
    fixedNow() = fixed;
}

} // namespace platform
