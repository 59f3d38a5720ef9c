#include "platform/Dialogs.h"

#include <QMessageBox>
#include <QQueue>

namespace platform {

namespace {
struct Script {
    bool on = false;
    QQueue<MsgResult> answers;
    QVector<ShownMessage> shown;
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
        return s.answers.isEmpty() ? MsgResult::Ok : s.answers.dequeue();
    }

    QMessageBox::Icon qtIcon = QMessageBox::Warning;
    switch (icon) {
    case MsgIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MsgIcon::Question: qtIcon = QMessageBox::Question; break;
    case MsgIcon::Information: qtIcon = QMessageBox::Information; break;
    case MsgIcon::Error: qtIcon = QMessageBox::Critical; break;
    }
    const QMessageBox::StandardButtons qtButtons =
        buttons == MsgButtons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel)
                                        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(qtIcon, caption, text, qtButtons, owner);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel;
}

void Dialogs::setScripted(bool on) { script().on = on; }
bool Dialogs::isScripted() { return script().on; }
void Dialogs::setNextAnswer(MsgResult answer) { script().answers.enqueue(answer); }
const QVector<ShownMessage> &Dialogs::shownMessages() { return script().shown; }

void Dialogs::resetScript()
{
    script().answers.clear();
    script().shown.clear();
}

} // namespace platform
