// The window's texts from the language file, and the placement that follows the widths
// of those texts.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "controls/Shape.h"
#include "controls/TransPanel.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"
#include "resources/TextPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

// Must run after every control exists, since each one is dereferenced. It can be called again: the
// list is cleared before it is refilled.
void TfrmMain::LoadMainSource()
{
    // One reading of the file serves every key; a missing file yields "???" everywhere.
    const platform::ProfileDocument lang =
        platform::ProfileDocument::load(platform::ProgramRelativePath(g_strLangFile));
    auto text = [&lang](const char *key) {
        return lang.value(QStringLiteral("Main"), QLatin1String(key), QStringLiteral("???"));
    };
    // Many options have a button and a separate label that share one key. holder sets the button's
    // own text, and label sets the visible label through SetLabelText.
    auto label = [&text](QLabel *l, const char *key) { SetLabelText(l, text(key)); };
    auto holder = [&text](QAbstractButton *b, const char *key) { b->setText(text(key)); };

    setWindowTitle(text("Title"));
    SetApplicationTitle(windowTitle());
    SetLabelText(lblTitle, windowTitle());

    holder(chkAudo, "chkAudo");
    label(lblPlan, "gbPlan");
    ApplyWrapRule(lblPlan, kWrapPlan);
    SetLabelText(lblAudo, QString()); // filled with the selected plan's name later

    label(lblStartSettings, "gbStartSettings");
    holder(rdStartUseTime, "rdStartUseTime");
    label(lblStartUseTime, "rdStartUseTime");
    {
        // Filling the list from code is no choice of the user's.
        const QSignalBlocker blocker(cmbStartUstTime_Type);
        // Clearing first keeps a repeated call from adding the three entries twice.
        cmbStartUstTime_Type->clear();
        for (const char *key :
             {"cmbStartUstTime_Type_0", "cmbStartUstTime_Type_1", "cmbStartUstTime_Type_2"})
            cmbStartUstTime_Type->addItem(text(key));
        // This is still inside the blocker, so selecting the first entry emits no change signal
        // either.
        cmbStartUstTime_Type->setCurrentIndex(0);
    }

    // The weekdays run from Sunday to Saturday, each pairing its button and label with one key.
    const struct {
        QCheckBox *holder;
        QLabel *label;
        const char *key;
    } days[] = {{chkSun, lblSun, "chkSun"}, {chkMon, lblMon, "chkMon"}, {chkTun, lblTun, "chkTun"},
                {chkWen, lblWen, "chkWen"}, {chkThu, lblThu, "chkThu"}, {chkFri, lblFri, "chkFri"},
                {chkSat, lblSat, "chkSat"}};
    for (const auto &day : days)
        holder(day.holder, day.key);
    for (const auto &day : days)
        label(day.label, day.key);

    label(lblOpenTip, "lblOpenTip");
    holder(chkStartOpenApp, "chkStartOpenApp");
    holder(chkStartOpenUrl, "chkStartOpenUrl");
    label(lblStartOpenApp, "chkStartOpenApp");
    label(lblStartOpenUrl, "chkStartOpenUrl");
    holder(rdStartUseApp, "rdStartUseApp");
    label(lblStartUseApp, "rdStartUseApp");

    label(lblStopSettings, "gbStopSettings");
    // Each end condition pairs its radio button and its label with one key.
    const struct {
        QRadioButton *holder;
        QLabel *label;
        const char *key;
    } endTypes[] = {{rdEndType_NoEnd, lblEndType_NoEnd, "rdEndType_NoEnd"},
                    {rdEndType_Length, lblEndType_Length, "rdEndType_Length"},
                    {rdEndType_Size, lblEndType_Size, "rdEndType_Size"},
                    {rdEndType_App, lblEndType_App, "rdEndType_App"},
                    {rdEndType_Time, lblEndType_Time, "rdEndType_Time"}};
    for (const auto &type : endTypes)
        holder(type.holder, type.key);
    label(lblEndRecordTip, "lblEndRecordTip");
    holder(chkEndRecord_ExitSelf, "chkEndRecord_ExitSelf");
    holder(chkEndRecord_ExitSystem, "chkEndRecord_ExitSystem");
    label(lblEndRecord_ExitSelf, "chkEndRecord_ExitSelf");
    label(lblEndRecord_ExitSystem, "chkEndRecord_ExitSystem");
    for (const auto &type : endTypes)
        label(type.label, type.key);
    // The wrap rules are applied only after the labels have their texts.
    ApplyWrapRule(lblEndType_Length, kWrapEndTypeLength);
    ApplyWrapRule(lblEndType_Size, kWrapEndTypeSize);
    ApplyWrapRule(lblEndType_App, kWrapEndTypeApp);

    label(lblOutput, "gbOutput");
    holder(rdOutputType_Normal, "rdOutputType_Normal");
    holder(rdOutputType_New, "rdOutputType_New");
    label(lblOutputType_Normal, "rdOutputType_Normal");
    label(lblOutputType_New, "rdOutputType_New");
    label(lblAutoOutputDir, "lblAutoOutputDir");
    label(lblAutoOutputName, "lblAutoOutputName");

    label(lblDisplayType, "gbDisplayType");
    holder(rdDisplaySelf, "rdDisplaySelf");
    holder(rdMinSelf, "rdMinSelf");
    holder(rdHideSelf, "rdHideSelf");
    label(lblDisplaySelf, "rdDisplaySelf");
    label(lblMinSelf, "rdMinSelf");
    label(lblHideSelf, "rdHideSelf");

    // These buttons take their text through setCaption rather than setText.
    btnOK->setCaption(text("btnOK"));
    btnCancel->setCaption(text("btnCancel"));
    btnApply->setCaption(text("btnApply"));

    // This comes last because the positions follow the widths of the texts set above. A control
    // whose text changes later is not placed again unless this is called once more.
    PlaceTextDependentControls({lblStartOpenApp, Shape4, edStartOpenApp, btnBrowserStartApp, Shape3,
                                edStartOpenUrl, btnOpenStartUrl, edEndSize, lblEndType_Size,
                                imgEndType_Size, lblEndType_NoEnd, imgEndType_Length,
                                lblEndType_Length, dtpEndLength, Label2, dtpEndDate,
                                lblEndType_Time, imgEndType_Time, lblEndType_App, Shape7, edEndApp,
                                btnBrowserEndApp, lblAutoOutputDir, Shape1, edAutoOutputDir,
                                btnBrowserAutoOutputDir, lblAutoOutputName, Shape2,
                                edAutoOutputName, btnHelpAutoOutputName});
}
