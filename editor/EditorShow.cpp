// Showing a plan: only the holders, the kind list, the pickers and the edit texts are set;
// the holders' reactions draw everything else.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "plans/PlanConfig.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>

namespace {

constexpr int kLastSecondOfDay = 24 * 3600 - 1;

// "yyyy-mm-dd" whatever the user's date order; no date when the text is not one.
QDate ParseIsoDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// A date before the picker's lower bound shows as that bound, so a plan that starts once
// in the past stays in the past rather than turning into today.
void SetDate(QDateEdit *picker, const QString &text, const QDate &today)
{
    const QDate date = ParseIsoDate(text);
    if (!date.isValid())
        picker->setDate(today);
    else
        picker->setDate(std::max(date, picker->minimumDate()));
}

// A picker holds a time of day: 24 hours or more (never written by the editor) shows as the
// last second of the day, the closest it can hold.
QTime TimeOfSeconds(int seconds)
{
    return QTime::fromString(SecondsToTimeText(std::min(seconds, kLastSecondOfDay)),
                             QStringLiteral("HH:mm:ss"));
}

} // namespace

void TfrmMain::SettingsToUI(PAutoStartParam pParam)
{
    if (!pParam)
        return;
    const TAutoStartParam &p = *pParam;

    const QDateTime now = platform::CurrentDateTime();
    const QDate today = now.date();
    dtpStartDate->setDate(today);
    dtpStartTime->setTime(now.time());
    dtpEndDate->setDate(today);
    dtpEndTime->setTime(now.time());

    QAbstractButton *days[] = {chkSun, chkMon, chkTun, chkWen, chkThu, chkFri, chkSat};
    for (QAbstractButton *day : days)
        day->setChecked(false);
    dtpEndLength->setTime(TimeOfSeconds(plans::kDefaultEndLength));
    chkAudo->setChecked(p.bIsAuto != 0);

    const TStartType &s = p.StartType;
    if (s.nType == 2) {
        rdStartUseApp->setChecked(true);
        edSpyStartApp->setText(s.strSpyApp);
    } else {
        rdStartUseTime->setChecked(true);
        edSpyStartApp->setText(s.strSpyApp);
        const int kind = s.StartTime.nStartType < 0 || s.StartTime.nStartType > 2
                             ? 0
                             : s.StartTime.nStartType;
        cmbStartUstTime_Type->setCurrentIndex(kind);
        cmbStartUstTime_TypeChange();
        SetDate(dtpStartDate, s.StartTime.strDate, today);
        dtpStartTime->setTime(s.StartTime.nTime < 0 ? now.time() : TimeOfSeconds(s.StartTime.nTime));
        for (int bit = 0; bit < 7; ++bit) {
            if (s.StartTime.nWeekDay & (1 << bit))
                days[bit]->setChecked(true);
        }
        edStartOpenApp->setText(s.strOpenApp);
        chkStartOpenApp->setChecked(!s.strOpenApp.isEmpty());
        edStartOpenUrl->setText(s.strOpenUrl);
        chkStartOpenUrl->setChecked(!s.strOpenUrl.isEmpty());
    }

    const TEndType &e = p.EndType;
    dtpEndLength->setTime(TimeOfSeconds(e.nEndLength > 0 ? e.nEndLength : plans::kDefaultEndLength));
    edEndSize->setText(e.fEndSize > 0 ? plans::FormatSize(e.fEndSize) : QStringLiteral("30"));
    edEndApp->setText(e.strEndApp);
    SetDate(dtpEndDate, e.strEndDate, today);
    dtpEndTime->setTime(e.nEndTime < 0 ? now.time() : TimeOfSeconds(e.nEndTime));

    switch (e.nType) {
    case 2: rdEndType_Length->setChecked(true); break;
    case 3: rdEndType_Size->setChecked(true); break;
    case 4: rdEndType_App->setChecked(true); break;
    case 1: rdEndType_Time->setChecked(true); break;
    case 0: rdEndType_NoEnd->setChecked(true); break;
    default: break; // the stop choice shown before stays
    }
    chkEndRecord_ExitSelf->setChecked(e.bExitApp != 0);
    chkEndRecord_ExitSystem->setChecked(e.bExitSystem != 0);

    if (p.strOutputDir.isEmpty() && p.strFormatName.isEmpty())
        rdOutputType_Normal->setChecked(true);
    else
        rdOutputType_New->setChecked(true);
    if (p.strOutputDir.isEmpty()) {
        const QString dir = GetDefaultOutputDir();
        edAutoOutputDir->setText(QFileInfo(dir).isDir() ? dir : QString());
    } else {
        edAutoOutputDir->setText(p.strOutputDir);
    }
    edAutoOutputName->setText(p.strFormatName.isEmpty()
                                  ? GetLangString(g_strLangFile, QStringLiteral("Main"),
                                                  QStringLiteral("strDefaultName"),
                                                  QStringLiteral("???"))
                                  : p.strFormatName);

    if (p.nDisplayType == 1)
        rdHideSelf->setChecked(true);
    else if (p.nDisplayType == 2)
        rdMinSelf->setChecked(true);
    else
        rdDisplaySelf->setChecked(true);
}
