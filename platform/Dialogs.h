#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, OkCancel };
enum class MsgIcon { Warning, Question, Information, Error };
enum class MsgResult { Ok, Cancel };

struct ShownMessage {
    QString text;
    QString caption;
    MsgButtons buttons;
    MsgIcon icon;
};

enum class PickerKind { OpenFile, Folder };

// What a file or folder picker was asked to show.
struct ShownPicker {
    PickerKind kind;
    QString title;           // the folder picker's title; the open dialog keeps the platform's
    QString filter;          // the open dialog's filter as given ("description|patterns|...")
    QStringList nameFilters; // the entries the open dialog offers, the first one selected
    QString directory;       // where the picker opens; empty: the platform's default
    QString selectedFile;    // the name preselected in the open dialog; empty: none
};

// How a picker ended: confirmed with a path (which may be empty) or cancelled.
struct PickAnswer {
    bool confirmed = false;
    QString path;
    static PickAnswer chosen(const QString &path) { return {true, path}; }
    static PickAnswer cancelled() { return {false, QString()}; }
};

// The one seam over modal message boxes, the open-file dialog and the folder picker.
// Tests switch on scripted mode: nothing is shown, every message and picker is recorded
// and answered from a queue (messages: Ok when the queue is empty; pickers: cancelled).
class Dialogs
{
public:
    static MsgResult messageBox(QWidget *owner, const QString &text, const QString &caption,
                                MsgButtons buttons, MsgIcon icon);

    // An open-file dialog for one existing file. filter is "description|patterns" pairs
    // ("Executable files(*.exe)|*.exe"); lastFile, when not empty, is preselected and the
    // dialog opens in its folder.
    static PickAnswer openFile(QWidget *owner, const QString &filter, const QString &lastFile);
    // A folder picker with a title, opening at startFolder when that is an existing folder.
    static PickAnswer chooseFolder(QWidget *owner, const QString &title,
                                   const QString &startFolder);
    // The entries the open dialog offers for a filter: its own ones, then every file, since
    // executables here carry no extension.
    static QStringList openDialogNameFilters(const QString &filter);

    // The system's default message sound.
    static void messageBeep();

    static void setScripted(bool on);
    static bool isScripted();
    static void setNextAnswer(MsgResult answer);
    static const QVector<ShownMessage> &shownMessages();
    static void setNextPick(const PickAnswer &answer);
    static const QVector<ShownPicker> &shownPickers();
    static int beepCount();
    // Leaves scripted mode on or off as it is; drops queued answers and the records.
    static void resetScript();
};

// The application pickers' shared open dialog: like the system's, it keeps the last file
// chosen and opens there, with that name preselected, the next time.
class OpenFileDialog
{
public:
    explicit OpenFileDialog(const QString &filter) : m_filter(filter) {}

    QString filter() const { return m_filter; }
    QString fileName() const { return m_fileName; }
    // True when the user confirmed; fileName() then names the chosen file.
    bool execute(QWidget *owner);

private:
    QString m_filter;
    QString m_fileName;
};

} // namespace platform
