#pragma once

#include "plans/PlanParam.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {
class ProfileDocument;
}

// The settings file's keys and value encodings, over one loaded document. The window's
// settings-file methods load the document, call these, and commit once.
namespace plans {

inline constexpr const char *kConfigFileName = "zkAutoSettings.dat";
inline constexpr const char *kMainSection = "Main";

// Integer as the file reads it: decimal with an optional sign, or "0x" hexadecimal
// (more than two characters); anything else, or a value outside 32 bits, gives def.
int32_t ParseIniInteger(const QString &text, int32_t def);
// The stop size in the general form with up to 15 significant digits and the locale's
// decimal separator, no thousands separator.
QString FormatSize(float size, const QLocale &locale = QLocale());
// Reads a size written by FormatSize under the given locale; unparsable text gives 0.
float ParseSize(const QString &text, const QLocale &locale = QLocale());

// Writes "EnableAuto" = "1" into "Main", then the 21 keys of one plan in their order. A text
// that reading would change (blanks at an end, enclosing quotes) is written inside one pair of
// double quotes, so that it reads back as it was.
void WritePlan(platform::ProfileDocument &doc, const QString &section, const QString &name,
               const TAutoStartParam &param);
// Clears param to zero and empty, then reads the plan's keys with their defaults.
void ReadPlan(const platform::ProfileDocument &doc, const QString &section, TAutoStartParam &param);

struct NamedPlan {
    QString name;
    const TAutoStartParam *param;
};
// Erases Plan00..Plan19, writes the plans in order as Plan00, Plan01, ..., then
// "EnableAuto" and "TotalCount" into "Main".
void RewriteAllPlans(platform::ProfileDocument &doc, const QVector<NamedPlan> &plans);

// The first of Plan00..Plan19 that neither holds keys in the file nor is reserved by a
// listed plan. When every name is taken, "Plan19" unless a listed plan holds it, else the
// first name no listed plan holds, so one plan's write never lands in another's section.
QString AvailableSectionName(const platform::ProfileDocument &doc, const QStringList &reserved);

} // namespace plans
