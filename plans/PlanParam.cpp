/*
 * Gives the plan records field-by-field equality and supplies the values a new plan starts with,
 * the section name for a plan index and a plan-name comparison. The equality operators nest:
 * TAutoStartParam compares its TStartType and TEndType, which compare their own members, and
 * fEndSize is compared by exact float equality.
 */
#include "plans/PlanParam.h"

bool operator==(const TStartTime &a, const TStartTime &b)
{
    return a.nStartType == b.nStartType && a.strDate == b.strDate && a.nTime == b.nTime &&
           a.nWeekDay == b.nWeekDay;
}

bool operator==(const TStartType &a, const TStartType &b)
{
    return a.nType == b.nType && a.StartTime == b.StartTime && a.strSpyApp == b.strSpyApp &&
           a.strOpenApp == b.strOpenApp && a.strOpenUrl == b.strOpenUrl;
}

bool operator==(const TEndType &a, const TEndType &b)
{
    return a.nType == b.nType && a.strEndDate == b.strEndDate && a.nEndTime == b.nEndTime &&
           a.nEndLength == b.nEndLength && a.fEndSize == b.fEndSize &&
           a.strEndApp == b.strEndApp && a.bExitApp == b.bExitApp &&
           a.bExitSystem == b.bExitSystem;
}

bool operator==(const TAutoStartParam &a, const TAutoStartParam &b)
{
    return a.bIsAuto == b.bIsAuto && a.StartType == b.StartType && a.EndType == b.EndType &&
           a.nDisplayType == b.nDisplayType && a.strOutputDir == b.strOutputDir &&
           a.strFormatName == b.strFormatName;
}

namespace plans {

TAutoStartParam DefaultAutoStartParam()
{
    TAutoStartParam p;
    // Only these fields differ from a default-constructed record: auto on, both times unset (-1),
    // end length 300, exit the program, window hidden.
    p.bIsAuto = kTrue;
    p.StartType.nType = 0;
    p.StartType.StartTime.nStartType = 0;
    p.StartType.StartTime.nTime = -1;
    p.StartType.StartTime.nWeekDay = 0;
    p.EndType.nType = 0;
    p.EndType.nEndTime = -1;
    p.EndType.nEndLength = kDefaultEndLength;
    p.EndType.fEndSize = 0.0f;
    p.EndType.bExitApp = kTrue;
    p.EndType.bExitSystem = kFalse;
    p.nDisplayType = kDisplayHidden;
    return p;
}

QString PlanSectionName(int n)
{
    // The width of two digits is a minimum, so 3 gives "Plan03", 20 gives "Plan20" and 100 gives
    // "Plan100".
    return QStringLiteral("Plan%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool SameNameIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        // Only a..z are shifted down by 32 to A..Z; e.g. "Plan a" and "PLAN A" match, while
        // accented letters must match exactly.
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace plans
