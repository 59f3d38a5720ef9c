#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// Set by the regression tests, which run the same checks on the inputs kept under tests/.
inline void (*failureHook)(const char *file, int line, const char *check) = nullptr;

// A broken property is a crash to libFuzzer, so the input is kept as an artifact.
inline void Fail(const char *file, int line, const char *check)
{
    if (failureHook) {
        failureHook(file, line, check);
        return;
    }
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::abort();
}

// What the profile rules make of a value that is written as it is and read again:
// blanks at both ends and one pair of enclosing quotes dropped, then the length cut.
inline QString ReadBackOf(const QString &written)
{
    qsizetype from = 0, to = written.size();
    const auto blank = [&](qsizetype i) { return written[i] == u' ' || written[i] == u'\t'; };
    while (from < to && blank(from))
        ++from;
    while (to > from && blank(to - 1))
        --to;
    if (to - from >= 2 && (written[from] == u'"' || written[from] == u'\'') &&
        written[to - 1] == written[from]) {
        ++from;
        --to;
    }
    return written.mid(from, to - from).left(2047);
}

} // namespace fuzzing

#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond))                                                                           \
            fuzzing::Fail(__FILE__, __LINE__, #cond);                                          \
    } while (0)
