#pragma once

#include <QDateTime>

namespace platform {

// The one clock the editor reads ("now", "today"); tests fix it.
QDateTime CurrentDateTime();
void SetClockOverride(const QDateTime &fixed); // an invalid value restores the real clock

} // namespace platform
