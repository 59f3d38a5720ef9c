// The editor's choices are drawn as glyphs and labels; hidden check boxes and radio buttons
// hold their state. Clicks change the holders, and each holder's reaction repaints its glyph
// and enables the controls that depend on it.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "resources/LangMessages.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

// Usable texts are the window's dark grey; unusable ones the palette's disabled text colour.
void SetTextUsable(QWidget *w, bool usable)
{
    // Only the Active and Inactive groups change; the Disabled group keeps its colour, so a
    // disabled widget still draws in the palette's disabled text colour whatever usable says.
    QPalette pal = w->palette();
    const QColor colour =
        usable ? ColorFromBgr(kTextColor) : pal.color(QPalette::Disabled, QPalette::WindowText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, colour);
        // Both roles are set, so labels (WindowText) and editable controls (Text) follow alike.
        pal.setColor(group, QPalette::Text, colour);
    }
    w->setPalette(pal);
}

} // namespace

// The reactions are only connected here, not run, so each glyph keeps its initial picture until
// its holder changes.
void TfrmMain::ConnectEditor()
{
    // Each choice ties a hidden holder to the glyph that shows its state and the labels that name
    // it; chkAudo has two labels. ChoiceOf searches this table, so it must be filled before the
    // bindings below.
    m_choices = {
        {chkAudo, imgAudo, {lblAudo, lblPlan}},
        {rdStartUseTime, imgStartUseTime, {lblStartUseTime}},
        {rdStartUseApp, imgStartUseApp, {lblStartUseApp}},
        {chkSun, imgSun, {lblSun}},
        {chkMon, imgMon, {lblMon}},
        {chkTun, imgTun, {lblTun}},
        {chkWen, imgWen, {lblWen}},
        {chkThu, imgThu, {lblThu}},
        {chkFri, imgFri, {lblFri}},
        {chkSat, imgSat, {lblSat}},
        {chkStartOpenApp, imgStartOpenApp, {lblStartOpenApp}},
        {chkStartOpenUrl, imgStartOpenUrl, {lblStartOpenUrl}},
        {rdEndType_NoEnd, imgEndType_NoEnd, {lblEndType_NoEnd}},
        {rdEndType_Length, imgEndType_Length, {lblEndType_Length}},
        {rdEndType_Size, imgEndType_Size, {lblEndType_Size}},
        {rdEndType_App, imgEndType_App, {lblEndType_App}},
        {rdEndType_Time, imgEndType_Time, {lblEndType_Time}},
        {chkEndRecord_ExitSelf, imgEndRecord_ExitSelf, {lblEndRecord_ExitSelf}},
        {chkEndRecord_ExitSystem, imgEndRecord_ExitSystem, {lblEndRecord_ExitSystem}},
        {rdOutputType_Normal, imgOutputType_Normal, {lblOutputType_Normal}},
        {rdOutputType_New, imgOutputType_New, {lblOutputType_New}},
        {rdDisplaySelf, imgDisplaySelf, {lblDisplaySelf}},
        {rdMinSelf, imgMinSelf, {lblMinSelf}},
        {rdHideSelf, imgHideSelf, {lblHideSelf}},
    };

    // click runs when the glyph or a label is clicked; reaction runs when the holder's checked
    // state changes.
    struct Binding {
        QAbstractButton *holder;
        void (TfrmMain::*click)();
        void (TfrmMain::*reaction)();
    };
    const Binding bindings[] = {
        {chkAudo, &TfrmMain::lblAudoClick, &TfrmMain::chkAudoClick},
        {rdStartUseTime, &TfrmMain::lblStartUseTimeClick, &TfrmMain::rdStartUseTimeClick},
        {rdStartUseApp, &TfrmMain::lblStartUseAppClick, &TfrmMain::rdStartUseAppClick},
        {chkSun, &TfrmMain::lblSunClick, &TfrmMain::chkSunClick},
        {chkMon, &TfrmMain::lblMonClick, &TfrmMain::chkMonClick},
        {chkTun, &TfrmMain::lblTunClick, &TfrmMain::chkTunClick},
        {chkWen, &TfrmMain::lblWenClick, &TfrmMain::chkWenClick},
        {chkThu, &TfrmMain::lblThuClick, &TfrmMain::chkThuClick},
        {chkFri, &TfrmMain::lblFriClick, &TfrmMain::chkFriClick},
        {chkSat, &TfrmMain::lblSatClick, &TfrmMain::chkSatClick},
        {chkStartOpenApp, &TfrmMain::lblStartOpenAppClick, &TfrmMain::chkStartOpenAppClick},
        {chkStartOpenUrl, &TfrmMain::lblStartOpenUrlClick, &TfrmMain::chkStartOpenUrlClick},
        {rdEndType_NoEnd, &TfrmMain::lblEndType_NoEndClick, &TfrmMain::rdEndType_NoEndClick},
        {rdEndType_Length, &TfrmMain::lblEndType_LengthClick, &TfrmMain::rdEndType_LengthClick},
        {rdEndType_Size, &TfrmMain::lblEndType_SizeClick, &TfrmMain::rdEndType_SizeClick},
        {rdEndType_App, &TfrmMain::lblEndType_AppClick, &TfrmMain::rdEndType_AppClick},
        {rdEndType_Time, &TfrmMain::lblEndType_TimeClick, &TfrmMain::rdEndType_TimeClick},
        {chkEndRecord_ExitSelf, &TfrmMain::lblEndRecord_ExitSelfClick,
         &TfrmMain::chkEndRecord_ExitSelfClick},
        {chkEndRecord_ExitSystem, &TfrmMain::lblEndRecord_ExitSystemClick,
         &TfrmMain::chkEndRecord_ExitSystemClick},
        {rdOutputType_Normal, &TfrmMain::lblOutputType_NormalClick,
         &TfrmMain::rdOutputType_NormalClick},
        {rdOutputType_New, &TfrmMain::lblOutputType_NewClick, &TfrmMain::rdOutputType_NewClick},
        {rdDisplaySelf, &TfrmMain::lblDisplaySelfClick, &TfrmMain::rdDisplaySelfClick},
        {rdMinSelf, &TfrmMain::lblMinSelfClick, &TfrmMain::rdMinSelfClick},
        {rdHideSelf, &TfrmMain::lblHideSelfClick, &TfrmMain::rdHideSelfClick},
    };
    for (const Binding &b : bindings) {
        const TChoice &choice = ChoiceOf(b.holder);
        QVector<QLabel *> clickable = choice.labels;
        clickable.prepend(choice.glyph);
        // The glyph comes first; only labels that are TClickLabel get the click, others stay
        // inert.
        for (QLabel *label : clickable) {
            if (auto *target = qobject_cast<TClickLabel *>(label))
                connect(target, &TClickLabel::clicked, this, b.click);
        }
        // A radio turning off also emits toggled(false); its reaction is skipped because the newly
        // selected radio's reaction repaints every glyph of its group. Check boxes react in both
        // directions.
        const bool radio = qobject_cast<QRadioButton *>(b.holder) != nullptr;
        // Copied into the lambda so it keeps its own value after the loop ends.
        const auto reaction = b.reaction;
        connect(b.holder, &QAbstractButton::toggled, this, [this, radio, reaction](bool on) {
            if (on || !radio)
                (this->*reaction)();
        });
    }

    // activated fires only on a user's choice, not on setCurrentIndex, so code that changes the
    // index must call cmbStartUstTime_TypeChange itself.
    connect(cmbStartUstTime_Type, qOverload<int>(&QComboBox::activated), this,
            &TfrmMain::cmbStartUstTime_TypeChange);
    connect(btnStartUstTime_Type, &TRdImageButton::clicked, this,
            &TfrmMain::btnStartUstTime_TypeClick);
    // Events of the edit go first to this window's eventFilter.
    edStartUstTime_Type->installEventFilter(this);
    // textChanged also fires on setText, so filling the edit from code updates the open button
    // too.
    connect(edStartOpenApp, &QLineEdit::textChanged, this, &TfrmMain::edStartOpenAppChange);
    connect(edStartOpenUrl, &QLineEdit::textChanged, this, &TfrmMain::edStartOpenUrlChange);
}

// Linear search over the table; a holder missing from it trips the assertion in debug builds and
// otherwise yields the first entry.
const TfrmMain::TChoice &TfrmMain::ChoiceOf(const QAbstractButton *holder) const
{
    for (const TChoice &c : m_choices) {
        if (c.holder == holder)
            return c;
    }
    Q_ASSERT_X(false, "ChoiceOf", "every holder has a choice");
    return m_choices.front();
}

// Holder, glyph and labels are switched together, so the hidden state and what shows stay in step.
void TfrmMain::EnableChoice(QAbstractButton *holder, bool enabled)
{
    const TChoice &c = ChoiceOf(holder);
    c.holder->setEnabled(enabled);
    c.glyph->setEnabled(enabled);
    for (QLabel *label : c.labels)
        label->setEnabled(enabled);
}

void TfrmMain::FlipCheck(QAbstractButton *holder)
{
    // setChecked emits toggled, which runs the holder's reaction from the bindings.
    holder->setChecked(!holder->isChecked());
}

void TfrmMain::SelectRadio(QAbstractButton *holder)
{
    // On a radio that is already selected nothing changes and no toggled is emitted, so its
    // reaction does not run again.
    holder->setChecked(true);
}

void TfrmMain::SerImageRadioCheck(QLabel *img, bool bCheck)
{
    // The glyph copies its picture from one of two template labels, checked or not.
    img->setPixmap((bCheck ? imgRadioCheck : imgRadioNoCheck)->pixmap());
}

void TfrmMain::SerImageCheckCheck(QLabel *img, bool bCheck)
{
    img->setPixmap((bCheck ? imgCheck : imgNoCheck)->pixmap());
}

void TfrmMain::PaintNow()
{
    // Delivers pending events, the repaints among them, before returning; other queued handlers
    // may run during it too.
    QCoreApplication::processEvents();
}

void TfrmMain::Warn(const char *key)
{
    ShowLangWarning(this, QStringLiteral("msgMain"), QLatin1String(key));
}

// Glyph and label clicks.
void TfrmMain::lblAudoClick() { FlipCheck(chkAudo); }
// Check box rows flip their holder; radio rows only select it, so clicking the selected radio's
// row does nothing.
void TfrmMain::lblStartUseTimeClick() { SelectRadio(rdStartUseTime); }
void TfrmMain::lblStartUseAppClick() { SelectRadio(rdStartUseApp); }
void TfrmMain::lblSunClick() { FlipCheck(chkSun); }
void TfrmMain::lblMonClick() { FlipCheck(chkMon); }
void TfrmMain::lblTunClick() { FlipCheck(chkTun); }
void TfrmMain::lblWenClick() { FlipCheck(chkWen); }
void TfrmMain::lblThuClick() { FlipCheck(chkThu); }
void TfrmMain::lblFriClick() { FlipCheck(chkFri); }
void TfrmMain::lblSatClick() { FlipCheck(chkSat); }
void TfrmMain::lblStartOpenAppClick() { FlipCheck(chkStartOpenApp); }
void TfrmMain::lblStartOpenUrlClick() { FlipCheck(chkStartOpenUrl); }
void TfrmMain::lblEndType_NoEndClick() { SelectRadio(rdEndType_NoEnd); }
void TfrmMain::lblEndType_LengthClick() { SelectRadio(rdEndType_Length); }
void TfrmMain::lblEndType_SizeClick() { SelectRadio(rdEndType_Size); }
void TfrmMain::lblEndType_AppClick() { SelectRadio(rdEndType_App); }
void TfrmMain::lblEndType_TimeClick() { SelectRadio(rdEndType_Time); }
void TfrmMain::lblEndRecord_ExitSelfClick() { FlipCheck(chkEndRecord_ExitSelf); }
void TfrmMain::lblEndRecord_ExitSystemClick() { FlipCheck(chkEndRecord_ExitSystem); }
void TfrmMain::lblOutputType_NormalClick() { SelectRadio(rdOutputType_Normal); }
void TfrmMain::lblOutputType_NewClick() { SelectRadio(rdOutputType_New); }
void TfrmMain::lblDisplaySelfClick() { SelectRadio(rdDisplaySelf); }
void TfrmMain::lblMinSelfClick() { SelectRadio(rdMinSelf); }
void TfrmMain::lblHideSelfClick() { SelectRadio(rdHideSelf); }

// Check reactions.
void TfrmMain::chkAudoClick() { SerImageCheckCheck(imgAudo, chkAudo->isChecked()); }
// Plain check rows only repaint their glyph; no other control depends on them.
void TfrmMain::chkSunClick() { SerImageCheckCheck(imgSun, chkSun->isChecked()); }
void TfrmMain::chkMonClick() { SerImageCheckCheck(imgMon, chkMon->isChecked()); }
void TfrmMain::chkTunClick() { SerImageCheckCheck(imgTun, chkTun->isChecked()); }
void TfrmMain::chkWenClick() { SerImageCheckCheck(imgWen, chkWen->isChecked()); }
void TfrmMain::chkThuClick() { SerImageCheckCheck(imgThu, chkThu->isChecked()); }
void TfrmMain::chkFriClick() { SerImageCheckCheck(imgFri, chkFri->isChecked()); }
void TfrmMain::chkSatClick() { SerImageCheckCheck(imgSat, chkSat->isChecked()); }

void TfrmMain::chkEndRecord_ExitSelfClick()
{
    SerImageCheckCheck(imgEndRecord_ExitSelf, chkEndRecord_ExitSelf->isChecked());
}

void TfrmMain::chkEndRecord_ExitSystemClick()
{
    SerImageCheckCheck(imgEndRecord_ExitSystem, chkEndRecord_ExitSystem->isChecked());
}

// The edit and browse button follow the check box directly; the open button also needs text, so
// edStartOpenAppChange decides it.
void TfrmMain::chkStartOpenAppClick()
{
    const bool on = chkStartOpenApp->isChecked();
    SerImageCheckCheck(imgStartOpenApp, on);
    edStartOpenApp->setEnabled(on);
    btnBrowserStartApp->setButtonEnabled(on);
    edStartOpenAppChange();
}

void TfrmMain::chkStartOpenUrlClick()
{
    const bool on = chkStartOpenUrl->isChecked();
    SerImageCheckCheck(imgStartOpenUrl, on);
    edStartOpenUrl->setEnabled(on);
    // Unlike the application row there is no browse button; the open button again depends on the
    // text.
    edStartOpenUrlChange();
}

void TfrmMain::edStartOpenAppChange()
{
    // Enabled only while the row is checked and the text is not empty after TrimControl: checked
    // with an empty edit leaves it off.
    btnOpenStartApp->setButtonEnabled(chkStartOpenApp->isChecked() &&
                                      !TrimControl(edStartOpenApp->text()).isEmpty());
}

void TfrmMain::edStartOpenUrlChange()
{
    btnOpenStartUrl->setButtonEnabled(chkStartOpenUrl->isChecked() &&
                                      !TrimControl(edStartOpenUrl->text()).isEmpty());
}

// Start kind.
void TfrmMain::rdStartUseTimeClick()
{
    // Undoes rdStartUseAppClick. The start date and the day rows are not enabled here directly;
    // cmbStartUstTime_TypeChange sets them from the combo's index.
    SerImageRadioCheck(imgStartUseTime, true);
    SerImageRadioCheck(imgStartUseApp, false);
    cmbStartUstTime_Type->setEnabled(true);
    edStartUstTime_Type->setEnabled(true);
    btnStartUstTime_Type->setButtonEnabled(true);
    cmbStartUstTime_TypeChange();
    dtpStartTime->setEnabled(true);
    EnableChoice(chkStartOpenApp, true);
    // Rerunning the reactions makes the edits and buttons follow their check boxes again instead
    // of staying disabled.
    chkStartOpenAppClick();
    EnableChoice(chkStartOpenUrl, true);
    chkStartOpenUrlClick();
    lblOpenTip->setEnabled(true);
    edSpyStartApp->setEnabled(false);
    btnSpyStartApp->setButtonEnabled(false);
    // Stopping at a time is offered again but not selected; the current stop kind stays.
    EnableChoice(rdEndType_Time, true);
    SetTextUsable(cmbStartUstTime_Type, true);
    SetTextUsable(edStartUstTime_Type, true);
    // PaintNow shows the new states before the handler returns.
    PaintNow();
}

void TfrmMain::rdStartUseAppClick()
{
    SerImageRadioCheck(imgStartUseTime, false);
    SerImageRadioCheck(imgStartUseApp, true);
    cmbStartUstTime_Type->setEnabled(false);
    edStartUstTime_Type->setEnabled(false);
    btnStartUstTime_Type->setButtonEnabled(false);
    dtpStartDate->setEnabled(false);
    dtpStartTime->setEnabled(false);
    EnableChoice(chkStartOpenApp, false);
    edStartOpenApp->setEnabled(false);
    btnBrowserStartApp->setButtonEnabled(false);
    btnOpenStartApp->setButtonEnabled(false);
    EnableChoice(chkStartOpenUrl, false);
    edStartOpenUrl->setEnabled(false);
    btnOpenStartUrl->setButtonEnabled(false);
    lblOpenTip->setEnabled(false);
    edSpyStartApp->setEnabled(true);
    btnSpyStartApp->setButtonEnabled(true);
    SetTextUsable(cmbStartUstTime_Type, false);
    SetTextUsable(edStartUstTime_Type, false);
    // Day rows are greyed and disabled whatever the combo index; rdStartUseTimeClick restores them
    // through cmbStartUstTime_TypeChange.
    const QAbstractButton *days[] = {chkSun, chkMon, chkTun, chkWen, chkThu, chkFri, chkSat};
    for (const QAbstractButton *day : days)
        for (QLabel *label : ChoiceOf(day).labels)
            SetTextUsable(label, false);
    for (const QAbstractButton *day : days)
        EnableChoice(const_cast<QAbstractButton *>(day), false);
    // Stopping at a time is not offered here; if it was the selected kind, the stop switches to
    // the application kind.
    EnableChoice(rdEndType_Time, false);
    if (rdEndType_Time->isChecked()) {
        // Selecting runs the reaction already; running it again is harmless, since every
        // reaction sets absolute states.
        rdEndType_App->setChecked(true);
        rdEndType_AppClick();
        // An empty stop application is prefilled with edSpyStartApp's text; a non-empty one is
        // kept.
        if (TrimControl(edEndApp->text()).isEmpty())
            edEndApp->setText(edSpyStartApp->text());
    }
    PaintNow();
}

void TfrmMain::cmbStartUstTime_TypeChange()
{
    edStartUstTime_Type->setText(cmbStartUstTime_Type->currentText());
    const int k = cmbStartUstTime_Type->currentIndex();
    // Index 2 enables the day rows and index 0 the start date; with index 1 both are off.
    const bool days = k == 2;
    QAbstractButton *holders[] = {chkSun, chkMon, chkTun, chkWen, chkThu, chkFri, chkSat};
    // Holders, label text colours, labels and glyphs are switched in separate passes over the
    // seven days.
    for (QAbstractButton *day : holders)
        day->setEnabled(days);
    dtpStartDate->setEnabled(k == 0);
    for (QAbstractButton *day : holders)
        for (QLabel *label : ChoiceOf(day).labels)
            SetTextUsable(label, days);
    for (QAbstractButton *day : holders)
        for (QLabel *label : ChoiceOf(day).labels)
            label->setEnabled(days);
    for (QAbstractButton *day : holders)
        ChoiceOf(day).glyph->setEnabled(days);
}

void TfrmMain::btnStartUstTime_TypeClick()
{
    // The button toggles the list: a visible list view means the popup is open, so it is closed.
    const bool open = cmbStartUstTime_Type->view() && cmbStartUstTime_Type->view()->isVisible();
    if (open)
        cmbStartUstTime_Type->hidePopup();
    else
        cmbStartUstTime_Type->showPopup();
    cmbStartUstTime_Type->update();
    // The combo takes the focus whether the list was opened or closed.
    cmbStartUstTime_Type->setFocus();
}

// Stop kind.
void TfrmMain::ShowStopKind(QAbstractButton *selected, bool length, bool size, bool app,
                            bool time, bool afterStop)
{
    // Only the selected kind's glyph shows checked; the flags enable the fields of that kind, and
    // afterStop the tip and both end-record rows.
    QAbstractButton *kinds[] = {rdEndType_NoEnd, rdEndType_Length, rdEndType_Size, rdEndType_App,
                                rdEndType_Time};
    for (QAbstractButton *kind : kinds)
        SerImageRadioCheck(ChoiceOf(kind).glyph, kind == selected);
    dtpEndLength->setEnabled(length);
    edEndSize->setEnabled(size);
    edEndApp->setEnabled(app);
    btnBrowserEndApp->setButtonEnabled(app);
    dtpEndDate->setEnabled(time);
    dtpEndTime->setEnabled(time);
    lblEndRecordTip->setEnabled(afterStop);
    EnableChoice(chkEndRecord_ExitSelf, afterStop);
    EnableChoice(chkEndRecord_ExitSystem, afterStop);
    PaintNow();
}

void TfrmMain::rdEndType_NoEndClick()
{
    // No end: every field and both end-record rows are off.
    ShowStopKind(rdEndType_NoEnd, false, false, false, false, false);
}

void TfrmMain::rdEndType_LengthClick()
{
    // Each kind enables its own field and, unlike no end, the end-record rows.
    ShowStopKind(rdEndType_Length, true, false, false, false, true);
}

void TfrmMain::rdEndType_SizeClick()
{
    ShowStopKind(rdEndType_Size, false, true, false, false, true);
}

void TfrmMain::rdEndType_AppClick()
{
    ShowStopKind(rdEndType_App, false, false, true, false, true);
}

void TfrmMain::rdEndType_TimeClick()
{
    ShowStopKind(rdEndType_Time, false, false, false, true, true);
}

// Output.
void TfrmMain::ShowOutputKind(bool own)
{
    // own selects the new output type: its directory and name controls are enabled only then.
    SerImageRadioCheck(imgOutputType_Normal, !own);
    SerImageRadioCheck(imgOutputType_New, own);
    lblAutoOutputDir->setEnabled(own);
    edAutoOutputDir->setEnabled(own);
    btnBrowserAutoOutputDir->setButtonEnabled(own);
    lblAutoOutputName->setEnabled(own);
    edAutoOutputName->setEnabled(own);
    btnHelpAutoOutputName->setButtonEnabled(own);
    PaintNow();
}

void TfrmMain::rdOutputType_NormalClick() { ShowOutputKind(false); }
void TfrmMain::rdOutputType_NewClick() { ShowOutputKind(true); }

// Display.
void TfrmMain::ShowDisplayKind(QAbstractButton *selected)
{
    // Only the glyphs change, with no PaintNow; the casts give the braced list one element type.
    for (QAbstractButton *kind : {static_cast<QAbstractButton *>(rdDisplaySelf),
                                  static_cast<QAbstractButton *>(rdMinSelf),
                                  static_cast<QAbstractButton *>(rdHideSelf)})
        SerImageRadioCheck(ChoiceOf(kind).glyph, kind == selected);
}

void TfrmMain::rdDisplaySelfClick() { ShowDisplayKind(rdDisplaySelf); }
void TfrmMain::rdMinSelfClick() { ShowDisplayKind(rdMinSelf); }
void TfrmMain::rdHideSelfClick() { ShowDisplayKind(rdHideSelf); }
