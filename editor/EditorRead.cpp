// Reading the editor back into a plan record, with its checks: the first failing check in
// the order start, stop, output shows its one warning and nothing is changed.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "plans/PlanConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// The date is always written as zero-padded "yyyy-MM-dd", whatever the user's locale, so two such
// texts compare as strings in date order, which BoolEndTime relies on.
QString DateText(const QDateEdit *picker)
{
    return picker->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The picker's time goes through its "HH:mm:ss" text and TimeTextToSeconds, so pickers and stored
// plans use one text-to-seconds conversion.
int PickerSeconds(const QTimeEdit *picker)
{
    return TimeTextToSeconds(picker->time().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace

bool TfrmMain::GetUiSettings(PAutoStartParam pParam)
{
    // A null record is refused without any warning.
    if (!pParam)
        return false;
    TAutoStartParam &p = *pParam;
    // The record is reset before reading, so fields of start and stop kinds that are not selected
    // keep their defaults. A failing check returns with the record reset and only partly filled.
    p = TAutoStartParam();

    TStartType &s = p.StartType;
    // If neither start choice is checked, nType keeps the value set by the reset.
    if (rdStartUseTime->isChecked()) {
        s.nType = 1;
        s.StartTime.nStartType = cmbStartUstTime_Type->currentIndex();
        s.StartTime.strDate = DateText(dtpStartDate);
        s.StartTime.nTime = PickerSeconds(dtpStartTime);
        // Weekdays are read only for start kind 2. Sunday is bit 0 and Saturday is bit 6, so
        // Monday plus Friday gives bits 1 and 5, which is 34.
        if (s.StartTime.nStartType == 2) {
            const QAbstractButton *days[] = {chkSun, chkMon, chkTun, chkWen, chkThu, chkFri, chkSat};
            for (int bit = 0; bit < 7; ++bit) {
                if (days[bit]->isChecked())
                    s.StartTime.nWeekDay |= 1 << bit;
            }
        }
        // An application or address is kept only when its box is checked and its trimmed text is
        // not empty.
        const QString openApp = TrimControl(edStartOpenApp->text());
        if (chkStartOpenApp->isChecked() && !openApp.isEmpty())
            s.strOpenApp = openApp;
        const QString openUrl = TrimControl(edStartOpenUrl->text());
        if (chkStartOpenUrl->isChecked() && !openUrl.isEmpty())
            s.strOpenUrl = openUrl;
    } else if (rdStartUseApp->isChecked()) {
        const QString spy = TrimControl(edSpyStartApp->text());
        // nType is set to 2 only after the watched application passes its check.
        if (spy.isEmpty()) {
            Warn("strErrorSpyApp");
            return false;
        }
        s.strSpyApp = spy;
        s.nType = 2;
    }

    TEndType &e = p.EndType;
    if (rdEndType_NoEnd->isChecked()) {
        e.nType = 0;
    } else if (rdEndType_Length->isChecked()) {
        e.nType = 2;
        // A length of 00:00:00 gives 0 seconds and is rejected.
        e.nEndLength = PickerSeconds(dtpEndLength);
        if (e.nEndLength < 1) {
            Warn("strStopError_NoLength");
            return false;
        }
    } else if (rdEndType_Size->isChecked()) {
        e.nType = 3;
        e.fEndSize = plans::ParseSize(TrimControl(edEndSize->text()));
        // The check is written as !(size > 0), so zero, negative sizes and a NaN result all fail
        // it.
        if (!(e.fEndSize > 0)) {
            Warn("strStopError_NoSize");
            return false;
        }
    } else if (rdEndType_App->isChecked()) {
        e.nType = 4;
        const QString app = TrimControl(edEndApp->text());
        if (app.isEmpty()) {
            Warn("strStopError_NoApp");
            return false;
        }
        e.strEndApp = app;
    } else if (rdEndType_Time->isChecked()) {
        // The end date and time are checked before anything for this stop kind is stored.
        if (!BoolEndTime())
            return false;
        e.nType = 1;
        e.strEndDate = DateText(dtpEndDate);
        e.nEndTime = PickerSeconds(dtpEndTime);
    }

    // Both exit flags are read whatever stop kind is chosen, including no end.
    e.bExitApp = chkEndRecord_ExitSelf->isChecked() ? kTrue : kFalse;
    e.bExitSystem = chkEndRecord_ExitSystem->isChecked() ? kTrue : kFalse;

    if (rdDisplaySelf->isChecked())
        p.nDisplayType = 0;
    else if (rdMinSelf->isChecked())
        p.nDisplayType = 2;
    else if (rdHideSelf->isChecked())
        p.nDisplayType = 1;

    // Folder and name are read only for the new-output choice. The name is trimmed but the folder
    // text is not, and the folder is checked first.
    if (rdOutputType_New->isChecked()) {
        p.strOutputDir = edAutoOutputDir->text();
        p.strFormatName = TrimControl(edAutoOutputName->text());
        if (p.strOutputDir.isEmpty()) {
            Warn("strErrorOutput_Dir");
            return false;
        }
        if (p.strFormatName.isEmpty()) {
            Warn("strErrorOutput_FileName");
            return false;
        }
    }
    return true;
}

bool TfrmMain::BoolEndTime()
{
    // For any start kind other than 0, only the times are compared and the end must be strictly
    // later. For example, 08:00:00 to 08:00:00 fails. The start kind is read from the list even
    // when the start is by application.
    if (cmbStartUstTime_Type->currentIndex() != 0) {
        if (PickerSeconds(dtpEndTime) > PickerSeconds(dtpStartTime))
            return true;
        Warn("strErrorEndTime");
        return false;
    }
    const QString startDate = DateText(dtpStartDate);
    const QString endDate = DateText(dtpEndDate);
    // Both texts are fixed-width ISO dates, so string order is date order.
    if (endDate < startDate) {
        Warn("strErrorEndDate");
        return false;
    }
    if (endDate == startDate) {
        // On the same day the start time must be strictly earlier than the end time.
        if (dtpStartTime->time() < dtpEndTime->time())
            return true;
        Warn("strErrorEndTime");
        return false;
    }
    // A later end date passes whatever the times are.
    return true;
}
