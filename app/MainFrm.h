#pragma once

#include "plans/PlanParam.h"
#include "platform/Dialogs.h" // DlgOpenApp

#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTimeEdit;
class TClickLabel;
class TImagePanel;
class TPlanListView;
class TRdImageButton;
class TShape;

// Scales a design-time pixel count (96 pixels per inch) to the current screen; counts are
// only ever made larger, a half rounds to the even neighbour.
int ScaleSize(int n);

// The "Auto Record Settings" window.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Creation, show, close and tear-down.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void imgBKMouseDown(QMouseEvent *event);

    // Plan record defaults and names.
    void GetDefaultParam(PAutoStartParam pParam);
    QString GetDefaultPlanName();

    // The settings file. A write the system refuses shows "Unable to write to <file>"
    // and returns false with the file left as it was.
    QString GetAutoConfigFile();
    bool SaveSettingsToConfig(const QString &strSection, const QString &strPlanName,
                              PAutoStartParam pParam);
    bool GetConfigToSettings(const QString &strPlanName, PAutoStartParam pParam);
    QString GetAvailableSectionName();
    // OK's full rewrite: every plan of the list in list order as Plan00, Plan01, ...
    bool SaveAllPlansToConfig();

    // Window texts from the language file, and the placement that depends on them.
    void LoadMainSource();
    // Skin pictures (the skin loader fills this in).
    void LoadImages();

    // Plan list.
    void GetUserPlan();
    void ClearlvPlan();
    bool SaveCurrentPlanParam(bool bUse, PPlanParam pParam);
    void DisplayDefaultParam();
    void btnAddPlanClick();
    void btnDeletePlanClick();
    void btnClearPlanClick();
    void lvPlanSelectItem(QListWidgetItem *Item, bool Selected);
    void lvPlanMouseDown(int X, int Y);
    void lvPlanMouseUp(int X, int Y);
    bool lvPlanEditing(QListWidgetItem *Item);
    void lvPlanEdited(QListWidgetItem *Item, QString &S);
    // An entry's mark: it chooses the entries that Delete removes.
    static bool IsMarked(const QListWidgetItem *item);
    static void SetMarked(QListWidgetItem *item, bool marked);

    // Commit and service hand-off.
    void btnOKClick();
    void btnApplyClick();
    void btnCancelClick();
    // The plan record attached to a list entry, or none.
    static PPlanParam PlanOf(const QListWidgetItem *item);

    // The editor: reading and checking it, showing a plan in it.
    bool GetUiSettings(PAutoStartParam pParam);
    bool BoolEndTime();
    void SettingsToUI(PAutoStartParam pParam);

    // Glyph pictures: copies of the selected or unselected template.
    void SerImageRadioCheck(QLabel *img, bool bCheck);
    void SerImageCheckCheck(QLabel *img, bool bCheck);

    // Clicks on glyphs and labels: a check choice flips, a radio choice is selected.
    void lblAudoClick();
    void lblStartUseTimeClick();
    void lblStartUseAppClick();
    void lblSunClick();
    void lblMonClick();
    void lblTunClick();
    void lblWenClick();
    void lblThuClick();
    void lblFriClick();
    void lblSatClick();
    void lblStartOpenAppClick();
    void lblStartOpenUrlClick();
    void lblEndType_NoEndClick();
    void lblEndType_LengthClick();
    void lblEndType_SizeClick();
    void lblEndType_AppClick();
    void lblEndType_TimeClick();
    void lblEndRecord_ExitSelfClick();
    void lblEndRecord_ExitSystemClick();
    void lblOutputType_NormalClick();
    void lblOutputType_NewClick();
    void lblDisplaySelfClick();
    void lblMinSelfClick();
    void lblHideSelfClick();

    // Reactions of the hidden holders: a check holder's on every change of its state, a
    // radio holder's when it becomes selected. A direct call behaves like the event.
    void chkAudoClick();
    void chkSunClick();
    void chkMonClick();
    void chkTunClick();
    void chkWenClick();
    void chkThuClick();
    void chkFriClick();
    void chkSatClick();
    void chkStartOpenAppClick();
    void chkStartOpenUrlClick();
    void chkEndRecord_ExitSelfClick();
    void chkEndRecord_ExitSystemClick();
    void rdStartUseTimeClick();
    void rdStartUseAppClick();
    void rdEndType_NoEndClick();
    void rdEndType_LengthClick();
    void rdEndType_SizeClick();
    void rdEndType_AppClick();
    void rdEndType_TimeClick();
    void rdOutputType_NormalClick();
    void rdOutputType_NewClick();
    void rdDisplaySelfClick();
    void rdMinSelfClick();
    void rdHideSelfClick();
    void cmbStartUstTime_TypeChange();
    void btnStartUstTime_TypeClick();
    void edStartOpenAppChange();
    void edStartOpenUrlChange();

    // --- pickers, launch tests and the naming-rule help (editor/Pickers.cpp) ---
    void btnBrowserStartAppClick();
    void btnBrowserEndAppClick();
    void btnSpyStartAppClick();
    void btnBrowserAutoOutputDirClick();
    void btnOpenStartAppClick();
    void btnOpenStartUrlClick();
    void btnHelpAutoOutputNameClick();
    // The open dialog the three application pickers share; it remembers the last file chosen.
    platform::OpenFileDialog DlgOpenApp{QStringLiteral("Executable files(*.exe)|*.exe")};

private:
    // Binds the picker, launch and help buttons to their handlers.
    void ConnectPickers();

public:
    // --- pickers (end) ---

    // Window state.
    bool m_bIsEnableAuto = true;
    bool m_ExitProcess = false;
    bool m_bAllowEdit = true;
    QListWidgetItem *m_SelectItem = nullptr;

    // --- controls (begin): names, places and looks come from the layout table ---
    // (filled in by CreateControls() in MainFrmLayout.cpp)

    // Labels carrying the dynamic property kAutoSizeProperty (true) follow their one-line
    // text like the original framework's auto-sized labels; SetLabelText keeps them fitted.
    static constexpr const char *kAutoSizeProperty = "autoSize";
    static void SetLabelText(QLabel *label, const QString &text);

    // On the window.
    TClickLabel *imgBK = nullptr;
    TClickLabel *lblTitle = nullptr;
    TRdImageButton *btnClose = nullptr;
    TClickLabel *lblPlan = nullptr;
    TClickLabel *imgAudo = nullptr;
    TClickLabel *lblAudo = nullptr;
    QCheckBox *chkAudo = nullptr;
    TPlanListView *lvPlan = nullptr;
    TRdImageButton *btnAddPlan = nullptr;
    TRdImageButton *btnDeletePlan = nullptr;
    TRdImageButton *btnClearPlan = nullptr;
    TImagePanel *ImagePanel1 = nullptr;
    TImagePanel *ImagePanel2 = nullptr;
    TImagePanel *ImagePanel3 = nullptr;
    TImagePanel *ImagePanel4 = nullptr;
    TRdImageButton *btnApply = nullptr;
    TRdImageButton *btnOK = nullptr;
    TRdImageButton *btnCancel = nullptr;
    QWidget *Panel1 = nullptr; // hidden: the glyph templates
    TClickLabel *imgNoCheck = nullptr;
    TClickLabel *imgCheck = nullptr;
    TClickLabel *imgRadioNoCheck = nullptr;
    TClickLabel *imgRadioCheck = nullptr;

    // Start group (ImagePanel1).
    QLabel *lblStartSettings = nullptr;
    TClickLabel *imgStartUseTime = nullptr;
    TClickLabel *lblStartUseTime = nullptr;
    QComboBox *cmbStartUstTime_Type = nullptr; // lies under Panel2
    QWidget *Panel2 = nullptr;
    TShape *Shape8 = nullptr;
    QLineEdit *edStartUstTime_Type = nullptr;
    TRdImageButton *btnStartUstTime_Type = nullptr;
    QDateEdit *dtpStartDate = nullptr;
    QTimeEdit *dtpStartTime = nullptr;
    TClickLabel *imgSun = nullptr;
    TClickLabel *lblSun = nullptr;
    TClickLabel *imgMon = nullptr;
    TClickLabel *lblMon = nullptr;
    TClickLabel *imgTun = nullptr;
    TClickLabel *lblTun = nullptr;
    TClickLabel *imgWen = nullptr;
    TClickLabel *lblWen = nullptr;
    TClickLabel *imgThu = nullptr;
    TClickLabel *lblThu = nullptr;
    TClickLabel *imgFri = nullptr;
    TClickLabel *lblFri = nullptr;
    TClickLabel *imgSat = nullptr;
    TClickLabel *lblSat = nullptr;
    QLabel *lblOpenTip = nullptr;
    TClickLabel *imgStartOpenApp = nullptr;
    TClickLabel *lblStartOpenApp = nullptr;
    TShape *Shape4 = nullptr;
    QLineEdit *edStartOpenApp = nullptr;
    TRdImageButton *btnBrowserStartApp = nullptr;
    TRdImageButton *btnOpenStartApp = nullptr;
    TClickLabel *imgStartOpenUrl = nullptr;
    TClickLabel *lblStartOpenUrl = nullptr;
    TShape *Shape3 = nullptr;
    QLineEdit *edStartOpenUrl = nullptr;
    TRdImageButton *btnOpenStartUrl = nullptr;
    TClickLabel *imgStartUseApp = nullptr;
    TClickLabel *lblStartUseApp = nullptr;
    TShape *Shape5 = nullptr;
    QLineEdit *edSpyStartApp = nullptr;
    TRdImageButton *btnSpyStartApp = nullptr;
    QRadioButton *rdStartUseTime = nullptr;
    QRadioButton *rdStartUseApp = nullptr;
    QCheckBox *chkSun = nullptr;
    QCheckBox *chkMon = nullptr;
    QCheckBox *chkTun = nullptr;
    QCheckBox *chkWen = nullptr;
    QCheckBox *chkThu = nullptr;
    QCheckBox *chkFri = nullptr;
    QCheckBox *chkSat = nullptr;
    QCheckBox *chkStartOpenApp = nullptr;
    QCheckBox *chkStartOpenUrl = nullptr;

    // Stop group (ImagePanel2).
    QLabel *lblStopSettings = nullptr;
    TClickLabel *imgEndType_NoEnd = nullptr;
    TClickLabel *lblEndType_NoEnd = nullptr;
    TClickLabel *imgEndType_Length = nullptr;
    TClickLabel *lblEndType_Length = nullptr;
    QTimeEdit *dtpEndLength = nullptr;
    QLabel *Label2 = nullptr; // "HH:MM:SS"
    TClickLabel *imgEndType_Size = nullptr;
    TClickLabel *lblEndType_Size = nullptr;
    TShape *Shape6 = nullptr;
    QLineEdit *edEndSize = nullptr;
    QLabel *Label7 = nullptr; // "MB"
    TClickLabel *imgEndType_App = nullptr;
    TClickLabel *lblEndType_App = nullptr;
    TShape *Shape7 = nullptr;
    QLineEdit *edEndApp = nullptr;
    TRdImageButton *btnBrowserEndApp = nullptr;
    TClickLabel *imgEndType_Time = nullptr;
    TClickLabel *lblEndType_Time = nullptr; // fixed size, word wrap
    QDateEdit *dtpEndDate = nullptr;
    QTimeEdit *dtpEndTime = nullptr;
    QLabel *lblEndRecordTip = nullptr;
    TClickLabel *imgEndRecord_ExitSelf = nullptr;
    TClickLabel *lblEndRecord_ExitSelf = nullptr;
    TClickLabel *imgEndRecord_ExitSystem = nullptr;
    TClickLabel *lblEndRecord_ExitSystem = nullptr;
    QRadioButton *rdEndType_NoEnd = nullptr;
    QRadioButton *rdEndType_Length = nullptr;
    QRadioButton *rdEndType_Size = nullptr;
    QRadioButton *rdEndType_App = nullptr;
    QRadioButton *rdEndType_Time = nullptr;
    QCheckBox *chkEndRecord_ExitSelf = nullptr;
    QCheckBox *chkEndRecord_ExitSystem = nullptr;

    // Output group (ImagePanel3).
    QLabel *lblOutput = nullptr;
    TClickLabel *imgOutputType_Normal = nullptr;
    TClickLabel *lblOutputType_Normal = nullptr;
    TClickLabel *imgOutputType_New = nullptr;
    TClickLabel *lblOutputType_New = nullptr;
    QLabel *lblAutoOutputDir = nullptr;
    TShape *Shape1 = nullptr;
    QLineEdit *edAutoOutputDir = nullptr;
    TRdImageButton *btnBrowserAutoOutputDir = nullptr;
    QLabel *lblAutoOutputName = nullptr;
    TShape *Shape2 = nullptr;
    QLineEdit *edAutoOutputName = nullptr;
    TRdImageButton *btnHelpAutoOutputName = nullptr;
    QRadioButton *rdOutputType_Normal = nullptr;
    QRadioButton *rdOutputType_New = nullptr;

    // Display group (ImagePanel4).
    QLabel *lblDisplayType = nullptr;
    TClickLabel *imgDisplaySelf = nullptr;
    TClickLabel *lblDisplaySelf = nullptr;
    TClickLabel *imgMinSelf = nullptr;
    TClickLabel *lblMinSelf = nullptr;
    TClickLabel *imgHideSelf = nullptr;
    TClickLabel *lblHideSelf = nullptr;
    QRadioButton *rdDisplaySelf = nullptr;
    QRadioButton *rdMinSelf = nullptr;
    QRadioButton *rdHideSelf = nullptr;
    // --- controls (end) ---

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Builds every control of the layout at design size, then scales it once.
    void CreateControls();
    // Binds glyphs, labels and holders of the editor to their handlers.
    void ConnectEditor();
    // A choice: its hidden holder with the glyph and labels that show it.
    struct TChoice {
        QAbstractButton *holder;
        QLabel *glyph;
        QVector<QLabel *> labels;
    };
    const TChoice &ChoiceOf(const QAbstractButton *holder) const;
    // Enables or disables a choice: holder, glyph and labels together.
    void EnableChoice(QAbstractButton *holder, bool enabled);
    void FlipCheck(QAbstractButton *holder);
    void SelectRadio(QAbstractButton *holder);
    void ShowStopKind(QAbstractButton *selected, bool length, bool size, bool app, bool time,
                      bool afterStop);
    void ShowOutputKind(bool own);
    void ShowDisplayKind(QAbstractButton *selected);
    // Lets waiting window events run so that the changes show at once.
    void PaintNow();
    void Warn(const char *key);
    // Plan list helpers.
    void ConnectPlanList();
    QListWidgetItem *AppendPlan(const QString &name, PPlanParam plan);
    void SelectPlan(QListWidgetItem *item);
    void ShowEnableText(const QListWidgetItem *item);
    // Installs the service if needed, starts it and tells it to reload the settings file.
    void ServiceHandOff();
    QVector<TChoice> m_choices;
    void ReportWriteError(const QString &file);

    // Row height of the plan list (the image list's height in the original layout).
    int m_nPlanRowHeight = 28;
    bool m_shown = false;
    bool m_destroyed = false;
    // Dragging by hand where the windowing system cannot move the window itself.
    bool m_dragging = false;
    QPoint m_dragOffset;

    // Analytics: the window's upload worker, made and started in FormCreate, asked to stop
    // in FormDestroy (the process releases it), and the pause before that stop.
    class TThreadUploadPoint *m_pUploadThread = nullptr;
    int m_nUploadStopPauseMs = 800;
};
