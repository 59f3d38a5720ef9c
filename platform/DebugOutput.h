#pragma once

#include <QString>

#include <functional>

namespace platform {

// Stand-in for the debugger output channel: one line on standard error, text unchanged.
void OutputDebugLine(const QString &text);

// Tests watch the channel; an empty function stops watching.
void SetDebugLineObserver(std::function<void(const QString &)> observer);

} // namespace platform
