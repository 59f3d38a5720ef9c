#pragma once

#include <QString>
#include <cstdint>

// Booleans of the records are 32-bit: 0 is false, the program stores -1 for true.
using BOOL32 = int32_t;
inline constexpr BOOL32 kTrue = -1;
inline constexpr BOOL32 kFalse = 0;

struct TStartTime {
    int32_t nStartType = 0; // 0 once on strDate, 1 every day, 2 on the days of nWeekDay
    QString strDate;        // "yyyy-mm-dd"
    int32_t nTime = 0;      // seconds since midnight, -1 not set
    int32_t nWeekDay = 0;   // bit 0 Sunday ... bit 6 Saturday
};

struct TStartType {
    int32_t nType = 0; // 0 not chosen yet, 1 at a time, 2 when strSpyApp runs
    TStartTime StartTime;
    QString strSpyApp;
    QString strOpenApp;
    QString strOpenUrl;
};

struct TEndType {
    int32_t nType = 0; // 0 none, 1 date and time, 2 length, 3 size, 4 when strEndApp ends
    QString strEndDate;
    int32_t nEndTime = 0;   // seconds since midnight, -1 not set
    int32_t nEndLength = 0; // seconds
    float fEndSize = 0.0f;  // megabytes
    QString strEndApp;
    BOOL32 bExitApp = kFalse;
    BOOL32 bExitSystem = kFalse;
};

// Default-constructed records are zero-filled: every integer 0, every text empty.
struct TAutoStartParam {
    BOOL32 bIsAuto = kFalse;
    TStartType StartType;
    TEndType EndType;
    int32_t nDisplayType = 0; // 0 shown, 1 hidden, 2 minimised
    QString strOutputDir;
    QString strFormatName;
};
using PAutoStartParam = TAutoStartParam *;

struct TPlanParam {
    QString strSectionName; // "Plan00" .. "Plan19"
    TAutoStartParam AutoStartParam;
};
using PPlanParam = TPlanParam *;

bool operator==(const TStartTime &a, const TStartTime &b);
bool operator==(const TStartType &a, const TStartType &b);
bool operator==(const TEndType &a, const TEndType &b);
bool operator==(const TAutoStartParam &a, const TAutoStartParam &b);
inline bool operator!=(const TAutoStartParam &a, const TAutoStartParam &b) { return !(a == b); }

namespace plans {

inline constexpr int kMaxPlans = 20;
inline constexpr int kDefaultEndLength = 300;
inline constexpr int kDisplayHidden = 1;

// The defaults of a new plan; the window's GetDefaultParam fills a record with these.
TAutoStartParam DefaultAutoStartParam();

// "Plan%.2d" of n.
QString PlanSectionName(int n);

// Compares names ignoring the case of the letters A to Z only; everything else must match.
bool SameNameIgnoringAsciiCase(const QString &a, const QString &b);

} // namespace plans
