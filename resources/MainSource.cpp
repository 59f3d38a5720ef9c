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

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace
{

// A label whose one-line text is wider than its room becomes a fixed two-line box.
// Strictly wider: a text exactly as wide as the room stays on one line.
void applyWrapRule(QLabel *label, int limit, int height, int top)
{
    if (label->width() <= ScaleSize(limit))
        return;
    label->setProperty(TfrmMain::kAutoSizeProperty, false);
    label->resize(ScaleSize(limit), ScaleSize(height));
    label->setWordWrap(true);
    label->move(label->x(), ScaleSize(top));
}

int rightOf(const QWidget *w)
{
    return w->x() + w->width();
}
void setLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}
void setWidth(QWidget *w, int width)
{
    w->resize(width, w->height());
}

} // namespace

void TfrmMain::LoadMainSource()
{
    // One reading of the file serves every key; a missing file yields "???" everywhere.
    const platform::ProfileDocument lang =
        platform::ProfileDocument::load(platform::ProgramRelativePath(g_strLangFile));
    auto text = [&lang](const char *key) {
        return lang.value(QStringLiteral("Main"), QLatin1String(key), QStringLiteral("???"));
    };
    auto label = [&text](QLabel *l, const char *key) { SetLabelText(l, text(key)); };
    auto holder = [&text](QAbstractButton *b, const char *key) { b->setText(text(key)); };

    setWindowTitle(text("Title"));
    SetApplicationTitle(windowTitle());
    SetLabelText(lblTitle, windowTitle());

    holder(chkAudo, "chkAudo");
    label(lblPlan, "gbPlan");
    applyWrapRule(lblPlan, 130, 32, 35);
    SetLabelText(lblAudo, QString()); // filled with the selected plan's name later

    label(lblStartSettings, "gbStartSettings");
    holder(rdStartUseTime, "rdStartUseTime");
    label(lblStartUseTime, "rdStartUseTime");
    {
        // Filling the list from code is no choice of the user's.
        const QSignalBlocker blocker(cmbStartUstTime_Type);
        cmbStartUstTime_Type->clear();
        for (const char *key :
             {"cmbStartUstTime_Type_0", "cmbStartUstTime_Type_1", "cmbStartUstTime_Type_2"})
            cmbStartUstTime_Type->addItem(text(key));
        cmbStartUstTime_Type->setCurrentIndex(0);
    }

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
    applyWrapRule(lblEndType_Length, 135, 32, 25);
    applyWrapRule(lblEndType_Size, 150, 32, 25);
    applyWrapRule(lblEndType_App, 200, 32, 57);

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

    btnOK->setCaption(text("btnOK"));
    btnCancel->setCaption(text("btnCancel"));
    btnApply->setCaption(text("btnApply"));

    // Start group: the two frames end at the same right edge, whatever the label widths.
    setLeft(Shape4, rightOf(lblStartOpenApp) + ScaleSize(10));
    setWidth(Shape4, ScaleSize(700) - Shape4->x());
    setLeft(edStartOpenApp, Shape4->x() + ScaleSize(3));
    setWidth(edStartOpenApp, btnBrowserStartApp->x() - edStartOpenApp->x() - ScaleSize(2));
    setLeft(Shape3, Shape4->x());
    setWidth(Shape3, Shape4->width());
    setLeft(edStartOpenUrl, Shape3->x() + ScaleSize(3));
    setWidth(edStartOpenUrl, btnOpenStartUrl->x() - edStartOpenUrl->x() - ScaleSize(2));

    // Stop group, first row: laid out from the right, the length group centred in the gap.
    setLeft(lblEndType_Size, edEndSize->x() - ScaleSize(5) - lblEndType_Size->width());
    setLeft(imgEndType_Size, lblEndType_Size->x() - ScaleSize(5) - imgEndType_Size->width());
    const int freeRoom = imgEndType_Size->x() - rightOf(lblEndType_NoEnd) -
                         imgEndType_Length->width() - lblEndType_Length->width() -
                         dtpEndLength->width() - Label2->width() - ScaleSize(15);
    setLeft(imgEndType_Length, rightOf(lblEndType_NoEnd) + freeRoom / 2);
    setLeft(lblEndType_Length, rightOf(imgEndType_Length) + ScaleSize(5));
    setLeft(dtpEndLength, rightOf(lblEndType_Length) + ScaleSize(5));
    setLeft(Label2, rightOf(dtpEndLength) + ScaleSize(3));

    // Stop group, second row.
    setLeft(lblEndType_Time, dtpEndDate->x() - ScaleSize(5) - lblEndType_Time->width());
    setLeft(imgEndType_Time, lblEndType_Time->x() - ScaleSize(5) - imgEndType_Time->width());
    setLeft(Shape7, rightOf(lblEndType_App) + ScaleSize(5));
    setWidth(Shape7, imgEndType_Time->x() - ScaleSize(20) - Shape7->x());
    setLeft(edEndApp, Shape7->x() + ScaleSize(3));
    setWidth(edEndApp, Shape7->width() - ScaleSize(27));
    // The button overlaps the frame's right end and must be drawn above it.
    setLeft(btnBrowserEndApp, rightOf(Shape7) - btnBrowserEndApp->width() + ScaleSize(2));
    btnBrowserEndApp->raise();

    // Output group.
    setLeft(Shape1, rightOf(lblAutoOutputDir) + ScaleSize(5));
    setWidth(Shape1, ScaleSize(350) - Shape1->x());
    setLeft(edAutoOutputDir, Shape1->x() + ScaleSize(3));
    setWidth(edAutoOutputDir, Shape1->width() - ScaleSize(27));
    setLeft(btnBrowserAutoOutputDir,
            rightOf(Shape1) - btnBrowserAutoOutputDir->width() + ScaleSize(2));
    btnBrowserAutoOutputDir->raise();
    setLeft(Shape2, rightOf(lblAutoOutputName) + ScaleSize(5));
    setWidth(Shape2, ScaleSize(695) - Shape2->x());
    setLeft(edAutoOutputName, Shape2->x() + ScaleSize(3));
    setWidth(edAutoOutputName, Shape2->width() - ScaleSize(27));
    setLeft(btnHelpAutoOutputName, rightOf(Shape2) - btnHelpAutoOutputName->width() + ScaleSize(2));
    btnHelpAutoOutputName->raise();
}
