/*
 * Shows message boxes and file or folder pickers through Qt, or in scripted mode records each
 * request and answers it from queues held in one process-wide Script. Each picker builds its
 * ShownPicker request first, so the scripted record and the real dialog get the same filters,
 * folder and preselected name. OpenFileDialog wraps openFile and keeps the confirmed path as the
 * next starting point.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QQueue>

namespace platform {

namespace {
// Shared by every Dialogs call; resetScript clears everything in it except on.
struct Script {
    bool on = false;
    QQueue<MsgResult> answers;
    QVector<ShownMessage> shown;
    QQueue<PickAnswer> picks;
    QVector<ShownPicker> pickers;
    int beeps = 0;
};
Script &script()
{
    static Script s;
    return s;
}
} // namespace

MsgResult Dialogs::messageBox(QWidget *owner, const QString &text, const QString &caption,
                              MsgButtons buttons, MsgIcon icon)
{
    Script &s = script();
    if (s.on) {
        s.shown.push_back({text, caption, buttons, icon});
        // An empty queue answers Ok; queued answers are used in the order the messages appear.
        return s.answers.isEmpty() ? MsgResult::Ok : s.answers.dequeue();
    }

    // Warning is the fallback should icon match no case.
    QMessageBox::Icon qtIcon = QMessageBox::Warning;
    switch (icon) {
    case MsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MsgIcon::Question: qtIcon = QMessageBox::Question; break;
    case MsgIcon::Information: qtIcon = QMessageBox::Information; break;
    case MsgIcon::Error: qtIcon = QMessageBox::Critical; break;
    }
    // Any value other than OkCancel shows Ok alone.
    const QMessageBox::StandardButtons qtButtons =
        buttons == MsgButtons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel)
                                        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(qtIcon, caption, text, qtButtons, owner);
    box.setDefaultButton(QMessageBox::Ok);
    // Cancel and closing the box both give Cancel; only the Ok button gives Ok.
    return box.exec() == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

namespace {
PickAnswer answerPicker(const ShownPicker &request)
{
    Script &s = script();
    s.pickers.push_back(request);
    // The request is recorded even when no answer is queued; the picker then counts as cancelled.
    return s.picks.isEmpty() ? PickAnswer::cancelled() : s.picks.dequeue();
}

PickAnswer runFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return PickAnswer::cancelled();
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no selection gives a confirmed empty path.
    return PickAnswer::chosen(files.isEmpty() ? QString() : files.first());
}
} // namespace

QStringList Dialogs::openDialogNameFilters(const QString &filter)
{
    QStringList entries;
    const QStringList parts = filter.split('|');
    // Parts go in description and pattern pairs and a trailing unpaired part is ignored; e.g.
    // "Text|*.txt;*.log" gives "Text (*.txt *.log)", while "Executable files(*.exe)|*.exe" is kept
    // as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        // Qt reads the patterns from the parentheses that end an entry; a description that
        // already ends with them is shown as it stands.
        if (description.endsWith('(' + patterns + ')'))
            entries << description;
        else
            entries << description + QStringLiteral(" (") + patterns + ')';
    }
    // Always added last, also for an empty filter, which yields this entry alone.
    entries << QStringLiteral("All files (*)");
    return entries;
}

PickAnswer Dialogs::openFile(QWidget *owner, const QString &filter, const QString &lastFile)
{
    ShownPicker request{PickerKind::OpenFile, QString(), filter, openDialogNameFilters(filter),
                        QString(), QString()};
    if (!lastFile.isEmpty()) {
        const QFileInfo last(lastFile);
        // The folder is used only when it exists, but the file is preselected either way.
        if (last.dir().exists())
            request.directory = last.absolutePath();
        request.selectedFile = last.absoluteFilePath();
    }
    if (script().on)
        return answerPicker(request);

    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.nameFilters);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    // Only the bare name is passed, since the folder is set separately above.
    if (!request.selectedFile.isEmpty())
        dialog.selectFile(QFileInfo(request.selectedFile).fileName());
    return runFileDialog(dialog);
}

PickAnswer Dialogs::chooseFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    ShownPicker request{PickerKind::Folder, title, QString(), QStringList(), QString(), QString()};
    // A start folder that is missing or is a file leaves the platform's default.
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        request.directory = QFileInfo(startFolder).absoluteFilePath();
    if (script().on)
        return answerPicker(request);

    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are shown beside the folders, as the system's folder browser shows them.
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    return runFileDialog(dialog);
}

void Dialogs::messageBeep()
{
    Script &s = script();
    // Counted in both modes; the sound plays only outside scripted mode.
    ++s.beeps;
    if (!s.on)
        QApplication::beep();
}

bool OpenFileDialog::execute(QWidget *owner)
{
    const PickAnswer answer = Dialogs::openFile(owner, m_filter, m_fileName);
    // A cancel keeps the previous file name, so the next dialog still opens there.
    if (!answer.confirmed)
        return false;
    // A confirmed empty path is stored too, which clears the preselection.
    m_fileName = answer.path;
    return true;
}

void Dialogs::setScripted(bool on) { script().on = on; }
bool Dialogs::isScripted() { return script().on; }
void Dialogs::setNextAnswer(MsgResult answer) { script().answers.enqueue(answer); }
const QVector<ShownMessage> &Dialogs::shownMessages() { return script().shown; }
void Dialogs::setNextPick(const PickAnswer &answer) { script().picks.enqueue(answer); }
const QVector<ShownPicker> &Dialogs::shownPickers() { return script().pickers; }
int Dialogs::beepCount() { return script().beeps; }

void Dialogs::resetScript()
{
    Script &s = script();
    s.answers.clear();
    s.shown.clear();
    s.picks.clear();
    s.pickers.clear();
    s.beeps = 0;
}

} // namespace platform
