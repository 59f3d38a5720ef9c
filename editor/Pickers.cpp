// The buttons beside the editor's fields: application and folder pickers, the launch tests
// and the naming-rule help. They only fill fields or try them out; reading and checking
// the fields is the editor's.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "resources/FormatDesFrm.h"

#include <QFileInfo>
#include <QLineEdit>

void TfrmMain::ConnectPickers()
{
    const struct {
        TRdImageButton *button;
        void (TfrmMain::*click)();
    } bindings[] = {
        {btnBrowserStartApp, &TfrmMain::btnBrowserStartAppClick},
        {btnOpenStartApp, &TfrmMain::btnOpenStartAppClick},
        {btnOpenStartUrl, &TfrmMain::btnOpenStartUrlClick},
        {btnSpyStartApp, &TfrmMain::btnSpyStartAppClick},
        {btnBrowserEndApp, &TfrmMain::btnBrowserEndAppClick},
        {btnBrowserAutoOutputDir, &TfrmMain::btnBrowserAutoOutputDirClick},
        {btnHelpAutoOutputName, &TfrmMain::btnHelpAutoOutputNameClick},
    };
    for (const auto &b : bindings)
        connect(b.button, &TRdImageButton::clicked, this, b.click);
}

void TfrmMain::btnBrowserStartAppClick()
{
    if (DlgOpenApp.execute(this))
        edStartOpenApp->setText(DlgOpenApp.fileName());
}

void TfrmMain::btnBrowserEndAppClick()
{
    if (DlgOpenApp.execute(this))
        edEndApp->setText(DlgOpenApp.fileName());
}

void TfrmMain::btnSpyStartAppClick()
{
    if (!DlgOpenApp.execute(this))
        return;
    edSpyStartApp->setText(DlgOpenApp.fileName());
    // The application watched for the start is, most often, the one whose end stops it.
    edEndApp->setText(edSpyStartApp->text());
}

void TfrmMain::btnBrowserAutoOutputDirClick()
{
    const platform::PickAnswer answer = platform::Dialogs::chooseFolder(
        this, QStringLiteral("Please select output directory."), edAutoOutputDir->text());
    if (answer.confirmed && !answer.path.isEmpty())
        edAutoOutputDir->setText(answer.path);
}

void TfrmMain::btnOpenStartAppClick()
{
    const QString path = TrimControl(edStartOpenApp->text());
    // isFile() follows a link to its target; a dangling link or a folder opens nothing.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        platform::Shell::openFile(path);
}

void TfrmMain::btnOpenStartUrlClick()
{
    platform::Shell::openAddress(edStartOpenUrl->text());
}

void TfrmMain::btnHelpAutoOutputNameClick()
{
    TfrmFormatDes help(this);
    help.exec();
}
