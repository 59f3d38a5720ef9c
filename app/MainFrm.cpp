/*
 * Builds the frameless "Auto Record Settings" window and drives its life cycle. The constructor
 * sets the screen scale, builds and connects the controls, runs FormCreate and centres the window.
 * FormCreate fills process-wide state: the scale, the temporary folder, the language file, the
 * analytics property id and the skin folder. It also starts the upload worker. FormShow runs on
 * the first show only, closeEvent leads to FormClose, and the destructor calls FormDestroy, which
 * is guarded against running twice. The event filter hides plan-list tooltips, turns a press on
 * the kind field into the kind button, and drags the window by its background or title.
 */
#include "app/MainFrm.h"
#include "controls/PlanListView.h"

#include "app/Global.h"
#include "analytics/Unit_UploadPoint.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "resources/PlanListDraw.h"
#include "platform/DebugOutput.h"
#include "platform/SystemPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTimeEdit>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Written with backslashes; GetLangString turns them into '/' before looking for the file.
const QString kDefaultLangFile = QStringLiteral("Lang\\AutoSettings_English.dat");

double ScreenScaleFactor()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At 96 dots per inch the factor is 1.0, and at 144 it is 1.5. Without a screen the factor
    // stays 1.0.
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

QString LowerAsciiLetters(QString text)
{
    // Only ASCII A to Z are lowered, so the brand comparison does not depend on the locale.
    for (QChar &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

} // namespace

int ScaleSize(int n)
{
    // Example at a factor of 1.5: 28 becomes 42, and 27 becomes 40.5, which rounds to 40. A factor
    // of 1.0 or below returns n unchanged.
    if (g_fScale > 1.0)
        return int(std::nearbyint(n * g_fScale)); // default rounding: a half goes to even
    return n;
}

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The layout is scaled once while it is built, so the factor must be known first.
    g_fScale = ScreenScaleFactor();
    // Controls must exist before the Connect steps can bind their pointers.
    CreateControls();
    ConnectEditor();
    ConnectPlanList();
    ConnectPickers();
    FormCreate();
    // The window is centred last, once the layout has given it its size.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

TfrmMain::~TfrmMain()
{
    FormDestroy();
}

void TfrmMain::FormCreate()
{
    g_fScale = ScreenScaleFactor();
    // The delegate receives the same scaled height, so every row of the plan list is uniform.
    m_nPlanRowHeight = ScaleSize(28);
    lvPlan->setUniformItemSizes(true);
    lvPlan->setItemDelegate(new TPlanListDelegate(m_nPlanRowHeight, lvPlan));
    // This is empty when no folder could be made. FormDestroy then skips the removal.
    g_strTempPath = CreateTempFolder();
    m_SelectItem = nullptr;

    g_strLangFile = kDefaultLangFile;
    const QString langArg = platform::CommandLineArgument(2);
    // An argument is used only when it names an existing file relative to the program's folder.
    // Otherwise the default language file stays.
    if (!langArg.isEmpty() && QFileInfo(platform::ProgramRelativePath(langArg)).isFile())
        g_strLangFile = langArg;

    // Needs g_strLangFile set just above, because every window text comes from it.
    LoadMainSource();

    for (QDateEdit *dtp : {dtpStartDate, dtpEndDate})
        dtp->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    for (QTimeEdit *dtp : {dtpStartTime, dtpEndLength, dtpEndTime})
        dtp->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (QWidget *dtp : std::initializer_list<QWidget *>{dtpStartDate, dtpStartTime, dtpEndLength,
                                                         dtpEndTime, dtpEndDate}) {
        QPalette pal = dtp->palette();
        pal.setColor(QPalette::Text, ColorFromBgr(kTextColor));
        dtp->setPalette(pal);
    }

    // Qt paints every widget double buffered already.
    m_bIsEnableAuto = true;
    // Pointing at a plan shows no tooltip.
    lvPlan->viewport()->installEventFilter(this);
    m_ExitProcess = false;
    m_bAllowEdit = true;
    btnClose->setCursor(Qt::ArrowCursor);

    // The brands' property ids are analytics settings; the first brand's is also the
    // fallback for any other brand.
    const analytics::TAnalyticsSettings analyticsSettings = analytics::CurrentAnalyticsSettings();
    const QString company = LowerAsciiLetters(
        GetLangString(g_strLangFile, QStringLiteral("Product"), QStringLiteral("Company Name"),
                      QStringLiteral("???")));
    if (company == QLatin1String("talmera"))
        g_strGoogleProductID = analyticsSettings.strTalmeraPropertyId;
    else
        g_strGoogleProductID = analyticsSettings.strNorvikPropertyId;

    // The pause is read now and used later, when FormDestroy stops the worker.
    m_nUploadStopPauseMs = analyticsSettings.nStopPauseMs;
    m_pUploadThread = CreateUploadThread(g_strGoogleProductID);
    StartUploadThread(m_pUploadThread);

    g_strImagePath = platform::ProgramRelativePath(QStringLiteral("Images\\Tempova\\"));

    for (QWidget *grip : {static_cast<QWidget *>(imgBK), static_cast<QWidget *>(lblTitle)})
        grip->installEventFilter(this);
}

void TfrmMain::FormShow()
{
    LoadImages();
    chkAudo->setChecked(m_bIsEnableAuto);
    // Called directly so that the editor's enabled state follows the check box even when
    // setChecked changes nothing.
    chkAudoClick();
    GetUserPlan();
}

void TfrmMain::FormClose()
{
    m_ExitProcess = true;
    ClearlvPlan();
}

void TfrmMain::FormDestroy()
{
    // The destructor always calls this, so the flag makes any repeated call do nothing.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // A window destroyed while open (never closed) still owns the plan records of its list.
    ClearlvPlan();
    if (m_pUploadThread) {
        try {
            // A pause for points posted just before closing (the worker is not waited for).
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nUploadStopPauseMs));
            platform::OutputDebugLine(QStringLiteral("---Voxtera:Start UploadPoint_Free"));
            StopUploadThread(m_pUploadThread);
            platform::OutputDebugLine(QStringLiteral("---Voxtera:Exit UploadPoint_Free"));
            m_pUploadThread = nullptr;
        } catch (...) {
            // Any exception while stopping the worker is logged and the application is asked to
            // quit. In that case the worker pointer stays set.
            platform::OutputDebugLine(QStringLiteral("---Voxtera:except UploadPoint_Free"));
            QCoreApplication::quit();
        }
    }
    if (!g_strTempPath.isEmpty()) {
        DeleteFolderTree(g_strTempPath);
        // The path is cleared so a later call cannot remove the folder again.
        g_strTempPath.clear();
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent comes with every show, so the flag limits FormShow to the first one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TfrmMain::imgBKMouseDown(QMouseEvent *event)
{
    // Let the window system move the window as by a title bar; where it cannot, follow
    // the mouse ourselves until the button is released.
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    m_dragging = true;
    // Keeps the offset between the pointer and the window's top-left corner, so the grabbed point
    // stays under the pointer while dragging.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the tooltip event.
    if (watched == lvPlan->viewport() && event->type() == QEvent::ToolTip)
        return true;
    // The read-only kind field opens and closes the kind list as its button does.
    if (watched == edStartUstTime_Type && event->type() == QEvent::MouseButtonPress &&
        edStartUstTime_Type->isEnabled()) {
        btnStartUstTime_TypeClick();
        return true;
    }
    if (watched == imgBK || watched == lblTitle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            imgBKMouseDown(static_cast<QMouseEvent *>(event));
            // The press is consumed even when the window system does the move, so the background
            // and title never see it.
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

