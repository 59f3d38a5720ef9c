/*
 * Translates one plan record to and from the keys of a loaded settings document and keeps the plan
 * sections Plan00..Plan19 in order. WritePlan and ReadPlan pair up key by key: texts go out
 * through quotedIfAltered, integers come back through ParseIniInteger, and the size passes through
 * FormatSize and ParseSize so both directions agree. RewriteAllPlans erases every plan section and
 * writes the list again without gaps, while AvailableSectionName picks a section for one new plan.
 * None of these functions save; they only set or erase values in the document the caller loaded
 * and saves afterwards.
 */
#include "plans/PlanConfig.h"

#include "platform/ProfileDocument.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace plans {

namespace {

// Any nonzero value, including kTrue (-1), is written as "1"; readBool turns it back into kTrue.
QString boolText(BOOL32 b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A text the reader would change (blanks at an end, once line breaks are blanks, or one pair
// of enclosing quotes) goes inside a pair of double quotes, which the reader drops again.
// Written bare, a name such as "" read back empty and its plan vanished from the list.
QString quotedIfAltered(const QString &text)
{
    // Returned as is; this also keeps front() and back() below from running on an empty string.
    if (text.isEmpty())
        return text;
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    const QChar first = text.front();
    // At least two characters are needed, so a lone quote is not taken as a pair; e.g. the text
    // 'x' gets a double quote before and after it.
    const bool enclosed =
        text.size() >= 2 && (first == u'"' || first == u'\'') && text.back() == first;
    if (!blank(first) && !blank(text.back()) && !enclosed)
        return text;
    return QLatin1Char('"') + text + QLatin1Char('"');
}

int32_t readInt(const platform::ProfileDocument &doc, const QString &section, const char *key,
                int32_t def)
{
    // An absent key reads as an empty text, which ParseIniInteger turns into def.
    return ParseIniInteger(doc.value(section, QLatin1String(key), QString()), def);
}

BOOL32 readBool(const platform::ProfileDocument &doc, const QString &section, const char *key,
                bool def)
{
    // The default goes in as 1 or 0, and any nonzero result becomes kTrue, so "1", "-1" and "0x10"
    // all read as -1.
    return readInt(doc, section, key, def ? 1 : 0) != 0 ? kTrue : kFalse;
}

QString readText(const platform::ProfileDocument &doc, const QString &section, const char *key)
{
    // An absent key gives an empty text; texts have no other default.
    return doc.value(section, QLatin1String(key), QString());
}

} // namespace

int32_t ParseIniInteger(const QString &text, int32_t def)
{
    // Hexadecimal needs at least three characters: "0x" alone falls to the decimal path and gives
    // def.
    if (text.size() > 2 && text.at(0) == '0' && (text.at(1) == 'x' || text.at(1) == 'X')) {
        for (qsizetype j = 2; j < text.size(); ++j) {
            // Non-ASCII characters are mapped to 'g', which is not a hex digit, so they give def;
            // so do blanks and signs after the prefix.
            if (!isxdigit(text.at(j).unicode() < 128 ? text.at(j).toLatin1() : 'g'))
                return def;
        }
        bool ok = false;
        const qulonglong v = QStringView(text).mid(2).toULongLong(&ok, 16);
        // Digits beyond 64 bits make ok false; "0x100000000" parses but exceeds 32 bits, and both
        // give def.
        if (!ok || v > 0xFFFFFFFFull)
            return def;
        // e.g. "0xFFFFFFFF" gives -1 and "0x80000000" gives -2147483648.
        return int32_t(uint32_t(v)); // 32-bit hexadecimal wraps into the sign, as on the source system
    }
    // Plain decimal with an optional sign; no blanks, no group separators.
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    // Catches both the empty text and a lone sign.
    if (i == text.size())
        return def;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text.at(j) < '0' || text.at(j) > '9')
            return def;
    }
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    // e.g. "2147483648" gives def while "-2147483648" is accepted; digit runs too long for
    // toLongLong fail and give def as well.
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return def;
    return int32_t(v);
}

QString FormatSize(float size, const QLocale &locale)
{
    // Formatted in the C locale and given the locale's separator, so digits stay ASCII.
    QString text = QLocale::c().toString(double(size), 'g', 15);
    // e.g. 2.5 under a locale whose separator is a comma becomes "2,5"; the 'g' form may also give
    // an exponent such as "1e+20".
    const QString point = locale.decimalPoint();
    if (point != QLatin1String("."))
        text.replace('.', point);
    return text;
}

float ParseSize(const QString &text, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    QString c = text;
    if (point != QLatin1String(".")) {
        // Under such a locale a text holding a dot is refused with 0 instead of being read as the
        // C locale would read it.
        if (c.contains('.'))
            return 0.0f;
        c.replace(point, QStringLiteral("."));
    }
    QLocale cLocale = QLocale::c();
    // Makes a text such as "1,000" fail rather than read as 1000.
    cLocale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = cLocale.toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        return 0.0f;
    const float f = float(v);
    // A finite double beyond float range turns infinite here and is refused as 0 too, e.g.
    // "1e300".
    return std::isfinite(f) ? f : 0.0f;
}

void WritePlan(platform::ProfileDocument &doc, const QString &section, const QString &name,
               const TAutoStartParam &p)
{
    // Set before the plan's keys, so every single-plan save also turns the main switch on.
    doc.setValue(QLatin1String(kMainSection), QStringLiteral("EnableAuto"), QStringLiteral("1"));
    const TStartType &s = p.StartType;
    const TEndType &e = p.EndType;
    // setValue writes the keys in this order; ReadPlan reads the same keys except Name.
    const struct {
        QString key;
        QString value;
    } keys[] = {
        {QStringLiteral("Name"), quotedIfAltered(name)},
        {QStringLiteral("IsAuto"), boolText(p.bIsAuto)},
        {QStringLiteral("DisplayType"), QString::number(p.nDisplayType)},
        {QStringLiteral("OutputDir"), quotedIfAltered(p.strOutputDir)},
        {QStringLiteral("FileName"), quotedIfAltered(p.strFormatName)},
        {QStringLiteral("StartType"), QString::number(s.nType)},
        {QStringLiteral("SpyApp"), quotedIfAltered(s.strSpyApp)},
        {QStringLiteral("OpenApp"), quotedIfAltered(s.strOpenApp)},
        {QStringLiteral("OpenUrl"), quotedIfAltered(s.strOpenUrl)},
        {QStringLiteral("StartTimeType"), QString::number(s.StartTime.nStartType)},
        {QStringLiteral("StartDate"), quotedIfAltered(s.StartTime.strDate)},
        {QStringLiteral("StartTime"), QString::number(s.StartTime.nTime)},
        {QStringLiteral("WeekDay"), QString::number(s.StartTime.nWeekDay)},
        {QStringLiteral("EndType"), QString::number(e.nType)},
        {QStringLiteral("EndDate"), quotedIfAltered(e.strEndDate)},
        {QStringLiteral("EndTime"), QString::number(e.nEndTime)},
        {QStringLiteral("Length"), QString::number(e.nEndLength)},
        {QStringLiteral("Size"), FormatSize(e.fEndSize)},
        {QStringLiteral("SpyEndApp"), quotedIfAltered(e.strEndApp)},
        {QStringLiteral("ExitApp"), boolText(e.bExitApp)},
        {QStringLiteral("ExitSystem"), boolText(e.bExitSystem)},
    };
    for (const auto &k : keys)
        doc.setValue(section, k.key, k.value);
}

void ReadPlan(const platform::ProfileDocument &doc, const QString &section, TAutoStartParam &p)
{
    // Resetting first means no field keeps a value from the record passed in.
    p = TAutoStartParam();
    p.bIsAuto = readBool(doc, section, "IsAuto", false);
    // Absent keys take the defaults given here, which are not all those of DefaultAutoStartParam:
    // IsAuto, for one, reads false.
    p.nDisplayType = readInt(doc, section, "DisplayType", 1);
    p.strOutputDir = readText(doc, section, "OutputDir");
    p.strFormatName = readText(doc, section, "FileName");
    p.StartType.nType = readInt(doc, section, "StartType", 0);
    p.StartType.strSpyApp = readText(doc, section, "SpyApp");
    p.StartType.strOpenApp = readText(doc, section, "OpenApp");
    p.StartType.strOpenUrl = readText(doc, section, "OpenUrl");
    p.StartType.StartTime.nStartType = readInt(doc, section, "StartTimeType", 0);
    p.StartType.StartTime.strDate = readText(doc, section, "StartDate");
    p.StartType.StartTime.nTime = readInt(doc, section, "StartTime", -1);
    p.StartType.StartTime.nWeekDay = readInt(doc, section, "WeekDay", 0);
    p.EndType.nType = readInt(doc, section, "EndType", 0);
    p.EndType.strEndDate = readText(doc, section, "EndDate");
    p.EndType.nEndTime = readInt(doc, section, "EndTime", -1);
    p.EndType.nEndLength = readInt(doc, section, "Length", 0);
    // A stored 0 and an absent key both give kDefaultEndLength (300), so a length of 0 cannot be
    // kept.
    if (p.EndType.nEndLength == 0)
        p.EndType.nEndLength = kDefaultEndLength;
    // Parsed under the default locale, the same one WritePlan formats with; absent or unparsable
    // text gives 0.
    p.EndType.fEndSize = ParseSize(readText(doc, section, "Size"));
    p.EndType.strEndApp = readText(doc, section, "SpyEndApp");
    // ExitApp alone defaults to true, as in DefaultAutoStartParam.
    p.EndType.bExitApp = readBool(doc, section, "ExitApp", true);
    p.EndType.bExitSystem = readBool(doc, section, "ExitSystem", false);
}

void RewriteAllPlans(platform::ProfileDocument &doc, const QVector<NamedPlan> &plans)
{
    QStringList sections;
    // All twenty names are erased, not only those in use, so a shorter list leaves no stale
    // sections behind.
    for (int i = 0; i < kMaxPlans; ++i)
        sections << PlanSectionName(i);
    doc.eraseSections(sections);
    int n = 0;
    for (const NamedPlan &plan : plans) {
        // Null entries are skipped without using a number, e.g. plans A, null, B become Plan00 and
        // Plan01 with TotalCount 2.
        if (!plan.param)
            continue;
        WritePlan(doc, PlanSectionName(n), plan.name, *plan.param);
        ++n;
    }
    // Set here as well as in WritePlan so that an empty list still sets it, with TotalCount 0.
    doc.setValue(QLatin1String(kMainSection), QStringLiteral("EnableAuto"), QStringLiteral("1"));
    doc.setValue(QLatin1String(kMainSection), QStringLiteral("TotalCount"), QString::number(n));
}

QString AvailableSectionName(const platform::ProfileDocument &doc, const QStringList &reserved)
{
    const auto isReserved = [&reserved](const QString &name) {
        // Case-insensitive, so a reserved "plan03" blocks Plan03.
        return reserved.contains(name, Qt::CaseInsensitive);
    };
    for (int i = 0; i < kMaxPlans; ++i) {
        const QString name = PlanSectionName(i);
        // A name is free only when the file holds no keys under it and no listed plan claims it.
        if (!doc.sectionHasKeys(name) && !isReserved(name))
            return name;
    }
    // Reached when each of the twenty names either holds keys in the file or is reserved.
    const QString last = PlanSectionName(kMaxPlans - 1);
    if (!isReserved(last))
        return last;
    for (int i = 0; i < kMaxPlans; ++i) {
        const QString name = PlanSectionName(i);
        if (!isReserved(name))
            return name;
    }
    // Reached only when all twenty names are reserved; the caller then gets Plan19 although a
    // listed plan holds it.
    return last;
}

} // namespace plans
