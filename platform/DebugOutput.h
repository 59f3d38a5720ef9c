#pragma once

#include <QString>

namespace platform {

// Stand-in for the debugger output channel: one line on standard error, text unchanged.
void OutputDebugLine(const QString &text);

} // namespace platform
