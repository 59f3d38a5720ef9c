#pragma once

#include <QString>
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

// The one seam over modal message boxes (and, later, the file and folder pickers).
// Tests switch on scripted mode: nothing is shown, every message is recorded and
// answered from a queue of answers (Ok when the queue is empty).
class Dialogs
{
public:
    static MsgResult messageBox(QWidget *owner, const QString &text, const QString &caption,
                                MsgButtons buttons, MsgIcon icon);

    static void setScripted(bool on);
    static bool isScripted();
    static void setNextAnswer(MsgResult answer);
    static const QVector<ShownMessage> &shownMessages();
    // Leaves scripted mode on or off as it is; drops queued answers and the record.
    static void resetScript();
};

} // namespace platform
